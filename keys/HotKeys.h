// Global hot keys: the current combination of every bindable action is
// registered with the system, so its action runs whichever window is in front.
// All state is process-wide.
#pragma once

#include "platform/GlobalKeys.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <functional>

class HotKeys final {
public:
    HotKeys() = delete;

    // What each action does, by action id; set once at launch.
    static QMap<quint32, std::function<void()>> actions;
    // Actions the system refused to register at the last apply (another
    // application holds the combination); the settings window marks them.
    static QSet<quint32> failed;

    // Registers the combinations of all actions anew. A pressed combination runs
    // its action later from the event loop, never inside the key handling.
    static void apply();
    // Unregisters every hot key, so no action fires until the next apply.
    static void suspend();

private:
    static void install();

    static QList<GlobalKeys::Ref> refs;
    static QPointer<GlobalKeys> keys;
    static bool installed;
};
