/*
 * Decides whether a folder may serve as the history root and supplies the text of the tag file
 * that marks it. The checks in refusal() go from the folder itself (kind, owner, write bits) to
 * its two payload subfolders and last to its contents, and the first that fails gives the message.
 * A clips.json or a tag with the program's own line settles the question of contents; otherwise
 * each entry must have a name the program uses. hasOwnTag() looks for the same line that
 * cacheTag() puts in, so changing it makes folders tagged earlier unrecognised by their tag.
 */
#include "store/HistoryFolder.h"

#include "store/PayloadName.h"
#include "store/PrivateFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray tagOwnerLine = "# This folder holds the clipboard history of Hanepo Clip.";

QString quoted(const QString& path)
{
    return QCoreApplication::translate("HistoryFolder", "「%1」").arg(QDir::toNativeSeparators(path));
}

bool isOwnEntry(const QString& name)
{
    static const QStringList names = {QStringLiteral("clips.json"), QStringLiteral("images"), QStringLiteral("rich"),
        QStringLiteral(".lock"), QStringLiteral(".socket"), QStringLiteral("debug.log"),
        QLatin1StringView(HistoryFolder::cacheTagName)};
    // A file of ours being replaced stands beside it under a temporary name for a moment.
    return names.contains(name) || PayloadName::isStaleDocumentSave(name)
        || std::any_of(names.begin(), names.end(), [&](const QString& own) { return PrivateFile::isTemporaryOf(name, own); })
        || (name.startsWith(QLatin1StringView("clips.corrupt-")) && name.endsWith(QLatin1StringView(".json")));
}

bool hasOwnTag(const QString& root)
{
    const PrivateFile::Read tag
        = PrivateFile::readRegular(root + QLatin1Char('/') + QLatin1StringView(HistoryFolder::cacheTagName), 4096);
    // A tag that is missing, not a regular file or over 4096 bytes counts as no tag.
    return tag.status == PrivateFile::Read::Status::ok && tag.bytes.contains(tagOwnerLine);
}

}  // namespace

namespace HistoryFolder {

QByteArray cacheTag()
{
    return QByteArray(cacheTagSignature) + '\n' + tagOwnerLine
        + "\n# See https://bford.info/cachedir/ for what this file means.\n";
}

std::optional<QString> refusal(const QString& root)
{
    struct stat status {};
    // stat follows links, so a root that links to a folder is judged by that folder's type, owner
    // and mode.
    if (::stat(QFile::encodeName(root).constData(), &status) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        return QCoreApplication::translate("HistoryFolder", "履歴のフォルダ%1を開けません（%2）。")
            .arg(quoted(root), QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!S_ISDIR(status.st_mode))
        return QCoreApplication::translate("HistoryFolder", "履歴のフォルダ%1はフォルダではありません。").arg(quoted(root));
    if (status.st_uid != ::geteuid())
        return QCoreApplication::translate("HistoryFolder", "履歴のフォルダ%1はほかのユーザーのものなので使いません。").arg(quoted(root));
    // Only the write bits count: 0775 & 0022 leaves 0020 and is refused, while 0755 passes.
    if (status.st_mode & (S_IWGRP | S_IWOTH)) {
        return QCoreApplication::translate("HistoryFolder", "履歴のフォルダ%1はほかのユーザーも書き込めるので使いません。"
                              "自分だけのものにするには chmod 700 を使ってください。")
            .arg(quoted(root));
    }
    for (const char* payloads : {"images", "rich"}) {
        const QString folder = root + QLatin1Char('/') + QLatin1StringView(payloads);
        struct stat payloadStatus {};
        // lstat does not follow links, so a link is refused here even when it leads to a folder. A
        // subfolder that does not exist passes.
        if (::lstat(QFile::encodeName(folder).constData(), &payloadStatus) == 0 && !S_ISDIR(payloadStatus.st_mode))
            return QCoreApplication::translate("HistoryFolder", "%1はフォルダではないので、履歴に使いません。").arg(quoted(folder));
    }
    if (QFile::exists(root + QStringLiteral("/clips.json")) || hasOwnTag(root))
        return std::nullopt;
    // Hidden and System bring in dot files, sockets and dangling links, which would otherwise go
    // unchecked.
    const QStringList entries = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (!isOwnEntry(name))
            return QCoreApplication::translate("HistoryFolder", "フォルダ%1には履歴ではないファイルがあるので、履歴に使いません。").arg(quoted(root));
    }
    return std::nullopt;
}

}  // namespace HistoryFolder
