// What the store derives from each clip (its piece of the history document and
// its folded search text), kept while the clip stays as it was. Entries check
// themselves against the clip, so a changed clip is simply derived again.
#pragma once

#include "store/Clip.h"
#include "store/SearchFold.h"

#include <QByteArray>
#include <QHash>

class ClipCache final {
public:
    const QByteArray& json(const Clip& clip);
    const FoldedText& searchText(const Clip& clip);
    void forget(const QUuid& id);
    void reserve(qsizetype count);

private:
    struct Json {
        Clip clip;
        QByteArray json;
    };
    // Small on purpose: a search walks every entry.
    struct Search {
        QString text;
        std::optional<QString> title;
        std::optional<QString> appName;
        FoldedText folded;
    };

    QHash<QUuid, Json> json_;
    QHash<QUuid, Search> search_;
};
