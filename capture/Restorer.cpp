#include "capture/Restorer.h"

#include "capture/ClipWriter.h"
#include "capture/Watcher.h"
#include "platform/Pasteboard.h"
#include "store/Store.h"

Restorer::Restorer(Store& store, Watcher& watcher)
    : store_(store)
    , watcher_(watcher)
{
    watcher_.pb().onOwnerGone = [this] { restore(); };
}

Restorer::~Restorer()
{
    watcher_.pb().onOwnerGone = nullptr;
}

bool Restorer::restore()
{
    // The emptying is a change too: let the watcher consume it first.
    watcher_.tick();
    Pasteboard& pb = watcher_.pb();
    // Someone may have copied since the owner went.
    if (!pb.unowned())
        return false;
    const auto newest = std::find_if(store_.clips().cbegin(), store_.clips().cend(), [](const Clip& clip) { return !clip.board; });
    if (newest == store_.clips().cend())
        return false;

    if (!ClipWriter::write(pb, store_, *newest))
        return false;
    watcher_.ownCounts.insert(pb.changeCount());
    return true;
}
