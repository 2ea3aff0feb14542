// What a card shows of its clip, worked out once when the card is filled: the
// title, the age, the number and the preview texts by kind. The card paints it.
#pragma once

#include "store/Clip.h"

#include <QList>
#include <QString>

#include <optional>

struct CardFace {
    struct KindInfo {
        QString name;    // shown as the title of a clip without one
        QString symbol;  // the kind icon
    };

    QString symbol;
    QString kindName;
    QString title;       // the clip's title, else the kind's name
    bool named = false;  // whether the title is the clip's own
    QString when;        // the age, as ago() gives it
    QString number;      // "Ctrl+1" … "Ctrl+9", or empty
    QString toolTip;     // the card's: the first 300 characters of a text
    // What the mark of a clip recorded from selected text says; empty for a copy.
    QString selectedMark;

    QString text;      // text: its first 600 characters; link: the whole text; file: the first name
    QString host;      // link: the host, or the whole text when it has none
    QString pixelSize;  // image: "40×30" when the size is known
    QString filePath;  // file: the first file, or "/" when there is none
    QString more;      // file: "ほか 2" for three files
    // text, link: where the search text matched in `text` (start, length)
    QList<std::pair<qsizetype, qsizetype>> marks;

    // What a screen reader says of the card: its kind, its title or the start
    // of its content, the application it came from and its age.
    QString spoken;
    // The content in plain text for a screen reader: the start of a text, a
    // link's whole address, a file clip's paths one per line, an image's size.
    QString details;

    // `query`, the search text, marks what it matched.
    static CardFace of(const Clip& clip, std::optional<int> number, double now, QStringView query = {});
    static KindInfo kindInfo(Kind kind);
    // How long ago a time was: "今", "2分前", "1時間前", "6日前", and the month
    // and day ("3/3") from a week on, in the interface language. Times are seconds since 2001.
    static QString ago(double date, double now);
    // A text as a card and its tool tip lay it out: a line feed, a carriage
    // return or both together break the line there (as U+2028, which the text
    // layout breaks at and the rich-text tool tip keeps), and a tab shows as a space.
    static QString shownText(QString text);
    // A clip in one short line, for a menu: its title, else the start of its text
    // with every run of blanks and line breaks made one space, the first file's
    // name, or the kind's name with the image's size.
    static QString menuTitle(const Clip& clip);
    // The host of a link as written, or the whole text when it is not a URL with one.
    static QString linkHost(const QString& text);

private:
    void describe(const Clip& clip);
};
