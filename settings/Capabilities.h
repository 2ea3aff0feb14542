// What the program can do in this session, capability by capability, in words:
// the choice made in platform/DesktopCapabilities.h with how it works and what
// the user can do about what does not. Shown in the settings window, told once
// at start and in alerts, and reported by "--status". No widgets, no decisions.
#pragma once

#include "keys/KeyCombo.h"
#include "platform/DesktopCapabilities.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

struct CapabilityStatus {
    Capability capability = Capability::recording;
    CapabilityState state = CapabilityState::working;
    // How it works in this session ("data-control", "Xwayland"); empty when it does not.
    // While a permission waits, what serves meanwhile, if anything.
    QString means;
    // What the user can do about it, or how far it reaches; empty when it works.
    QString todo;
    // Lines to put into the desktop's configuration, exactly as written there.
    QString lines;
    // What keeps the desktop's mechanism from this program, when that is known.
    Obstacle obstacle = Obstacle::none;

    bool operator==(const CapabilityStatus&) const = default;
};

namespace Capabilities {

// The combinations the user chose for the two actions, for lines that bind them by
// hand, and which of them another program holds.
struct Bindings {
    std::optional<KeyCombo> open;
    std::optional<KeyCombo> sequential;
    bool openTaken = false;
    bool sequentialTaken = false;

    // The user's combinations now; `taken`: the action ids another program holds.
    static Bindings current(const QSet<quint32>& taken = {});
};

// The six capabilities, in the order of the enumeration, worded.
QList<CapabilityStatus> assess(const DesktopCapabilities& capabilities, const Bindings& bindings);
// What a capability's mechanism is called in the settings window ("data-control").
QString means(Mechanism mechanism);

// The name in the status report ("front-app") and the state's word there ("needs-permission").
QByteArray key(Capability capability);
QByteArray word(CapabilityState state);
// One "key=state" line per capability, each followed by a "key.needs=" line naming
// what the desktop waits for where that is known ("desktop-entry"); each ended
// by a line feed.
QByteArray report(const QList<CapabilityStatus>& statuses);
// Whether the desktop keeps something from this program until a desktop entry names it.
bool needsDesktopEntry(const QList<CapabilityStatus>& statuses);
// The row title in the settings window.
QString title(Capability capability);
// The capabilities that do not work at all, by title, joined for a sentence ("ホットキー、パネル"); empty when all work.
QString missing(const QList<CapabilityStatus>& statuses);

}  // namespace Capabilities
