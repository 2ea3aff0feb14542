// Synthetic histories for the benchmarks: mixed English and Japanese texts,
// links and files, with source applications, written as a real clips.json.
#pragma once

#include "store/Clip.h"

#include <QList>
#include <QString>

namespace HistoryFixture {

// The clips of a history of the given size, newest first; every `imageEvery`-th
// one (0: none) is an image clip whose PNG name points into images/. A text clip
// has `textWords` words, or 5 to 44 when it is 0.
QList<Clip> clips(int count, int imageEvery = 0, int textWords = 0);

// Writes clips.json (and, when asked, small PNG payloads) into the folder.
void write(const QString& folder, const QList<Clip>& clips, bool writeImages = false);

}  // namespace HistoryFixture
