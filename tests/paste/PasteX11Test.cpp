// End to end on a real X server: the paster types a clip into the application in
// front (a Qt text field, or xterm), and sequential paste hands out copies made
// with xclip one per Ctrl+V typed with xdotool, with its badge following. The
// clipboard, the watcher and the front application are the program's own.
#include "platform/QtSelection.h"
#include "TempFolder.h"
#include "X11Desktop.h"

#include "capture/Watcher.h"
#include "paste/Paster.h"
#include "paste/Stack.h"
#include "paste/StackBadge.h"
#include "platform/x11/X11Keyboard.h"
#include "platform/x11/X11Pasteboard.h"
#include "platform/x11/X11Workspace.h"
#include "store/Prefs.h"
#include "store/Store.h"

#include <QSettings>

namespace {

class PasteX11 : public ::testing::Test {
protected:
    PasteX11()
    {
        Prefs::setD(&settings);
        watcher.onCapture = [this](const Clip& clip) { stack.add(clip); };
        stack.onUpdate = [this] { badge.update(stack.on(), stack.index(), stack.queue().size()); };
    }
    ~PasteX11() override
    {
        stack.stop();
        Prefs::setD(nullptr);
    }

    Clip record(const QString& text)
    {
        Captured copy;
        copy.text = text;
        return store.add(copy);
    }

    // Copies with xclip and waits until the watcher has recorded the copy.
    void copy(const QString& text)
    {
        copyWithXclip(text);
        EXPECT_TRUE(waitUntil([&] {
            watcher.tick();
            return !store.clips().isEmpty() && store.clips().first().text == text;
        })) << text.toStdString();
    }

    void press(const QString& keys) { xdotool({QStringLiteral("key"), keys}); }

    TempFolder folder;
    QSettings settings{folder.file(QStringLiteral("settings.ini")), QSettings::IniFormat};
    Store store{folder.file(QStringLiteral("history"))};
    X11Pasteboard clipboard;
    QtSelection primary{QClipboard::Selection};
    X11Keyboard keyboard;
    X11Workspace workspace;
    Watcher watcher{store, clipboard, workspace};
    Paster paster{store, watcher, keyboard, workspace, &primary};
    Stack stack{paster};
    StackBadge badge;
};

TEST_F(PasteX11, PasteTypesTheClipIntoTheFrontApplication)
{
    FrontApp front;
    paster.paste(record(QStringLiteral("貼り付けた文字")), PasteMode::normal());
    EXPECT_TRUE(front.shows(QStringLiteral("貼り付けた文字")));
}

TEST_F(PasteX11, PasteReachesXterm)
{
    FrontApp xterm(QStringLiteral("stty -icanon -echo; exec cat > '%1'"));
    paster.paste(record(QStringLiteral("pasted into xterm")), PasteMode::normal());
    EXPECT_TRUE(xterm.shows(QStringLiteral("pasted into xterm")));
}

TEST_F(PasteX11, SequentialPasteHandsOutCopiesOnePerCtrlV)
{
    FrontApp front;
    ASSERT_TRUE(stack.start());
    EXPECT_TRUE(badge.isVisible());
    EXPECT_EQ(badge.text(), QStringLiteral("0 / 0"));
    EXPECT_TRUE(front.inFront()) << "the badge took the focus";

    copy(QStringLiteral("一"));
    copy(QStringLiteral("二"));
    copy(QStringLiteral("三"));
    EXPECT_EQ(badge.text(), QStringLiteral("0 / 3"));

    // Held down: the first press pastes 一 and the repeats paste it again.
    xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+v")});
    const bool repeated = waitUntil([&] { return front.text().startsWith(QStringLiteral("一一一")); });
    xdotool({QStringLiteral("keyup"), QStringLiteral("v"), QStringLiteral("ctrl")});
    ASSERT_TRUE(repeated) << front.text().toStdString();
    EXPECT_EQ(stack.index(), 1) << "the repeats did not advance";
    EXPECT_EQ(badge.text(), QStringLiteral("1 / 3"));
    const QString held = front.text();

    press(QStringLiteral("ctrl+v"));
    ASSERT_TRUE(front.shows(held + QStringLiteral("二")));
    // Shift+Insert is a paste key too.
    press(QStringLiteral("shift+Insert"));
    ASSERT_TRUE(front.shows(held + QStringLiteral("二三")));
    press(QStringLiteral("ctrl+v"));
    EXPECT_TRUE(front.shows(held + QStringLiteral("二三三")));

    EXPECT_TRUE(waitUntil([&] { return !stack.on(); }));
    EXPECT_FALSE(badge.isVisible());
    EXPECT_EQ(store.clips().size(), 3) << "its own writes were not recorded again";
}

TEST_F(PasteX11, TheBadgeLetsEveryClickThrough)
{
    badge.update(true, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return badge.isVisible(); }));
    const QPoint centre = badge.geometry().center();
    xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
    const QString location = run(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    const QString under = location.section(QStringLiteral("WINDOW="), 1).section(QLatin1Char('\n'), 0, 0);
    const QString root = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--maxdepth"), QStringLiteral("0"), QStringLiteral(".*")});
    // The pointer is over the desktop itself: neither the badge nor a frame around it takes the click.
    EXPECT_EQ(under, root) << location.toStdString();
}

TEST_F(PasteX11, SequentialPasteAdvancesInTerminalsOnTheirPasteKey)
{
    FrontApp xterm(QStringLiteral("stty -icanon -echo; exec cat > '%1'"));
    ASSERT_TRUE(stack.start());
    copy(QStringLiteral("one "));
    copy(QStringLiteral("two"));
    // xterm pastes the primary selection with Shift+Insert.
    press(QStringLiteral("shift+Insert"));
    ASSERT_TRUE(xterm.shows(QStringLiteral("one ")));
    press(QStringLiteral("shift+Insert"));
    EXPECT_TRUE(xterm.shows(QStringLiteral("one two")));
}

TEST_F(PasteX11, AFileClipReachesXtermAsQuotedPaths)
{
    FrontApp xterm(QStringLiteral("stty -icanon -echo; exec cat > '%1'"));
    Captured files;
    files.kind = Kind::file;
    files.text = QStringLiteral("/tmp/plain.txt\n/tmp/it's here.txt");
    paster.paste(store.add(files), PasteMode::normal());
    EXPECT_TRUE(xterm.shows(QStringLiteral("/tmp/plain.txt '/tmp/it'\\''s here.txt'")));
}

}  // namespace
