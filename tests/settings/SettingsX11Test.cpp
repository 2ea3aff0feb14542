// The settings window and the status report on a real X server: a shortcut
// another client holds is marked, erasing the history takes its own click, the
// no-tray note goes when a tray appears, and trust follows the display's XTEST.
#include "SettingsFixture.h"
#include "keys/HotKeyHolder.h"
#include "keys/HotKeys.h"
#include "keys/ShortcutField.h"
#include "keys/Shortcuts.h"
#include "settings/ClearAlert.h"
#include "settings/SettingsWindow.h"
#include "settings/StatusReport.h"
#include "settings/SymbolLabel.h"
#include "support/TrayOwner.h"
#include "support/Wait.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>


#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The key model's code of V.
constexpr quint32 codeV = 9;

void press(const QString& keys)
{
    // xdotool waits until the server has taken each key.
    ASSERT_EQ(QProcess::execute(u"xdotool"_s, {u"key"_s, keys}), 0) << keys.toStdString();
}

QByteArray report()
{
    TempFolder folder;
    const QString path = folder.file(u"status.txt"_s);
    StatusReport::write(path);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Another client's grab takes the key before any window sees it, so a held
// combination cannot be recorded here: the mark shows for a binding that was
// refused when the hot keys were registered, and recording a free one clears it.
TEST(SettingsX11, aShortcutAnotherClientHoldsIsMarkedUntilAFreeOneIsRecorded)
{
    PrefsFile prefs;
    ConfigHome home;
    MemoryWorkspace workspace;
    HotKeyHolder holder(codeV, Shortcuts::cmdOption);
    ASSERT_EQ(holder.answer, u"held"_s);

    QObject owner;
    HotKeys hotKeys{GlobalKeys::x11Grabs(&owner)};
    SettingsWindow window(workspace, &hotKeys);
    window.onKeysChanged = [&] { hotKeys.apply(); };
    hotKeys.apply();
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    auto* field = window.findChild<ShortcutField*>(u"field1"_s);
    auto* warning = window.findChild<SymbolLabel*>(u"warn1"_s);
    ASSERT_TRUE(field && warning);
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->toolTip(), u"他のアプリが使っているキー＝別のキーにしてください"_s);
    EXPECT_FALSE(window.findChild<SymbolLabel*>(u"warn2"_s)->isVisible());

    field->click();
    press(u"ctrl+alt+k"_s);
    EXPECT_TRUE(waitUntil([&] { return !warning->isVisible(); }));
    EXPECT_EQ(field->text(), u"Ctrl+Alt+K"_s);
}

TEST(SettingsX11, returnAndEscapeCancelErasingTheHistoryAndEraseTakesItsOwnClick)
{
    for (const QString& key : {u"Return"_s, u"KP_Enter"_s, u"space"_s, u"Escape"_s}) {
        SCOPED_TRACE(key.toStdString());
        ClearAlert alert;
        alert.open();
        ASSERT_TRUE(waitUntil([&] { return alert.isActiveWindow(); }));
        press(key);
        EXPECT_TRUE(waitUntil([&] { return !alert.isVisible(); }));
        EXPECT_FALSE(alert.erases());
    }

    ClearAlert alert;
    alert.open();
    ASSERT_TRUE(waitUntil([&] { return alert.isActiveWindow(); }));
    // For a look at the alert: HANEPO_SHOTS names a folder for a picture of it.
    if (!qEnvironmentVariableIsEmpty("HANEPO_SHOTS"))
        alert.grab().save(qEnvironmentVariable("HANEPO_SHOTS") + u"/clear-alert.png"_s);
    const QList<QAbstractButton*> buttons = alert.buttons();
    const auto erase = std::find_if(buttons.cbegin(), buttons.cend(), [](const QAbstractButton* b) { return b->text() == u"消す"_s; });
    ASSERT_NE(erase, buttons.cend());
    const QPoint at = (*erase)->mapToGlobal((*erase)->rect().center());
    ASSERT_EQ(QProcess::execute(u"xdotool"_s,
                  {u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"1"_s}),
        0);
    EXPECT_TRUE(waitUntil([&] { return !alert.isVisible(); }));
    EXPECT_TRUE(alert.erases());
}

TEST(SettingsX11, theNoTrayNoteGoesWhenATrayAppears)
{
    PrefsFile prefs;
    ConfigHome home;
    MemoryWorkspace workspace;
    QMenu menu;
    SettingsWindow window(workspace);
    window.show();
    window.offerMenu(&menu);
    ASSERT_TRUE(window.findChild<QWidget*>(u"menuNote"_s));
    const int withNote = window.height();

    TrayOwner tray;
    EXPECT_TRUE(waitUntil([&] { return !window.findChild<QWidget*>(u"menuNote"_s); }));
    EXPECT_LT(window.height(), withNote);
}

TEST(SettingsX11, anX11DisplayWithXtestIsTrusted)
{
    EXPECT_EQ(report(), "accessibility=true\npasteboard=常に許可\nrecording=working\nfront-app=working\n"
                        "paste-keystroke=working\nhot-keys=working\nsequential-paste=working\npanel=working\n");
}

TEST(SettingsX11, aDisplayWithoutXtestIsNotTrusted)
{
    QProcess server;
    server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-extension"_s, u"XTEST"_s});
    ASSERT_TRUE(waitUntil([&] { return server.canReadLine() || server.state() == QProcess::NotRunning; }));
    const QByteArray number = server.readLine().trimmed();
    ASSERT_FALSE(number.isEmpty());
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":" + number);
    const QByteArray text = report();
    qputenv("DISPLAY", display);
    server.terminate();
    server.waitForFinished(10000);
    EXPECT_EQ(text, "accessibility=false\npasteboard=常に許可\nrecording=working\nfront-app=working\n"
                    "paste-keystroke=unavailable\nhot-keys=working\nsequential-paste=unavailable\npanel=working\n");
}

// GNOME gives no data-control: the clipboard, the front window and the keystroke go
// through Xwayland, whose XTEST types into Xwayland applications. The report says
// exactly that, as the settings window does, rather than that nothing can be typed.
TEST(SettingsX11, underGnomeTheXwaylandKeystrokeIsReportedAsReachingXwaylandApplications)
{
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray type = qgetenv("XDG_SESSION_TYPE");
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("XDG_SESSION_TYPE", "wayland");
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    const QByteArray text = report();
    qputenv("WAYLAND_DISPLAY", wayland);
    qputenv("XDG_SESSION_TYPE", type);
    qputenv("XDG_CURRENT_DESKTOP", desktop);
    EXPECT_EQ(text, "accessibility=true\npasteboard=常に許可\nrecording=working\nfront-app=xwayland-only\n"
                    "paste-keystroke=xwayland-only\nhot-keys=unavailable\nsequential-paste=xwayland-only\npanel=working\n");
}

}  // namespace

namespace {

// With the fonts of a real display, the long explanations of KWin and GNOME
// (sequential paste, the keystroke, the keys to bind by hand) are shown whole.
TEST(SettingsX11, theDesktopSectionsExplanationsAreShownWhole)
{
    PrefsFile prefs;
    ConfigHome home;
    MemoryWorkspace workspace;
    for (const Compositor compositor : {Compositor::kwin, Compositor::mutter}) {
        SessionFacts facts;
        facts.session = Session::Kind::wayland;
        facts.compositor = compositor;
        facts.xDisplay = true;
        facts.xtest = true;
        facts.kglobalaccel = true;
        if (compositor == Compositor::kwin)
            facts.globals = {"zwlr_data_control_manager_v1"};
        const QList<CapabilityStatus> statuses
            = Capabilities::assess(DesktopCapabilities::choose(facts), Capabilities::Bindings::current());
        SettingsWindow window(workspace);
        window.capabilities = [&] { return statuses; };
        window.show();
        // As the program opens it on such a desktop: with the note naming what does not work.
        window.offerCapabilityNote(statuses);
        ASSERT_TRUE(waitUntil([&] { return window.isVisible(); }));
        for (const CapabilityStatus& status : statuses) {
            const auto* todo = window.findChild<QLabel*>(u"todo-"_s + QString::fromLatin1(Capabilities::key(status.capability)));
            ASSERT_EQ(todo->isVisible(), !status.todo.isEmpty());
            EXPECT_GE(todo->height(), todo->heightForWidth(todo->width())) << todo->objectName().toStdString();
        }
    }
}

}  // namespace
