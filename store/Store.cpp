#include "store/Store.h"

#include "store/Document.h"
#include "store/DocumentSaver.h"
#include "store/HistoryFolder.h"
#include "store/PayloadName.h"
#include "store/Prefs.h"
#include "store/PrivateFile.h"
#include "store/StoreLog.h"
#include "store/StoreOpening.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString documentName = QStringLiteral("clips.json");
const QString cacheTagName = QLatin1StringView(HistoryFolder::cacheTagName);
const QByteArray cacheTagSignature = HistoryFolder::cacheTagSignature;

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString signature(const Captured& captured)
{
    if (captured.kind == Kind::file)
        return QStringLiteral("file:") + captured.text;
    if (captured.png) {
        const QByteArray digest = QCryptographicHash::hash(*captured.png, QCryptographicHash::Sha256);
        return QStringLiteral("img:") + QString::fromLatin1(digest.toHex());
    }
    return captured.text;
}

}  // namespace

Store::Store(const QString& root, std::optional<QString> unusable, std::function<void()> onRestRead)
    : root_(root)
    , unsaved_(std::move(unusable))
    , onRestRead_(std::move(onRestRead))
{
    if (!unsaved_)
        unsaved_ = HistoryFolder::refusal(root_);
    if (unsaved_)
        return;
    for (const QString& folder : {root_, root_ + QStringLiteral("/images"), root_ + QStringLiteral("/rich")})
        PrivateFile::makeFolder(folder);
    images_ = PrivateFile::Folder(root_ + QStringLiteral("/images"));
    rich_ = PrivateFile::Folder(root_ + QStringLiteral("/rich"));
    // Backup tools (tar, borg, restic) skip folders holding this tag.
    if (!excludedFromBackup()) {
        PrivateFile::write(HistoryFolder::cacheTag(), root_ + QLatin1Char('/') + cacheTagName);
    }
    load();
    removeStaleSaves();
    // Payloads are told apart from strays once the whole history is known.
    if (!opening_)
        cleanOrphans();
}

Store::~Store()
{
    // Nothing done while the history was opening is lost, and nothing else is waited for.
    abandonOpening();
}

QString Store::defaultRoot()
{
    const QString configured = qEnvironmentVariable("HANEPO_CLIP_DIR");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/HanepoClip");
}

bool Store::excludedFromBackup() const
{
    // Read as the other files are: a link, a FIFO or a device there is no tag.
    const PrivateFile::Read tag = PrivateFile::readRegular(
        root_ + QLatin1Char('/') + cacheTagName, cacheTagSignature.size(), PrivateFile::Beyond::cut);
    return tag.status == PrivateFile::Read::Status::ok && tag.bytes == cacheTagSignature;
}

void Store::load()
{
    const QString path = root_ + QLatin1Char('/') + documentName;
    // Reading a long history waits on the disk: it is read where no one waits.
    struct stat status {};
    if (onRestRead_ && ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode)
        && status.st_size > backgroundOpening) {
        openInBackground(path);
        return;
    }
    PrivateFile::Read read = PrivateFile::readRegular(path, readLimit);
    if (read.status == PrivateFile::Read::Status::missing)
        return;
    if (read.status == PrivateFile::Read::Status::ok) {
        if (auto document = DocumentCodec::decode(std::move(read.bytes))) {
            clips_ = std::move(document->clips);
            boards_ = std::move(document->boards);
            cache_.reserve(clips_.size());
            return;
        }
    }
    // Damaged, too large, not a plain file, or there but unreadable: either way
    // it must never be saved over.
    loadFailed_ = true;
    moveAside();
}

void Store::moveAside()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray document = QFile::encodeName(root_ + QLatin1Char('/') + documentName);
    int error = 0;
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString name = QStringLiteral("clips.corrupt-") + stamp
            + (attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt)) + QStringLiteral(".json");
        const QByteArray target = QFile::encodeName(root_ + QLatin1Char('/') + name);
        // Never replaces whatever already has the name, not even in a race.
        if (::renameat2(AT_FDCWD, document.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
            corruptName_ = name;
            return;
        }
        error = errno;
        if (error != EEXIST)
            break;
    }
    unsaved_ = QCoreApplication::translate("Store", "読めない履歴 clips.json を横に移せませんでした（%1）。上書きしないよう、"
                              "この間の記録は保存しません。")
                   .arg(QString::fromLocal8Bit(std::strerror(error)));
}

void Store::removeStaleSaves()
{
    // What saves interrupted by a crash or a power cut left: each holds a whole
    // copy of the history, also of clips cleared since.
    for (const QString& name : entriesOf(root_)) {
        if (PayloadName::isStaleDocumentSave(name))
            PrivateFile::removeRegular(root_ + QLatin1Char('/') + name);
    }
}

void Store::cleanOrphans()
{
    if (loadFailed_)
        return;
    // A history set aside earlier still names its payloads: they are kept for the
    // user to recover until the set-aside document is gone.
    const QStringList setAside = QDir(root_).entryList({QStringLiteral("clips.corrupt-*.json")}, QDir::Files | QDir::Hidden | QDir::System);
    if (!setAside.isEmpty())
        return;
    QSet<QString> referenced;
    for (const Clip& clip : std::as_const(clips_)) {
        if (clip.image)
            referenced.insert(*clip.image);
        if (clip.rich)
            referenced.insert(*clip.rich);
    }
    for (const PrivateFile::Folder* folder : {&images_, &rich_}) {
        for (const QString& name : folder->entries()) {
            // Only files of the program's own naming: never a folder, never a link's target.
            if (!referenced.contains(name) && PayloadName::isOwn(name))
                PrivateFile::removeRegular(*folder, name);
        }
    }
}

void Store::save()
{
    if (unsaved_)
        return;
    if (opening_) {
        // Saved with the rest of the history, which is not in memory yet: it is
        // read now, so the change reaches the disk as soon as it can.
        changedWhileOpening_ = true;
        hurryOpening();
        return;
    }
    if (saver_)
        saver_->save(clips_, boards_);
    else
        DocumentSaver::write(root_ + QLatin1Char('/') + documentName, clips_, boards_);
}

void Store::saveInBackground(std::function<void(std::optional<QString> failure)> onSaved)
{
    if (saver_)
        return;
    auto told = [root = root_, onSaved = std::move(onSaved)](int error) {
        if (!onSaved)
            return;
        if (error == 0) {
            onSaved(std::nullopt);
            return;
        }
        onSaved(QCoreApplication::translate("Store", "履歴のフォルダ「%1」に保存できません（%2）。")
                    .arg(QDir::toNativeSeparators(root), QString::fromLocal8Bit(std::strerror(error))));
    };
    saver_ = std::make_unique<DocumentSaver>(root_ + QLatin1Char('/') + documentName, std::move(told));
}

void Store::flushSaves()
{
    if (saver_)
        saver_->flush();
}

bool Store::warmUp(qsizetype count)
{
    const qsizetype end = std::min(clips_.size(), warmed_ + count);
    for (; warmed_ < end; ++warmed_)
        cache_.searchText(clips_.at(warmed_));
    return warmed_ < clips_.size();
}

QString Store::imagePath(const QString& name) const
{
    return root_ + QStringLiteral("/images/") + name;
}

std::optional<QString> Store::imageURL(const Clip& clip) const
{
    // Others open the path: only while it leads to the folder the image is in.
    if (!clip.image || PrivateFile::isSomethingElse(images_, *clip.image)
        || !images_.isAt(root_ + QStringLiteral("/images")))
        return std::nullopt;
    return imagePath(*clip.image);
}

std::optional<QByteArray> Store::richData(const Clip& clip) const
{
    if (!clip.rich)
        return std::nullopt;
    PrivateFile::Read read = PrivateFile::readRegular(rich_, *clip.rich, readLimit);
    if (read.status != PrivateFile::Read::Status::ok)
        return std::nullopt;
    return std::move(read.bytes);
}

qsizetype Store::indexOf(const QUuid& id) const
{
    qsizetype index = 0;
    for (const Clip& clip : clips_) {
        if (clip.id == id)
            return index;
        ++index;
    }
    return -1;
}

void Store::deleteBlobs(const Clip& clip)
{
    if (clip.image)
        PrivateFile::removeRegular(images_, *clip.image);
    if (clip.rich)
        PrivateFile::removeRegular(rich_, *clip.rich);
    cache_.forget(clip.id);
}

void Store::keepRich(Clip& clip, const Captured& captured)
{
    const std::optional<QByteArray>& bytes = captured.rtf ? captured.rtf : captured.html;
    if (!bytes)
        return;
    // The extension tells which kind of rich text the file holds.
    const QString name = uuidText(clip.id) + (captured.rtf ? QStringLiteral(".rtf") : QStringLiteral(".html"));
    if (clip.rich && *clip.rich != name)
        PrivateFile::removeRegular(rich_, *clip.rich);
    writePayload(*bytes, rich_, name);
    clip.rich = name;
}

void Store::writePayload(const QByteArray& bytes, const PrivateFile::Folder& folder, const QString& name) const
{
    if (!PrivateFile::write(bytes, folder, name) && !unsaved_)
        qCWarning(storeLog, "Saving %s in %s failed", qUtf8Printable(name), qUtf8Printable(root_));
}

Clip Store::add(const Captured& captured, double now)
{
    const Utf8Text text = captured.text;
    const QString signatureText = signature(captured);
    // A text's signature is the text itself: one copy serves both.
    const Utf8Text sig = signatureText == captured.text ? text : Utf8Text(signatureText);
    qsizetype found = -1;
    qsizetype index = 0;
    for (const Clip& clip : clips_) {
        if (!clip.board && clip.kind == captured.kind && clip.sig == sig) {
            found = index;
            break;
        }
        ++index;
    }

    Clip clip;
    if (found >= 0) {
        clip = clips_.takeAt(found);
        clip.date = now;
        clip.app = captured.app;
        clip.appName = captured.appName;
        clip.primary = captured.primary;
        clip.text = text;
        clip.sig = sig;
        cache_.forget(clip.id);
        keepRich(clip, captured);
    } else {
        clip.id = QUuid::createUuid();
        clip.kind = captured.kind;
        clip.text = text;
        clip.sig = sig;
        clip.width = captured.width;
        clip.height = captured.height;
        clip.app = captured.app;
        clip.appName = captured.appName;
        clip.primary = captured.primary;
        clip.date = now;
        if (captured.png) {
            const QString name = uuidText(clip.id) + QStringLiteral(".png");
            writePayload(*captured.png, images_, name);
            clip.image = name;
        }
        keepRich(clip, captured);
    }
    clips_.prepend(clip);
    purge(now, false);
    save();
    return clip;
}

void Store::touch(const QUuid& id, double now)
{
    const qsizetype index = indexOf(id);
    if (index < 0 || clips_[index].board)
        return;
    Clip clip = clips_.takeAt(index);
    clip.date = now;
    clips_.prepend(std::move(clip));
    save();
}

void Store::remove(const QUuid& id, bool save)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    deleteBlobs(clips_.takeAt(index));
    if (save)
        this->save();
}

void Store::clearHistory()
{
    clips_.removeIf([&](const Clip& clip) {
        if (clip.board)
            return false;
        deleteBlobs(clip);
        return true;
    });
    clearedWhileOpening_ = bool(opening_);
    save();
}

void Store::purge(double now, bool save)
{
    // Counting needs the whole history; it is pruned once it is all in.
    if (opening_)
        return;
    const qint64 keepDays = Prefs::keepDays();
    const qint64 maxCount = Prefs::maxCount();
    qint64 counted = 0;
    const qsizetype pruned = clips_.removeIf([&](const Clip& clip) {
        if (clip.board)
            return false;
        ++counted;
        if (hold_.contains(clip.id))
            return false;
        const bool tooOld = keepDays > 0 && now - clip.date > double(keepDays) * 86400.0;
        const bool tooMany = maxCount > 0 && counted > maxCount;
        if (!tooOld && !tooMany)
            return false;
        deleteBlobs(clip);
        return true;
    });
    if (pruned > 0 && save)
        this->save();
}
