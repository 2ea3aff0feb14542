/*
 * Decides whether a whole text is a URI with a scheme, by the generic URI grammar, and returns
 * that scheme. The text is taken apart from the outside in: scheme, fragment, query, authority,
 * and what remains is the path. Each part is checked against the characters it may hold, and the
 * first that fails ends the check with no result. The helpers work on views of the caller's text
 * and keep no state; nothing is decoded or normalised.
 */
#include "capture/UriSyntax.h"

#include <QList>

namespace {

bool isAlpha(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHex(QChar c)
{
    return isDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool isUnreserved(QChar c)
{
    return isAlpha(c) || isDigit(c) || QStringView(u"-._~").contains(c);
}

bool isSubDelim(QChar c)
{
    return QStringView(u"!$&'()*+,;=").contains(c);
}

// Every character is unreserved, a sub-delimiter, one of extra, or part of a
// percent-encoded octet.
bool consistsOf(QStringView text, QStringView extra)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('%')) {
            // The length is tested first, so the two digits are never read past the end: "a%4"
            // fails here, "a%41" passes.
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))
                return false;
            i += 2;
        } else if (!isUnreserved(c) && !isSubDelim(c) && !extra.contains(c)) {
            return false;
        }
    }
    return true;
}

// dec-octet "." dec-octet "." dec-octet "." dec-octet, without leading zeros.
bool isIPv4(QStringView text)
{
    const QList<QStringView> octets = text.split(QLatin1Char('.'));
    if (octets.size() != 4)
        return false;
    for (QStringView octet : octets) {
        // The limit of three digits also keeps toInt far from overflow; "01" and "256" are both
        // refused.
        if (octet.isEmpty() || octet.size() > 3 || (octet.size() > 1 && octet[0] == QLatin1Char('0'))
            || !std::all_of(octet.begin(), octet.end(), isDigit) || octet.toInt() > 255)
            return false;
    }
    return true;
}

// The number of 16-bit groups in a colon-separated run of h16 (an IPv4 address
// at the end counts two), or -1 when it is not one.
int groups(QStringView run, bool ipv4Tail)
{
    // Nothing on one side of "::" is valid and counts zero groups, as on the left of "::1".
    if (run.isEmpty())
        return 0;
    const QList<QStringView> pieces = run.split(QLatin1Char(':'));
    int count = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QStringView piece = pieces[i];
        if (ipv4Tail && i == pieces.size() - 1 && isIPv4(piece)) {
            count += 2;
        } else if (!piece.isEmpty() && piece.size() <= 4 && std::all_of(piece.begin(), piece.end(), isHex)) {
            ++count;
        } else {
            return -1;
        }
    }
    return count;
}

bool isIPv6(QStringView text)
{
    const qsizetype gap = text.indexOf(u"::");
    if (gap < 0)
        return groups(text, true) == 8;
    const QStringView left = text.first(gap);
    const QStringView right = text.sliced(gap + 2);
    if (right.contains(u"::"))
        return false;
    // An IPv4 tail may only end the whole address, so it is not accepted before the gap.
    const int before = groups(left, false);
    const int after = groups(right, true);
    // The gap stands for at least one group, so at most seven may be written out.
    return before >= 0 && after >= 0 && before + after <= 7;
}

// "[" ( IPv6address / IPvFuture ) "]"
bool isIPLiteral(QStringView inside)
{
    if (inside.startsWith(QLatin1Char('v')) || inside.startsWith(QLatin1Char('V'))) {
        const qsizetype dot = inside.indexOf(QLatin1Char('.'));
        // Without a dot the length is clamped to zero to keep the slice valid; the dot > 1 test
        // below then refuses the text.
        const QStringView version = inside.sliced(1, std::max<qsizetype>(dot - 1, 0));
        const QStringView rest = dot < 0 ? QStringView() : inside.sliced(dot + 1);
        return dot > 1 && std::all_of(version.begin(), version.end(), isHex) && !rest.isEmpty()
            && !rest.contains(QLatin1Char('%')) && consistsOf(rest, u":");
    }
    return isIPv6(inside);
}

// [ userinfo "@" ] host [ ":" port ]
bool isAuthority(QStringView authority)
{
    // The first "@" ends the user info; a second one fails later, since neither host nor port
    // accepts it.
    if (const qsizetype at = authority.indexOf(QLatin1Char('@')); at >= 0) {
        if (!consistsOf(authority.first(at), u":"))
            return false;
        authority = authority.sliced(at + 1);
    }
    QStringView port;
    if (authority.startsWith(QLatin1Char('['))) {
        const qsizetype close = authority.indexOf(QLatin1Char(']'));
        if (close < 0 || !isIPLiteral(authority.sliced(1, close - 1)))
            return false;
        const QStringView after = authority.sliced(close + 1);
        if (!after.isEmpty() && !after.startsWith(QLatin1Char(':')))
            return false;
        port = after.isEmpty() ? after : after.sliced(1);
    } else {
        const qsizetype colon = authority.indexOf(QLatin1Char(':'));
        const QStringView host = colon < 0 ? authority : authority.first(colon);
        port = colon < 0 ? QStringView() : authority.sliced(colon + 1);
        if (!consistsOf(host, {}))
            return false;
    }
    // True for an empty port too, so "host" and "host:" both pass; the number's size is not
    // limited.
    return std::all_of(port.begin(), port.end(), isDigit);
}

}  // namespace

std::optional<QString> UriSyntax::scheme(QStringView text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // A colon at 0 or none at all is refused first, so text[0] exists when it is read.
    if (colon <= 0 || !isAlpha(text[0]))
        return std::nullopt;
    const QStringView scheme = text.first(colon);
    const auto schemeChar = [](QChar c) { return isAlpha(c) || isDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.'); };
    if (!std::all_of(scheme.begin(), scheme.end(), schemeChar))
        return std::nullopt;

    // The fragment is cut before the query, because a "?" after "#" belongs to the fragment:
    // "a:b#c?d" has no query.
    QStringView rest = text.sliced(colon + 1);
    // Query and fragment allow "/" and "?" besides the path characters.
    if (const qsizetype hash = rest.indexOf(QLatin1Char('#')); hash >= 0) {
        if (!consistsOf(rest.sliced(hash + 1), u":@/?"))
            return std::nullopt;
        rest = rest.first(hash);
    }
    if (const qsizetype question = rest.indexOf(QLatin1Char('?')); question >= 0) {
        if (!consistsOf(rest.sliced(question + 1), u":@/?"))
            return std::nullopt;
        rest = rest.first(question);
    }
    // hier-part: "//" authority path-abempty, or a path with no authority.
    QStringView path = rest;
    if (rest.startsWith(u"//")) {
        const qsizetype slash = rest.indexOf(QLatin1Char('/'), 2);
        // The slash is counted from the start of rest, hence the minus 2: in "//host/p" it is at
        // 6, which leaves the 4 characters of "host".
        if (!isAuthority(rest.sliced(2, (slash < 0 ? rest.size() : slash) - 2)))
            return std::nullopt;
        path = slash < 0 ? QStringView() : rest.sliced(slash);
    }
    // An empty path passes, so "a:" alone yields the scheme "a".
    if (!consistsOf(path, u":@/"))
        return std::nullopt;
    return scheme.toString();
}
