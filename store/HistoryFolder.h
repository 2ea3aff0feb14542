// Whether a folder may hold the history. The program writes private data there
// and later deletes files in it, so it adopts only a folder that is the user's
// own, that nobody else can write to, and that holds nothing but a history.
#pragma once

#include <QString>

#include <optional>

namespace HistoryFolder {

// Why the folder at `root` must not be used, as a sentence for the user; nothing
// when it can be (a folder that does not exist yet can: it is created 0700).
std::optional<QString> refusal(const QString& root);

// The tag that marks the folder as a cache for backup tools (its first line is
// the signature they look for), and as ours.
inline constexpr auto cacheTagName = "CACHEDIR.TAG";
inline constexpr auto cacheTagSignature = "Signature: 8a477f597d28d172789f06886806bc55";
QByteArray cacheTag();

}  // namespace HistoryFolder
