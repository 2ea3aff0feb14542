/*
 * Turns key presses into combinations, and combinations into text, menu shortcuts and JSON. from
 * names a key through the two tables first and through the typed text second; the resulting
 * character is what toJson stores and what display and menuKey read. The tables also serve as
 * tests of a key's kind, so adding a code to fKeys changes which keys may be bound without a
 * modifier.
 */
#include "keys/KeyCombo.h"

#include "platform/VirtualKey.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

const QMap<quint32, QString>& KeyCombo::fKeys()
{
    static const QMap<quint32, QString> names = {
        {122, QStringLiteral("F1")}, {120, QStringLiteral("F2")}, {99, QStringLiteral("F3")},
        {118, QStringLiteral("F4")}, {96, QStringLiteral("F5")}, {97, QStringLiteral("F6")},
        {98, QStringLiteral("F7")}, {100, QStringLiteral("F8")}, {101, QStringLiteral("F9")},
        {109, QStringLiteral("F10")}, {103, QStringLiteral("F11")}, {111, QStringLiteral("F12")},
    };
    return names;
}

const QMap<quint32, QString>& KeyCombo::named()
{
    static const QMap<quint32, QString> signs = {
        {VirtualKey::space, QStringLiteral("Space")}, {VirtualKey::returnKey, QStringLiteral("↩")},
        {VirtualKey::tab, QStringLiteral("⇥")}, {VirtualKey::left, QStringLiteral("←")},
        {VirtualKey::right, QStringLiteral("→")}, {VirtualKey::up, QStringLiteral("↑")},
        {VirtualKey::down, QStringLiteral("↓")},
    };
    return signs;
}

// The modifiers come in the order of the modifiers table, then the key. A character without a word
// of its own, such as "K" or "Space", is shown as it is.
QString KeyCombo::display() const
{
    // Signs are kept in the stored form; the user reads the key names of the desktop.
    static const QMap<QString, QString> words = {
        {QStringLiteral("↩"), QStringLiteral("Return")}, {QStringLiteral("⇥"), QStringLiteral("Tab")},
        {QStringLiteral("←"), QStringLiteral("Left")}, {QStringLiteral("→"), QStringLiteral("Right")},
        {QStringLiteral("↑"), QStringLiteral("Up")}, {QStringLiteral("↓"), QStringLiteral("Down")},
    };
    QStringList parts;
    for (const Modifier& modifier : modifiers) {
        if (mods & modifier.mask)
            parts << QString::fromLatin1(modifier.name);
    }
    parts << words.value(character, character);
    return parts.join(u'+');
}

QKeySequence KeyCombo::menuKey() const
{
    if (fKeys().contains(code) || named().contains(code))
        return {};
    // Counted in code points, so a character that takes two UTF-16 units is still one. "ß"
    // upper-cases to "SS", counts as two and gets no menu shortcut.
    const QList<uint> scalars = character.toUpper().toUcs4();
    if (scalars.size() != 1)
        return {};
    Qt::KeyboardModifiers held;
    for (const Modifier& modifier : modifiers) {
        if (mods & modifier.mask)
            held |= modifier.qt;
    }
    // Qt names a character's key by its upper-case code point.
    return QKeySequence(QKeyCombination(held, Qt::Key(scalars.first())));
}

std::optional<KeyCombo> KeyCombo::from(quint16 code, quint64 flags, const std::optional<QString>& chars)
{
    constexpr quint64 combining = ModifierFlag::command | ModifierFlag::option | ModifierFlag::control;
    // Shift is left out of the mask: Shift+K is refused, while Shift+F5 passes because F5 is a
    // function key.
    if (!(flags & combining) && !fKeys().contains(code))
        return std::nullopt;

    quint32 mods = 0;
    for (const Modifier& modifier : modifiers) {
        if (flags & modifier.flag)
            mods |= modifier.mask;
    }

    // The tables go before the typed text, so Tab gets its sign here; the control character it
    // types would be refused below.
    QString character = fKeys().value(code, named().value(code));
    if (character.isEmpty() && chars)
        character = chars->toUpper();
    if (character.isEmpty())
        return std::nullopt;
    for (const uint scalar : character.toUcs4()) {
        const QChar::Category category = QChar::category(char32_t(scalar));
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return std::nullopt;
    }
    return KeyCombo{code, mods, character};
}

QByteArray KeyCombo::toJson() const
{
    // Widened to qint64 because QJsonValue has no constructor for quint32, and the choice among
    // its others would be ambiguous.
    const QJsonObject object{
        {QStringLiteral("code"), qint64(code)},
        {QStringLiteral("mods"), qint64(mods)},
        {QStringLiteral("char"), character},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<KeyCombo> KeyCombo::fromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // Checks the range before the cast, since casting a double that does not fit quint32 is
    // undefined. 8 passes; 8.5, -1 and 4294967296 do not, and a missing key is refused because its
    // value is not a number.
    const auto whole = [](const QJsonValue& value) -> std::optional<quint32> {
        if (!value.isDouble())
            return std::nullopt;
        const double number = value.toDouble();
        if (number < 0 || number > 0xFFFFFFFF || std::floor(number) != number)
            return std::nullopt;
        return quint32(number);
    };
    const std::optional<quint32> code = whole(object.value(QStringLiteral("code")));
    const std::optional<quint32> mods = whole(object.value(QStringLiteral("mods")));
    const QJsonValue character = object.value(QStringLiteral("char"));
    if (!code || !mods || !character.isString())
        return std::nullopt;
    return KeyCombo{*code, *mods, character.toString()};
}
