// Pinboards: colours, pinned copies owning their own payloads, titles.
#include "StoreFixture.h"

#include "store/Palette.h"

#include <QFile>

TEST_F(StoreTest, BoardColoursCycleInCreationOrder)
{
    QList<qint64> colors;
    for (int i = 0; i < 7; ++i)
        colors << store().addBoard(QString::number(i)).color;
    // With six pigments, boards 0 to 5 take colours 0 to 5 and the seventh starts again at 0. A
    // board stores this index; Palette turns it into a QColor.
    EXPECT_EQ(colors, (QList<qint64>{0, 1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(Palette::pigment(1), QColor(163, 82, 60));
    // A plain % would give -1 for -1 % 6 in C++, so the lookup has to wrap negative indexes
    // itself: -1 lands on 5.
    EXPECT_EQ(Palette::pigment(-1), Palette::pigment(5));
}

TEST_F(StoreTest, PinnedImageOwnsASeparateFile)
{
    const Clip entry = store().add(image("logo"));
    const Clip copy = *store().pin(entry.id, store().addBoard("b").id);
    EXPECT_NE(copy.id, entry.id);
    EXPECT_NE(copy.image, entry.image);
    // The signature follows the content, so it stays equal although the id and file name differ.
    EXPECT_EQ(copy.sig, entry.sig);
    // The entry goes first: if the copy shared its file, this removal would take the file away and
    // the reads below would fail.
    store().remove(entry.id);
    ASSERT_TRUE(QFile::exists(*store().imageURL(copy)));
    QFile file(*store().imageURL(copy));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("logo"));
}

TEST_F(StoreTest, PinnedRichTextKeepsItsKind)
{
    for (const bool html : {false, true}) {
        // The plain texts differ between the rounds, so the second add is not taken for a repeat
        // of the first clip.
        Captured rich = text(html ? QStringLiteral("html") : QStringLiteral("rtf"));
        (html ? rich.html : rich.rtf) = QByteArray(html ? "<b>x</b>" : "{\\rtf1 x}");
        const Clip entry = store().add(rich);
        const Clip copy = *store().pin(entry.id, store().addBoard("b").id);
        ASSERT_TRUE(copy.rich);
        // The file extension carries the kind of rich text; a copy saved under the wrong one would
        // be offered as the other format.
        EXPECT_EQ(copy.rich->endsWith(".html"), html);
        EXPECT_EQ(store().richData(copy), store().richData(entry));
    }
}

TEST_F(StoreTest, PinningTwiceToOneBoardKeepsOneCopyAndDoesNotSave)
{
    const Clip entry = store().add(text("x"));
    const QUuid board = store().addBoard("b").id;
    const Clip first = *store().pin(entry.id, board);
    // With the document deleted, its reappearance would betray a save by either repeated pin.
    QFile::remove(root() + "/clips.json");
    EXPECT_EQ(store().pin(entry.id, board)->id, first.id);
    // Pinning the copy itself to the board it is already on also finds that copy.
    EXPECT_EQ(store().pin(first.id, board)->id, first.id);
    EXPECT_FALSE(QFile::exists(root() + "/clips.json"));
    EXPECT_EQ(store().list(board, {}).size(), 1);
}

TEST_F(StoreTest, PinningToTwoBoardsMakesTwoCopies)
{
    const Clip entry = store().add(image("pic"));
    const Clip one = *store().pin(entry.id, store().addBoard("1").id);
    const Clip two = *store().pin(entry.id, store().addBoard("2").id);
    EXPECT_NE(one.id, two.id);
    EXPECT_NE(one.image, two.image);
    // One file for the history entry and one for each of the two copies.
    EXPECT_EQ(files("images").size(), 3);
}

TEST_F(StoreTest, PinningAMissingImageMakesNothing)
{
    const Clip entry = store().add(image("pic"));
    // A pin has to duplicate the payload, so without the file it returns an empty optional and
    // adds no clip; only the entry is left to count.
    QFile::remove(*store().imageURL(entry));
    EXPECT_FALSE(store().pin(entry.id, store().addBoard("b").id));
    EXPECT_EQ(store().clips().size(), 1);
    // The board exists here, so the unknown clip id alone makes the pin fail.
    EXPECT_FALSE(store().pin(QUuid::createUuid(), store().boards().first().id));
}

TEST_F(StoreTest, RemovingABoardTakesItsCopiesAndLeavesTheHistory)
{
    const Clip entry = store().add(image("pic"));
    const QUuid board = store().addBoard("b").id;
    store().pin(entry.id, board);
    store().removeBoard(board);
    EXPECT_TRUE(store().boards().isEmpty());
    // clips() holds history entries and pinned copies together, so 1 means the copy went and the
    // entry stayed.
    ASSERT_EQ(store().clips().size(), 1);
    EXPECT_EQ(files("images"), QStringList{*entry.image});
    EXPECT_TRUE(store().list(board, {}).isEmpty());
}

TEST_F(StoreTest, TitlesAreSearchedAndEmptyOnesRemoved)
{
    const Clip entry = store().add(image("logo"));
    const QUuid board = store().addBoard("b").id;
    const Clip copy = *store().pin(entry.id, board);
    store().rename(copy.id, "架空のロゴ");
    EXPECT_EQ(store().list(board, "ロゴ").size(), 1);
    // No board means the history, whose entry got no title: the rename reached the copy alone.
    EXPECT_TRUE(store().list(std::nullopt, "ロゴ").isEmpty());
    store().rename(copy.id, "");
    // An empty title is stored as no title at all, not as an empty string.
    EXPECT_FALSE(store().list(board, {}).first().title);
    EXPECT_TRUE(store().list(board, "ロゴ").isEmpty());
}

TEST_F(StoreTest, EditingATextReplacesItsSignatureDropsItsRichTextAndKeepsTheRest)
{
    Captured rich = text("古い文");
    rich.rtf = QByteArrayLiteral("{\\rtf1 古い文}");
    const Clip edited = store().add(rich, 10);
    store().add(text("あとの文"), 20);
    const QUuid board = store().addBoard("b").id;
    const Clip pinned = *store().pin(edited.id, board);
    store().rename(edited.id, "名前");
    // One file belongs to the entry and one to the pinned copy, so the edit below must delete
    // exactly one.
    ASSERT_EQ(files("rich").size(), 2);

    store().editText(edited.id, "新しい文");
    const QList<Clip> history = store().list(std::nullopt, {});
    ASSERT_EQ(history.size(), 2);
    // The history lists the newest first. The edit keeps date 10, so the clip stays behind the one
    // dated 20.
    const Clip& after = history.at(1);
    EXPECT_EQ(after.id, edited.id);
    EXPECT_EQ(after.text.toString(), "新しい文");
    EXPECT_EQ(after.sig.toString(), "新しい文");
    EXPECT_EQ(after.title, "名前");
    EXPECT_EQ(after.date, 10);
    EXPECT_FALSE(after.rich);
    EXPECT_EQ(files("rich"), QStringList{*pinned.rich});  // the pinned copy keeps its own
    EXPECT_EQ(store().list(std::nullopt, "古い").size(), 0);
    EXPECT_EQ(store().list(board, "古い").size(), 1);
    EXPECT_EQ(reopen().list(std::nullopt, "新しい").size(), 1);

    // Copied again, the edited text is the same clip, not a second one.
    store().add(text("新しい文"), 30);
    EXPECT_EQ(store().list(std::nullopt, {}).size(), 2);

    // An empty text, or an image, is not edited.
    store().editText(edited.id, "");
    // The repeated add brought the edited clip to the front, so first() is the clip whose empty
    // edit was ignored.
    EXPECT_EQ(store().list(std::nullopt, {}).first().text.toString(), "新しい文");
    // The variable hides the fixture's image() already in its own initialiser, hence this->.
    const Clip image = store().add(this->image("png"), 40);
    store().editText(image.id, "文字");
    EXPECT_TRUE(store().list(std::nullopt, {}).first().text.toString().isEmpty());
}

TEST_F(StoreTest, RenamingABoardKeepsItsColour)
{
    // This board takes colour 0, so "b" gets 1 and a rename that reset the colour would show.
    store().addBoard("a");
    const Board board = store().addBoard("b");
    store().renameBoard(board.id, "定型文");
    EXPECT_EQ(store().boards().last(), (Board{board.id, "定型文", 1}));
}
