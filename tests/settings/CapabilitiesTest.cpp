// What each desktop is told it can do, from what its session offers.
#include "settings/Capabilities.h"

#include <gtest/gtest.h>

namespace {

using State = CapabilityState;

SessionFacts wayland(Compositor compositor, QByteArrayList globals)
{
    SessionFacts facts;
    facts.session = Session::Kind::wayland;
    facts.compositor = compositor;
    facts.globals = std::move(globals);
    facts.xDisplay = true;
    facts.xtest = true;
    return facts;
}

const QByteArrayList wlroots = {"zwlr_data_control_manager_v1", "zwlr_foreign_toplevel_manager_v1",
    "zwp_virtual_keyboard_manager_v1"};

const Capabilities::Bindings defaults{KeyCombo{9, 0x900, QStringLiteral("V")}, KeyCombo{8, 0x900, QStringLiteral("C")}};

QByteArray reportOf(const SessionFacts& facts, bool granted = false)
{
    return Capabilities::report(Capabilities::assess(facts, defaults, granted));
}

TEST(Capabilities, eachDesktopGetsWhatItsSessionOffers)
{
    SessionFacts x11;
    x11.xDisplay = true;
    x11.xtest = true;
    SessionFacts kwin = wayland(Compositor::kwin, {"zwlr_data_control_manager_v1", "org_kde_plasma_window_management"});
    kwin.kglobalaccel = true;
    SessionFacts gnome48 = wayland(Compositor::mutter, {"gtk_shell1"});
    gnome48.shortcutsPortal = true;
    SessionFacts noXwayland = wayland(Compositor::sway, wlroots);
    noXwayland.xDisplay = false;
    const struct {
        const char* desktop;
        SessionFacts facts;
        bool granted;
        QByteArray expected;
    } cases[] = {
        {"X11", x11, false,
            "recording=working\nfront-app=working\npaste-keystroke=working\nhot-keys=working\nsequential-paste=working\npanel=working\n"},
        {"sway", wayland(Compositor::sway, wlroots), false,
            "recording=working\nfront-app=working\npaste-keystroke=working\nhot-keys=unavailable\nsequential-paste=working\npanel=working\n"},
        {"KWin", kwin, false,
            "recording=working\nfront-app=unavailable\npaste-keystroke=unavailable\nhot-keys=working\nsequential-paste=unavailable\npanel=working\n"},
        {"GNOME 48 before the user agreed", gnome48, false,
            "recording=working\nfront-app=unavailable\npaste-keystroke=unavailable\nhot-keys=needs-permission\nsequential-paste=unavailable\npanel=working\n"},
        {"GNOME 48 after", gnome48, true,
            "recording=working\nfront-app=unavailable\npaste-keystroke=unavailable\nhot-keys=working\nsequential-paste=unavailable\npanel=working\n"},
        {"COSMIC without data-control", wayland(Compositor::cosmic, {}), false,
            "recording=unavailable\nfront-app=unavailable\npaste-keystroke=unavailable\nhot-keys=unavailable\nsequential-paste=unavailable\npanel=working\n"},
        {"sway without Xwayland", noXwayland, false,
            "recording=working\nfront-app=working\npaste-keystroke=working\nhot-keys=unavailable\nsequential-paste=working\npanel=unavailable\n"},
        {"no display at all", SessionFacts{}, false,
            "recording=unavailable\nfront-app=unavailable\npaste-keystroke=unavailable\nhot-keys=unavailable\nsequential-paste=unavailable\npanel=unavailable\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportOf(c.facts, c.granted), c.expected) << c.desktop;
}

TEST(Capabilities, aDroppedWaylandConnectionStopsWhatGoesThroughItAndSaysWhy)
{
    QList<CapabilityStatus> sway = Capabilities::assess(wayland(Compositor::sway, wlroots), defaults);
    Capabilities::markDisconnected(sway);
    EXPECT_EQ(Capabilities::report(sway),
        "recording=unavailable\nfront-app=unavailable\npaste-keystroke=unavailable\nhot-keys=unavailable\n"
        "sequential-paste=unavailable\npanel=working\n");
    EXPECT_TRUE(sway.at(int(Capability::recording)).todo.contains(QStringLiteral("接続を切りました")));
    // Nothing else depends on that connection: an X11 session and GNOME's Xwayland bridge are left as they are.
    for (const SessionFacts& facts : {SessionFacts{}, wayland(Compositor::mutter, {"gtk_shell1"})}) {
        QList<CapabilityStatus> statuses = Capabilities::assess(facts, defaults);
        const QList<CapabilityStatus> before = statuses;
        Capabilities::markDisconnected(statuses);
        EXPECT_EQ(statuses, before);
    }
}

TEST(Capabilities, whatDoesNotWorkSaysWhatToDo)
{
    for (const CapabilityStatus& status : Capabilities::assess(wayland(Compositor::kwin, {}), defaults)) {
        EXPECT_EQ(status.means.isEmpty(), status.state != State::working) << Capabilities::key(status.capability).data();
        EXPECT_EQ(status.todo.isEmpty(), status.state == State::working) << Capabilities::key(status.capability).data();
    }
}

TEST(Capabilities, keysThatCannotBeTakenAreBoundByTheLinesOfThatDesktop)
{
    const auto lines = [](Compositor compositor, const Capabilities::Bindings& bindings) {
        return Capabilities::assess(wayland(compositor, wlroots), bindings).at(int(Capability::hotKeys)).lines;
    };
    EXPECT_EQ(lines(Compositor::sway, defaults),
        "bindsym Ctrl+Alt+v exec hanepo-clip --toggle\nbindsym Ctrl+Alt+c exec hanepo-clip --sequential");
    EXPECT_EQ(lines(Compositor::hyprland, defaults),
        "bind = CTRL ALT, v, exec, hanepo-clip --toggle\nbind = CTRL ALT, c, exec, hanepo-clip --sequential");
    EXPECT_EQ(lines(Compositor::mutter, defaults),
        "hanepo-clip --toggle（Ctrl+Alt+V）\nhanepo-clip --sequential（Ctrl+Alt+C）");
    // The user's own choice, a function key and an unbound action.
    const Capabilities::Bindings own{KeyCombo{96, 0x1000, QStringLiteral("F5")}, std::nullopt};
    EXPECT_EQ(lines(Compositor::sway, own), "bindsym Mod4+F5 exec hanepo-clip --toggle");
}

TEST(Capabilities, theCompositorIsNamedByTheSessionOrToldByItsProtocols)
{
    const auto of = [](const char* desktop, const QByteArrayList& globals) {
        QProcessEnvironment environment;
        if (desktop)
            environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString::fromLatin1(desktop));
        return SessionFacts::compositorOf(Session::Kind::wayland, environment, globals);
    };
    EXPECT_EQ(of("ubuntu:GNOME", {}), Compositor::mutter);
    EXPECT_EQ(of("KDE", {}), Compositor::kwin);
    EXPECT_EQ(of("Hyprland", {}), Compositor::hyprland);
    EXPECT_EQ(of(nullptr, {"wl_seat", "org_kde_kwin_fake_input"}), Compositor::kwin);
    EXPECT_EQ(of(nullptr, {"wl_seat", "zwlr_layer_shell_v1"}), Compositor::wlroots);
    EXPECT_EQ(of(nullptr, {"wl_seat"}), Compositor::other);
    EXPECT_EQ(SessionFacts::compositorOf(Session::Kind::x11, {}, {"zwlr_layer_shell_v1"}), Compositor::none);
}

}  // namespace
