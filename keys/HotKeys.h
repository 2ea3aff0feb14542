// Global hot keys: the current combination of every bindable action is
// registered with the session's service, so its action runs whichever window is
// in front. The application owns one set; tests make their own.
#pragma once

#include "platform/GlobalKeys.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class HotKeys final : public QObject {
    Q_OBJECT
public:
    // keys: the session's service, nullptr where there is none (the user binds
    // the keys in the desktop, and no key is in anyone else's way).
    explicit HotKeys(GlobalKeys* keys, QObject* parent = nullptr);
    // Unregisters every hot key.
    ~HotKeys() override;

    // What each action does, by action id.
    QMap<quint32, std::function<void()>> actions;
    // Actions the service refused to register at the last apply (another
    // application holds the combination) or lost since; the settings window marks them.
    const QSet<quint32>& failed() const { return failed_; }

    // Registers the combinations of all actions anew. A pressed combination runs
    // its action later from the event loop, never inside the key handling.
    void apply();
    // Unregisters every hot key, so no action fires until the next apply.
    void suspend();

private:
    QPointer<GlobalKeys> keys_;
    QList<GlobalKeys::Ref> refs_;
    QSet<quint32> failed_;
};
