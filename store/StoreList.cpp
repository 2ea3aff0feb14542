// Store: listing the history or a board, narrowed by a search text.
#include "store/Store.h"

#include "store/SearchFold.h"

#include <algorithm>

#include <cstring>
#include <limits>

namespace {

// The horizontal blanks trimmed from a query: tab and every space separator.
bool isBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QStringView trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool contains(const QByteArray& haystack, const QByteArray& needle)
{
    return ::memmem(haystack.constData(), size_t(haystack.size()), needle.constData(), size_t(needle.size())) != nullptr;
}

}  // namespace

QList<Clip> Store::list(const std::optional<QUuid>& board, const QString& query) const
{
    return list(board, query, std::numeric_limits<qsizetype>::max());
}

QList<Clip> Store::list(const std::optional<QUuid>& board, const QString& query, qsizetype limit) const
{
    const QStringView trimmed = trimmedBlanks(query);
    QList<QByteArray> terms;
    // Only the ASCII space separates terms; a full-width space stays inside one.
    for (QStringView term : trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        terms.append(SearchFold::fold(term));

    QList<Clip> listed;
    for (const Clip& clip : clips_) {
        if (listed.size() >= limit)
            break;
        if (clip.board != board)
            continue;
        if (!terms.isEmpty()) {
            const QByteArray& text = cache_.searchText(clip);
            const bool all = std::all_of(terms.cbegin(), terms.cend(), [&](const QByteArray& term) { return contains(text, term); });
            if (!all)
                continue;
        }
        listed.append(clip);
    }
    return listed;
}
