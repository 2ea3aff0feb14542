/*
 * Keeps the clips in a row of chunks that copies of the list share until one is written to, so a
 * change copies the chunk it touches and not every clip. Positions are resolved by locate(), and
 * size_ must follow each insertion and removal.
 */
#include "store/ClipList.h"

ClipList::ClipList(const QList<Clip>& clips)
{
    for (const Clip& clip : clips)
        append(clip);
    squeeze();
}

ClipList::ClipList(std::initializer_list<Clip> clips)
{
    for (const Clip& clip : clips)
        append(clip);
    squeeze();
}

// Walks the chunks, subtracting each size passed: with chunks of 3 and 10 clips, index 5 becomes
// chunk 1, offset 2. The index must be within the list.
std::pair<qsizetype, qsizetype> ClipList::locate(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < size_);
    qsizetype chunk = 0;
    for (; index >= chunks_[chunk]->clips.size(); ++chunk)
        index -= chunks_[chunk]->clips.size();
    return {chunk, index};
}

const Clip& ClipList::at(qsizetype index) const
{
    const auto [chunk, offset] = locate(index);
    return chunks_[chunk]->clips[offset];
}

QList<Clip> ClipList::toList() const
{
    QList<Clip> clips;
    clips.reserve(size_);
    for (const QSharedDataPointer<Chunk>& chunk : chunks_)
        clips.append(chunk->clips);
    return clips;
}

void ClipList::prepend(Clip clip)
{
    // Reading through as_const keeps a shared chunk from being copied just to learn its size.
    if (chunks_.isEmpty() || std::as_const(chunks_).first()->clips.size() >= chunkSize)
        chunks_.prepend(QSharedDataPointer<Chunk>(new Chunk));
    chunks_.first()->clips.prepend(std::move(clip));
    ++size_;
}

void ClipList::append(Clip clip)
{
    if (chunks_.isEmpty() || std::as_const(chunks_).last()->clips.size() >= chunkSize) {
        chunks_.append(QSharedDataPointer<Chunk>(new Chunk));
        // Filled one by one to the full size, as a document is read.
        chunks_.last()->clips.reserve(chunkSize);
    }
    chunks_.last()->clips.append(std::move(clip));
    ++size_;
}

Clip ClipList::takeAt(qsizetype index)
{
    const auto [chunk, offset] = locate(index);
    Clip clip = chunks_[chunk]->clips.takeAt(offset);
    dropChunkIfEmpty(chunk);
    --size_;
    return clip;
}

// Non-const access detaches a shared chunk first, so edits through the reference do not reach
// other copies of the list.
Clip& ClipList::modify(qsizetype index)
{
    const auto [chunk, offset] = locate(index);
    return chunks_[chunk]->clips[offset];
}

void ClipList::clear()
{
    chunks_.clear();
    size_ = 0;
}

// Gives back the room append() reserved in the last chunk.
void ClipList::squeeze()
{
    if (!chunks_.isEmpty())
        chunks_.last()->clips.squeeze();
}

void ClipList::dropChunkIfEmpty(qsizetype chunk)
{
    if (std::as_const(chunks_)[chunk]->clips.isEmpty())
        chunks_.removeAt(chunk);
}

// Compares clip by clip, because equal lists may be split into chunks differently. Sizes come
// first, as std::equal is given no end for b.
bool operator==(const ClipList& a, const ClipList& b)
{
    return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
}
