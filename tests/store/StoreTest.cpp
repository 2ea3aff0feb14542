// Creating, loading, saving, recording and pruning the history.
#include "StoreFixture.h"

#include "store/Document.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

TEST_F(StoreTest, NewFolderIsPrivateTaggedAndHasNoDocumentUntilTheFirstChange)
{
    // With nothing masked, the modes checked below are the store's own doing; a strict umask such
    // as 077 would hide a mode asked for too wide. It is put back before the ASSERT, which can
    // leave the test early.
    const mode_t previous = ::umask(0);
    store();
    EXPECT_FALSE(QFile::exists(root() + "/clips.json"));
    EXPECT_TRUE(store().excludedFromBackup());
    store().add(text("secret"));
    store().add(image("png-bytes"));
    ::umask(previous);

    // The empty string stands for the root itself.
    for (const QString& sub : {QString(), QStringLiteral("/images"), QStringLiteral("/rich")})
        EXPECT_EQ(modeOf(root() + sub), 0700u) << sub.toStdString();
    EXPECT_EQ(modeOf(root() + "/clips.json"), 0600u);
    ASSERT_EQ(files("images").size(), 1);
    EXPECT_EQ(modeOf(root() + "/images/" + files("images").first()), 0600u);
}

TEST_F(StoreTest, ExistingWideFolderIsNarrowed)
{
    // Laid out before the first store() call, so the store meets a folder that already exists and
    // has to tighten its mode rather than choose one.
    QDir().mkpath(root() + "/images");
    ::chmod(QFile::encodeName(root()).constData(), 0755);
    ::chmod(QFile::encodeName(root() + "/images").constData(), 0777);
    store();
    EXPECT_EQ(modeOf(root()), 0700u);
    EXPECT_EQ(modeOf(root() + "/images"), 0700u);
}

TEST_F(StoreTest, SecondStoreReadsWhatTheFirstSaved)
{
    store().add(text("one"));
    store().addBoard("仕事");
    store().add(text("two"));
    // Copies, because reopen() destroys the store these lists come from.
    const ClipList clips = store().clips();
    const QList<Board> boards = store().boards();
    EXPECT_EQ(reopen().clips(), clips);
    EXPECT_EQ(store().boards(), boards);
    EXPECT_FALSE(store().loadFailed());
}

TEST_F(StoreTest, SameTextAgainMovesTheClipToTheFrontKeepingItsId)
{
    // The second argument is the clip's date. Passing 10, 11 and 12 lets the test see that the
    // merged clip takes the newest date while its id stays that of the first.
    const Clip first = store().add(text("dup"), 10);
    store().add(text("other"), 11);
    const Clip again = store().add(text("dup"), 12);
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(again.date, 12);
    ASSERT_EQ(store().clips().size(), 2);
    EXPECT_EQ(store().clips().first().id, first.id);
}

TEST_F(StoreTest, MergingReplacesSourceAppAndKeepsTitle)
{
    Captured from = text("dup");
    from.app = "org.gnome.TextEditor";
    from.appName = "テキストエディター";
    const Clip first = store().add(from);
    store().rename(first.id, "名前");
    const Clip again = store().add(text("dup"));
    // The second capture names no application, and the merge takes that over as it is instead of
    // keeping the earlier one. The title comes from the user, not from a capture, so it survives.
    EXPECT_FALSE(again.app);
    EXPECT_FALSE(again.appName);
    EXPECT_EQ(again.title, "名前");
}

TEST_F(StoreTest, TextAndLinkWithTheSameCharactersAreDifferentClips)
{
    // The kind is part of what makes two clips equal, so the same characters do not merge here.
    store().add(text("https://example.com", Kind::text));
    store().add(text("https://example.com", Kind::link));
    EXPECT_EQ(store().clips().size(), 2);
}

TEST_F(StoreTest, SamePictureIsRecognisedByDigestAndNotWrittenAgain)
{
    const Clip first = store().add(image("picture-one"));
    store().add(image("picture-two"));
    const Clip again = store().add(image("picture-one"));
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(store().clips().first().id, first.id);
    // Three adds but two pictures: the repeated one is matched by its signature and reuses the
    // file it already has.
    EXPECT_EQ(files("images").size(), 2);
    const QByteArray digest = QCryptographicHash::hash("picture-one", QCryptographicHash::Sha256).toHex();
    // The signature comes from the picture's bytes, the file name from the clip's id, so a file
    // can't be found from the digest alone.
    EXPECT_EQ(first.sig, "img:" + QString::fromLatin1(digest));
    EXPECT_EQ(first.image, uuidText(first.id) + ".png");
}

TEST_F(StoreTest, RichTextIsStoredAndUpdatedUnderTheFirstName)
{
    Captured captured = text("styled");
    captured.rtf = QByteArray("{\\rtf1 one}");
    const Clip first = store().add(captured);
    ASSERT_EQ(first.rich, uuidText(first.id) + ".rtf");
    captured.rtf = QByteArray("{\\rtf1 two}");
    const Clip again = store().add(captured);
    EXPECT_EQ(again.rich, first.rich);
    EXPECT_EQ(store().richData(again), QByteArray("{\\rtf1 two}"));
    EXPECT_EQ(store().add(text("styled")).rich, first.rich);  // no RTF this time: the old one stays
}

TEST_F(StoreTest, FilesSignatureIsThePaths)
{
    // For files the text holds one path per line, and the signature is that text behind "file:".
    EXPECT_EQ(store().add(text("/tmp/a\n/tmp/b", Kind::file)).sig, "file:/tmp/a\n/tmp/b");
}

TEST_F(StoreTest, PurgeByAgeCountAndHold)
{
    // Times are in seconds, with now at day 100. Keeping 30 days puts the limit at day 70: "old"
    // from day 60 is past it, "edge" from day 70 lies exactly on it and stays.
    const double now = 100 * 86400.0;
    Prefs::setKeepDays(30);
    // Zero means no limit on the count, not an empty history: "edge" outlives the purge below.
    Prefs::setMaxCount(0);
    const Clip old = store().add(text("old"), now - 40 * 86400);
    const Clip pinned = *store().pin(old.id, store().addBoard("b").id);
    store().add(text("edge"), now - 30 * 86400);  // exactly 30 days: kept
    store().purge(now);
    QStringList texts;
    for (const Clip& clip : store().clips())
        texts << clip.text.toString();
    EXPECT_EQ(texts, (QStringList{"edge", "old"}));
    // The "old" that is left is the board's copy, which has an id of its own; the history entry it
    // was pinned from has gone.
    EXPECT_EQ(store().clips().last().id, pinned.id);

    Prefs::setKeepDays(0);
    Prefs::setMaxCount(3);
    // No purge is called after these adds, so add itself applies the limit: of five, the newest
    // three remain. "edge" falls out as well, and the pinned "old" is not part of the list without
    // a board.
    for (const char* t : {"1", "2", "3", "4", "5"})
        store().add(text(t), now);
    QStringList history;
    for (const Clip& clip : store().list(std::nullopt, QString()))
        history << clip.text.toString();
    EXPECT_EQ(history, (QStringList{"5", "4", "3"}));
}

TEST_F(StoreTest, HeldClipsCountButAreNeverPruned)
{
    // There is room for one clip. "newer" takes it, and the older picture stays beyond the limit
    // only because it is held. Once the hold is lifted, the next purge removes it together with
    // its file.
    Prefs::setMaxCount(1);
    const Clip held = store().add(image("held"), 1);
    store().setHold({held.id});
    store().add(text("newer"), 2);
    EXPECT_EQ(store().clips().size(), 2);
    EXPECT_TRUE(QFile::exists(*store().imageURL(held)));

    store().setHold({});
    store().purge(3);
    EXPECT_EQ(store().clips().size(), 1);
    // The path is worked out from the test's own copy of the clip, so it can still be asked for
    // after the store has dropped that clip.
    EXPECT_FALSE(QFile::exists(*store().imageURL(held)));
}

TEST_F(StoreTest, PurgeWithNothingToRemoveDoesNotSave)
{
    store().add(text("kept"));
    const QString document = root() + "/clips.json";
    // With the document deleted, a save would show itself by bringing the file back.
    QFile::remove(document);
    store().purge();
    EXPECT_FALSE(QFile::exists(document));
}

TEST_F(StoreTest, ClearHistoryLeavesExactlyThePinnedCopies)
{
    const Clip picture = store().add(image("pinned-picture"));
    const Clip copy = *store().pin(picture.id, store().addBoard("b").id);
    store().add(image("loose-picture"));
    store().add(text("loose"));
    // A hold protects from pruning but not from clearing: the held history entry goes too.
    store().setHold({picture.id});
    store().clearHistory();
    ASSERT_EQ(store().clips().size(), 1);
    EXPECT_EQ(store().clips().first().id, copy.id);
    // The pinned copy has its own image file, so deleting the original's file does not take its
    // picture away.
    EXPECT_EQ(files("images"), QStringList{*copy.image});
}

TEST_F(StoreTest, TouchMovesHistoryEntriesButNotPinnedCopies)
{
    const Clip a = store().add(text("a"), 1);
    const Clip pinned = *store().pin(a.id, store().addBoard("b").id);
    store().add(text("b"), 2);
    store().touch(a.id, 5);
    EXPECT_EQ(store().list(std::nullopt, {}).first().id, a.id);
    EXPECT_EQ(store().list(std::nullopt, {}).first().date, 5);
    // Read before the touch, because the pinned copy's date need not be known here, only that 9
    // does not replace it.
    const double pinnedDate = store().list(pinned.board, {}).first().date;
    store().touch(pinned.id, 9);
    EXPECT_EQ(store().list(pinned.board, {}).first().date, pinnedDate);
    EXPECT_NE(store().clips().first().id, pinned.id);
}

TEST_F(StoreTest, DamagedDocumentIsMovedAsideAndPayloadsKept)
{
    QDir().mkpath(root() + "/images");
    // Opens like a JSON object but goes on with text that is no key, so parsing has to fail.
    writeFile(root() + "/clips.json", QByteArray("{") + QStringLiteral("架空の壊れた文書").toUtf8());
    writeFile(root() + "/images/keep.png", "x");
    // This first store() call is what loads the document, so the files above must be in place by
    // now.
    EXPECT_TRUE(store().loadFailed());
    EXPECT_TRUE(store().clips().isEmpty());
    EXPECT_FALSE(QFile::exists(root() + "/clips.json"));
    ASSERT_EQ(corruptFiles(root()).size(), 1);
    EXPECT_EQ(store().corruptName(), corruptFiles(root()).first());
    EXPECT_TRUE(QFile::exists(root() + "/images/keep.png"));

    store().add(text("fresh"));
    // The damage does not stick: the store that moved the document aside saves a new one, which
    // the next store loads without a failure.
    EXPECT_EQ(reopen().clips().size(), 1);
    EXPECT_FALSE(store().loadFailed());
}

TEST_F(StoreTest, DamagedDocumentNeverOverwritesAnEarlierOneOfTheSameSecond)
{
    QDir().mkpath(root());
    // Occupy the names of this second and the next, in case the clock ticks over.
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s <= 1; ++s)
        writeFile(root() + "/clips.corrupt-" + now.addSecs(s).toString("yyyyMMdd-HHmmss") + ".json", "earlier");
    writeFile(root() + "/clips.json", "damaged");
    EXPECT_TRUE(store().loadFailed());
    // The two names taken beforehand and the one the store had to find for itself.
    EXPECT_EQ(corruptFiles(root()).size(), 3);
    EXPECT_FALSE(QFile::exists(root() + "/clips.json"));
    for (const QString& name : corruptFiles(root())) {
        QFile file(root() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Each file either still has its earlier content or is the one the store reports, so
        // neither occupied name was written over.
        EXPECT_TRUE(file.readAll() == "earlier" || name == *store().corruptName());
    }
}

TEST_F(StoreTest, UnreadableDocumentIsNeverReplacedByAnEmptyHistory)
{
    // A folder in the document's place cannot be read (tests may run as root,
    // which reads files of any mode) nor moved over.
    QDir().mkpath(root() + "/clips.json/inner");
    writeFile(root() + "/clips.json/inner/data", "user data");
    store().add(text("new"));
    EXPECT_TRUE(store().loadFailed());
    // Both outcomes are accepted, the folder left in place or renamed whole, as long as the data
    // inside survives. value(0) gives an empty string when nothing was moved aside, where first()
    // would need a non-empty list.
    EXPECT_TRUE(QFile::exists(root() + "/clips.json/inner/data")
        || QFile::exists(root() + "/" + corruptFiles(root()).value(0) + "/inner/data"));
}

TEST_F(StoreTest, StrayPayloadsGoAtCreationReferencedOnesStay)
{
    const Clip picture = store().add(image("named"));
    const Clip pinned = *store().pin(picture.id, store().addBoard("b").id);
    // Named like real payloads but referenced by no clip, which is what marks them as strays.
    const QString strayImage = uuidText(QUuid::createUuid()) + ".png";
    const QString strayRich = uuidText(QUuid::createUuid()) + ".rtf";
    const QString interruptedWrite = "." + uuidText(QUuid::createUuid()) + ".png.a1B2c3";
    for (const QString& name : {strayImage, interruptedWrite})
        writeFile(root() + "/images/" + name, "x");
    // The name belongs to a clip's image, though the file lies in the other folder. It stays,
    // because a referenced name counts in both folders.
    writeFile(root() + "/rich/" + *picture.image, "cross-folder names count too");
    writeFile(root() + "/rich/" + strayRich, "x");
    // Only files of the program's own naming are ever removed.
    writeFile(root() + "/images/notes.txt", "the user's");
    // A folder with a payload's name is not a payload file and has to stay; the last check counts
    // it.
    QDir().mkpath(root() + "/rich/" + uuidText(QUuid::createUuid()) + ".rtf");
    // The sweep runs when a store is created, so the strays are only noticed by a new one.
    reopen();
    const QStringList images = files("images");
    // Compared as sets, because the order of the listing depends on random ids.
    EXPECT_EQ(QSet<QString>(images.cbegin(), images.cend()), (QSet<QString>{*picture.image, *pinned.image, "notes.txt"}));
    EXPECT_EQ(files("rich"), QStringList{*picture.image});
    EXPECT_EQ(QDir(root() + "/rich").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(StoreTest, DefaultFolderFollowsTheEnvironment)
{
    qputenv("HANEPO_CLIP_DIR", "/tmp/elsewhere");
    EXPECT_EQ(Store::defaultRoot(), "/tmp/elsewhere");
    // An empty variable counts as unset, so the lookup moves on to XDG_DATA_HOME and adds the
    // program's own folder there. The first variable is used as it is, with nothing added.
    qputenv("HANEPO_CLIP_DIR", "");
    qputenv("XDG_DATA_HOME", "/tmp/xdg-data");
    EXPECT_EQ(Store::defaultRoot(), "/tmp/xdg-data/HanepoClip");
    // The environment belongs to the whole process, so later tests would otherwise see these
    // folders.
    qunsetenv("HANEPO_CLIP_DIR");
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(StoreTest, RemoveDeletesTheClipAndItsPayloads)
{
    const Clip picture = store().add(image("gone"));
    store().remove(picture.id);
    EXPECT_TRUE(store().clips().isEmpty());
    // Removing the clip deletes its file at once, without waiting for the sweep of the next store.
    EXPECT_TRUE(files("images").isEmpty());
    store().remove(QUuid::createUuid());  // unknown id: nothing happens
}
