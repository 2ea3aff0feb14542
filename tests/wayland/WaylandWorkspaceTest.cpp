// The Wayland desktop over any window list: a Wayland window is told from an
// Xwayland one and activated through the list it came from.
#include "platform/MemoryWorkspace.h"
#include "platform/WindowList.h"
#include "platform/wayland/WaylandWorkspace.h"

#include <gtest/gtest.h>

namespace {

class ListedWindows final : public WindowList {
public:
    std::optional<QString> activeAppId() override { return appId; }
    quint64 activeWindow() override { return active; }
    void activate(quint64 window) override { activated.append(window); }

    std::optional<QString> appId;
    quint64 active = 0;
    QList<quint64> activated;
};

TEST(WaylandWorkspace, WindowsGoBackToTheListTheyCameFrom)
{
    ListedWindows windows;
    MemoryWorkspace xwayland;
    WaylandWorkspace workspace(windows, xwayland);
    EXPECT_EQ(workspace.activeWindow(), 0U);

    windows.appId = QStringLiteral("foot");
    windows.active = 7;
    const WindowHandle native = workspace.activeWindow();
    EXPECT_NE(native, 7U) << "marked as a Wayland window";
    workspace.activate(native);
    EXPECT_EQ(windows.activated, QList<quint64>{7});
    EXPECT_TRUE(xwayland.activated.isEmpty());

    xwayland.active = 0x400001;
    EXPECT_EQ(workspace.activeWindow(), WindowHandle(0x400001));
    workspace.activate(0x400001);
    EXPECT_EQ(xwayland.activated, QList<WindowHandle>{0x400001});
    EXPECT_EQ(windows.activated.size(), 1);
}

}  // namespace
