// The paste keystroke typed through the desktop's RemoteDesktop portal (GNOME):
// it reaches every window, Wayland-native ones too, but only after the desktop
// has asked the user ("Allow remote interaction"), so a session is opened only
// when the user asks for it. A desktop that can remember the answer gives a
// restore token with it; given back at the next start, it opens the session
// without a question.
#pragma once

#include "platform/KeyTyper.h"

#include <QDBusConnection>
#include <QMutex>
#include <QObject>
#include <QVariantMap>

#include <atomic>

class RemoteDesktopPortal final : public QObject, public KeyTyper {
    Q_OBJECT
public:
    explicit RemoteDesktopPortal(QDBusConnection bus, QObject* parent = nullptr);
    // Closes the session: the desktop stops showing that something may type.
    ~RemoteDesktopPortal() override;

    // A session the user allowed is open and ready. Any thread.
    bool available() const override { return ready_; }
    // Shift+Insert on the session's keyboard; nothing without one. Never waits. Any thread.
    void typePaste() override;

    // Opens a session for the keyboard; the desktop asks the user unless
    // restoreToken, from an earlier grant, lets it remember. The outcome comes as
    // granted or declined. Nothing while one is open or being asked for. UI thread.
    void start(const QString& restoreToken = {});
    // Closes the session, if any, and stops waiting for an answer. UI thread.
    void stop();
    // The desktop's question is open (or its answer not yet in).
    bool asking() const { return asking_; }

    // How long the first keystroke waits after the session opens: a key sent
    // at once on the new keyboard does not reach the window (GNOME 43).
    static constexpr int settleMs = 200;

signals:
    // The session is open and keys can be typed; restoreToken is empty where the
    // desktop does not remember the answer.
    void granted(const QString& restoreToken);
    // No session: byUser when the user said no, otherwise the portal failed.
    void declined(bool byUser);
    // The desktop ended an open session (the user stopped it in the desktop).
    void ended();

private slots:
    void sessionCreated(uint response, const QVariantMap& results);
    void devicesSelected(uint response, const QVariantMap& results);
    void started(uint response, const QVariantMap& results);
    void sessionClosed(const QVariantMap& details);

private:
    bool request(const QString& method, QList<QVariant> arguments, const char* slot);
    void fail(uint response);
    // Sends one key's press or release by its X keysym, without waiting for the answer.
    void sendKeysym(int keysym, bool pressed);
    QString session() const;
    void setSession(const QString& session);

    QDBusConnection bus_;
    QString restoreToken_;
    mutable QMutex sessionLock_;
    QString session_;
    std::atomic<bool> ready_ = false;
    bool asking_ = false;
    uint tokens_ = 0;
};
