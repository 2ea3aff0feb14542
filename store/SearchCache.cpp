/*
 * Keeps folded search text by clip id. searchText() fills gaps one clip at a time, while the
 * static fold() builds a whole table that take() merges in.
 */
#include "store/SearchCache.h"

FoldedText SearchCache::fold(const Clip& clip)
{
    // Text, title and application name are searched; the id, kind and date are not.
    return FoldedText::of(clip.text.toString() + QLatin1Char('\n') + clip.title.value_or(QString()) + QLatin1Char('\n')
        + clip.appName.value_or(QString()));
}

SearchCache::Folded SearchCache::fold(const ClipList& clips)
{
    Folded folded;
    folded.reserve(clips.size());
    for (const Clip& clip : clips)
        folded.insert(clip.id, fold(clip));
    return folded;
}

// The reference points into the hash, so use it before the next insert, take() or forget(), which
// may move or drop the entry.
const FoldedText& SearchCache::searchText(const Clip& clip)
{
    auto it = search_.find(clip.id);
    if (it == search_.end())
        it = search_.insert(clip.id, fold(clip));
    return *it;
}

void SearchCache::take(Folded folded, const QSet<QUuid>& changed)
{
    // A changed clip keeps the entry it has here, or is folded afresh by the next searchText().
    for (const QUuid& id : changed)
        folded.remove(id);
    // The smaller table goes into the larger one.
    if (folded.size() > search_.size())
        search_.swap(folded);
    for (auto it = folded.cbegin(); it != folded.cend(); ++it)
        search_.insert(it.key(), it.value());
}

void SearchCache::forget(const QUuid& id)
{
    search_.remove(id);
}

void SearchCache::reserve(qsizetype count)
{
    search_.reserve(count);
}
