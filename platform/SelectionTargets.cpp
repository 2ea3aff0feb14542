/*
 * Translates both ways between one type name and the several target names a selection uses for it.
 * The static alias lists for text and RTF serve both readable(), which expands a type, and
 * types(), which folds aliases back, so the two agree. offers() pairs each target with the bytes
 * to send, converting them where a target wants another form.
 */
#include "platform/SelectionTargets.h"

#include "platform/Pasteboard.h"

namespace {

const QString utf8String = QStringLiteral("UTF8_STRING");

const QStringList& textTargets()
{
    // The order is the preference readable() hands out: the UTF-8 names lead and Latin-1 STRING
    // comes last.
    static const QStringList targets = {QStringLiteral("text/plain;charset=utf-8"), utf8String, PasteboardType::string,
        QStringLiteral("STRING")};
    return targets;
}

const QStringList& rtfTargets()
{
    static const QStringList targets = {PasteboardType::rtf, QStringLiteral("application/rtf")};
    return targets;
}

// File managers paste files from this form: the action, then one URL a line.
QByteArray copiedFiles(const QByteArray& uriList)
{
    QByteArrayList lines{"copy"};
    for (const QByteArray& line : uriList.split('\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    return lines.join('\n');
}

}  // namespace

QStringList SelectionTargets::readable(const QString& type)
{
    if (type == PasteboardType::string)
        return textTargets();
    if (type == PasteboardType::rtf)
        return rtfTargets();
    return {type};
}

QStringList SelectionTargets::types(const QStringList& targets)
{
    static const QStringList meta = {QStringLiteral("TARGETS"), QStringLiteral("TIMESTAMP"), QStringLiteral("MULTIPLE"),
        QStringLiteral("SAVE_TARGETS"), QStringLiteral("DELETE"), QStringLiteral("INSERT_SELECTION"),
        QStringLiteral("INSERT_PROPERTY")};
    QStringList types;
    for (const QString& target : targets) {
        if (meta.contains(target))
            continue;
        const QString type = textTargets().contains(target) ? PasteboardType::string
            : rtfTargets().contains(target)                 ? PasteboardType::rtf
                                                            : target;
        // UTF8_STRING and STRING both fold to the string type, so the first one seen sets its
        // place and later ones add nothing.
        if (!types.contains(type))
            types.append(type);
    }
    return types;
}

QList<SelectionTargets::Offer> SelectionTargets::offers(const QString& type, const std::optional<QByteArray>& bytes)
{
    if (type == PasteboardType::string) {
        QList<Offer> offers = {
            {utf8String, utf8String, bytes},
            {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain;charset=utf-8"), bytes},
            {PasteboardType::string, PasteboardType::string, bytes},
            {QStringLiteral("STRING"), QStringLiteral("STRING"), std::nullopt},
            {QStringLiteral("TEXT"), utf8String, bytes},
        };
        // Index 3 is the STRING entry above, so reordering that list means changing it. Characters
        // outside Latin-1 do not survive this conversion.
        if (bytes)
            offers[3].bytes = QString::fromUtf8(*bytes).toLatin1();
        return offers;
    }
    if (type == PasteboardType::fileURL) {
        const QString copied = QStringLiteral("x-special/gnome-copied-files");
        return {{type, type, bytes}, {copied, copied, bytes ? std::optional(copiedFiles(*bytes)) : std::nullopt}};
    }
    QList<Offer> offers;
    for (const QString& target : readable(type))
        offers.append({target, target, bytes});
    return offers;
}
