// Each desktop as its backends describe it: what the program chooses to act
// through, and that the settings window, the no-tray note, the paste alert and
// "--status" all tell the user that same choice.
#include "SettingsFixture.h"
#include "WaylandFacts.h"
#include "settings/SettingsWindow.h"
#include "settings/StatusReport.h"
#include "settings/SymbolLabel.h"

#include <QCheckBox>
#include <QLabel>

#include <optional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Desktop {
    const char* name;
    SessionFacts facts;
    LiveFacts live;
    // The combination that opens the panel is held by another program.
    bool openTaken = false;
};

std::vector<Desktop> desktops()
{
    SessionFacts x11;
    x11.xDisplay = true;
    x11.xtest = true;
    SessionFacts sway = waylandFacts(Compositor::sway,
        {"zwlr_data_control_manager_v1", "zwlr_foreign_toplevel_manager_v1", "zwp_virtual_keyboard_manager_v1"});
    sway.swayControl = true;
    SessionFacts swayAlone = sway;
    swayAlone.xDisplay = false;
    swayAlone.xtest = false;
    SessionFacts kwin = waylandFacts(Compositor::kwin,
        {"zwlr_data_control_manager_v1", "org_kde_plasma_window_management", "org_kde_kwin_fake_input"});
    kwin.kglobalaccel = true;
    SessionFacts kwinElsewhere = kwin;
    kwinElsewhere.globals.removeAll("org_kde_plasma_window_management");
    kwinElsewhere.globals.removeAll("org_kde_kwin_fake_input");
    SessionFacts gnome48 = waylandFacts(Compositor::mutter, {"gtk_shell1"});
    gnome48.shortcutsPortal = true;
    SessionFacts gnomePortal = waylandFacts(Compositor::mutter, {"gtk_shell1"});
    gnomePortal.remoteDesktopPortal = true;
    return {
        {"X11", x11, {}},
        {"sway", sway, {}},
        {"sway without Xwayland", swayAlone, {}},
        {"KWin", kwin, {}},
        {"KWin, Ctrl+Alt+V held by another component", kwin, {.hotKeysTaken = true}, true},
        {"KWin, the program run from elsewhere", kwinElsewhere, {}},
        {"GNOME 43", waylandFacts(Compositor::mutter, {"gtk_shell1"}), {}},
        {"GNOME 43, typing through the portal not chosen", gnomePortal, {}},
        {"GNOME 43, the portal chosen, its question to come", gnomePortal, {.remoteDesktopChosen = true}},
        {"GNOME 43, the portal allowed", gnomePortal, {.remoteDesktopChosen = true, .remoteDesktopGranted = true}},
        {"GNOME 48 before the user agreed", gnome48, {}},
        {"GNOME 48 after", gnome48, {.hotKeysGranted = true}},
        {"COSMIC", waylandFacts(Compositor::cosmic, {}), {}},
        {"COSMIC with data-control", waylandFacts(Compositor::cosmic, {"ext_data_control_manager_v1"}), {}},
        {"no display at all", SessionFacts{}, {}},
    };
}

// What acts, capability by capability: the mechanism, or "-" for none.
QString mechanisms(const DesktopCapabilities& chosen)
{
    QStringList names;
    for (const CapabilityChoice& choice : chosen.all()) {
        const QString means = Capabilities::means(choice.mechanism);
        names << (means.isEmpty() ? u"-"_s : means);
    }
    return names.join(u" | "_s);
}

class Desktops : public testing::Test {
protected:
    Capabilities::Bindings bindings(bool openTaken) const
    {
        Capabilities::Bindings own = Capabilities::Bindings::current();
        own.openTaken = openTaken;
        return own;
    }

    PrefsFile prefs;
    ConfigHome home;
    MemoryWorkspace workspace;
};

TEST_F(Desktops, whatActsIsWhatEveryReportTells)
{
    const struct {
        const char* desktop;
        QString acts;
        QByteArray status;
    } expected[] = {
        {"X11", u"X11 | X11 | XTEST | X11 | X11 | X11"_s,
            "accessibility=true\npasteboard=常に許可\nrecording=working\nfront-app=working\npaste-keystroke=working\n"
            "hot-keys=working\nsequential-paste=working\npanel=working\n"},
        {"sway", u"data-control | foreign-toplevel | virtual-keyboard | - | data-control | Xwayland, sway IPC"_s,
            "accessibility=true\npasteboard=常に許可\nrecording=working\nfront-app=working\npaste-keystroke=working\n"
            "hot-keys=unavailable\nsequential-paste=working\npanel=working\n"},
        {"sway without Xwayland", u"data-control | foreign-toplevel | virtual-keyboard | - | data-control | -"_s,
            "accessibility=true\npasteboard=常に許可\nrecording=working\nfront-app=working\npaste-keystroke=working\n"
            "hot-keys=unavailable\nsequential-paste=working\npanel=unavailable\n"},
        // The program named in a desktop entry: KWin's fake input types, its window list
        // names the application in front, and sequential paste hears the clipboard being read.
        {"KWin", u"data-control | plasma-window-management | fake-input | kglobalaccel | data-control | Xwayland"_s,
            "accessibility=true\npasteboard=常に許可\nrecording=working\nfront-app=working\n"
            "paste-keystroke=working\nhot-keys=working\nsequential-paste=working\npanel=working\n"},
        {"KWin, Ctrl+Alt+V held by another component",
            u"data-control | plasma-window-management | fake-input | kglobalaccel | data-control | Xwayland"_s,
            "accessibility=true\npasteboard=常に許可\nrecording=working\nfront-app=working\n"
            "paste-keystroke=working\nhot-keys=taken\nsequential-paste=working\npanel=working\n"},
        // KWin keeps both from a program no desktop entry names, and the keyboard that types is
        // the Wayland one: nothing reaches Xwayland applications either. The window list is the X11 one.
        {"KWin, the program run from elsewhere", u"data-control | Xwayland | - | kglobalaccel | data-control | Xwayland"_s,
            "accessibility=false\npasteboard=常に許可\nrecording=working\nfront-app=xwayland-only\nfront-app.needs=desktop-entry\n"
            "paste-keystroke=unavailable\npaste-keystroke.needs=desktop-entry\nhot-keys=working\n"
            "sequential-paste=working\npanel=working\n"},
        // Mutter hands every copy to Xwayland; XTEST and the paste-key grab reach Xwayland windows.
        {"GNOME 43", u"Xwayland | Xwayland | XTEST | - | Xwayland | Xwayland"_s,
            "accessibility=true\npasteboard=常に許可\nrecording=working\nfront-app=xwayland-only\n"
            "paste-keystroke=xwayland-only\nhot-keys=unavailable\nsequential-paste=xwayland-only\npanel=working\n"},
        // The portal types into every window once allowed, XTEST into Xwayland ones until then;
        // the paste key is still watched through Xwayland.
        {"GNOME 43, typing through the portal not chosen", u"Xwayland | Xwayland | XTEST | - | Xwayland | Xwayland"_s,
            "accessibility=true\npasteboard=常に許可\nrecording=working\nfront-app=xwayland-only\n"
            "paste-keystroke=xwayland-only\nhot-keys=unavailable\nsequential-paste=xwayland-only\npanel=working\n"},
        {"GNOME 43, the portal chosen, its question to come", u"Xwayland | Xwayland | RemoteDesktop | - | Xwayland | Xwayland"_s,
            "accessibility=true\npasteboard=常に許可\nrecording=working\nfront-app=xwayland-only\n"
            "paste-keystroke=needs-permission\nhot-keys=unavailable\nsequential-paste=xwayland-only\npanel=working\n"},
        {"GNOME 43, the portal allowed", u"Xwayland | Xwayland | RemoteDesktop | - | Xwayland | Xwayland"_s,
            "accessibility=true\npasteboard=常に許可\nrecording=working\nfront-app=xwayland-only\n"
            "paste-keystroke=working\nhot-keys=unavailable\nsequential-paste=xwayland-only\npanel=working\n"},
        {"GNOME 48 before the user agreed", u"Xwayland | Xwayland | XTEST | GlobalShortcuts | Xwayland | Xwayland"_s,
            "accessibility=true\npasteboard=常に許可\nrecording=working\nfront-app=xwayland-only\n"
            "paste-keystroke=xwayland-only\nhot-keys=needs-permission\nsequential-paste=xwayland-only\npanel=working\n"},
        {"GNOME 48 after", u"Xwayland | Xwayland | XTEST | GlobalShortcuts | Xwayland | Xwayland"_s,
            "accessibility=true\npasteboard=常に許可\nrecording=working\nfront-app=xwayland-only\n"
            "paste-keystroke=xwayland-only\nhot-keys=working\nsequential-paste=xwayland-only\npanel=working\n"},
        {"COSMIC", u"Xwayland | Xwayland | XTEST | - | Xwayland | Xwayland"_s,
            "accessibility=true\npasteboard=常に許可\nrecording=xwayland-only\nfront-app=xwayland-only\n"
            "paste-keystroke=xwayland-only\nhot-keys=unavailable\nsequential-paste=xwayland-only\npanel=working\n"},
        {"COSMIC with data-control", u"data-control | Xwayland | - | - | data-control | Xwayland"_s,
            "accessibility=false\npasteboard=常に許可\nrecording=working\nfront-app=xwayland-only\n"
            "paste-keystroke=unavailable\nhot-keys=unavailable\nsequential-paste=working\npanel=working\n"},
        {"no display at all", u"- | - | - | - | - | -"_s,
            "accessibility=false\npasteboard=常に許可\nrecording=unavailable\nfront-app=unavailable\n"
            "paste-keystroke=unavailable\nhot-keys=unavailable\nsequential-paste=unavailable\npanel=unavailable\n"},
    };
    const std::vector<Desktop> all = desktops();
    ASSERT_EQ(all.size(), std::size(expected));
    for (size_t i = 0; i < all.size(); ++i) {
        const Desktop& desktop = all[i];
        SCOPED_TRACE(desktop.name);
        ASSERT_STREQ(desktop.name, expected[i].desktop);
        const DesktopCapabilities chosen = DesktopCapabilities::choose(desktop.facts, desktop.live);
        const QList<CapabilityStatus> statuses = Capabilities::assess(chosen, bindings(desktop.openTaken));
        EXPECT_EQ(mechanisms(chosen), expected[i].acts);
        EXPECT_EQ(StatusReport::text(chosen.canType(), u"常に許可"_s, statuses), expected[i].status);
    }
}

TEST_F(Desktops, theSettingsRowsTheNoTrayNoteAndThePasteAlertAgreeWithTheChoice)
{
    for (const Desktop& desktop : desktops()) {
        SCOPED_TRACE(desktop.name);
        const DesktopCapabilities chosen = DesktopCapabilities::choose(desktop.facts, desktop.live);
        const Capabilities::Bindings held = bindings(desktop.openTaken);
        const QList<CapabilityStatus> statuses = Capabilities::assess(chosen, held);
        SettingsWindow window(workspace);
        window.capabilities = [&] { return statuses; };
        // The application offers the portal's choice where the desktop has the portal.
        std::optional<bool> portalChosen;
        if (desktop.facts.remoteDesktopPortal)
            window.onRemoteDesktopChosen = [&](bool chosen) { portalChosen = chosen; };
        window.refresh();
        auto* choice = window.findChild<QCheckBox*>(u"remoteDesktop"_s);
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->isVisibleTo(&window), desktop.facts.remoteDesktopPortal);
        if (desktop.facts.remoteDesktopPortal) {
            choice->click();
            EXPECT_EQ(portalChosen, std::optional(true));
        }
        for (const CapabilityChoice& choice : chosen.all()) {
            const QString name = QString::fromLatin1(Capabilities::key(choice.capability));
            SCOPED_TRACE(name.toStdString());
            const auto* mark = window.findChild<SymbolLabel*>(u"mark-"_s + name);
            ASSERT_TRUE(mark);
            // Green only for what works everywhere.
            EXPECT_EQ(mark->accessibleName() == u"使える"_s, choice.state == CapabilityState::working);
            EXPECT_EQ(!window.findChild<QLabel*>(u"todo-"_s + name)->text().isEmpty(),
                choice.state != CapabilityState::working);
            // The note at start names what does not work at all, nothing that does (XTEST
            // types while the portal's question waits).
            const bool partly = choice.capability == Capability::pasteKeystroke && chosen.canType();
            EXPECT_EQ(SettingsWindow::capabilityNote(statuses).contains(Capabilities::title(choice.capability)),
                !choice.serves() && !partly);
        }

        // The paste alert of a Wayland desktop is the row's text: it promises Xwayland
        // applications only where the keystroke really goes to them (through XTEST
        // also while the portal's question waits).
        const QString pasteTodo = statuses.at(int(Capability::pasteKeystroke)).todo;
        EXPECT_EQ(pasteTodo.contains(u"Xwayland"_s),
            chosen.canType() && chosen[Capability::pasteKeystroke].state != CapabilityState::working)
            << pasteTodo.toStdString();

        // The note shown without a tray names the key only where pressing it opens the panel.
        const CapabilityStatus& keys = statuses.at(int(Capability::hotKeys));
        const QString note = SettingsWindow::noTrayNote(keys, held);
        const bool opens = (keys.state == CapabilityState::working || keys.state == CapabilityState::taken)
            && !desktop.openTaken;
        EXPECT_EQ(note.contains(u"パネルは Ctrl+Alt+V で開きます"_s), opens) << note.toStdString();
        EXPECT_EQ(note.contains(u"ほかのプログラムが使っています"_s), desktop.openTaken) << note.toStdString();
        EXPECT_EQ(keys.todo.contains(u"Ctrl+Alt+V"_s), keys.state == CapabilityState::taken) << keys.todo.toStdString();
    }
}

}  // namespace
