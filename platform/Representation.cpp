#include "platform/Representation.h"

#include <QBuffer>
#include <QUrl>

namespace Representation {

QByteArray uriList(const QStringList& paths)
{
    QByteArray list;
    for (const QString& path : paths)
        list += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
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
        const QString path = url.path(QUrl::FullyDecoded);
        if (!path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\n')) || path.contains(QChar(0)))
            return std::nullopt;
        paths.append(path);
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
