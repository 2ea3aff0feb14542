#include "platform/wayland/WaylandSession.h"

WaylandSession::WaylandSession(const QByteArray& socket)
    : connection_(socket)
    , clipboard_(connection_)
    , toplevels_(connection_)
    , plasmaWindows_(connection_)
    , keyboard_(connection_)
    , fakeInput_(connection_)
{
    // The current selection and the open windows, known before anyone asks.
    if (connection_.connected())
        connection_.roundtrip();
}

WaylandSession::~WaylandSession()
{
    // No event may reach a part while it is taken apart.
    connection_.stop();
}
