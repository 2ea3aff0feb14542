#include "platform/wayland/WaylandWorkspace.h"

#include "platform/WindowList.h"

#include <QGuiApplication>

#include <unistd.h>

namespace {

// X11 window ids fit in 32 bits: this bit tells a Wayland window from them.
constexpr WindowHandle waylandWindow = WindowHandle(1) << 63;

}  // namespace

WaylandWorkspace::WaylandWorkspace(WindowList& windows, Workspace& xwayland)
    : windows_(windows)
    , xwayland_(xwayland)
{
}

std::optional<AppIdentity> WaylandWorkspace::frontmost()
{
    // A native window's app id is usually its desktop-entry id, but an Xwayland
    // window's is its X11 class, and some toolkits use a bare program name: each
    // is matched to an entry as an X11 window's class is.
    const std::optional<QString> id = windows_.activeAppId();
    if (!id)
        return std::nullopt;
    return entries_.identify({*id}, {*id});
}

bool WaylandWorkspace::frontIsSelf()
{
    // A list that names the process in front (KWin's, which lists Xwayland windows too)
    // decides: KWin leaves Xwayland's focus on the last X11 window while a native one
    // has the keyboard, so X11 would still name this program's settings window.
    if (const quint32 pid = windows_.activePid())
        return pid == quint32(::getpid());
    if (xwayland_.frontIsSelf())
        return true;
    const std::optional<QString> id = windows_.activeAppId();
    return id && (*id == QGuiApplication::desktopFileName() || *id == QGuiApplication::applicationName());
}

WindowHandle WaylandWorkspace::activeWindow()
{
    // X11's answer is stale when it names this program's window while the list names another process's.
    const quint32 pid = windows_.activePid();
    const bool staleX11 = pid != 0 && pid != quint32(::getpid()) && xwayland_.frontIsSelf();
    if (const WindowHandle x11 = staleX11 ? 0 : xwayland_.activeWindow())
        return x11;
    const quint64 wayland = windows_.activeWindow();
    return wayland ? (wayland | waylandWindow) : 0;
}

void WaylandWorkspace::activate(WindowHandle window)
{
    if (window & waylandWindow)
        windows_.activate(window & ~waylandWindow);
    else
        xwayland_.activate(window);
}
