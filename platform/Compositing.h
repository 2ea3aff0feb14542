// Whether a compositing manager runs on the display. Without one, the see-
// through parts of a window show black, so rounded corners and shadows must
// not rely on them.
#pragma once

// True when a compositing manager holds the _NET_WM_CM_S0 selection, and off
// X11, where the toolkit composes its own windows.
bool compositingActive();
