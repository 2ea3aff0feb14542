// The value records of the history: one recorded item, one pinboard, and what a
// single copy yielded before it is recorded.
#pragma once

#include "store/Utf8Text.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

enum class Kind { text, link, image, file };

QString kindText(Kind kind);
std::optional<Kind> kindFromText(QStringView text);

struct Clip {
    QUuid id;
    Kind kind = Kind::text;
    Utf8Text text;
    Utf8Text sig;  // shares the text's bytes when it is the text
    std::optional<QString> rich;
    std::optional<QString> image;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<QString> app;
    std::optional<QString> appName;
    double date = 0;  // seconds since 2001-01-01 00:00:00 UTC
    std::optional<QUuid> board;
    std::optional<QString> title;  // never empty
    bool primary = false;  // recorded from the primary selection, not from a copy

    // The paths of a file clip, one per non-empty line; empty for other kinds.
    QStringList files() const;

    bool operator==(const Clip&) const = default;
};

struct Board {
    QUuid id;
    QString name;
    qint64 color = 0;  // index into Palette::pigments, taken modulo 6

    bool operator==(const Board&) const = default;
};

struct Captured {
    Kind kind = Kind::text;
    QString text;
    std::optional<QByteArray> rtf;
    std::optional<QByteArray> html;  // kept only when there is no RTF
    std::optional<QByteArray> png;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<QString> app;
    std::optional<QString> appName;
    bool primary = false;  // read from the primary selection

    bool operator==(const Captured&) const = default;
};

// Clips are moved by memcpy inside QList (their members hold no pointers into
// themselves), so taking one out and putting it in front stays cheap in a long history.
Q_DECLARE_TYPEINFO(Clip, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Board, Q_RELOCATABLE_TYPE);

// Upper-case 8-4-4-4-12 form, the one the history document uses.
QString uuidText(const QUuid& id);
