#include "store/SearchCache.h"

const FoldedText& SearchCache::searchText(const Clip& clip)
{
    auto it = search_.find(clip.id);
    if (it != search_.end() && it->text == clip.text && it->title == clip.title && it->appName == clip.appName)
        return it->folded;
    // Text, title and application name are searched; the id, kind and date are not.
    FoldedText folded = FoldedText::of(clip.text + QLatin1Char('\n') + clip.title.value_or(QString()) + QLatin1Char('\n')
        + clip.appName.value_or(QString()));
    it = search_.insert(clip.id, Search{clip.text, clip.title, clip.appName, std::move(folded)});
    return it->folded;
}

void SearchCache::forget(const QUuid& id)
{
    search_.remove(id);
}

void SearchCache::reserve(qsizetype count)
{
    search_.reserve(count);
}
