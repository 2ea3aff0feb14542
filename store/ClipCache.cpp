/*
 * Derives a clip's JSON and folded search text on demand and keeps both by clip id. A returned
 * reference lasts only until the cache is next changed, since inserting may move the hash's
 * entries.
 */
#include "store/ClipCache.h"

#include "store/Document.h"

const QByteArray& ClipCache::json(const Clip& clip)
{
    auto it = json_.find(clip.id);
    if (it == json_.end())
        it = json_.emplace(clip.id, Json{clip, DocumentCodec::encodeClip(clip)});
    else if (!(it->clip == clip))
        *it = Json{clip, DocumentCodec::encodeClip(clip)};
    return it->json;
}

const FoldedText& ClipCache::searchText(const Clip& clip)
{
    auto it = search_.find(clip.id);
    // Only the searched fields are compared, so a new date or board does not cause the text to be
    // folded again, while json() compares the whole clip.
    if (it != search_.end() && it->text == clip.text && it->title == clip.title && it->appName == clip.appName)
        return it->folded;
    // Text, title and application name are searched; the id, kind and date are not.
    FoldedText folded = FoldedText::of(clip.text + QLatin1Char('\n') + clip.title.value_or(QString()) + QLatin1Char('\n')
        + clip.appName.value_or(QString()));
    it = search_.insert(clip.id, Search{clip.text, clip.title, clip.appName, std::move(folded)});
    return it->folded;
}

void ClipCache::forget(const QUuid& id)
{
    json_.remove(id);
    search_.remove(id);
}

void ClipCache::reserve(qsizetype count)
{
    json_.reserve(count);
    search_.reserve(count);
}
