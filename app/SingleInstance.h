// One running instance per history: two processes writing one history would
// lose clips. The first holds a lock in the history folder and listens on a
// private local socket; a later start asks it to toggle its panel (or its
// sequential paste) instead.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLocalServer;

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& historyRoot, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        claimed,  // this process is now the instance for the history
        running,  // another process holds the history
        failed,   // the folder cannot be used or locked: failure() says why
    };
    // When claimed, requests are answered with onToggle and onSequential.
    Claim claim();
    const std::optional<QString>& failure() const { return failure_; }
    // Why other starts cannot reach this instance, once claimed; nothing when they can.
    const std::optional<QString>& unreachable() const { return unreachable_; }

    enum class Request { toggle, sequential };
    // Whether the instance is known to run: one that claimed the history a moment
    // ago may not listen yet, and is waited for rather than given up on.
    enum class Instance { mayBeGone, holdsTheHistory };
    // How long a later start waits for the instance that holds the history: it
    // may be opening a large history on a busy machine.
    static constexpr int startingTimeoutMs = 10000;
    // Asks the running instance to toggle its panel or its sequential paste;
    // answers whether it did. Waits timeoutMs at most in all and needs neither an
    // event loop nor an application object: any thread, before the toolkit starts.
    bool request(Request what, int timeoutMs = 3000, Instance instance = Instance::mayBeGone) const;
    bool requestToggle(int timeoutMs = 3000) const { return request(Request::toggle, timeoutMs); }

    std::function<void()> onToggle;
    std::function<void()> onSequential;

private:
    void answer();

    QString root_;
    QString socketPath_;
    int lock_ = -1;
    std::optional<QString> failure_;
    std::optional<QString> unreachable_;
    QLocalServer* server_ = nullptr;
};
