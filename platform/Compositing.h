// Whether a compositing manager runs on the display. Without one, the see-
// through parts of a window show black, so rounded corners and shadows must
// not rely on them.
#pragma once

// True when a compositing manager holds the _NET_WM_CM_S0 selection, and off
// X11, where the toolkit composes its own windows.
bool compositingActive();

// Whether this program's windows are drawn opaque, square-cornered and without
// a see-through margin. Mutter blends a see-through Xwayland window over
// everything below it on its main loop; with a software renderer that held the
// whole desktop, key presses included, for up to seconds whenever the panel or
// the badge appeared, where an opaque window of the same size costs a few
// milliseconds. Set once at start, before the first window is made.
void setOpaqueWindows(bool on);
bool opaqueWindows();
