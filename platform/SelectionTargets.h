// How the clipboard's type names map onto the names a selection is offered
// under, X11 targets and Wayland MIME types alike: the names a type is read
// from, the types another client's names stand for, and the names this program
// offers what it wrote under.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class SelectionTargets final {
public:
    SelectionTargets() = delete;

    // The targets a type is read from, best first; text from "STRING" is Latin-1.
    static QStringList readable(const QString& type);
    // The type names a list of targets stands for, in order and once each;
    // targets that describe the selection rather than hold it are left out.
    static QStringList types(const QStringList& targets);

    struct Offer {
        QString target;
        QString dataType;  // the type the bytes are sent as
        std::optional<QByteArray> bytes;  // none: listed, but refused when asked for

        bool operator==(const Offer&) const = default;
    };
    // Every target one type of what we wrote is offered under.
    static QList<Offer> offers(const QString& type, const std::optional<QByteArray>& bytes);
};
