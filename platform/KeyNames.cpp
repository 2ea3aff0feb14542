/*
 * Turns a model key code and modifier mask into text or a Qt int by way of the US-layout table in
 * KeyPositions. The text forms differ only in their modifier words and separators: all go through
 * joined(), which takes the key's name from keysym(). A key without a name gives an empty string
 * and one without a Qt key gives 0, so a caller never receives modifiers alone.
 */
#include "platform/KeyNames.h"

#include "platform/KeyPositions.h"
#include "platform/Modifiers.h"

#include <QStringList>

#include <xkbcommon/xkbcommon.h>

namespace KeyNames {

namespace {

// Keys that type nothing, by the Qt key a US layout reports for them.
QString namedKeysym(int qtKey)
{
    // Qt numbers the function keys consecutively, so Key_F5 - Key_F1 + 1 gives "F5".
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(qtKey - Qt::Key_F1 + 1);
    switch (qtKey) {
    case Qt::Key_Left: return QStringLiteral("Left");
    case Qt::Key_Right: return QStringLiteral("Right");
    case Qt::Key_Up: return QStringLiteral("Up");
    case Qt::Key_Down: return QStringLiteral("Down");
    case Qt::Key_Home: return QStringLiteral("Home");
    case Qt::Key_End: return QStringLiteral("End");
    case Qt::Key_PageUp: return QStringLiteral("Prior");
    case Qt::Key_PageDown: return QStringLiteral("Next");
    case Qt::Key_Insert: return QStringLiteral("Insert");
    case Qt::Key_Menu: return QStringLiteral("Menu");
    default: return {};
    }
}

// names: the desktop's word for each modifier, in the order of `modifiers` (Ctrl,
// Alt, Shift, Super); `last` goes between the modifiers and the key.
QString joined(quint32 code, quint32 mods, const char* const (&names)[4], QChar separator, const QString& last)
{
    QStringList parts;
    for (std::size_t i = 0; i < modifiers.size(); ++i) {
        if (mods & modifiers[i].mask)
            parts << QString::fromLatin1(names[i]);
    }
    const QString key = keysym(code);
    if (key.isEmpty())
        return {};
    // Without modifiers `last` is dropped too: Hyprland's form of a bare F5 is "F5", not ", F5".
    return parts.join(separator) + (parts.isEmpty() ? QString() : last) + key;
}

}  // namespace

QString keysym(quint32 code)
{
    // Text comes first: "," becomes "comma" and a carriage return becomes "Return". Keys that type
    // nothing fall through to namedKeysym().
    if (const std::optional<QString> text = KeyPositions::usText(code); text && !text->isEmpty()) {
        char name[64] = {};
        const xkb_keysym_t symbol = xkb_utf32_to_keysym(text->toUcs4().first());
        if (symbol != XKB_KEY_NoSymbol && xkb_keysym_get_name(symbol, name, sizeof name) > 0)
            return QString::fromLatin1(name);
    }
    return namedKeysym(KeyPositions::qtKeyOfCode(code));
}

QString swayCombination(quint32 code, quint32 mods)
{
    static const char* const names[4] = {"Ctrl", "Alt", "Shift", "Mod4"};
    return joined(code, mods, names, u'+', QStringLiteral("+"));
}

QString hyprlandCombination(quint32 code, quint32 mods)
{
    static const char* const names[4] = {"CTRL", "ALT", "SHIFT", "SUPER"};
    return joined(code, mods, names, u' ', QStringLiteral(", "));
}

QString triggerCombination(quint32 code, quint32 mods)
{
    static const char* const names[4] = {"CTRL", "ALT", "SHIFT", "LOGO"};
    return joined(code, mods, names, u'+', QStringLiteral("+"));
}

int qtCombination(quint32 code, quint32 mods)
{
    const int key = KeyPositions::qtKeyOfCode(code);
    if (key == 0)
        return 0;
    int held = 0;
    for (const Modifier& modifier : modifiers) {
        if (mods & modifier.mask)
            held |= int(modifier.qt);
    }
    // Qt's modifier bits lie above its key codes, so the two combine without overlapping.
    return key | held;
}

}  // namespace KeyNames
