#include "platform/KeyInput.h"

#include "platform/KeyPositions.h"
#include "platform/x11/X11Keymap.h"

#include <QKeyEvent>

KeyInput::KeyInput()
    : keymap_(X11Keymap::ofToolkit())
{
}

KeyInput::~KeyInput() = default;

bool KeyInput::isModifier(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

quint64 KeyInput::flags(Qt::KeyboardModifiers held)
{
    quint64 flags = 0;
    for (const Modifier& modifier : modifiers) {
        if (held & modifier.qt)
            flags |= modifier.flag;
    }
    return flags;
}

std::optional<KeyPress> KeyInput::read(const QKeyEvent& event) const
{
    const quint64 modifierFlags = flags(event.modifiers());
    // A named key (Return, Escape, the arrows, F1...) is the same key on every
    // layout, wherever it sits: a keyboard that brings its own keymap (a virtual
    // keyboard under Xwayland, a swapped Caps Lock) may put it at any keycode.
    if (event.key() >= Qt::Key_Escape && event.key() < Qt::Key_unknown) {
        if (const std::optional<quint16> code = KeyPositions::codeOfQtKey(event.key()))
            return KeyPress{*code, modifierFlags, KeyPositions::usText(*code)};
    }
    // On X11 the scan code is the X keycode, which names the key's place; events
    // made up by Qt itself (and every event off X11) carry none, so the Qt key is
    // taken for its place on a US keyboard.
    if (keymap_ && event.nativeScanCode() != 0) {
        const std::optional<quint16> code = KeyPositions::codeOfXKey(event.nativeScanCode());
        if (!code)
            return std::nullopt;
        return KeyPress{*code, modifierFlags, keymap_->text(event.nativeScanCode())};
    }
    const std::optional<quint16> code = KeyPositions::codeOfQtKey(event.key());
    if (!code)
        return std::nullopt;
    return KeyPress{*code, modifierFlags, KeyPositions::usText(*code)};
}
