/*
 * Edits a copy of a text in a dialog and hands it back only when there is something new to store.
 * Buttons and shortcuts all end in accept() or reject(), and text() judges by result(), so it is
 * meant to be asked after the dialog has closed.
 */
#include "panel/ClipEditor.h"

#include "platform/Fonts.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

ClipEditor::ClipEditor(const QString& text, QWidget* parent)
    : QDialog(parent)
    , original_(text)
    , editor_(new QPlainTextEdit(text, this))
{
    setWindowTitle(tr("クリップを編集"));
    editor_->setFont(Fonts::ui(13));
    editor_->setMinimumSize(420, 220);
    // Tab moves on to the buttons instead of typing a tab character into the text.
    editor_->setTabChangesFocus(true);
    editor_->setAccessibleName(tr("クリップの文字"));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(tr("保存"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("やめる"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Nothing to save in an empty text: a clip is never empty.
    connect(editor_, &QPlainTextEdit::textChanged, this, [this, save] { save->setEnabled(!editor_->toPlainText().isEmpty()); });
    // Return and the keypad's Enter are different keys to Qt, so each needs its own shortcut.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter), QKeySequence(QKeySequence::Save)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this, save] {
            // The shortcuts bypass the button, so they must check its state themselves, or an
            // emptied text could be accepted.
            if (save->isEnabled())
                accept();
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor_);
    layout->addWidget(buttons);
    editor_->setFocus();
    editor_->moveCursor(QTextCursor::End);
}

std::optional<QString> ClipEditor::text() const
{
    if (result() != QDialog::Accepted)
        return std::nullopt;
    const QString edited = editor_->toPlainText();
    // Only the final text counts: typing a letter and deleting it again yields none.
    if (edited.isEmpty() || edited == original_)
        return std::nullopt;
    return edited;
}
