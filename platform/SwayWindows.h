// Placing this program's own windows in sway, which centres every floating window
// it manages, an Xwayland one included: a command over sway's control socket
// ($SWAYSOCK, the i3 IPC protocol) puts the window where the program placed it.
#pragma once

#include <QByteArray>
#include <QRect>

namespace SwayWindows {

// True in a sway session: its control socket is named.
bool available();
// Keeps the X11 window `window` floating, borderless and on every workspace, at `frame`
// (in the layout's pixels). Sent without waiting for sway's answer.
void place(quint64 window, const QRect& frame);

// The command, and the command framed as one message of the protocol.
QByteArray command(quint64 window, const QRect& frame);
QByteArray message(const QByteArray& command);

}  // namespace SwayWindows
