// The panel on a real X server with a window manager: it takes the keyboard
// from the application in front and gives it back when a clip is pasted, reads
// real keystrokes by their place, and a click into another application closes
// it without giving anything back.
#include "PanelFixture.h"
#include "support/Wait.h"

#include "panel/KeyPanel.h"
#include "panel/RoundedBox.h"
#include "panel/SearchField.h"
#include "panel/Strip.h"
#include "platform/Compositing.h"
#include "platform/x11/ToolkitConnection.h"
#include "platform/x11/X11Workspace.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs xdotool, the stand-in for the user's keyboard and mouse.
bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// The process that made the window, as the window says.
qint64 ownerOf(WindowHandle window)
{
    QProcess owner;
    owner.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), QString::number(window)});
    owner.waitForFinished(10000);
    return owner.readAllStandardOutput().trimmed().toLongLong();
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
            pasted.append({clip.text.toString(), mode});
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
    // The window in front until then may be another target, or the last test's.
    WindowHandle start(QProcess& target, const QString& title)
    {
        target.start(QStringLiteral(PASTE_TARGET), {texts.filePath(title), title});
        WindowHandle window = 0;
        const bool inFront = waitUntil([&] {
            window = workspace.activeWindow();
            return window != 0 && ownerOf(window) == target.processId() && QFile::exists(texts.filePath(title));
        });
        return inFront ? window : 0;
    }
    // Opens the panel and waits until the window manager has given it the keyboard.
    void open()
    {
        strip.show();
        ASSERT_TRUE(waitUntil([&] { return strip.hasKeyboard(); }));
    }

    PanelFixture fixture;
    X11Workspace workspace;
    Strip strip{*fixture.store, workspace};
    QTemporaryDir texts;
    QProcess first;
    QProcess second;
    QList<std::pair<QString, PasteMode>> pasted;
    WindowHandle activeAtPaste = 0;
};

TEST_F(PanelX11Test, WithoutACompositorTheCornersAreSquareAndPainted)
{
    fixture.addTexts(1);
    open();
    ASSERT_FALSE(compositingActive());  // openbox alone composes nothing
    EXPECT_TRUE(strip.views().content->squareCorners());
    // What the display shows just inside the panel's top-left corner is its paper, not black.
    EXPECT_TRUE(waitUntil([&] {
        const QRect frame = strip.views().panel->geometry();
        const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), 4, 4).toImage();
        return qGray(shown.pixel(2, 2)) > 200;
    }));
}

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

TEST_F(PanelX11Test, KeysAreReadByTheirPlaceOnTheKeyboard)
{
    // No application is started: one just started may still ask for the keyboard
    // once the panel has it.
    fixture.addTexts(5);
    const struct {
        QStringList keys;
        QString text;
        PasteMode mode;
    } cases[] = {
        {{QStringLiteral("Right"), QStringLiteral("KP_Enter")}, QStringLiteral("架空の文字 4"), PasteMode::normal()},
        {{QStringLiteral("ctrl+3")}, QStringLiteral("架空の文字 3"), PasteMode::normal()},
        {{QStringLiteral("ctrl+shift+2")}, QStringLiteral("架空の文字 4"), PasteMode::plain()},
        {{QStringLiteral("shift+Return")}, QStringLiteral("架空の文字 5"), PasteMode::plain()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.join(u' ').toStdString());
        pasted.clear();
        open();
        ASSERT_TRUE(xdotool(QStringList{QStringLiteral("key")} + c.keys));
        ASSERT_TRUE(waitUntil([&] { return !pasted.isEmpty(); }));
        EXPECT_EQ(pasted.first().first, c.text);
        EXPECT_EQ(pasted.first().second, c.mode);
    }
}

TEST_F(PanelX11Test, CtrlBackspaceDeletesAWordAndShiftDeleteTheSelectedClip)
{
    fixture.addTexts(3);
    open();
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("ab cd")}));
    ASSERT_TRUE(waitUntil([&] { return strip.views().search->text() == QStringLiteral("ab cd"); }));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+BackSpace")}));
    EXPECT_TRUE(waitUntil([&] { return strip.views().search->text() == QStringLiteral("ab "); }));
    EXPECT_EQ(fixture.store->clips().size(), 3);

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("Right"),
        QStringLiteral("shift+Delete")}));
    ASSERT_TRUE(waitUntil([&] { return fixture.store->clips().size() == 2; }));
    EXPECT_EQ(strip.items().size(), 2);
    EXPECT_TRUE(strip.isVisible());
    EXPECT_EQ(strip.items().at(0).text.toString(), QStringLiteral("架空の文字 3"));
    EXPECT_EQ(strip.items().at(1).text.toString(), QStringLiteral("架空の文字 1"));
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

    strip.hide(true);
    strip.show();
    // The window manager stands still while the display serves the toolkit's
    // connection alone; the toolkit meanwhile hears that the hidden panel lost
    // the keyboard. Nothing here may wait on another connection until released.
    xcb_connection_t* toolkit = toolkitConnection();
    ASSERT_NE(toolkit, nullptr);
    xcb_grab_server(toolkit);
    xcb_flush(toolkit);
    const bool heard = waitUntil([] { return QGuiApplication::focusWindow() == nullptr; });
    xcb_ungrab_server(toolkit);
    xcb_flush(toolkit);
    ASSERT_TRUE(heard);

    EXPECT_TRUE(waitUntil([&] { return strip.hasKeyboard(); }));
    EXPECT_TRUE(strip.isVisible());
}

}  // namespace
