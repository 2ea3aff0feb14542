#include "settings/StatusReport.h"

#include "keys/Shortcuts.h"
#include "settings/PasteboardAccess.h"

#include <QSaveFile>

namespace StatusReport {

QByteArray text(bool trusted, const QString& pasteboardState, const QList<CapabilityStatus>& capabilities)
{
    return QByteArrayLiteral("accessibility=") + (trusted ? "true" : "false") + "\npasteboard="
        + pasteboardState.toUtf8() + '\n' + Capabilities::report(capabilities);
}

QList<CapabilityStatus> capabilities(const SessionFacts& facts)
{
    const Capabilities::Bindings bindings{Shortcuts::combo(Shortcuts::actions().at(0).id),
        Shortcuts::combo(Shortcuts::stackAction().id)};
    return Capabilities::assess(facts, bindings);
}

std::optional<QString> write(const QString& path)
{
    const QList<CapabilityStatus> statuses = capabilities(SessionFacts::probe());
    // Typing into other applications is what the accessibility permission stands for.
    const bool trusted = statuses.at(int(Capability::pasteKeystroke)).state == CapabilityState::working;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text(trusted, PasteboardAccess::state(), statuses)) >= 0
        && file.commit())
        return std::nullopt;
    return file.errorString();
}

}  // namespace StatusReport
