// What the store derives from each clip (its piece of the history document and
// its folded search text), kept while the clip stays as it was. Entries check
// themselves against the clip, so a changed clip is simply derived again.
#pragma once

#include "store/Clip.h"

#include <QByteArray>
#include <QHash>

class ClipCache final {
public:
    const QByteArray& json(const Clip& clip);
    const QByteArray& searchText(const Clip& clip);
    void forget(const QUuid& id) { entries.remove(id); }
    void reserve(qsizetype count) { entries.reserve(count); }

private:
    struct Entry {
        Clip clip;
        QByteArray json;
        QByteArray searchText;
    };
    Entry& entry(const Clip& clip);

    QHash<QUuid, Entry> entries;
};
