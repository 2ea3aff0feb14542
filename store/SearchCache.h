// Each clip's folded search text, kept while the clip's searched fields stay as
// they were. Entries check themselves against the clip, so a changed clip is
// simply folded again.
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
    // Small on purpose: a search walks every entry.
    struct Search {
        QString text;
        std::optional<QString> title;
        std::optional<QString> appName;
        FoldedText folded;
    };

    QHash<QUuid, Search> search_;
};
