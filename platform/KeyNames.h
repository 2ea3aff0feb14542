// A key combination of the key model in the words other programs use for it:
// the desktop's key names (xkb keysym names, as compositors and the shortcuts
// portal read them) and Qt's combined key (as KDE's shortcut service reads it).
// Keys are taken as they sit on a US layout.
#pragma once

#include <QString>

namespace KeyNames {

// The xkb name of the key at a model key code ("v", "comma", "Return", "F5");
// empty for a key the model does not know.
QString keysym(quint32 code);
// "Ctrl+Alt+v": the modifiers as xkb names them in compositor configurations
// (Ctrl, Alt, Shift, Mod4), then the keysym.
QString swayCombination(quint32 code, quint32 mods);
// "CTRL ALT, v": Hyprland's modifier list and key.
QString hyprlandCombination(quint32 code, quint32 mods);
// "CTRL+ALT+v": the form the GlobalShortcuts portal takes (freedesktop shortcut syntax).
QString triggerCombination(quint32 code, quint32 mods);
// The key with Qt's modifier bits, as one int; 0 for a key the model does not know.
int qtCombination(quint32 code, quint32 mods);

}  // namespace KeyNames
