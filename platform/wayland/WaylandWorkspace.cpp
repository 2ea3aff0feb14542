#include "platform/wayland/WaylandWorkspace.h"

#include "platform/wayland/Toplevels.h"

#include <QGuiApplication>

WaylandWorkspace::WaylandWorkspace(Toplevels& toplevels, Workspace& xwayland)
    : toplevels_(toplevels)
    , xwayland_(xwayland)
{
}

std::optional<AppIdentity> WaylandWorkspace::frontmost()
{
    // A Wayland window's app id is its desktop-entry id.
    const std::optional<QString> id = toplevels_.activeAppId();
    if (!id)
        return std::nullopt;
    return AppIdentity{*id, xwayland_.displayName(*id).value_or(*id)};
}

bool WaylandWorkspace::frontIsSelf()
{
    if (xwayland_.frontIsSelf())
        return true;
    const std::optional<QString> id = toplevels_.activeAppId();
    return id && (*id == QGuiApplication::desktopFileName() || *id == QGuiApplication::applicationName());
}
