// The history's clips in order, held in chunks that copies of the list share.
// The saving thread is handed a copy of a long history, which costs a few
// pointers; a change made while that save is under way copies only the chunk it
// touches (at most `chunkSize` clips), never the whole history.
#pragma once

#include "store/Clip.h"

#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>

class ClipList final {
    struct Chunk : QSharedData {
        QList<Clip> clips;
    };
    using Chunks = QList<QSharedDataPointer<Chunk>>;

public:
    static constexpr qsizetype chunkSize = 1024;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Clip;
        using difference_type = qsizetype;
        using pointer = const Clip*;
        using reference = const Clip&;

        const_iterator() = default;
        reference operator*() const { return (*chunks_)[chunk_]->clips[offset_]; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++()
        {
            if (++offset_ == (*chunks_)[chunk_]->clips.size()) {
                ++chunk_;
                offset_ = 0;
            }
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.chunk_ == b.chunk_ && a.offset_ == b.offset_;
        }

    private:
        friend class ClipList;
        const_iterator(const Chunks* chunks, qsizetype chunk)
            : chunks_(chunks)
            , chunk_(chunk)
        {
        }

        const Chunks* chunks_ = nullptr;
        qsizetype chunk_ = 0;
        qsizetype offset_ = 0;
    };

    ClipList() = default;
    // Implicit, so that a plain list of clips serves wherever a history is taken.
    ClipList(const QList<Clip>& clips);  // NOLINT(google-explicit-constructor)
    ClipList(std::initializer_list<Clip> clips);

    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    const Clip& at(qsizetype index) const;
    const Clip& operator[](qsizetype index) const { return at(index); }
    const Clip& first() const { return chunks_.first()->clips.first(); }
    const Clip& last() const { return chunks_.last()->clips.last(); }
    // The clip at `index`, or an empty one when there is none there.
    Clip value(qsizetype index) const { return index >= 0 && index < size_ ? at(index) : Clip(); }
    QList<Clip> toList() const;

    const_iterator begin() const { return const_iterator(&chunks_, 0); }
    const_iterator end() const { return const_iterator(&chunks_, chunks_.size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    void prepend(Clip clip);
    void append(Clip clip);
    Clip takeAt(qsizetype index);
    // The clip at `index` to change in place; copies its chunk if another list shares it.
    Clip& modify(qsizetype index);
    // Asks once about each clip, in order; copies only the chunks that hold a clip to remove.
    template <typename Predicate>
    qsizetype removeIf(Predicate remove);
    void clear();
    // Gives back the room the last chunk holds beyond its clips.
    void squeeze();

    friend bool operator==(const ClipList& a, const ClipList& b);

private:
    // The chunk that holds `index`, and the index inside it.
    std::pair<qsizetype, qsizetype> locate(qsizetype index) const;
    void dropChunkIfEmpty(qsizetype chunk);

    Chunks chunks_;
    qsizetype size_ = 0;
};

template <typename Predicate>
qsizetype ClipList::removeIf(Predicate remove)
{
    qsizetype removed = 0;
    for (qsizetype i = 0; i < chunks_.size();) {
        const QList<Clip>& shared = std::as_const(chunks_)[i]->clips;
        const auto first = std::find_if(shared.cbegin(), shared.cend(), std::ref(remove));
        if (first == shared.cend()) {
            ++i;
            continue;
        }
        const qsizetype at = first - shared.cbegin();
        QList<Clip>& clips = chunks_[i]->clips;
        qsizetype kept = at;
        for (qsizetype j = at + 1; j < clips.size(); ++j) {
            if (!remove(std::as_const(clips)[j]))
                clips[kept++] = std::move(clips[j]);
        }
        removed += clips.size() - kept;
        clips.erase(clips.begin() + kept, clips.end());
        if (clips.isEmpty())
            chunks_.removeAt(i);
        else
            ++i;
    }
    size_ -= removed;
    return removed;
}
