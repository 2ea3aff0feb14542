// A Wayland session as its backends would describe it, for the capability tests:
// the compositor, the globals it advertises, and Xwayland with XTEST.
#pragma once

#include "platform/SessionFacts.h"

inline SessionFacts waylandFacts(Compositor compositor, QByteArrayList globals)
{
    SessionFacts facts;
    facts.session = Session::Kind::wayland;
    facts.compositor = compositor;
    facts.globals = std::move(globals);
    facts.xDisplay = true;
    facts.xtest = true;
    return facts;
}
