/*
 * Packs clips, boards and payload files into one tar file, and turns such a file back into clips
 * to merge. Writing drops the payload names it cannot read and stores the document last, so that
 * it matches what went in. Reading first checks the listing and the document against each other,
 * then skips clips whose identity() is already known and stores the payloads of the others under
 * fresh names. The caller gets the new clips and the boards back and does the merging. When a
 * later payload fails, those already written are removed again.
 */
#include "store/HistoryArchive.h"

#include "store/Document.h"
#include "store/PrivateFile.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <tuple>
#include <sys/stat.h>

namespace HistoryArchive {

namespace {

const QString documentName = QStringLiteral("clips.json");
const QString imagesName = QStringLiteral("images");
const QString richName = QStringLiteral("rich");

QString tr(const char* text)
{
    return QCoreApplication::translate("HistoryArchive", text);
}

// strerror() answers in the locale's encoding, hence the conversion from local 8-bit.
QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The first bytes of the compressed forms an archive may come in. None is ever
// expanded here, so no small file can grow into a huge one.
bool looksCompressed(const QByteArray& head)
{
    static const QByteArray magics[] = {
        QByteArray("\x1f\x8b", 2),          // gzip
        QByteArray("BZh"),                  // bzip2
        QByteArray("\xfd" "7zXZ", 5),       // xz
        QByteArray("\x28\xb5\x2f\xfd", 4),  // zstd
        QByteArray("PK\x03\x04", 4),        // zip
        QByteArray("7z\xbc\xaf", 4),        // 7-Zip
    };
    // A head shorter than a magic does not match it, so an empty or tiny file goes on to the tar
    // check.
    for (const QByteArray& magic : magics) {
        if (head.startsWith(magic))
            return true;
    }
    return false;
}

QString refusalText(Tar::Refusal refusal, const QString& offending)
{
    // There is no default case, so a compiler can warn when Refusal gains a value that has no
    // sentence here.
    switch (refusal) {
    case Tar::Refusal::damaged: return tr("壊れているか、履歴のアーカイブではありません。");
    case Tar::Refusal::unsafeName: return tr("フォルダの外を指す名前「%1」が入っています。").arg(offending);
    case Tar::Refusal::notPlain: return tr("リンクや特殊なファイル「%1」が入っています。").arg(offending);
    case Tar::Refusal::tooLarge: return tr("大きすぎるファイル「%1」が入っています。").arg(offending);
    case Tar::Refusal::tooMany: return tr("入っているファイルが多すぎます。");
    case Tar::Refusal::duplicate: return tr("同じ名前のファイル「%1」が二つ入っています。").arg(offending);
    }
    return {};
}

// A failed seek gives an empty array and a failed or short read gives fewer bytes than
// member.size; the payload loop in read() tells these by comparing the lengths.
QByteArray readMember(QFile& archive, const Tar::Member& member)
{
    if (!archive.seek(member.offset))
        return {};
    return archive.read(member.size);
}

}  // namespace

QString identity(const Clip& clip, const std::optional<QString>& boardName)
{
    // The prefix keeps a board with an empty name ("b:") apart from no board at all (""). Boards
    // match by name, so equal clips on two boards called "Work" are the same even if the board ids
    // differ.
    const QString board = boardName ? QStringLiteral("b:") + *boardName : QString();
    return kindText(clip.kind) + QChar(0) + board + QChar(0) + clip.sig.toString();
}

std::optional<QString> write(const QString& path, const ClipList& clips, const QList<Board>& boards, const QString& root)
{
    PrivateFile::Replacement file(path);
    Tar::Writer tar([&file](QByteArrayView bytes) { return file.append(bytes); });
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const PrivateFile::Folder images(root + QLatin1Char('/') + imagesName);
    const PrivateFile::Folder rich(root + QLatin1Char('/') + richName);
    tar.folder(imagesName, now);
    tar.folder(richName, now);
    // Payloads first: the document then names only those that were there.
    QList<Clip> written;
    written.reserve(clips.size());
    for (Clip clip : clips) {
        // The tuples hold pointers into the loop's own copy of the clip, so the reset below clears
        // the name in that copy and leaves the caller's list alone.
        for (auto [name, folder, folderName] : {std::tuple(&clip.image, &images, imagesName), std::tuple(&clip.rich, &rich, richName)}) {
            if (!*name)
                continue;
            // Any status but ok, not just a missing file, costs the clip this payload name; the
            // clip itself is still written.
            const PrivateFile::Read payload = PrivateFile::readRegular(*folder, **name, Store::readLimit);
            if (payload.status == PrivateFile::Read::Status::ok)
                tar.file(folderName + QLatin1Char('/') + **name, payload.bytes, now);
            else
                name->reset();
        }
        written.append(std::move(clip));
    }
    tar.file(documentName, DocumentCodec::encode(written, boards), now);
    if (tar.finish() && file.commit())
        return std::nullopt;
    return tr("「%1」に書き出せませんでした（%2）。").arg(QDir::toNativeSeparators(path), errorText(file.error()));
}

std::variant<Imported, QString> read(const QString& path, const ClipList& present, const QList<Board>& presentBoards,
    const QString& root, const Tar::Limits& limits)
{
    QFile archive(path);
    if (!archive.open(QIODevice::ReadOnly))
        return tr("開けません（%1）。").arg(archive.errorString());
    // A FIFO or a device would never end.
    struct stat status {};
    // Asks about the handle already open, so the file checked is the one read below, even if the
    // path has since come to name another.
    if (::fstat(archive.handle(), &status) != 0 || !S_ISREG(status.st_mode))
        return tr("普通のファイルではありません。");
    // peek() leaves the read position at the start for Tar::list(). Eight bytes are enough, as the
    // longest magic has five.
    if (looksCompressed(archive.peek(8)))
        return tr("圧縮されたアーカイブは読めません。書き出したままのファイルを選んでください。");

    const Tar::Listing listing = Tar::list(archive, limits);
    if (listing.refusal)
        return refusalText(*listing.refusal, listing.offending);
    QHash<QString, Tar::Member> files;
    for (const Tar::Member& member : listing.members) {
        // Folders are left out, so a folder entry cannot pass for the document or for a payload a
        // clip names.
        if (!member.folder)
            files.insert(member.name, member);
    }
    const auto document = files.constFind(documentName);
    if (document == files.cend())
        return tr("clips.json が入っていません。履歴のアーカイブではありません。");
    // Checked on the listed size, before the document is read into memory.
    if (document->size > Store::readLimit)
        return refusalText(Tar::Refusal::tooLarge, documentName);
    std::optional<Document> decoded = DocumentCodec::decode(readMember(archive, *document));
    if (!decoded)
        return tr("中の clips.json が壊れています。");

    // Everything the document names must be there before anything is taken.
    QHash<QUuid, QString> boardNames;
    for (const Board& board : std::as_const(decoded->boards))
        boardNames.insert(board.id, board.name);
    for (const Clip& clip : std::as_const(decoded->clips)) {
        // This also ensures that the name lookup in boardNames further down finds every clip's
        // board.
        if (clip.board && !boardNames.contains(*clip.board))
            return tr("中の clips.json が壊れています。");
        // A payload the clip does not have becomes an empty string, which the check below passes
        // over.
        for (const QString& member : {clip.image ? imagesName + QLatin1Char('/') + *clip.image : QString(),
                 clip.rich ? richName + QLatin1Char('/') + *clip.rich : QString()}) {
            if (!member.isEmpty() && !files.contains(member))
                return tr("clips.json にある「%1」が入っていません。").arg(member);
        }
    }

    QHash<QUuid, QString> presentNames;
    for (const Board& board : presentBoards)
        presentNames.insert(board.id, board.name);
    QSet<QString> known;
    // A board id not found among presentBoards gives an empty name, so the clip still counts as
    // being on a board.
    for (const Clip& clip : present)
        known.insert(identity(clip, clip.board ? std::optional(presentNames.value(*clip.board)) : std::nullopt));

    Imported imported;
    imported.boards = decoded->boards;
    const PrivateFile::Folder images(root + QLatin1Char('/') + imagesName);
    const PrivateFile::Folder rich(root + QLatin1Char('/') + richName);
    // What was written so far goes again when a later payload cannot be.
    QList<std::pair<const PrivateFile::Folder*, QString>> written;
    auto undo = [&] {
        for (const auto& [folder, name] : std::as_const(written))
            PrivateFile::removeRegular(*folder, name);
    };
    for (Clip clip : decoded->clips) {
        const QString key = identity(clip, clip.board ? std::optional(boardNames.value(*clip.board)) : std::nullopt);
        if (known.contains(key))
            continue;
        // Adding the key here also drops repeats within the archive: of two clips with the same
        // identity, the first is kept.
        known.insert(key);
        // Must come before the payload loop, which builds the file names from this id.
        clip.id = QUuid::createUuid();
        for (auto [name, folder, folderName] : {std::tuple(&clip.image, &images, imagesName), std::tuple(&clip.rich, &rich, richName)}) {
            if (!*name)
                continue;
            // The earlier check found every named payload in files, so this lookup does not fall
            // back to an empty Member.
            const Tar::Member member = files.value(folderName + QLatin1Char('/') + **name);
            const QByteArray bytes = readMember(archive, member);
            // The extension tells what the payload holds; the rest of the name is the clip's.
            const QString suffix = name->value().section(QLatin1Char('.'), -1).toLower();
            // Images are named png whatever their suffix; for rich text "a.b.HTML" gives html,
            // while "a.doc" or a name without a dot gives rtf. Nothing else of the archive's name
            // reaches the folder.
            const QString own = uuidText(clip.id) + QLatin1Char('.')
                + (folder == &images ? QStringLiteral("png") : suffix == QLatin1String("html") ? suffix : QStringLiteral("rtf"));
            if (bytes.size() != member.size) {
                undo();
                return refusalText(Tar::Refusal::damaged, {});
            }
            // Cleared so that a value left by an earlier call is not reported as the cause of this
            // failure.
            errno = 0;
            if (!PrivateFile::write(bytes, *folder, own)) {
                // Saved before undo(), whose file calls may change errno.
                const int failed = errno;
                undo();
                return tr("履歴のフォルダに書き込めませんでした（%1）。").arg(errorText(failed));
            }
            // Noted only after the write succeeded, so undo() removes just the files this call has
            // written.
            written.append({folder, own});
            *name = own;
        }
        imported.clips.append(std::move(clip));
    }
    return imported;
}

}  // namespace HistoryArchive
