// The history document clips.json: a compact JSON object holding every clip and
// every pinboard. Decoding is all or nothing: one bad value rejects the whole text.
#pragma once

#include "store/ClipList.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <functional>
#include <optional>

struct Document {
    ClipList clips;
    QList<Board> boards;

    bool operator==(const Document&) const = default;
};

namespace DocumentCodec {

QByteArray encode(const ClipList& clips, const QList<Board>& boards);
// The same handed to `sink` in pieces of about a megabyte, so that a long history
// is written without holding its whole document. Stops at the first piece the
// sink refuses and answers whether every piece was taken.
using Sink = std::function<bool(QByteArrayView)>;
bool encodeTo(const Sink& sink, const ClipList& clips, const QList<Board>& boards);

// The newest clips of a long history, handed over as soon as they are read:
// `reached` is called once with the first `count` clips (or all of them, when
// there are fewer) before the rest is decoded, even if the rest turns out bad.
// Decoding gives up, answering nothing, as soon as `abandoned` says so.
struct Head {
    qsizetype count = 0;
    std::function<void(const ClipList&)> reached;
    std::function<bool()> abandoned;
};

// Decoding gives back the pages of a document it holds alone (moved in) as it
// reads them, so that a long history is never held twice while it loads.
std::optional<Document> decode(QByteArray bytes, const Head& head = {});

// The strict 36-character form, either letter case; nothing else is a UUID here.
std::optional<QUuid> parseUuid(QAnyStringView text);

}  // namespace DocumentCodec
