/*
 * Builds the status report by turning the session's facts into chosen capabilities and then into
 * text. write() runs the chain: capabilities() picks the mechanisms and fills the bindings,
 * Capabilities::assess reads both, and text() lays out the lines that are saved.
 */
#include "settings/StatusReport.h"

#include "platform/KGlobalAccelKeys.h"
#include "settings/PasteboardAccess.h"
#include "store/Prefs.h"

#include <QDBusConnection>
#include <QSaveFile>

namespace StatusReport {

QByteArray text(bool trusted, const QString& pasteboardState, const QList<CapabilityStatus>& capabilities)
{
    return QByteArrayLiteral("accessibility=") + (trusted ? "true" : "false") + "\npasteboard="
        + pasteboardState.toUtf8() + '\n' + Capabilities::report(capabilities);
}

DesktopCapabilities capabilities(const SessionFacts& facts, Capabilities::Bindings& bindings)
{
    bindings = Capabilities::Bindings::current();
    // The first choice uses the facts alone, just to learn whether KGlobalAccel would carry the
    // hot keys; the answers from the bus then feed the second choice below.
    if (DesktopCapabilities::choose(facts)[Capability::hotKeys].mechanism == Mechanism::kglobalaccel) {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        // An unset shortcut counts as not held, and the bus is not asked about it.
        const auto held = [&bus](const std::optional<KeyCombo>& combo) {
            return combo && KGlobalAccelKeys::heldElsewhere(bus, combo->code, combo->mods);
        };
        bindings.openTaken = held(bindings.open);
        bindings.sequentialTaken = held(bindings.sequential);
    }
    LiveFacts live;
    live.hotKeysTaken = bindings.openTaken || bindings.sequentialTaken;
    // Only the running program's session is allowed to type: asked from outside, the question is still to come.
    live.remoteDesktopChosen = Prefs::remoteDesktopTyping();
    return DesktopCapabilities::choose(facts, live);
}

std::optional<QString> write(const QString& path)
{
    Capabilities::Bindings bindings;
    const DesktopCapabilities chosen = capabilities(SessionFacts::probeOnce(), bindings);
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed open, write or commit leaves the
    // old report in place and ends at errorString().
    if (file.open(QIODevice::WriteOnly)
        && file.write(text(chosen.canType(), PasteboardAccess::state(), Capabilities::assess(chosen, bindings))) >= 0
        && file.commit())
        return std::nullopt;
    return file.errorString();
}

}  // namespace StatusReport
