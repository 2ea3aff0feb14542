// The panel's search field: a bare line edit that knows whether an input
// method is composing in it, so the panel's keys leave the composition alone.
#pragma once

#include <QLineEdit>

#include <functional>

class SearchField final : public QLineEdit {
public:
    explicit SearchField(QWidget* parent);

    // True while an input method holds uncommitted text here.
    bool hasMarkedText() const { return !preedit.isEmpty(); }

    // Called when the field gains or loses the focus.
    std::function<void()> onFocusChange;

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString preedit;
};
