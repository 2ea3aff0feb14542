#include "store/Store.h"

#include "store/Document.h"
#include "store/DocumentSaver.h"
#include "store/Prefs.h"
#include "store/PrivateFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString documentName = QStringLiteral("clips.json");
const QString cacheTagName = QStringLiteral("CACHEDIR.TAG");
const QByteArray cacheTagSignature = "Signature: 8a477f597d28d172789f06886806bc55";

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

Store::Store(const QString& root)
    : root_(root)
{
    for (const QString& folder : {root_, root_ + QStringLiteral("/images"), root_ + QStringLiteral("/rich")})
        PrivateFile::makeFolder(folder);
    // Backup tools (tar, borg, restic) skip folders holding this tag.
    if (!excludedFromBackup()) {
        PrivateFile::write(cacheTagSignature
                + "\n# This folder holds the clipboard history of Hanepo Clip.\n"
                  "# See https://bford.info/cachedir/ for what this file means.\n",
            root_ + QLatin1Char('/') + cacheTagName);
    }
    load();
    cleanOrphans();
}

Store::~Store() = default;

QString Store::defaultRoot()
{
    const QString configured = qEnvironmentVariable("HANEPO_CLIP_DIR");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/HanepoClip");
}

bool Store::excludedFromBackup() const
{
    QFile tag(root_ + QLatin1Char('/') + cacheTagName);
    return tag.open(QIODevice::ReadOnly) && tag.read(cacheTagSignature.size()) == cacheTagSignature;
}

void Store::load()
{
    QFile file(root_ + QLatin1Char('/') + documentName);
    if (!file.exists())
        return;
    if (file.open(QIODevice::ReadOnly)) {
        const auto document = DocumentCodec::decode(file.readAll());
        file.close();
        if (document) {
            clips_ = document->clips;
            boards_ = document->boards;
            cache_.reserve(clips_.size());
            return;
        }
    }
    // Damaged, or there but unreadable: either way it must never be saved over.
    loadFailed_ = true;
    moveAside();
}

void Store::moveAside()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString document = root_ + QLatin1Char('/') + documentName;
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString name = QStringLiteral("clips.corrupt-") + stamp
            + (attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt)) + QStringLiteral(".json");
        const QString target = root_ + QLatin1Char('/') + name;
        if (QFileInfo::exists(target))
            continue;
        // QFile::rename never replaces an existing file.
        if (QFile::rename(document, target)) {
            corruptName_ = name;
            return;
        }
        break;
    }
    saveBlocked_ = true;
}

void Store::cleanOrphans()
{
    if (loadFailed_)
        return;
    QSet<QString> referenced;
    for (const Clip& clip : std::as_const(clips_)) {
        if (clip.image)
            referenced.insert(*clip.image);
        if (clip.rich)
            referenced.insert(*clip.rich);
    }
    for (const QString& folderName : {QStringLiteral("images"), QStringLiteral("rich")}) {
        QDir folder(root_ + QLatin1Char('/') + folderName);
        const auto entries = folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (referenced.contains(entry.fileName()))
                continue;
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
    }
}

void Store::save()
{
    if (saveBlocked_)
        return;
    DocumentCodec::encodeInto(saveBuffer_, clips_, boards_, [this](const Clip& clip) { return cache_.json(clip); });
    if (saver_)
        saver_->save(saveBuffer_);
    else
        PrivateFile::write(saveBuffer_, root_ + QLatin1Char('/') + documentName);
}

void Store::saveInBackground()
{
    if (!saver_)
        saver_ = std::make_unique<DocumentSaver>(root_ + QLatin1Char('/') + documentName);
}

bool Store::warmUp(qsizetype count)
{
    const qsizetype end = std::min(clips_.size(), warmed_ + count);
    for (; warmed_ < end; ++warmed_) {
        cache_.json(clips_.at(warmed_));
        cache_.searchText(clips_.at(warmed_));
    }
    return warmed_ < clips_.size();
}

QString Store::imagePath(const QString& name) const
{
    return root_ + QStringLiteral("/images/") + name;
}

QString Store::richPath(const QString& name) const
{
    return root_ + QStringLiteral("/rich/") + name;
}

std::optional<QString> Store::imageURL(const Clip& clip) const
{
    if (!clip.image)
        return std::nullopt;
    return imagePath(*clip.image);
}

std::optional<QByteArray> Store::richData(const Clip& clip) const
{
    if (!clip.rich)
        return std::nullopt;
    QFile file(richPath(*clip.rich));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

qsizetype Store::indexOf(const QUuid& id) const
{
    for (qsizetype i = 0; i < clips_.size(); ++i) {
        if (clips_[i].id == id)
            return i;
    }
    return -1;
}

void Store::deleteBlobs(const Clip& clip)
{
    if (clip.image)
        QFile::remove(imagePath(*clip.image));
    if (clip.rich)
        QFile::remove(richPath(*clip.rich));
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
        QFile::remove(richPath(*clip.rich));
    PrivateFile::write(*bytes, richPath(name));
    clip.rich = name;
}

Clip Store::add(const Captured& captured, double now)
{
    const QString sig = signature(captured);
    qsizetype found = -1;
    for (qsizetype i = 0; i < clips_.size(); ++i) {
        const Clip& clip = clips_[i];
        if (!clip.board && clip.kind == captured.kind && clip.sig == sig) {
            found = i;
            break;
        }
    }

    Clip clip;
    if (found >= 0) {
        clip = clips_.takeAt(found);
        clip.date = now;
        clip.app = captured.app;
        clip.appName = captured.appName;
        clip.text = captured.text;
        keepRich(clip, captured);
    } else {
        clip.id = QUuid::createUuid();
        clip.kind = captured.kind;
        clip.text = captured.text;
        clip.sig = sig;
        clip.width = captured.width;
        clip.height = captured.height;
        clip.app = captured.app;
        clip.appName = captured.appName;
        clip.date = now;
        if (captured.png) {
            const QString name = uuidText(clip.id) + QStringLiteral(".png");
            PrivateFile::write(*captured.png, imagePath(name));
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
    QList<Clip> kept;
    for (const Clip& clip : std::as_const(clips_)) {
        if (clip.board)
            kept.append(clip);
        else
            deleteBlobs(clip);
    }
    clips_ = std::move(kept);
    save();
}

void Store::purge(double now, bool save)
{
    const qint64 keepDays = Prefs::keepDays();
    const qint64 maxCount = Prefs::maxCount();
    qint64 counted = 0;
    QList<bool> chosen(clips_.size(), false);
    bool any = false;
    for (qsizetype i = 0; i < clips_.size(); ++i) {
        const Clip& clip = clips_[i];
        if (clip.board)
            continue;
        ++counted;
        if (hold_.contains(clip.id))
            continue;
        const bool tooOld = keepDays > 0 && now - clip.date > double(keepDays) * 86400.0;
        const bool tooMany = maxCount > 0 && counted > maxCount;
        chosen[i] = tooOld || tooMany;
        any = any || chosen[i];
    }
    if (!any)
        return;
    QList<Clip> kept;
    kept.reserve(clips_.size());
    for (qsizetype i = 0; i < clips_.size(); ++i) {
        if (chosen[i])
            deleteBlobs(clips_[i]);
        else
            kept.append(std::move(clips_[i]));
    }
    clips_ = std::move(kept);
    if (save)
        this->save();
}
