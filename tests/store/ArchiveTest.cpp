// Exporting the history to an archive and merging an archive back in, with the
// damaged and hostile archives that must be refused without changing anything.
#include "store/HistoryArchive.h"

#include "StoreFixture.h"
#include "store/Document.h"

#include <QBuffer>
#include <QDirIterator>
#include <QProcess>

#include <cstring>

namespace {

// Drives export and import from both ends. Histories exported by HistoryArchive::write are read
// against a second Store and merged there, while archives built byte by byte are read against the
// fixture's store and must be refused. Reading takes the destination's clips, boards and root and
// gives either a message or an Imported for Store::merge, so each test settles which one it holds
// before using it. Folder snapshots taken before and after show whether the disk changed.
const QByteArray png = QByteArray::fromHex(
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
    "1f15c4890000000d4944415478da63f8cfc0f01f0005000201a1b4b2a40000000049454e44ae426082");

// One ustar header, as a hostile tool could write it.
struct RawMember {
    RawMember(QByteArray name, char type, QByteArray data)
        : name(std::move(name))
        , type(type)
        , data(std::move(data))
    {
    }
    // Works on a copy, so one member can serve several cases. Just the header's size changes; the
    // data stays as short as it was, and a 2 GiB claim costs no memory.
    RawMember claiming(qint64 size) const
    {
        RawMember member = *this;
        member.claimedSize = size;
        return member;
    }
    RawMember withMagic(QByteArray text) const
    {
        RawMember member = *this;
        member.magic = std::move(text);
        return member;
    }
    RawMember withBadChecksum() const
    {
        RawMember member = *this;
        member.badChecksum = true;
        return member;
    }

    QByteArray name;
    // The ustar type flag: '0' is a regular file, '1' a hard link, '2' a symbolic link, '3' a
    // character device, '6' a FIFO and 'x' a pax extended header.
    char type = '0';
    QByteArray data;
    std::optional<qint64> claimedSize;  // the size the header states, when not the data's
    // At most six bytes fit before the version field. With five, the sixth stays NUL from the
    // zeroed header, as ustar wants it.
    QByteArray magic = QByteArrayLiteral("ustar");
    bool badChecksum = false;
};

// Lays out each member as a 512-byte header, its data and padding to the next block. Without end,
// the two zero blocks that close a tar archive are left off.
QByteArray raw(const QList<RawMember>& members, bool end = true)
{
    QByteArray archive;
    for (const RawMember& member : members) {
        QByteArray header(512, '\0');
        std::memcpy(header.data(), member.name.constData(), size_t(std::min<qsizetype>(member.name.size(), 100)));
        std::memcpy(header.data() + 100, "0000600", 7);
        // Eleven octal digits, padded with zeros: 2000 bytes become 00000003720. A claim of 2 GiB
        // is 20000000000, which just fills the field.
        const QByteArray size = QByteArray::number(member.claimedSize.value_or(member.data.size()), 8).rightJustified(11, '0');
        std::memcpy(header.data() + 124, size.constData(), 11);
        std::memcpy(header.data() + 136, "00000000000", 11);
        header[156] = member.type;
        std::memcpy(header.data() + 257, member.magic.constData(), size_t(member.magic.size()));
        std::memcpy(header.data() + 263, "00", 2);
        // The checksum is defined over the header with its own eight bytes taken as spaces. This
        // must come after the other fields are written and before the sum, or the sum would not
        // match.
        std::memset(header.data() + 148, ' ', 8);
        unsigned sum = 0;
        // Summed as unsigned bytes: where char is signed, the UTF-8 bytes of a name would
        // otherwise count as negative.
        for (const char byte : std::as_const(header))
            sum += static_cast<unsigned char>(byte);
        const QByteArray checksum = QByteArray::number(sum + (member.badChecksum ? 1 : 0), 8).rightJustified(6, '0');
        std::memcpy(header.data() + 148, checksum.constData(), 6);
        header[154] = '\0';
        // Padding follows the real data, not the claimed size: 2000 bytes leave 464 in the last
        // block and get 48 more. The outer remainder keeps data that fills its blocks exactly from
        // gaining an empty one.
        archive += header + member.data + QByteArray((512 - member.data.size() % 512) % 512, '\0');
    }
    if (end)
        archive += QByteArray(1024, '\0');
    return archive;
}

// Uses the program's own encoder, so a document is well formed unless a case spoils it on purpose.
QByteArray documentWith(const QList<Clip>& clips, const QList<Board>& boards = {})
{
    return DocumentCodec::encode(clips, boards);
}

Clip textClip(const QString& text)
{
    Clip clip;
    clip.id = QUuid::createUuid();
    clip.text = text;
    clip.sig = text;
    clip.date = 100;
    return clip;
}

// Every file under a folder with its bytes, to tell that nothing changed.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    // Hidden files count, so a leftover temporary file is noticed. Empty folders do not appear in
    // the result.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        files.insert(it.filePath(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return files;
}

class ArchiveTest : public StoreTest {
protected:
    // This has to lie outside root(), or writing the archive would itself alter the snapshot of
    // the store.
    QString archivePath() const { return folder.file(QStringLiteral("export.tar")); }

    std::variant<HistoryArchive::Imported, QString> read(const QString& path, const Tar::Limits& limits = {})
    {
        return HistoryArchive::read(path, store().clips(), store().boards(), store().root(), limits);
    }
};

TEST_F(ArchiveTest, ExportedHistoryMergesIntoAnotherWithoutDuplicatesOrLoss)
{
    // The source: a rich text, an image, and a text pinned to 仕事 and to 買い物.
    Captured rich = text(QStringLiteral("太字の文"));
    rich.rtf = QByteArrayLiteral("{\\rtf1 \\b 太字の文}");
    const Clip richClip = store().add(rich, 10);
    const Clip imageClip = store().add(image(png), 20);
    const Clip shared = store().add(text(QStringLiteral("両方にある")), 30);
    const Board work = store().addBoard(QStringLiteral("仕事"));
    const Board shopping = store().addBoard(QStringLiteral("買い物"));
    // Pinning adds a second entry on the board and leaves the one in the history, so the source
    // now holds five clips: three in the history and two pinned.
    store().pin(shared.id, work.id);
    store().pin(imageClip.id, shopping.id);
    ASSERT_EQ(HistoryArchive::write(archivePath(), store().clips(), store().boards(), root()), std::nullopt);
    EXPECT_EQ(modeOf(archivePath()), 0600U);

    // The destination already has one of the clips, pinned to its own 仕事, and one of its own.
    const QString other = folder.file(QStringLiteral("other"));
    Store target(other);
    const Clip present = target.add(text(QStringLiteral("両方にある")), 5);
    const Clip own = target.add(text(QStringLiteral("ここだけ")), 25);
    const Board targetWork = target.addBoard(QStringLiteral("仕事"));
    target.pin(present.id, targetWork.id);
    const qsizetype before = target.clips().size();

    auto result = HistoryArchive::read(archivePath(), target.clips(), target.boards(), target.root());
    // The message is built only when the assertion fails. Taking the QString out of a successful
    // result would throw.
    ASSERT_TRUE(std::holds_alternative<HistoryArchive::Imported>(result)) << qPrintable(std::get<QString>(result));
    const Store::Merged merged = target.merge(std::get<HistoryArchive::Imported>(result));

    EXPECT_EQ(merged.boards, 1);  // 買い物; 仕事 was there
    // Of the five exported entries, the shared text and its copy on 仕事 are already in the target,
    // which leaves three.
    EXPECT_EQ(merged.clips, 3);   // the rich text, the image, the pinned image
    EXPECT_EQ(target.clips().size(), before + 3);
    QStringList names;
    for (const Board& board : target.boards())
        names << board.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("仕事"), QStringLiteral("買い物")}));
    // Placed by their dates among the clips already there.
    QStringList history;
    for (const Clip& clip : target.list(std::nullopt, {}))
        history << (clip.kind == Kind::image ? QStringLiteral("[image]") : clip.text.toString());
    // Newest first, by dates 25, 20, 10 and 5. The shared text keeps the target's date of 5; had
    // it taken the archive's 30, it would lead the list. Pinned copies are not part of this list.
    EXPECT_EQ(history, (QStringList{QStringLiteral("ここだけ"), QStringLiteral("[image]"), QStringLiteral("太字の文"),
                           QStringLiteral("両方にある")}));
    // The board is matched by name although its id differs in the two stores, and the text pinned
    // there is not doubled.
    EXPECT_EQ(target.list(targetWork.id, {}).size(), 1);
    for (const Clip& clip : target.clips()) {
        EXPECT_NE(clip.id, richClip.id);  // fresh ids, so payload names never collide
        // Met twice, for the history entry and for the pinned copy; both must lead to a readable
        // payload.
        if (clip.kind == Kind::image) {
            ASSERT_TRUE(target.imageURL(clip));
            QFile file(*target.imageURL(clip));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), png);
        }
        if (clip.text.toString() == QStringLiteral("太字の文")) {
            EXPECT_EQ(target.richData(clip), rich.rtf);
        }
    }
    EXPECT_TRUE(target.clips().size() > 0 && std::any_of(target.clips().begin(), target.clips().end(), [&](const Clip& clip) { return clip.id == own.id; }));

    // Importing the same archive again adds nothing and leaves no stray payload.
    const QMap<QString, QByteArray> settled = snapshot(other);
    auto again = HistoryArchive::read(archivePath(), target.clips(), target.boards(), target.root());
    ASSERT_TRUE(std::holds_alternative<HistoryArchive::Imported>(again));
    EXPECT_EQ(target.merge(std::get<HistoryArchive::Imported>(again)).clips, 0);
    EXPECT_EQ(snapshot(other), settled);
}

TEST_F(ArchiveTest, ClipsCopiedWhileReadingAreNotDuplicatedAndTheirPayloadsGo)
{
    store().add(image(png), 10);
    ASSERT_EQ(HistoryArchive::write(archivePath(), store().clips(), store().boards(), root()), std::nullopt);
    const QString other = folder.file(QStringLiteral("other"));
    Store target(other);
    // The target is still empty here, so the image counts as new at this point.
    auto result = HistoryArchive::read(archivePath(), target.clips(), target.boards(), target.root());
    ASSERT_TRUE(std::holds_alternative<HistoryArchive::Imported>(result));
    // The same image is copied while the archive is read.
    target.add(image(png), 50);
    // The duplicate arose after reading, so merge has to compare with the clips as they are now
    // and not rely on what read found.
    EXPECT_EQ(target.merge(std::get<HistoryArchive::Imported>(result)).clips, 0);
    EXPECT_EQ(target.clips().size(), 1);
    // One file is left: the payload belonging to the rejected clip must not stay beside the one
    // the store saved itself.
    EXPECT_EQ(QDir(other + QStringLiteral("/images")).entryList(QDir::Files).size(), 1);
}

TEST_F(ArchiveTest, AClipWhosePayloadIsGoneIsExportedWithoutIt)
{
    const Clip clip = store().add(image(png), 10);
    // Removed behind the store's back, so the clip still names a file that is gone.
    QFile::remove(root() + QStringLiteral("/images/") + *clip.image);
    ASSERT_EQ(HistoryArchive::write(archivePath(), store().clips(), store().boards(), root()), std::nullopt);
    Store target(folder.file(QStringLiteral("other")));
    auto result = HistoryArchive::read(archivePath(), target.clips(), target.boards(), target.root());
    ASSERT_TRUE(std::holds_alternative<HistoryArchive::Imported>(result)) << qPrintable(std::get<QString>(result));
    EXPECT_EQ(target.merge(std::get<HistoryArchive::Imported>(result)).clips, 1);
    // The export must drop the image name as well. A document naming a payload that the archive
    // lacks is refused on reading, as the last of the hostile cases shows.
    EXPECT_FALSE(target.clips().first().image);
}

TEST_F(ArchiveTest, AnArchiveThatCannotBeWrittenIsToldAndLeavesNothing)
{
    store().add(text(QStringLiteral("a")), 10);
    // The parent folder does not exist. A result with a value is the failure message; success
    // gives nullopt.
    const std::optional<QString> failure = HistoryArchive::write(
        folder.file(QStringLiteral("missing/export.tar")), store().clips(), store().boards(), root());
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("書き出せませんでした"))) << qPrintable(*failure);
}

struct Hostile {
    const char* name;
    QByteArray archive;
    const char* told;  // a piece of the message
};

TEST_F(ArchiveTest, DamagedAndHostileArchivesAreRefusedAndChangeNothing)
{
    Clip withImage = textClip(QStringLiteral("画像"));
    withImage.kind = Kind::image;
    withImage.sig = QStringLiteral("img:1");
    withImage.image = QStringLiteral("A.png");
    const QByteArray goodDocument = documentWith({textClip(QStringLiteral("新しい"))});
    // A valid member, so in the cases that add something to it the refusal comes from the
    // addition.
    const RawMember document("clips.json", '0', goodDocument);
    QByteArray gzipBomb = QByteArray::fromHex("1f8b0800000000000003");  // what a gzip bomb begins with
    gzipBomb += QByteArray(4096, '\0');
    QByteArray cut = raw({document, {"images/A.png", '0', QByteArray(2000, 'x')}});
    // Cuts at 2024 bytes. Two headers and at least one block of document take 1536 of them, so the
    // image's 2000 bytes cannot be complete, however long the document is.
    cut.truncate(1024 + 1000);
    Clip unknownBoard = textClip(QStringLiteral("どこかの")); 
    // The document is encoded without boards, so this id points at nothing.
    unknownBoard.board = QUuid::createUuid();

    // The expected piece of the message tells the reasons apart, so an archive refused on other
    // grounds fails its case. The 2 GiB member, for instance, carries no data, yet must be called
    // too large and not damaged: its header is judged first.
    const QList<Hostile> cases = {
        {"a parent folder in a name", raw({document, {"images/../../evil", '0', "x"}}), "フォルダの外"},
        {"a name leading out", raw({document, {"../evil", '0', "x"}}), "フォルダの外"},
        {"an absolute name", raw({document, {"/etc/evil", '0', "x"}}), "フォルダの外"},
        {"a symbolic link", raw({document, {"images/A.png", '2', {}}}), "リンクや特殊"},
        {"a hard link", raw({document, {"images/A.png", '1', {}}}), "リンクや特殊"},
        {"a character device", raw({document, {"dev", '3', {}}}), "リンクや特殊"},
        {"a FIFO", raw({document, {"fifo", '6', {}}}), "リンクや特殊"},
        {"an extended header", raw({{"PaxHeader", 'x', "30 path=../../../../etc/evil\n"}, document}), "リンクや特殊"},
        {"a member claiming 2 GiB", raw({document, RawMember("images/A.png", '0', {}).claiming(qint64(2) << 30)}), "大きすぎる"},
        {"a compressed archive (a bomb unread)", gzipBomb, "圧縮"},
        {"a zip", QByteArray("PK\x03\x04", 4) + QByteArray(600, 'z'), "圧縮"},
        {"cut short", cut, "壊れている"},
        {"no end blocks", raw({document}, false), "壊れている"},
        {"a bad checksum", raw({document.withBadChecksum()}), "壊れている"},
        {"not ustar", raw({document.withMagic("junk!")}), "壊れている"},
        {"an empty file", QByteArray(), "壊れている"},
        {"two members of one name", raw({document, document}), "二つ"},
        {"no clips.json", raw({{"images/A.png", '0', png}}), "clips.json が入っていません"},
        {"a damaged clips.json", raw({{"clips.json", '0', "{\"clips\": [こわれた"}}), "clips.json が壊れています"},
        {"a clip on a pinboard not there", raw({{"clips.json", '0', documentWith({unknownBoard})}}), "clips.json が壊れています"},
        {"a payload named but missing", raw({{"clips.json", '0', documentWith({withImage})}}), "images/A.png"},
    };

    // Something already there, which must stay exactly as it is.
    store().add(text(QStringLiteral("前からある")), 10);
    // An image gives the snapshot a payload file to guard besides the document.
    store().add(image(png), 20);
    const QMap<QString, QByteArray> before = snapshot(root());
    for (const Hostile& hostile : cases) {
        SCOPED_TRACE(hostile.name);
        TempFolder::write(archivePath(), hostile.archive);
        auto result = read(archivePath());
        // Stops the whole test at the first archive that is accepted, since there would be no
        // message to take out below.
        ASSERT_TRUE(std::holds_alternative<QString>(result));
        EXPECT_TRUE(std::get<QString>(result).contains(QString::fromUtf8(hostile.told))) << qPrintable(std::get<QString>(result));
        // Compared after each archive, so a stray file is blamed on the case that left it.
        EXPECT_EQ(snapshot(root()), before);
        EXPECT_EQ(store().clips().size(), 2);
    }
}

TEST_F(ArchiveTest, AnArchiveOfTooManyMembersIsRefused)
{
    QList<RawMember> members{{"clips.json", '0', documentWith({})}};
    // Five payloads and clips.json make six members. The limit is inclusive: 5 refuses them and 6
    // lets them in, even though no clip names these payloads.
    for (int i = 0; i < 5; ++i)
        members.append({"rich/" + QByteArray::number(i), '0', "x"});
    TempFolder::write(archivePath(), raw(members));
    auto result = read(archivePath(), Tar::Limits{5, Tar::Limits{}.memberSize});
    ASSERT_TRUE(std::holds_alternative<QString>(result));
    EXPECT_TRUE(std::get<QString>(result).contains(QStringLiteral("多すぎ")));
    EXPECT_TRUE(std::holds_alternative<HistoryArchive::Imported>(read(archivePath(), Tar::Limits{6, Tar::Limits{}.memberSize})));
}

TEST_F(ArchiveTest, AnArchiveRepackedByTarIsRead)
{
    store().add(image(png), 10);
    ASSERT_EQ(HistoryArchive::write(archivePath(), store().clips(), store().boards(), root()), std::nullopt);
    // Unpacked and packed again by GNU tar, as "./clips.json" and so on.
    const QString unpacked = folder.file(QStringLiteral("unpacked"));
    QDir().mkpath(unpacked);
    // A tar program must be on the path; if it cannot be started, execute returns a negative code
    // and the assertion fails.
    ASSERT_EQ(QProcess::execute(QStringLiteral("tar"), {QStringLiteral("-xf"), archivePath(), QStringLiteral("-C"), unpacked}), 0);
    const QString repacked = folder.file(QStringLiteral("repacked.tar"));
    // Packing "." also stores entries for the folders themselves, so the reader must accept those
    // and treat "./clips.json" as clips.json.
    ASSERT_EQ(QProcess::execute(QStringLiteral("tar"), {QStringLiteral("-cf"), repacked, QStringLiteral("-C"), unpacked, QStringLiteral(".")}), 0);
    Store target(folder.file(QStringLiteral("other")));
    auto result = HistoryArchive::read(repacked, target.clips(), target.boards(), target.root());
    ASSERT_TRUE(std::holds_alternative<HistoryArchive::Imported>(result)) << qPrintable(std::get<QString>(result));
    EXPECT_EQ(target.merge(std::get<HistoryArchive::Imported>(result)).clips, 1);
}

}  // namespace
