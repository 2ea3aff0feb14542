// The toolkit's own connection to the X display, for requests that must reach
// the display in order with the toolkit's (showing, hiding and focusing its
// windows) and for sharing its keyboard map.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

// Null in a console application, and off X11: the offscreen platform answers as
// an X11 application too, without a connection.
inline xcb_connection_t* toolkitConnection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
