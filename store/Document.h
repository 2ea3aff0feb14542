// The history document clips.json: a compact JSON object holding every clip and
// every pinboard. Decoding is all or nothing: one bad value rejects the whole text.
#pragma once

#include "store/Clip.h"

#include <QByteArray>
#include <QAnyStringView>
#include <QList>

#include <functional>
#include <optional>

struct Document {
    QList<Clip> clips;
    QList<Board> boards;

    bool operator==(const Document&) const = default;
};

namespace DocumentCodec {

QByteArray encode(const QList<Clip>& clips, const QList<Board>& boards);
// The same into `out`, reusing its memory, with each clip's JSON object from
// `clipJson` (which the store caches).
void encodeInto(QByteArray& out, const QList<Clip>& clips, const QList<Board>& boards,
    const std::function<QByteArray(const Clip&)>& clipJson);
QByteArray encodeClip(const Clip& clip);
std::optional<Document> decode(const QByteArray& bytes);

// The strict 36-character form, either letter case; nothing else is a UUID here.
std::optional<QUuid> parseUuid(QAnyStringView text);

}  // namespace DocumentCodec
