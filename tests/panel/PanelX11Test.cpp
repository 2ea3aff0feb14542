// The panel on a real X server with a window manager: it takes the keyboard
// from the application in front and gives it back when a clip is pasted, reads
// real keystrokes by their place, and a click into another application closes
// it without giving anything back.
#include "PanelFixture.h"
#include "support/Wait.h"

#include "panel/CardScroll.h"
#include "panel/Chip.h"
#include "panel/HoverButton.h"
#include "panel/KeyPanel.h"
#include "panel/NamePrompt.h"
#include "panel/RoundedBox.h"
#include "panel/SearchField.h"
#include "panel/Strip.h"
#include "platform/Compositing.h"
#include "platform/x11/ToolkitConnection.h"
#include "platform/x11/X11Workspace.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs xdotool, the stand-in for the user's keyboard and mouse.
bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Presses keys, one xdotool name each ("Down", "shift+F10").
bool keys(const QStringList& names)
{
    return xdotool(QStringList{QStringLiteral("key")} + names);
}

// Answers the next name prompt from the keyboard, once it has it: selects what
// it offers, types the name and presses Return. The prompt runs its own loop,
// so this waits in a timer of that loop.
void typeIntoPrompt(const QString& name, QDeadlineTimer deadline = QDeadlineTimer(20000))
{
    QTimer::singleShot(10, [name, deadline] {
        auto* prompt = dynamic_cast<NamePrompt*>(QApplication::activeModalWidget());
        if (!prompt || !prompt->isActiveWindow() || !prompt->field()->hasFocus()) {
            if (!deadline.hasExpired())
                typeIntoPrompt(name, deadline);
            return;
        }
        keys({QStringLiteral("ctrl+a")});
        xdotool({QStringLiteral("type"), name});
        keys({QStringLiteral("Return")});
    });
}

// The menu on the screen, once there is one; none while there are several.
QMenu* shownMenu()
{
    QMenu* menu = nullptr;
    waitUntil([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible();
    });
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto menus = std::count_if(windows.cbegin(), windows.cend(), [](const QWidget* window) {
        return qobject_cast<const QMenu*>(window) && window->isVisible();
    });
    return menus == 1 ? menu : nullptr;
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

// Everything the clip menu offers is reached from the keyboard: the Menu key
// opens the selected card's menu, the arrows walk it, the prompt takes the name.
TEST_F(PanelX11Test, TheKeyboardAlonePinsAClipToANewPinboardAndNamesIt)
{
    fixture.addTexts(2);
    open();
    ASSERT_TRUE(keys({QStringLiteral("Right"), QStringLiteral("Menu")}));
    QMenu* menu = shownMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(strip.sel(), 1);
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->text(), QStringLiteral("貼る"));

    // Down to "ピンボードへ", into its submenu, onto "新しいピンボード…".
    typeIntoPrompt(QStringLiteral("Lunch"));
    ASSERT_TRUE(keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Right"),
        QStringLiteral("Return")}));
    ASSERT_TRUE(waitUntil([&] { return fixture.store->boards().size() == 1; }, 30000));
    const Board board = fixture.store->boards().first();
    EXPECT_EQ(board.name, QStringLiteral("Lunch"));
    QList<Clip> pinned = fixture.store->list(board.id, QString());
    ASSERT_EQ(pinned.size(), 1);
    EXPECT_EQ(pinned.first().text.toString(), QStringLiteral("架空の文字 1"));
    EXPECT_TRUE(waitUntil([&] { return strip.hasKeyboard(); }));

    // On to the pinboard, and Shift+F10 names the pinned clip.
    ASSERT_TRUE(keys({QStringLiteral("ctrl+Right")}));
    ASSERT_TRUE(waitUntil([&] { return strip.board() == board.id; }));
    ASSERT_TRUE(keys({QStringLiteral("shift+F10")}));
    ASSERT_NE(shownMenu(), nullptr);
    typeIntoPrompt(QStringLiteral("Soup"));
    ASSERT_TRUE(keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
        QStringLiteral("Return")}));
    EXPECT_TRUE(waitUntil([&] {
        pinned = fixture.store->list(board.id, QString());
        return pinned.size() == 1 && pinned.first().title == QStringLiteral("Soup");
    }, 30000));
    EXPECT_TRUE(strip.isVisible());
}

// Tab leaves the search field for the cards, the chips, the new-pinboard button
// and the settings button; the arrows work on the cards there, and the Menu key
// on a chip opens that pinboard's menu.
TEST_F(PanelX11Test, TabReachesTheChipsWhoseMenusRenameAndDeleteFromTheKeyboard)
{
    fixture.addTexts(2);
    fixture.store->addBoard(QStringLiteral("Work"));
    open();
    const auto focusedName = [&] {
        const QWidget* focus = QApplication::focusWidget();
        if (const auto* chip = qobject_cast<const Chip*>(focus))
            return chip->title();
        if (const auto* button = dynamic_cast<const HoverButton*>(focus))
            return button->accessibleName();
        if (focus == strip.views().scroll)
            return QStringLiteral("cards");
        return focus == strip.views().search ? QStringLiteral("search") : QStringLiteral("?");
    };
    QStringList stops;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(keys({QStringLiteral("Tab")}));
        const QString before = stops.isEmpty() ? QStringLiteral("search") : stops.last();
        ASSERT_TRUE(waitUntil([&] { return focusedName() != before; })) << stops.join(u',').toStdString();
        stops.append(focusedName());
    }
    EXPECT_EQ(stops, (QStringList{QStringLiteral("cards"), QStringLiteral("履歴"), QStringLiteral("Work"),
                         QStringLiteral("ピンボードを作る"), QStringLiteral("設定"), QStringLiteral("search")}));

    // On the cards the arrows move the selection; on a chip they do not.
    ASSERT_TRUE(keys({QStringLiteral("Tab"), QStringLiteral("Right")}));
    ASSERT_TRUE(waitUntil([&] { return strip.sel() == 1; }));
    ASSERT_TRUE(keys({QStringLiteral("Tab"), QStringLiteral("Left"), QStringLiteral("ctrl+f")}));
    ASSERT_TRUE(waitUntil([&] { return focusedName() == QStringLiteral("search"); }));
    EXPECT_EQ(strip.sel(), 1);

    // Back to the pinboard's chip: its menu renames it, then deletes it.
    ASSERT_TRUE(keys({QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")}));
    ASSERT_TRUE(waitUntil([&] { return focusedName() == QStringLiteral("Work"); }));
    ASSERT_TRUE(keys({QStringLiteral("Menu")}));
    QMenu* menu = shownMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->activeAction()->text(), QStringLiteral("名前を変える…"));
    typeIntoPrompt(QStringLiteral("Desk"));
    ASSERT_TRUE(keys({QStringLiteral("Return")}));
    ASSERT_TRUE(waitUntil([&] { return fixture.store->boards().first().name == QStringLiteral("Desk"); }, 30000));

    ASSERT_TRUE(waitUntil([&] { return strip.hasKeyboard(); }));
    ASSERT_TRUE(keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab")}));
    ASSERT_TRUE(waitUntil([&] { return focusedName() == QStringLiteral("Desk"); }));
    ASSERT_TRUE(keys({QStringLiteral("Menu")}));
    ASSERT_NE(shownMenu(), nullptr);
    ASSERT_TRUE(keys({QStringLiteral("Down"), QStringLiteral("Return")}));
    EXPECT_TRUE(waitUntil([&] { return fixture.store->boards().isEmpty(); }));

    // The new-pinboard button takes Return.
    ASSERT_TRUE(waitUntil([&] { return strip.hasKeyboard(); }));
    ASSERT_TRUE(keys({QStringLiteral("ctrl+f"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab")}));
    ASSERT_TRUE(waitUntil([&] { return focusedName() == QStringLiteral("ピンボードを作る"); }));
    typeIntoPrompt(QStringLiteral("Home"));
    ASSERT_TRUE(keys({QStringLiteral("Return")}));
    EXPECT_TRUE(waitUntil([&] {
        return fixture.store->boards().size() == 1 && fixture.store->boards().first().name == QStringLiteral("Home");
    }, 30000));
}

}  // namespace
