#include "keys/HotKeys.h"

#include "keys/KeysLog.h"
#include "keys/Shortcuts.h"

#include <QCoreApplication>

QMap<quint32, std::function<void()>> HotKeys::actions;
QSet<quint32> HotKeys::failed;
QList<GlobalKeys::Ref> HotKeys::refs;
QPointer<GlobalKeys> HotKeys::keys;
bool HotKeys::installed = false;

void HotKeys::install()
{
    installed = true;
    keys = GlobalKeys::system();
    if (!keys)
        return;
    // Queued: the action is looked up and run from the event loop, after the
    // key event has been handled.
    QObject::connect(keys, &GlobalKeys::pressed, QCoreApplication::instance(), [](quint32 id) {
        // A copy, so that an action may replace the table while it runs.
        if (const std::function<void()> action = actions.value(id))
            action();
    }, Qt::QueuedConnection);
    QObject::connect(keys, &GlobalKeys::lost, QCoreApplication::instance(), [](quint32 id) {
        qCInfo(keysLog, "The hot key of action %u was lost with a change of keyboard mapping", id);
        failed.insert(id);
    });
}

void HotKeys::apply()
{
    if (!installed)
        install();
    suspend();
    failed.clear();
    // Where the session has no service at all, the user binds the keys in the
    // desktop; no key is in anyone else's way.
    if (!keys)
        return;
    for (const ClipAction& action : Shortcuts::actions()) {
        const std::optional<KeyCombo> combination = Shortcuts::combo(action.id);
        if (!combination)
            continue;
        const std::optional<GlobalKeys::Ref> ref = keys->add(combination->code, combination->mods, action.id);
        if (ref) {
            refs.append(*ref);
        } else {
            qCInfo(keysLog, "The session refused the hot key of action %u", action.id);
            failed.insert(action.id);
        }
    }
}

void HotKeys::suspend()
{
    if (keys) {
        for (const GlobalKeys::Ref ref : std::as_const(refs))
            keys->remove(ref);
    }
    refs.clear();
}
