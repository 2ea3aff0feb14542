#include "capture/Restorer.h"

#include "capture/ClipWriter.h"
#include "capture/Watcher.h"
#include "platform/Pasteboard.h"
#include "store/Store.h"

Restorer::Restorer(Store& store, Watcher& watcher)
    : store_(store)
    , watcher_(watcher)
    , ownerGone_(watcher_.pb().ownerGone.listen([this] { restore(); }))
{
}

bool Restorer::restore()
{
    // The watcher looks first: the emptying is a change too.
    return watcher_.writeOwn([this](Pasteboard& pb) {
        // Someone may have copied since the owner went.
        if (!pb.unowned())
            return false;
        const auto newest = std::find_if(store_.clips().cbegin(), store_.clips().cend(), [](const Clip& clip) { return !clip.board; });
        return newest != store_.clips().cend() && ClipWriter::write(pb, store_, *newest);
    });
}
