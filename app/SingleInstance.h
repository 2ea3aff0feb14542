// One running instance per history: two processes writing one history would
// lose clips. The first holds a lock in the history folder and listens on a
// private local socket; a later start asks it to toggle its panel instead.
#pragma once

#include <QLockFile>
#include <QObject>

#include <functional>
#include <memory>

class QLocalServer;

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& historyRoot, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the instance for the history; it then
    // answers toggle requests with onToggle.
    bool claim();
    // Asks the running instance to toggle its panel; answers whether it did.
    bool requestToggle(int timeoutMs = 3000) const;

    std::function<void()> onToggle;

private:
    void answer();

    QString socketPath_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
};
