// The panel on a real X server with a window manager: it takes the keyboard
// from the application in front and gives it back when a clip is pasted, and a
// click into another application closes it without giving anything back.
#include "PanelFixture.h"
#include "support/Wait.h"

#include "panel/KeyPanel.h"
#include "panel/Strip.h"
#include "platform/x11/X11Workspace.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Runs xdotool, the stand-in for the user's keyboard and mouse.
bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// True when the window is mapped on the screen: the window manager unmaps the
// windows of the other virtual desktops.
bool viewable(WindowHandle window)
{
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    info.waitForFinished(10000);
    return info.readAllStandardOutput().contains("IsViewable");
}

class PanelX11Test : public ::testing::Test {
protected:
    PanelX11Test()
    {
        strip.onPaste = [this](const Clip& clip, const PasteMode& mode) {
            pasted.append({clip.text, mode});
            activeAtPaste = workspace.activeWindow();
        };
    }
    ~PanelX11Test() override
    {
        for (QProcess* target : {&first, &second}) {
            target->kill();
            target->waitForFinished();
        }
    }

    // Starts a target application and answers its window once it is in front.
    WindowHandle start(QProcess& target, const QString& title)
    {
        target.start(QStringLiteral(PASTE_TARGET), {texts.filePath(title), title});
        WindowHandle window = 0;
        waitUntil([&] {
            window = workspace.activeWindow();
            return window != 0 && !workspace.frontIsSelf() && window != otherThan;
        });
        otherThan = window;
        return window;
    }
    // Opens the panel and waits until the window manager has given it the keyboard.
    void open()
    {
        strip.show();
        const auto panel = static_cast<WindowHandle>(strip.views().panel->winId());
        ASSERT_TRUE(waitUntil([&] { return strip.views().panel->isActiveWindow() && workspace.activeWindow() == panel; }));
    }

    PanelFixture fixture;
    X11Workspace workspace;
    Strip strip{*fixture.store, workspace};
    QTemporaryDir texts;
    QProcess first;
    QProcess second;
    WindowHandle otherThan = 0;
    QList<std::pair<QString, PasteMode>> pasted;
    WindowHandle activeAtPaste = 0;
};

TEST_F(PanelX11Test, ReturnPastesTheFirstClipWithTheKeyboardBackInFront)
{
    fixture.addTexts(3);
    const WindowHandle target = start(first, QStringLiteral("target"));
    ASSERT_NE(target, 0u);

    open();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitUntil([&] { return !pasted.isEmpty(); }));
    EXPECT_EQ(pasted.first().first, QStringLiteral("架空の文字 3"));
    EXPECT_FALSE(strip.isVisible());
    EXPECT_TRUE(waitUntil([&] { return workspace.activeWindow() == target; }));

    // Escape with an empty search gives the keyboard back too.
    open();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(waitUntil([&] { return !strip.isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return workspace.activeWindow() == target; }));
    EXPECT_EQ(pasted.size(), 1);
}

TEST_F(PanelX11Test, AClickElsewhereClosesWithoutPastingOrGivingTheKeyboardBack)
{
    fixture.addTexts(3);
    const WindowHandle clicked = start(second, QStringLiteral("clicked"));
    const WindowHandle target = start(first, QStringLiteral("target"));
    ASSERT_NE(clicked, 0u);
    ASSERT_NE(target, clicked);

    open();
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(clicked),
        QStringLiteral("40"), QStringLiteral("40"), QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(waitUntil([&] { return !strip.isVisible(); }));
    EXPECT_TRUE(pasted.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return workspace.activeWindow() == clicked; }));
}

TEST_F(PanelX11Test, ThePanelStaysInViewWhenTheUserSwitchesDesktops)
{
    fixture.addTexts(1);
    const WindowHandle target = start(first, QStringLiteral("target"));
    ASSERT_NE(target, 0u);

    open();
    const auto panel = static_cast<WindowHandle>(strip.views().panel->winId());
    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop"), QStringLiteral("1")}));
    ASSERT_TRUE(waitUntil([&] { return !viewable(target); }));
    EXPECT_TRUE(strip.isVisible());
    EXPECT_TRUE(viewable(panel));
}

// Closed and opened again before a busy window manager has moved the keyboard:
// hearing late that the keyboard left the hidden panel must not close it again.
TEST_F(PanelX11Test, OpenedRightAfterClosingItStaysOpen)
{
    fixture.addTexts(1);
    ASSERT_NE(start(first, QStringLiteral("target")), 0u);
    open();

    const pid_t windowManager = qEnvironmentVariableIntValue("HANEPO_TEST_WM_PID");
    ASSERT_GT(windowManager, 0);
    ASSERT_EQ(::kill(windowManager, SIGSTOP), 0);
    strip.hide(true);
    strip.show();
    const bool heard = waitUntil([] { return QGuiApplication::focusWindow() == nullptr; });
    ::kill(windowManager, SIGCONT);
    ASSERT_TRUE(heard);

    const auto panel = static_cast<WindowHandle>(strip.views().panel->winId());
    EXPECT_TRUE(waitUntil([&] { return workspace.activeWindow() == panel; }));
    EXPECT_TRUE(strip.isVisible());
}

}  // namespace
