/*
 * A frameless line edit that records the input method's uncommitted text and reports focus changes
 * through one optional callback.
 */
#include "panel/SearchField.h"

#include "platform/Fonts.h"

#include <QCoreApplication>
#include <QInputMethodEvent>

SearchField::SearchField(QWidget* parent) : QLineEdit(parent)
{
    setFont(Fonts::ui(16));
    setFrame(false);
    setPlaceholderText(QCoreApplication::translate("SearchField", "検索"));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The field paints no background, so the box behind it shows through.
    QPalette transparent = palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    setPalette(transparent);
}

void SearchField::inputMethodEvent(QInputMethodEvent* event)
{
    // Stored before the base class runs, so code reacting to its signals already sees the current
    // composition.
    preedit = event->preeditString();
    QLineEdit::inputMethodEvent(event);
}

void SearchField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (onFocusChange)
        onFocusChange();
}

void SearchField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (onFocusChange)
        onFocusChange();
}
