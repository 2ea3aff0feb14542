// A passing note through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), which GNOME, KDE and most
// other desktops run; it takes no keyboard and needs no tray.
#pragma once

#include <QString>

#include <functional>

namespace DesktopNotice {

// Sends the note without waiting for the service. `unanswered` runs on this
// thread when no service took it (none runs, or it refused), so that the
// caller can say it another way. From the main thread.
void show(const QString& title, const QString& body, std::function<void()> unanswered);

}  // namespace DesktopNotice
