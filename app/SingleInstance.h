// One running instance per history: two processes writing one history would
// lose clips. The first holds a lock in the history folder and listens on a
// private local socket; a later start asks it to toggle its panel instead.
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
    // When claimed, toggle requests are answered with onToggle.
    Claim claim();
    const std::optional<QString>& failure() const { return failure_; }
    // Asks the running instance to toggle its panel; answers whether it did.
    bool requestToggle(int timeoutMs = 3000) const;

    std::function<void()> onToggle;

private:
    void answer();

    QString root_;
    QString socketPath_;
    int lock_ = -1;
    std::optional<QString> failure_;
    QLocalServer* server_ = nullptr;
};
