// CLIPBOARD (or PRIMARY) on the Xwayland server of a Wayland session, as the X11
// client that holds it declares it. The compositor's bridge passes only MIME types on to the
// Wayland clipboard and leaves out the markers a password manager puts beside a
// secret; they are read here, through this program's own X connection.
#pragma once

#include "platform/x11/SelectionReader.h"

#include <QStringList>

class XwaylandClipboard final {
public:
    explicit XwaylandClipboard(const QString& selection = QStringLiteral("CLIPBOARD"))
        : reader_(selection)
    {
    }

    // The types the X11 client holding the selection declares, read against the
    // deadline; empty when no X11 client holds it (nobody does, the compositor's
    // bridge does, or there is no X display), none when it did not answer in time.
    // From one thread at a time.
    std::optional<QStringList> clientTypes(QDeadlineTimer deadline);

private:
    SelectionReader reader_;
};
