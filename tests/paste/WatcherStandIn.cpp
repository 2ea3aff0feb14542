// Just enough of the watcher for the paste tests: a tick records a new foreign
// text copy and leaves changes listed in ownCounts alone.
#include "capture/Watcher.h"

#include "platform/Pasteboard.h"
#include "store/Store.h"

Watcher::Watcher(Store& store, Pasteboard& pb, Workspace& workspace, QObject* parent)
    : QObject(parent)
    , store_(store)
    , pb_(pb)
    , workspace_(workspace)
    , lastCount_(pb.changeCount())
{
}

void Watcher::tick(const std::optional<QString>&, const std::optional<QString>&)
{
    const qint64 count = pb_.changeCount();
    if (count == lastCount_)
        return;
    lastCount_ = count;
    if (ownCounts.contains(count))
        return;
    if (const std::optional<QString> text = pb_.string()) {
        Captured copy;
        copy.text = *text;
        const Clip clip = store_.add(copy);
        if (onCapture)
            onCapture(clip);
    }
}
