/*
 * Turns a clip into the strings that a card paints, a tool tip shows and a screen reader speaks.
 * The main path is of(): it fills a fresh face by the clip's kind, lets describe() compose the
 * spoken text from the fields set so far, and finally locates the search matches in the shown
 * text. A menu line takes the same path and picks from the finished face. Nothing is kept between
 * calls; the caller supplies the current time.
 */
#include "panel/CardFace.h"

#include "platform/Language.h"
#include "store/Clock.h"
#include "store/SearchFold.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace {

// The last part of a path, also for a folder written with a trailing slash.
QString lastComponent(QString path)
{
    // QFileInfo gives an empty name for a path ending in a slash, so "/home/docs/" is first cut to
    // "/home/docs" and yields "docs". The size check keeps the root as "/".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path == QLatin1String("/") ? path : QFileInfo(path).fileName();
}

}  // namespace

CardFace::KindInfo CardFace::kindInfo(Kind kind)
{
    switch (kind) {
    case Kind::text: return {QCoreApplication::translate("CardFace", "文字"), QStringLiteral("text.alignleft")};
    case Kind::link: return {QCoreApplication::translate("CardFace", "リンク"), QStringLiteral("link")};
    case Kind::image: return {QCoreApplication::translate("CardFace", "画像"), QStringLiteral("photo")};
    case Kind::file: return {QCoreApplication::translate("CardFace", "ファイル"), QStringLiteral("doc")};
    }
    return {};
}

QString CardFace::ago(double date, double now)
{
    const double seconds = now - date;
    // The counts are plain variables: the translation tools cannot read an expression there.
    const int minutes = int(seconds / 60);
    // Whole units, rounded down: 5400 seconds are 1 hour. The first limit not reached decides, so
    // a date in the future, with negative seconds, counts as now, and exactly 604800 seconds,
    // seven days, already gives the date.
    const int hours = int(seconds / 3600);
    const int days = int(seconds / 86400);
    if (seconds < 60)
        return QCoreApplication::translate("CardFace", "今");
    if (seconds < 3600)
        return QCoreApplication::translate("CardFace", "%n分前", nullptr, minutes);
    if (seconds < 86400)
        return QCoreApplication::translate("CardFace", "%n時間前", nullptr, hours);
    if (seconds < 604800)
        return QCoreApplication::translate("CardFace", "%n日前", nullptr, days);
    // The month and day in the interface language's way of writing them.
    return Language::locale().toString(Clock::toDateTime(date).toLocalTime().date(),
        QCoreApplication::translate("CardFace", "M/d", "month and day of a date"));
}

QString CardFace::linkHost(const QString& text)
{
    // Strict parsing rejects text with blanks inside, which then shows whole. Only blanks around
    // the link are forgiven, and the fallback keeps even those. An international host name comes
    // out in its ASCII form.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString host = url.isValid() ? url.host(QUrl::FullyEncoded) : QString();
    return host.isEmpty() ? text : host;
}

QString CardFace::shownText(QString text)
{
    const QString lineBreak(QChar::LineSeparator);
    // The pair goes first; otherwise each half would become a break of its own and leave an empty
    // line.
    text.replace(QStringLiteral("\r\n"), lineBreak);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

QString CardFace::menuTitle(const Clip& clip)
{
    constexpr qsizetype longest = 40;
    if (clip.title)
        return *clip.title;
    // The time 0 only affects the age and the spoken text, which are not used here.
    const CardFace face = of(clip, std::nullopt, 0);
    QString line;
    switch (clip.kind) {
    case Kind::text:
    // Four times the length is taken so that runs of blanks can shrink and still leave a full
    // line, without working through a long text.
    case Kind::link: line = clip.text.left(4 * longest).simplified(); break;
    case Kind::image: line = (face.kindName + QLatin1Char(' ') + face.pixelSize).trimmed(); break;
    case Kind::file: line = (face.text + QLatin1Char(' ') + face.more).trimmed(); break;
    }
    if (line.isEmpty())
        return face.kindName;
    if (line.size() <= longest)
        return line;
    // Cut between characters, never inside a surrogate pair.
    qsizetype cut = longest - 1;
    // The ellipsis takes the last of the 40 places, so 39 units stay. If the 39th is the first
    // half of a pair, it goes too and 38 stay.
    if (line.at(cut - 1).isHighSurrogate())
        --cut;
    return line.left(cut) + QChar(0x2026);
}

CardFace CardFace::of(const Clip& clip, std::optional<int> number, double now, QStringView query)
{
    const KindInfo info = kindInfo(clip.kind);
    CardFace face;
    face.symbol = info.symbol;
    face.kindName = info.name;
    face.named = clip.title.has_value();
    face.title = clip.title.value_or(info.name);
    face.when = ago(clip.date, now);
    if (number)
        face.number = QStringLiteral("Ctrl+") + QString::number(*number);
    if (clip.primary)
        face.selectedMark = QCoreApplication::translate("CardFace", "選択した文字から記録");

    switch (clip.kind) {
    case Kind::text:
        face.text = shownText(clip.text.left(600));
        face.toolTip = shownText(clip.text.left(300));
        break;
    case Kind::link:
        face.text = clip.text.toString();
        face.host = linkHost(face.text);
        break;
    case Kind::image:
        if (clip.width && clip.height)
            face.pixelSize = QString::number(*clip.width) + QChar(0x00D7) + QString::number(*clip.height);
        break;
    case Kind::file: {
        const QStringList files = clip.files();
        face.filePath = files.isEmpty() ? QStringLiteral("/") : files.first();
        face.text = files.isEmpty() ? QString() : lastComponent(files.first());
        // The card names the first file, so three files give a count of 2, and a single file or
        // none gives no count.
        const int further = int(files.size()) - 1;
        if (further >= 1)
            face.more = QCoreApplication::translate("CardFace", "ほか %n", "the number of further files", further);
        break;
    }
    }
    // Has to come after the switch and the mark, since it reads the title, host, size, file names
    // and age from the face.
    face.describe(clip);
    // A term holds no line break, so matching the shown text finds what the search did.
    if (!query.isEmpty() && (clip.kind == Kind::text || clip.kind == Kind::link))
        face.marks = SearchFold::matches(face.text, SearchFold::terms(query));
    return face;
}

// Picks a subject, then one of four sentences depending on whether subject and application are
// known. Whole sentences let a translation order the parts freely.
void CardFace::describe(const Clip& clip)
{
    // A screen reader speaks the name whenever the card is reached: only its start.
    constexpr qsizetype spokenLength = 80;
    QString subject;
    if (named) {
        subject = title;
    } else {
        switch (clip.kind) {
        case Kind::text: subject = clip.text.left(spokenLength).simplified(); break;
        case Kind::link: subject = host.simplified(); break;
        case Kind::image: subject = pixelSize; break;
        case Kind::file: subject = more.isEmpty() ? text : text + QLatin1Char(' ') + more; break;
        }
    }
    const QString app = clip.appName.value_or(QString());
    // Passing all values to one arg() call replaces them in a single pass, so a "%1" inside a
    // clip's own text is left alone.
    if (subject.isEmpty() && app.isEmpty())
        spoken = QCoreApplication::translate("CardFace", "%1、%2").arg(kindName, when);
    else if (subject.isEmpty())
        spoken = QCoreApplication::translate("CardFace", "%1、%2から、%3").arg(kindName, app, when);
    else if (app.isEmpty())
        spoken = QCoreApplication::translate("CardFace", "%1「%2」、%3").arg(kindName, subject, when);
    else
        spoken = QCoreApplication::translate("CardFace", "%1「%2」、%3から、%4").arg(kindName, subject, app, when);
    if (!selectedMark.isEmpty()) {
        spoken = QCoreApplication::translate("CardFace", "%1、%2").arg(spoken,
            QCoreApplication::translate("CardFace", "選択した文字から記録", "said after the rest of the card, mid-sentence"));
    }

    switch (clip.kind) {
    // Keeps the clip's own line breaks, unlike the spoken subject, which is squeezed into one
    // line.
    case Kind::text: details = clip.text.left(300); break;
    case Kind::link: details = clip.text.toString().trimmed(); break;
    case Kind::image: details = pixelSize; break;
    case Kind::file: details = clip.files().join(QLatin1Char('\n')); break;
    }
}
