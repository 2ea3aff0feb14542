/*
 * Converts clip kinds and ids to and from their text forms, and splits a file clip into paths.
 */
#include "store/Clip.h"

QString kindText(Kind kind)
{
    switch (kind) {
    case Kind::text: return QStringLiteral("text");
    case Kind::link: return QStringLiteral("link");
    case Kind::image: return QStringLiteral("image");
    case Kind::file: return QStringLiteral("file");
    }
    return {};
}

std::optional<Kind> kindFromText(QStringView text)
{
    // Searching through kindText() keeps both directions in step; the match is case-sensitive, and
    // unknown text gives nullopt.
    for (Kind kind : {Kind::text, Kind::link, Kind::image, Kind::file}) {
        if (text == kindText(kind))
            return kind;
    }
    return std::nullopt;
}

QStringList Clip::files() const
{
    if (kind != Kind::file)
        return {};
    return text.toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}
