/*
 * Builds lists of numbered clips spanning several chunks and checks that edits keep order, counts
 * and iteration in step. Each helper clip carries its number as text, so a position can be checked
 * against the text found there. Copies of a list share chunks until one side changes, which shows
 * in the addresses of their clips. Indexes are worked out from ClipList::chunkSize, so they follow
 * the chunk borders.
 */
#include "store/ClipList.h"

#include <gtest/gtest.h>

namespace {

Clip numbered(int n)
{
    Clip clip;
    clip.id = QUuid::createUuid();
    clip.text = QString::number(n);
    return clip;
}

// Clips 0 .. count-1, in that order, across several chunks.
ClipList listOf(int count)
{
    ClipList list;
    for (int n = 0; n < count; ++n)
        list.append(numbered(n));
    return list;
}

QStringList textsOf(const ClipList& list)
{
    QStringList texts;
    for (const Clip& clip : list)
        texts << clip.text.toString();
    return texts;
}

}  // namespace

TEST(ClipList, KeepsOrderAcrossChunks)
{
    const int count = int(ClipList::chunkSize) * 2 + 10;
    ClipList list = listOf(count);
    list.prepend(numbered(-1));
    ASSERT_EQ(list.size(), count + 1);
    EXPECT_EQ(list.first().text, QStringLiteral("-1"));
    // The prepend moved clip n to index n + 1.
    EXPECT_EQ(list.at(ClipList::chunkSize + 1).text, QString::number(ClipList::chunkSize));
    EXPECT_EQ(list.last().text, QString::number(count - 1));

    EXPECT_EQ(list.takeAt(ClipList::chunkSize + 1).text, QString::number(ClipList::chunkSize));
    // The next clip closes the gap at the same index.
    EXPECT_EQ(list.at(ClipList::chunkSize + 1).text, QString::number(ClipList::chunkSize + 1));
    EXPECT_EQ(textsOf(list).size(), list.size());
    EXPECT_EQ(list.toList().size(), list.size());
    EXPECT_EQ(ClipList(list.toList()), list);
}

TEST(ClipList, AChangeCopiesOnlyTheChunkItTouches)
{
    ClipList list = listOf(int(ClipList::chunkSize) * 3);
    const ClipList saving = list;  // as handed to the saving thread
    // The sixth clip of the third chunk, well away from the edits at the front.
    const qsizetype far = ClipList::chunkSize * 2 + 5;

    list.prepend(numbered(-1));
    // After the prepend, index 1 is clip "0" and index 2 is clip "1"; the snapshot must still hold
    // both, untitled.
    list.modify(1).title = QStringLiteral("renamed");
    list.takeAt(2);
    EXPECT_EQ(&list.at(far), &saving.at(far)) << "a chunk nothing changed in is still shared";

    EXPECT_EQ(saving.size(), ClipList::chunkSize * 3);
    EXPECT_EQ(saving.first().text, QStringLiteral("0"));
    EXPECT_FALSE(saving.first().title);
    EXPECT_EQ(saving.at(1).text, QStringLiteral("1"));
    EXPECT_EQ(list.at(1).title, QStringLiteral("renamed"));
}

TEST(ClipList, RemoveIfAsksOnceAboutEachClipInOrder)
{
    ClipList list = listOf(int(ClipList::chunkSize) * 2 + 3);
    const ClipList before = list;
    QStringList asked;
    const qsizetype removed = list.removeIf([&](const Clip& clip) {
        asked << clip.text.toString();
        const int n = clip.text.toString().toInt();
        return n < int(ClipList::chunkSize) + 2 || n % 2 == 1;  // empties the first chunk
    });
    EXPECT_EQ(asked, textsOf(before));
    // With a chunkSize of 4, clips 0 to 10 lose 0 to 5 and then 7 and 9: 4 + 2 + 5 / 2 = 8,
    // leaving 6, 8 and 10.
    EXPECT_EQ(removed, ClipList::chunkSize + 2 + (ClipList::chunkSize + 1) / 2);
    EXPECT_EQ(list.size(), before.size() - removed);
    EXPECT_EQ(list.first().text, QString::number(ClipList::chunkSize + 2));
    EXPECT_EQ(textsOf(list).size(), list.size());
    EXPECT_EQ(before.size(), ClipList::chunkSize * 2 + 3) << "the copy keeps every clip";

    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.begin(), list.end());
}
