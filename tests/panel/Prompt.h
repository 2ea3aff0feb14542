// Answering the panel's modal windows from a test: waits (with a deadline) for
// the name prompt or the clip editor to open, lets the test look at it, then
// answers it.
#pragma once

#include "panel/ClipEditor.h"
#include "panel/NamePrompt.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>
#include <optional>

// Runs `answer` on the modal window of type Dialog once it is open.
template <typename Dialog>
void answerModal(std::function<void(Dialog&)> answer, QDeadlineTimer deadline = QDeadlineTimer(10000))
{
    QTimer::singleShot(5, [answer, deadline] {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (!deadline.hasExpired())
                answerModal(answer, deadline);
            return;
        }
        answer(*dialog);
    });
}

// `name` none cancels. `look` runs while the prompt is open.
inline void answerPrompt(std::optional<QString> name, std::function<void(NamePrompt&)> look = {})
{
    answerModal<NamePrompt>([name, look](NamePrompt& prompt) {
        if (look)
            look(prompt);
        if (name) {
            prompt.field()->setText(*name);
            prompt.accept();
        } else {
            prompt.reject();
        }
    });
}

// `text` none cancels. `look` runs while the editor is open.
inline void answerEditor(std::optional<QString> text, std::function<void(ClipEditor&)> look = {})
{
    answerModal<ClipEditor>([text, look](ClipEditor& editor) {
        if (look)
            look(editor);
        if (text) {
            editor.editor()->setPlainText(*text);
            editor.accept();
        } else {
            editor.reject();
        }
    });
}
