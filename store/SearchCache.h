// Each clip's folded search text, folded when first needed. The store forgets a
// clip's entry whenever the clip's text, title or application name changes.
#pragma once

#include "store/ClipList.h"
#include "store/SearchFold.h"

#include <QHash>
#include <QSet>

class SearchCache final {
public:
    using Folded = QHash<QUuid, FoldedText>;

    // What a clip is searched by, folded: its text, title and application name.
    static FoldedText fold(const Clip& clip);
    // The same for many clips at once, on any thread.
    static Folded fold(const ClipList& clips);

    const FoldedText& searchText(const Clip& clip);
    // Takes in texts folded elsewhere, except those of clips in `changed`, which
    // may have changed since.
    void take(Folded folded, const QSet<QUuid>& changed);
    void forget(const QUuid& id);
    void reserve(qsizetype count);

private:
    // Nothing but the folded text: a long history keeps one for every clip.
    Folded search_;
};
