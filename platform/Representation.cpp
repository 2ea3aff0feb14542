#include "platform/Representation.h"

#include <QBuffer>
#include <QUrl>

namespace Representation {

namespace {

const QString fileScheme = QStringLiteral("file://");

}  // namespace

bool namedByUrl(const QString& file)
{
    return file.startsWith(fileScheme);
}

QUrl fileUrl(const QString& file)
{
    return namedByUrl(file) ? QUrl::fromEncoded(file.toLatin1()) : QUrl::fromLocalFile(file);
}

QByteArray uriList(const QStringList& paths)
{
    QByteArray list;
    for (const QString& path : paths)
        list += fileUrl(path).toEncoded() + "\r\n";
    return list;
}

std::optional<QStringList> localPaths(const QByteArray& uriList)
{
    // Some file managers end the list with a NUL byte, as a C string: NUL bytes and
    // line breaks at the very end end the list. Anywhere else a NUL refuses it.
    QByteArrayView list = uriList;
    while (!list.isEmpty() && (list.back() == '\0' || list.back() == '\n' || list.back() == '\r'))
        list.chop(1);
    if (list.contains('\0'))
        return std::nullopt;
    QStringList paths;
    for (const QByteArray& rawLine : list.toByteArray().split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(line);
        if (!url.isValid() || url.scheme() != QLatin1String("file"))
            continue;
        const QString host = url.host();
        if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        const QString encoded = url.path(QUrl::FullyEncoded);
        const QByteArray bytes = QByteArray::fromPercentEncoding(encoded.toLatin1());
        if (!bytes.startsWith('/') || bytes.contains('\n') || bytes.contains('\0'))
            return std::nullopt;
        const QString path = QString::fromUtf8(bytes);
        // Text cannot hold a name that is not UTF-8; its URL's percent-encoding can.
        paths.append(path.toUtf8() == bytes ? path : fileScheme + encoded);
    }
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

}  // namespace Representation
