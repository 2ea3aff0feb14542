#include "capture/Restorer.h"

#include "capture/Watcher.h"
#include "platform/Pasteboard.h"
#include "store/Store.h"

#include <QFile>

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
    if (!pb.types().isEmpty())
        return false;
    const auto newest = std::find_if(store_.clips().cbegin(), store_.clips().cend(), [](const Clip& clip) { return !clip.board; });
    if (newest == store_.clips().cend())
        return false;

    switch (newest->kind) {
    case Kind::text:
    case Kind::link:
        pb.clearContents();
        pb.setString(newest->text);
        if (const std::optional<QByteArray> rich = store_.richData(*newest))
            pb.setData(*rich, PasteboardType::rtf);
        break;
    case Kind::image: {
        const std::optional<QString> path = store_.imageURL(*newest);
        QFile file(path.value_or(QString()));
        if (!path || !file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray png = file.readAll();
        pb.clearContents();
        pb.setData(png, PasteboardType::png);
        break;
    }
    case Kind::file:
        pb.clearContents();
        pb.writeFileURLs(newest->files());
        break;
    }
    watcher_.ownCounts.insert(pb.changeCount());
    return true;
}
