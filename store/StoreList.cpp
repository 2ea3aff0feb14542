// Store: listing the history or a board, narrowed by a search text.
#include "store/Store.h"

#include "store/SearchFold.h"

#include <algorithm>
#include <limits>

QList<Clip> Store::list(const std::optional<QUuid>& board, const QString& query) const
{
    return list(board, query, std::numeric_limits<qsizetype>::max());
}

// Walks clips_ in its stored order, so a limit keeps the first matches. A board of nullopt is
// compared like any other value: it selects the clips that are on no board, not the clips of all
// boards.
QList<Clip> Store::list(const std::optional<QUuid>& board, const QString& query, qsizetype limit) const
{
    QList<FoldedText> terms;
    bool onlySelected = false;
    for (QStringView term : SearchFold::terms(query)) {
        if (term.compare(selectedTerm, Qt::CaseInsensitive) == 0)
            onlySelected = true;
        else
            terms.append(FoldedText::of(term));
    }

    QList<Clip> listed;
    for (const Clip& clip : clips_) {
        // Tested before a clip is looked at, so a limit of zero gives an empty list and no search
        // text is fetched once the list is full.
        if (listed.size() >= limit)
            break;
        if (clip.board != board || (onlySelected && !clip.primary))
            continue;
        // Without terms the cache is not asked at all, so plain listing folds nothing.
        if (!terms.isEmpty()) {
            const FoldedText& text = cache_.searchText(clip);
            // Every term's pairs are checked before any text is read.
            const auto may = [&](const FoldedText& term) { return text.mayContain(term); };
            const auto does = [&](const FoldedText& term) { return text.contains(term); };
            const bool all = std::all_of(terms.cbegin(), terms.cend(), may) && std::all_of(terms.cbegin(), terms.cend(), does);
            if (!all)
                continue;
        }
        listed.append(clip);
    }
    return listed;
}
