/*
 * Judges file names by their form alone, without looking at the disk, so a match says nothing
 * about what stands under that name.
 */
#include "store/PayloadName.h"

#include <QRegularExpression>

namespace {

// The suffix mkstemp puts on a temporary file's name.
constexpr auto temporarySuffix = "\\.[A-Za-z0-9]{6}";

}  // namespace

namespace PayloadName {

bool isPlain(QStringView name)
{
    // NUL is refused because a C path ends there: the system would see a shorter name than the one
    // checked.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

bool isOwn(QStringView name)
{
    // Unlike $, \z does not let a trailing newline through. Lower-case hex digits do not match.
    static const QRegularExpression pattern(QStringLiteral(
        "\\A(?:[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.(?:png|rtf|html)"
        "|\\.[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.(?:png|rtf|html)%1)\\z")
            .arg(QLatin1StringView(temporarySuffix)));
    return pattern.match(name.toString()).hasMatch();
}

bool isStaleDocumentSave(QStringView name)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A\\.clips\\.json%1\\z").arg(QLatin1StringView(temporarySuffix)));
    return pattern.match(name.toString()).hasMatch();
}

}  // namespace PayloadName
