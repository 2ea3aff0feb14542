// The user's choice of typing the paste keystroke through the desktop's
// RemoteDesktop portal (GNOME), whose question ("Allow remote interaction") is
// only ever asked at the user's doing: ticking the choice or pressing the
// settings row's button, or, with the choice on and no answer remembered, the
// first paste whose keys nothing else reaches; that paste is typed once allowed.
// At start the session is opened only with a restore token from an earlier
// grant, which lets the desktop open it without asking. A "no" turns the
// choice off. UI thread.
#pragma once

#include <QDeadlineTimer>
#include <QObject>

class Keyboard;
class RemoteDesktopPortal;

class PortalTyping final : public QObject {
    Q_OBJECT
public:
    PortalTyping(RemoteDesktopPortal& portal, Keyboard& keyboard, QObject* parent = nullptr);

    // At start: opens the session where the desktop remembers the answer.
    void resume();
    // The user ticked (asks now) or unticked (closes the session, forgets the answer) the choice.
    void choose(bool chosen);
    // Asks now: the settings row's button.
    void ask();
    // A paste found no window that the X11 keyboard reaches. With the choice on
    // and no session, asks and types this paste once allowed: true then.
    bool takePaste();

    bool chosen() const;
    bool granted() const;

    // How long an asked-for paste waits for the answer before it is left to the user.
    static constexpr int pasteWaitMs = 60000;

signals:
    // The choice or the session changed: what tells the user must follow.
    void changed();
    // The user said no (or the portal failed) while a paste waited for the answer.
    void pasteLeft();

private:
    void opened(const QString& restoreToken);
    void declined();

    RemoteDesktopPortal& portal_;
    Keyboard& keyboard_;
    // Set while a paste waits for the answer.
    QDeadlineTimer pasteWaits_ {QDeadlineTimer::Forever};
    bool pasteWaiting_ = false;
};
