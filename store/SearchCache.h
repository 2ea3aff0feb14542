// Each clip's folded search text, folded when first needed. The store forgets a
// clip's entry whenever the clip's text, title or application name changes.
#pragma once

#include "store/Clip.h"
#include "store/SearchFold.h"

#include <QHash>

class SearchCache final {
public:
    const FoldedText& searchText(const Clip& clip);
    void forget(const QUuid& id);
    void reserve(qsizetype count);

private:
    // Nothing but the folded text: a long history keeps one for every clip.
    QHash<QUuid, FoldedText> search_;
};
