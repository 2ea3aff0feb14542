// Whether the X11 display the program would run on can be reached, asked
// before the toolkit starts: the toolkit itself aborts without one.
#pragma once

// True when a connection to $DISPLAY opens.
bool x11DisplayReachable();
