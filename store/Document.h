// The history document clips.json: a compact JSON object holding every clip and
// every pinboard. Decoding is all or nothing: one bad value rejects the whole text.
#pragma once

#include "store/Clip.h"

#include <QByteArray>
#include <QList>

#include <optional>

struct Document {
    QList<Clip> clips;
    QList<Board> boards;

    bool operator==(const Document&) const = default;
};

namespace DocumentCodec {

QByteArray encode(const QList<Clip>& clips, const QList<Board>& boards);
std::optional<Document> decode(const QByteArray& bytes);

// The strict 36-character form, either letter case; nothing else is a UUID here.
std::optional<QUuid> parseUuid(QStringView text);

}  // namespace DocumentCodec
