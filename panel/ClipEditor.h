// The small modal window that edits a clip's text: the text in a plain editor,
// "保存" and "やめる". Ctrl+Return or Ctrl+S saves; Return starts a new line.
#pragma once

#include <QDialog>

#include <optional>

class QPlainTextEdit;
class QPushButton;

class ClipEditor final : public QDialog {
    Q_OBJECT
public:
    ClipEditor(const QString& text, QWidget* parent);

    // The text saved; none when cancelled, emptied or left as it was.
    std::optional<QString> text() const;
    QPlainTextEdit* editor() const { return editor_; }

private:
    QString original_;
    QPlainTextEdit* editor_;
};
