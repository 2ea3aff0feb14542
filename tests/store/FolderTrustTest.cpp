// The history folder trusts nothing it did not write: names in clips.json, links,
// special files, other people's folders and files, leftovers of crashed saves.
#include "StoreFixture.h"

#include "store/Document.h"
#include "support/TextClip.h"

#include <QFileInfo>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <unistd.h>

namespace {

// Puts a name, a link, a special file or a leftover into the history folder, opens the store on
// it, and then checks both what the store answers and what is left on disk. contentOf supplies the
// bytes to compare: a file that cannot be opened reads as empty, so a user's file that has
// vanished fails the comparison just like a changed one. Where the start itself is under test, the
// folder is prepared first and the store is opened on it afterwards.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(PayloadNames, OnlyAPlainNameIsAPayload)
{
    // The last name has a null character in the middle. A path handed to the system ends at the
    // first null, so this one would silently name the file "a".
    for (const QString& name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../../victim.txt"),
             QStringLiteral("/etc/passwd"), QStringLiteral("a/b.png"), QStringLiteral("a") + QChar(0) + QStringLiteral("b")}) {
        Clip clip = textClip("x", 1);
        clip.image = name;
        clip.rich = name;
        const auto decoded = DocumentCodec::decode(DocumentCodec::encode({clip}, {}));
        // A bad name costs the clip its payload and nothing more: the document still decodes, and
        // its clip is there without image or rich text.
        ASSERT_TRUE(decoded) << name.toStdString();
        EXPECT_FALSE(decoded->clips.first().image) << name.toStdString();
        EXPECT_FALSE(decoded->clips.first().rich) << name.toStdString();
    }
}

TEST_F(StoreTest, NamesInTheDocumentNeverReachOutsideTheFolder)
{
    const QString victim = folder.file("victim.txt");
    writeFile(victim, "the user's file");
    Clip old = textClip("forty days old", 1);
    // Two steps up from a payload folder such as root()/images is the folder that holds root(), so
    // joining this name to a payload folder's path would leave the history.
    old.image = "../../victim.txt";
    Clip recent = textClip("recent", 1e12);
    recent.rich = "../../victim.txt";
    QDir().mkpath(root());
    writeFile(root() + "/clips.json", DocumentCodec::encode({recent, old}, {}));

    EXPECT_FALSE(store().richData(store().clips().first()));
    store().purge(2e12);  // removes the old clip and whatever payload it named
    Captured again = text("recent");
    again.rtf = QByteArray("{\\rtf1 new}");
    store().add(again, 2e12);
    // Compared last, after a read, a purge and a new copy with rich text, so one check covers
    // reading, deleting and writing.
    EXPECT_EQ(contentOf(victim), "the user's file");
}

TEST_F(StoreTest, LinksAmongPayloadsAreNeverFollowed)
{
    const QString outside = folder.file("outside.txt");
    writeFile(outside, "the user's file");
    Captured rich = text("rich");
    rich.rtf = QByteArray("{\\rtf1 a}");
    const Clip withRich = store().add(rich);
    const Clip picture = store().add(image("png"));
    // Each payload, and one stray with the program's own naming, is a link outside.
    const QString strayLink = root() + "/images/" + uuidText(QUuid::createUuid()) + ".png";
    // QFile::link fails where the name is taken, so the real payload has to go first. For the
    // stray name there is nothing to remove.
    for (const QString& path : {root() + "/rich/" + *withRich.rich, root() + "/images/" + *picture.image, strayLink}) {
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(outside, path));
    }
    // The links are in place before this start, so the start, the two lookups and the clearing all
    // meet them.
    reopen();
    EXPECT_FALSE(store().richData(withRich));
    EXPECT_FALSE(store().imageURL(picture));
    store().clearHistory();
    EXPECT_EQ(contentOf(outside), "the user's file");
}

TEST_F(StoreTest, PayloadFoldersSwappedForLinksWhileRunningAreNeverWrittenThrough)
{
    const QString outside = folder.file("outside");
    QDir().mkpath(outside);
    // The payload folders have to exist before they can be renamed, so the store is first put to
    // use with a plain text.
    store().add(text("first"));
    for (const char* payloads : {"images", "rich"}) {
        ASSERT_TRUE(QDir(root()).rename(payloads, QStringLiteral("moved-") + payloads));
        ASSERT_TRUE(QFile::link(outside, root() + "/" + payloads));
    }
    const Clip picture = store().add(image("png"));
    Captured rich = text("rich");
    rich.rtf = QByteArray("{\\rtf1 a}");
    const Clip withRich = store().add(rich);
    EXPECT_TRUE(QDir(outside).isEmpty());
    // A renamed folder is still the same folder. The picture must land there even though the path
    // root()/images now leads outside, and reading and removing must go to that folder too.
    EXPECT_TRUE(QFile::exists(root() + "/moved-images/" + *picture.image));
    EXPECT_EQ(store().richData(withRich), rich.rtf);
    // Nobody is sent through the link to open the image.
    EXPECT_FALSE(store().imageURL(picture));
    store().remove(picture.id);
    EXPECT_FALSE(QFile::exists(root() + "/moved-images/" + *picture.image));
}

TEST_F(StoreTest, FoldersThatAreNotAHistoryOfTheUsersOwnAreLeftUntouched)
{
    const QString elsewhere = folder.file("elsewhere");
    // Each function turns a fresh, empty root() into one kind of folder the store must refuse.
    // What counts as refused is checked the same way for all of them below.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"the user's files", [&] { writeFile(root() + "/thesis.odt", "years of work"); }},
        {"another program's cache tag",
            [&] {
                writeFile(root() + "/CACHEDIR.TAG", "Signature: 8a477f597d28d172789f06886806bc55\n# cargo\n");
                writeFile(root() + "/build.o", "x");
            }},
        {"writable by others", [&] { ::chmod(QFile::encodeName(root()).constData(), 0777); }},
        {"a linked images folder",
            [&] {
                QDir().mkpath(elsewhere);
                writeFile(elsewhere + "/" + uuidText(QUuid::createUuid()) + ".png", "the user's picture");
                QFile::link(elsewhere, root() + "/images");
            }},
        {"another user's folder",
            [&] {
                // Only root may give a folder to another user; for others this does nothing and
                // the loop skips the case. A failed ASSERT in here leaves just this function, not
                // the test.
                if (::geteuid() == 0) {
                    ASSERT_EQ(::chown(QFile::encodeName(root()).constData(), 65534, 65534), 0);
                }
            }},
    };
    for (const auto& [name, prepare] : cases) {
        SCOPED_TRACE(name);
        QDir(root()).removeRecursively();
        QDir(elsewhere).removeRecursively();
        // The umask shapes the mode of a folder made by mkpath, so the mode is then set outright.
        // Otherwise a loose umask could make every case writable by others and hide which
        // condition led to the refusal.
        QDir().mkpath(root());
        ::chmod(QFile::encodeName(root()).constData(), 0755);
        prepare();
        if (QString(name) == "another user's folder" && ::geteuid() != 0)
            continue;  // only root can give a folder away
        // Hidden entries are listed too, so a temporary file or a tag with a leading dot would
        // show up as a change.
        const QStringList before = QDir(root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const mode_t mode = modeOf(root());

        // The state before is recorded above this line because the start is already a chance to
        // create folders, write the tag or tighten the mode.
        Store& refused = reopen();
        ASSERT_TRUE(refused.unsavedReason());
        EXPECT_TRUE(refused.unsavedReason()->contains(root()));
        refused.add(text("kept in memory"));
        // Refusing the folder does not stop the program: the copy is in the list, while the
        // listing that follows shows that nothing was written.
        EXPECT_EQ(refused.clips().size(), 1);
        EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        EXPECT_EQ(modeOf(root()), mode);
        // Only the linked images case creates this folder, with one picture in it. In the other
        // cases it does not exist and its listing is empty, hence 0.
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files).size(), QFileInfo::exists(elsewhere) ? 1 : 0);
    }

    // An empty folder, or one with only what the program keeps there (its backup
    // tag in the moment another start replaces it too), is adopted.
    QDir(root()).removeRecursively();
    QDir().mkpath(root() + "/images");
    writeFile(root() + "/debug.log", "");
    writeFile(root() + "/.CACHEDIR.TAG.2x9kq0", "");
    EXPECT_FALSE(reopen().unsavedReason());
}

TEST_F(StoreTest, SetAsideHistoriesKeepTheirPayloadsAndStaleSavesGo)
{
    const Clip picture = store().add(image("png"));
    const QString orphan = uuidText(QUuid::createUuid()) + ".png";
    // No clip in clips.json names this picture. The set-aside file below cannot be parsed for
    // names, so its presence alone has to keep pictures that look unused.
    writeFile(root() + "/images/" + orphan, "named by the set-aside history");
    writeFile(root() + "/clips.corrupt-20260101-120000.json", "{damaged");
    writeFile(root() + "/.clips.json.Xy12Ab", "a whole copy of the history");
    // Both leftovers start with ".clips.json.": the one with the six-character ending Xy12Ab goes,
    // the one ending in "old" stays. The prefix alone is not enough to delete a file.
    writeFile(root() + "/.clips.json.old", "not the program's");
    reopen();
    EXPECT_TRUE(QFile::exists(root() + "/images/" + orphan));
    EXPECT_TRUE(QFile::exists(root() + "/images/" + *picture.image));
    EXPECT_FALSE(QFile::exists(root() + "/.clips.json.Xy12Ab"));
    EXPECT_TRUE(QFile::exists(root() + "/.clips.json.old"));
}

TEST_F(StoreTest, SpecialFilesInTheDocumentsPlaceAreDamagedNotRead)
{
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never reaches an end,
    // so a plain open and read of either would not return. Each function tells whether it could
    // create its file.
    const std::vector<std::pair<const char*, std::function<bool(const QString&)>>> cases = {
        {"a FIFO", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"a link to an endless device", [](const QString& path) { return QFile::link("/dev/zero", path); }},
        {"larger than any history",
            [](const QString& path) {
                QFile file(path);
                // One byte past the limit is the smallest size that has to be turned down.
                return file.open(QIODevice::WriteOnly) && file.resize(Store::readLimit + 1);  // sparse: takes no room
            }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        QDir(root()).removeRecursively();
        QDir().mkpath(root());
        ASSERT_TRUE(make(root() + "/clips.json"));
        EXPECT_TRUE(reopen().loadFailed());
        // Failing to load and failing to save are separate: once the odd file has been moved
        // aside, the place is free and new clips are saved again.
        EXPECT_FALSE(store().unsavedReason());
        EXPECT_EQ(corruptFiles(root()).size(), 1);
        store().add(text("fresh"));
        // Reading the clip back through another start shows that an ordinary document now stands
        // where the special file was.
        EXPECT_EQ(reopen().clips().size(), 1);
    }
}

TEST_F(StoreTest, SpecialFilesInTheBackupTagsPlaceNeverHoldTheStart)
{
    // This FIFO lies outside the history folder and serves as the target of the link in the second
    // case.
    const QString fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const std::vector<std::pair<const char*, std::function<bool(const QString&)>>> cases = {
        {"a FIFO", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"a link to a FIFO", [&](const QString& path) { return QFile::link(fifo, path); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        QDir(root()).removeRecursively();
        QDir().mkpath(root());
        const QString tag = root() + "/CACHEDIR.TAG";
        ASSERT_TRUE(make(tag));
        // The start runs on a thread of its own so that a start that hangs can be noticed. Called
        // directly, it would hang the test as well.
        auto opened = std::async(std::launch::async, [&] { reopen(); });
        // A failure alone would not end the test: the future of std::async waits in its destructor
        // for the thread, so a waiting start must be released before leaving this block.
        if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the start waits on the FIFO";
            // Lets the start go on: each writer that comes and goes ends one wait of a reader.
            while (opened.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
                // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody is
                // reading, instead of making this thread wait in turn. A valid descriptor
                // therefore means that a reader was there.
                const int writer = ::open(QFile::encodeName(tag).constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0)
                    ::close(writer);
            }
        }
        // The tag is written in its place, and the FIFO a link points to is left alone.
        EXPECT_TRUE(store().excludedFromBackup());
        // The link itself must have been replaced. Had the tag been written through it, the name
        // would still be a link.
        EXPECT_FALSE(QFileInfo(tag).isSymLink());
    }
    EXPECT_TRUE(QFileInfo(fifo).exists());
}

TEST_F(StoreTest, WhenTheDamagedDocumentCannotBeMovedNothingIsSavedAndTheStoreSaysSo)
{
    QDir().mkpath(root());
    // Every name the next two seconds could give is taken.
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s <= 1; ++s) {
        const QString stamp = now.addSecs(s).toString("yyyyMMdd-HHmmss");
        // The first attempt has no number, the second ends in -2 and the last in -100. With two
        // time stamps that makes 200 files.
        for (int attempt = 1; attempt <= 100; ++attempt)
            writeFile(root() + "/clips.corrupt-" + stamp + (attempt == 1 ? QString() : QString("-%1").arg(attempt)) + ".json", "");
    }
    writeFile(root() + "/clips.json", "{damaged");
    // The store is first asked for only now, when the damaged document and all the taken names are
    // in place.
    EXPECT_TRUE(store().loadFailed());
    EXPECT_FALSE(store().corruptName());
    ASSERT_TRUE(store().unsavedReason());
    store().add(text("not saved"));
    // The damaged document is the only copy of that history, so it must not be overwritten while
    // it cannot be set aside.
    EXPECT_EQ(contentOf(root() + "/clips.json"), "{damaged");
}
