// The modifier bits of the program's key model. It keeps its own names for the
// modifiers: Command is Ctrl, Option is Alt, Control is Super.
#pragma once

#include <Qt>

#include <array>

// The flags of a key press.
namespace ModifierFlag {
inline constexpr quint64 capsLock = 0x10000;
inline constexpr quint64 shift = 0x20000;
inline constexpr quint64 control = 0x40000;
inline constexpr quint64 option = 0x80000;
inline constexpr quint64 command = 0x100000;
// The four that make a combination; Caps Lock and the other locks are not among them.
inline constexpr quint64 combination = shift | control | option | command;
}  // namespace ModifierFlag

// The mask of a stored or registered combination.
namespace ModifierMask {
inline constexpr quint32 command = 0x100;
inline constexpr quint32 shift = 0x200;
inline constexpr quint32 option = 0x800;
inline constexpr quint32 control = 0x1000;
}  // namespace ModifierMask

// One modifier in each of its forms, and the name the desktop gives its key.
struct Modifier {
    quint32 mask;
    quint64 flag;
    Qt::KeyboardModifier qt;
    const char* name;
};

// In the order the desktop shows them.
inline constexpr std::array<Modifier, 4> modifiers{{
    {ModifierMask::command, ModifierFlag::command, Qt::ControlModifier, "Ctrl"},
    {ModifierMask::option, ModifierFlag::option, Qt::AltModifier, "Alt"},
    {ModifierMask::shift, ModifierFlag::shift, Qt::ShiftModifier, "Shift"},
    {ModifierMask::control, ModifierFlag::control, Qt::MetaModifier, "Super"},
}};
