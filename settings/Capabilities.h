// What the program can do in this session, capability by capability: working,
// waiting for the user's permission, or unavailable here, with what to do about
// it. Made from what the session offers (platform/SessionFacts.h); shown in the
// settings window, told once at start, and reported by "--status". No widgets.
#pragma once

#include "keys/KeyCombo.h"
#include "platform/SessionFacts.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

enum class Capability { recording, frontApp, pasteKeystroke, hotKeys, sequentialPaste, panel };
enum class CapabilityState { working, needsPermission, unavailable };

struct CapabilityStatus {
    Capability capability = Capability::recording;
    CapabilityState state = CapabilityState::working;
    // How it works in this session ("data-control", "Xwayland"); empty when it does not.
    QString means;
    // What the user can do about it; empty when it works.
    QString todo;
    // Lines to put into the desktop's configuration, exactly as written there.
    QString lines;

    bool operator==(const CapabilityStatus&) const = default;
};

namespace Capabilities {

// The combinations the user chose for the two actions, for lines that bind them by hand.
struct Bindings {
    std::optional<KeyCombo> open;
    std::optional<KeyCombo> sequential;
};

// The six capabilities, in the order of the enumeration. hotKeysGranted: the
// shortcuts portal has bound the keys (it asks the user first).
QList<CapabilityStatus> assess(const SessionFacts& facts, const Bindings& bindings, bool hotKeysGranted = false);

// While the compositor has dropped the program's own Wayland connection and it
// cannot be made again: what works through it (the clipboard, the window list,
// the virtual keyboard) does not, and the user is told why.
void markDisconnected(QList<CapabilityStatus>& statuses);

// The name in the status report ("front-app") and the state's word there ("needs-permission").
QByteArray key(Capability capability);
QByteArray word(CapabilityState state);
// One "key=state" line per capability, each ended by a line feed.
QByteArray report(const QList<CapabilityStatus>& statuses);
// The row title in the settings window.
QString title(Capability capability);
// The capabilities that do not work, by title, joined for a sentence ("ホットキー、パネル"); empty when all work.
QString missing(const QList<CapabilityStatus>& statuses);

}  // namespace Capabilities
