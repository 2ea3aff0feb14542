// Sees every key press the program receives while the panel is open, before any
// window does: it logs each one and hands the panel's own keys to the key table,
// except while an input method is composing in the search field. The menu
// requests of the Menu key are left to the key table too.
#pragma once

#include <QObject>

#include <functional>

class KeyInput;
class QWidget;
class SearchField;

class KeyMonitor final : public QObject {
public:
    // Answers true when the key (a virtual key code and modifier flags) was used.
    using Handler = std::function<bool(quint32 code, quint64 flags)>;

    // Installs itself on the application; removing happens on destruction. Reads
    // keys through keys, which outlives it.
    KeyMonitor(const QWidget& panel, const SearchField& search, const KeyInput& keys, Handler handle);
    ~KeyMonitor() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget& panel;
    const SearchField& search;
    const KeyInput& keys;
    Handler handle;
};
