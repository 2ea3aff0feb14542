// Windows the user calls up wherever they are: the panel and the badge appear
// on whichever virtual desktop is current, never only on the one they were
// first shown on.
#pragma once

class QWidget;

// Puts the top-level window on every virtual desktop of the window manager.
// Call it before each showing: a window manager forgets a window's desktop when
// the window is hidden. Nothing happens off X11.
void showOnAllDesktops(QWidget& window);
