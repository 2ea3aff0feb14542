#include "keys/HotKeys.h"

#include "keys/KeysLog.h"
#include "keys/Shortcuts.h"

HotKeys::HotKeys(GlobalKeys* keys, QObject* parent)
    : QObject(parent)
    , keys_(keys)
{
    if (!keys_)
        return;
    // Queued: the action is looked up and run from the event loop, after the
    // key event has been handled.
    connect(keys_, &GlobalKeys::pressed, this, [this](quint32 id) {
        // A copy, so that an action may replace the table while it runs.
        if (const std::function<void()> action = actions.value(id))
            action();
    }, Qt::QueuedConnection);
    connect(keys_, &GlobalKeys::lost, this, [this](quint32 id) {
        qCInfo(keysLog, "The hot key of action %u was lost with a change of keyboard mapping", id);
        failed_.insert(id);
    });
}

HotKeys::~HotKeys()
{
    suspend();
}

void HotKeys::apply()
{
    suspend();
    failed_.clear();
    if (!keys_)
        return;
    for (const ClipAction& action : Shortcuts::actions()) {
        const std::optional<KeyCombo> combination = Shortcuts::combo(action.id);
        if (!combination)
            continue;
        const std::optional<GlobalKeys::Ref> ref = keys_->add(combination->code, combination->mods, action.id);
        if (ref) {
            refs_.append(*ref);
        } else {
            qCInfo(keysLog, "The session refused the hot key of action %u", action.id);
            failed_.insert(action.id);
        }
    }
}

void HotKeys::suspend()
{
    if (keys_) {
        for (const GlobalKeys::Ref ref : std::as_const(refs_))
            keys_->remove(ref);
    }
    refs_.clear();
}
