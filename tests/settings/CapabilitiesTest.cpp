// What each desktop is told it can do, from what its session offers.
#include "WaylandFacts.h"
#include "settings/Capabilities.h"

#include <gtest/gtest.h>

namespace {

using State = CapabilityState;

// With these protocols sway can record copies, name the application in front and type the paste
// key.
const QByteArrayList wlroots = {"zwlr_data_control_manager_v1", "zwlr_foreign_toplevel_manager_v1",
    "zwp_virtual_keyboard_manager_v1"};

// The first combination opens the panel, the second starts sequential paste. The modifier value
// 0x900 comes out as Ctrl+Alt in the lines expected below.
const Capabilities::Bindings defaults{KeyCombo{9, 0x900, QStringLiteral("V")}, KeyCombo{8, 0x900, QStringLiteral("C")}};

// Takes the same path as the program's reports: the facts choose a mechanism for each capability,
// then the choice is put into words. The result is indexed by the Capability value.
QList<CapabilityStatus> assess(const SessionFacts& facts, const LiveFacts& live = {})
{
    return Capabilities::assess(DesktopCapabilities::choose(facts, live), defaults);
}

TEST(Capabilities, aDroppedWaylandConnectionStopsWhatGoesThroughItAndSaysWhy)
{
    // All three protocols are present, so what fails below fails because of the lost connection.
    // The panel keeps working because it is shown through Xwayland.
    const QList<CapabilityStatus> sway = assess(waylandFacts(Compositor::sway, wlroots), {.waylandLost = true});
    EXPECT_EQ(Capabilities::report(sway),
        "recording=unavailable\nfront-app=unavailable\npaste-keystroke=unavailable\nhot-keys=unavailable\n"
        "sequential-paste=unavailable\npanel=working\n");
    EXPECT_TRUE(sway.at(int(Capability::recording)).todo.contains(QStringLiteral("接続を切りました")));
    // Nothing else depends on that connection: an X11 session and GNOME's Xwayland bridge are left as they are.
    for (const SessionFacts& facts : {SessionFacts{}, waylandFacts(Compositor::mutter, {"gtk_shell1"})})
        EXPECT_EQ(assess(facts, {.waylandLost = true}), assess(facts));
}

TEST(Capabilities, whatDoesNotWorkSaysWhatToDo)
{
    for (const CapabilityStatus& status : assess(waylandFacts(Compositor::kwin, {}))) {
        // A capability limited to Xwayland applications counts as working here: it has a means,
        // but still a hint, as it does not reach every window. That is why the two expectations
        // differ.
        const bool works = status.state == State::working || status.state == State::xwaylandOnly;
        EXPECT_EQ(status.means.isEmpty(), !works) << Capabilities::key(status.capability).data();
        EXPECT_EQ(status.todo.isEmpty(), status.state == State::working) << Capabilities::key(status.capability).data();
    }
}

// KWin has a window list, which it gives only to the program its desktop entry names.
TEST(Capabilities, kwinsWindowListKeptFromTheProgramSaysHowToGetIt)
{
    // Data control is offered but the window list is not, so the front application is known
    // through Xwayland alone.
    const CapabilityStatus front =
        assess(waylandFacts(Compositor::kwin, {"zwlr_data_control_manager_v1"})).at(int(Capability::frontApp));
    EXPECT_EQ(front.state, State::xwaylandOnly);
    EXPECT_EQ(front.obstacle, Obstacle::desktopEntry);
    EXPECT_TRUE(front.todo.contains(QStringLiteral("このプログラムを KDE に登録"))) << front.todo.toStdString();
    // Once the window list is offered too, the hint has to disappear.
    EXPECT_TRUE(assess(waylandFacts(Compositor::kwin, {"zwlr_data_control_manager_v1", "org_kde_plasma_window_management"}))
                    .at(int(Capability::frontApp)).todo.isEmpty());
}

TEST(Capabilities, keysThatCannotBeTakenAreBoundByTheLinesOfThatDesktop)
{
    // Each compositor gets the same protocols, so the differences in the lines come from the
    // compositor alone.
    const auto lines = [](Compositor compositor, const Capabilities::Bindings& bindings) {
        return Capabilities::assess(DesktopCapabilities::choose(waylandFacts(compositor, wlroots)), bindings)
            .at(int(Capability::hotKeys)).lines;
    };
    // Sway and Hyprland get lines for their configuration files, with the letter in lower case.
    EXPECT_EQ(lines(Compositor::sway, defaults),
        "bindsym Ctrl+Alt+v exec hanepo-clip --toggle\nbindsym Ctrl+Alt+c exec hanepo-clip --sequential");
    EXPECT_EQ(lines(Compositor::hyprland, defaults),
        "bind = CTRL ALT, v, exec, hanepo-clip --toggle\nbind = CTRL ALT, c, exec, hanepo-clip --sequential");
    // GNOME has no such file to paste into, so it gets each command with its combination in
    // brackets.
    EXPECT_EQ(lines(Compositor::mutter, defaults),
        "hanepo-clip --toggle（Ctrl+Alt+V）\nhanepo-clip --sequential（Ctrl+Alt+C）");
    // The user's own choice, a function key and an unbound action.
    const Capabilities::Bindings own{KeyCombo{96, 0x1000, QStringLiteral("F5")}, std::nullopt};
    // The unbound action adds no line, not even an empty one. 0x1000 becomes Mod4, and F5 keeps
    // its capital, unlike a single letter.
    EXPECT_EQ(lines(Compositor::sway, own), "bindsym Mod4+F5 exec hanepo-clip --toggle");
}

TEST(Capabilities, theCompositorIsNamedByTheSessionOrToldByItsProtocols)
{
    // A null desktop leaves the variable unset, so that the protocols have to decide.
    const auto of = [](const char* desktop, const QByteArrayList& globals) {
        QProcessEnvironment environment;
        if (desktop)
            environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString::fromLatin1(desktop));
        return SessionFacts::compositorOf(Session::Kind::wayland, environment, globals);
    };
    // The variable may hold several names separated by colons; GNOME is found behind ubuntu.
    EXPECT_EQ(of("ubuntu:GNOME", {}), Compositor::mutter);
    EXPECT_EQ(of("KDE", {}), Compositor::kwin);
    EXPECT_EQ(of("Hyprland", {}), Compositor::hyprland);
    EXPECT_EQ(of(nullptr, {"wl_seat", "org_kde_kwin_fake_input"}), Compositor::kwin);
    // The layer shell alone points to a wlroots compositor, while wl_seat, which they all offer,
    // tells nothing and gives other.
    EXPECT_EQ(of(nullptr, {"wl_seat", "zwlr_layer_shell_v1"}), Compositor::wlroots);
    EXPECT_EQ(of(nullptr, {"wl_seat"}), Compositor::other);
    // On X11 there is no compositor to name, whatever protocols are passed.
    EXPECT_EQ(SessionFacts::compositorOf(Session::Kind::x11, {}, {"zwlr_layer_shell_v1"}), Compositor::none);
}

}  // namespace
