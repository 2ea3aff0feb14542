// Answering the panel's name prompt from a test: waits (with a deadline) for the
// prompt to open, lets the test look at it, then types a name or cancels.
#pragma once

#include "panel/NamePrompt.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <optional>

// `name` none cancels. `look` runs while the prompt is open.
inline void answerPrompt(std::optional<QString> name, std::function<void(NamePrompt&)> look = {},
    QDeadlineTimer deadline = QDeadlineTimer(10000))
{
    QTimer::singleShot(5, [name, look, deadline] {
        auto* prompt = dynamic_cast<NamePrompt*>(QApplication::activeModalWidget());
        if (!prompt) {
            if (!deadline.hasExpired())
                answerPrompt(name, look, deadline);
            return;
        }
        if (look)
            look(*prompt);
        if (name) {
            prompt->field()->setText(*name);
            prompt->accept();
        } else {
            prompt->reject();
        }
    });
}
