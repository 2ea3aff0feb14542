/*
 * Asks for one line of text in a fixed-size dialog. The buttons set the dialog's result, and
 * name() reads it together with the field, so it is meant to be called after the dialog has
 * closed.
 */
#include "panel/NamePrompt.h"

#include "platform/Fonts.h"
#include "platform/Language.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NamePrompt::NamePrompt(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent), field_(new QLineEdit(text, this))
{
    setWindowTitle(Language::displayName());
    auto* message = new QLabel(title, this);
    message->setFont(Fonts::ui(13, QFont::DemiBold));
    field_->setFont(Fonts::ui(16));
    field_->setFixedSize(240, 24 + 6);  // room for the field's frame around a 24-point line
    // With the present name selected, typing replaces it at once.
    field_->selectAll();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QCoreApplication::translate("NamePrompt", "やめる"), QDialogButtonBox::RejectRole);
    // Return in the field presses the default button, so a name can be confirmed from the
    // keyboard.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addWidget(field_);
    layout->addWidget(buttons);
    // Ties the dialog to the layout's size hint, so it fits its message and cannot be resized by
    // hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    field_->setFocus();
}

std::optional<QString> NamePrompt::name() const
{
    if (result() != QDialog::Accepted)
        return std::nullopt;
    // " Work " gives "Work", while spaces alone count as blank and give none.
    const QString trimmed = field_->text().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}
