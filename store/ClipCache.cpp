#include "store/ClipCache.h"

#include "store/Document.h"
#include "store/SearchFold.h"

namespace {

bool sameSearchedFields(const Clip& a, const Clip& b)
{
    return a.text == b.text && a.title == b.title && a.appName == b.appName;
}

}  // namespace

ClipCache::Entry& ClipCache::entry(const Clip& clip)
{
    auto it = entries.find(clip.id);
    if (it == entries.end())
        it = entries.emplace(clip.id, Entry{clip, {}, {}});
    return *it;
}

const QByteArray& ClipCache::json(const Clip& clip)
{
    Entry& found = entry(clip);
    if (!(found.clip == clip)) {
        if (!sameSearchedFields(found.clip, clip))
            found.searchText.clear();
        found.json.clear();
        found.clip = clip;
    }
    if (found.json.isNull())
        found.json = DocumentCodec::encodeClip(clip);
    return found.json;
}

const QByteArray& ClipCache::searchText(const Clip& clip)
{
    Entry& found = entry(clip);
    // Only the searched fields matter here; the rest of the snapshot is json()'s.
    if (!sameSearchedFields(found.clip, clip)) {
        found = Entry{clip, {}, {}};
    }
    if (found.searchText.isNull()) {
        // Text, title and application name are searched; the id, kind and date are not.
        found.searchText = SearchFold::fold(clip.text + QLatin1Char('\n') + clip.title.value_or(QString())
            + QLatin1Char('\n') + clip.appName.value_or(QString()));
    }
    return found.searchText;
}
