#include "store/ClipCache.h"

#include "store/Document.h"
#include "store/SearchFold.h"

ClipCache::Entry& ClipCache::entry(const Clip& clip)
{
    auto it = entries.find(clip.id);
    if (it == entries.end())
        return *entries.emplace(clip.id, Entry{clip, {}, {}});
    if (!(it->clip == clip))
        *it = Entry{clip, {}, {}};
    return *it;
}

const QByteArray& ClipCache::json(const Clip& clip)
{
    Entry& found = entry(clip);
    if (found.json.isNull())
        found.json = DocumentCodec::encodeClip(clip);
    return found.json;
}

const QByteArray& ClipCache::searchText(const Clip& clip)
{
    Entry& found = entry(clip);
    if (found.searchText.isNull()) {
        // Text, title and application name are searched; the id, kind and date are not.
        found.searchText = SearchFold::fold(clip.text + QLatin1Char('\n') + clip.title.value_or(QString())
            + QLatin1Char('\n') + clip.appName.value_or(QString()));
    }
    return found.searchText;
}
