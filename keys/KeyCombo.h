// A key combination: the key's code (by its place on the keyboard), the
// modifier mask and what the key shows; how it reads and how it is stored.
#pragma once

#include "platform/Modifiers.h"

#include <QByteArray>
#include <QKeySequence>
#include <QMap>
#include <QString>

#include <optional>

struct KeyCombo {
    quint32 code = 0;
    quint32 mods = 0;
    // An upper-cased character, a function key's name, or a named key's sign; stored as "char".
    QString character;

    bool operator==(const KeyCombo&) const = default;

    // Key code to function-key name.
    static const QMap<quint32, QString>& fKeys();
    // Key code to the sign of a key that types nothing visible.
    static const QMap<quint32, QString>& named();

    // As the user reads it: "Ctrl+Alt+Shift+Super+K", "Ctrl+Space", "F5".
    QString display() const;
    // The shortcut shown beside a menu item; empty for function and named keys.
    QKeySequence menuKey() const;

    // The combination a key press makes, or none: a key other than a function
    // key needs Ctrl, Alt or Super (Shift alone does not count), and a key
    // typing a control character makes none.
    static std::optional<KeyCombo> from(quint16 code, quint64 flags, const std::optional<QString>& chars);

    QByteArray toJson() const;
    // None unless the data is an object with a whole "code" and "mods" and a text "char".
    static std::optional<KeyCombo> fromJson(const QByteArray& json);
};
