#include "store/SearchCache.h"

const FoldedText& SearchCache::searchText(const Clip& clip)
{
    auto it = search_.find(clip.id);
    if (it == search_.end()) {
        // Text, title and application name are searched; the id, kind and date are not.
        it = search_.insert(clip.id, FoldedText::of(clip.text + QLatin1Char('\n') + clip.title.value_or(QString())
                                         + QLatin1Char('\n') + clip.appName.value_or(QString())));
    }
    return *it;
}

void SearchCache::forget(const QUuid& id)
{
    search_.remove(id);
}

void SearchCache::reserve(qsizetype count)
{
    search_.reserve(count);
}
