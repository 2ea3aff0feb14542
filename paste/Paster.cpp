#include "paste/Paster.h"

#include "capture/ClipWriter.h"
#include "capture/Watcher.h"
#include "paste/PasteLog.h"
#include "platform/Keyboard.h"
#include "platform/Representation.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "store/Store.h"

#include <QRegularExpression>
#include <QTimer>

using namespace std::chrono_literals;

namespace {
constexpr auto lookInterval = 50ms;
// Started at 0, the 13th look is the last: 0.6 s in all; for the window the user came from, 3 s.
constexpr int lastTry = 11;
constexpr int lastTryForCameFrom = 59;
}  // namespace

Paster::Paster(Store& store, Watcher& watcher, Keyboard& keyboard, Workspace& workspace, Pasteboard* primary,
    QObject* parent)
    : QObject(parent)
    , store_(store)
    , watcher_(watcher)
    , keyboard_(keyboard)
    , workspace_(workspace)
    , primary_(primary)
{
}

bool Paster::write(const Clip& clip, const PasteMode& mode, Pasteboard* to)
{
    // Only a write to the watched clipboard is the watcher's to take as its own.
    const bool written = to && to != &watcher_.pb()
        ? put(*to, clip, mode)
        : watcher_.writeOwn([&](Pasteboard& target) { return put(target, clip, mode); });
    if (!written) {
        keyboard_.beep();
        return false;
    }
    // Terminals paste the primary selection with the keystroke typed after this.
    if (!to && primary_)
        putPrimary(clip, mode);
    return true;
}

void Paster::paste(const Clip& clip, const PasteMode& mode, std::optional<WindowHandle> cameFrom)
{
    qCDebug(pasteLog).noquote() << QStringLiteral("paste kind=") + kindText(clip.kind);
    if (!write(clip, mode))
        return;
    store_.touch(clip.id);
    if (!trusted(!asked_)) {
        asked_ = true;
        return;
    }
    whenOtherAppFront([this] { postCommandV(); }, cameFrom);
}

bool Paster::trusted(bool prompt)
{
    const bool ok = keyboard_.trusted();
    if (!ok && prompt && !told_ && onPrompt) {
        told_ = true;
        onPrompt();
    }
    return ok;
}

void Paster::postCommandV()
{
    keyboard_.postPaste();
}

void Paster::whenOtherAppFront(std::function<void()> action, std::optional<WindowHandle> cameFrom, int tries)
{
    const WindowHandle front = workspace_.activeWindow();
    const bool otherApp = (front != 0 || keyboard_.reachesUnseenWindows()) && !workspace_.frontIsSelf();
    if (otherApp && (!cameFrom || front == *cameFrom || tries > lastTry)) {
        qCDebug(pasteLog, "front %llx after %d looks, came from %llx", static_cast<unsigned long long>(front), tries,
            static_cast<unsigned long long>(cameFrom.value_or(0)));
        QTimer::singleShot(lookInterval, this, action);
        return;
    }
    if (tries > (cameFrom ? lastTryForCameFrom : lastTry)) {
        qCDebug(pasteLog, "no other application in front after %d looks", tries);
        emit notTyped();
        return;
    }
    QTimer::singleShot(lookInterval, this, [this, action, cameFrom, tries] { whenOtherAppFront(action, cameFrom, tries + 1); });
}

void Paster::putPrimary(const Clip& clip, const PasteMode& mode)
{
    if (!put(*primary_, clip, mode) || clip.kind != Kind::file)
        return;
    // A terminal reads text only: the paths, quoted for a shell and on one line,
    // so that pasting them never runs anything. A path that cannot be is left out.
    QStringList quoted;
    for (const QString& path : clip.files()) {
        if (const std::optional<QString> word = shellQuoted(path))
            quoted.append(*word);
    }
    if (!quoted.isEmpty())
        primary_->setString(quoted.join(QLatin1Char(' ')));
}

std::optional<QString> Paster::shellQuoted(const QString& path)
{
    // A name that is not UTF-8 cannot be written as text at all.
    if (Representation::namedByUrl(path))
        return std::nullopt;
    if (std::any_of(path.cbegin(), path.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return std::nullopt;
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./,:@%+=-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    // Between single quotes fish reads \\ and \' as escapes where bash and zsh read
    // every character as it is: quotes and backslashes go outside the quotes,
    // escaped, which all three read as the character itself.
    QString quoted = QStringLiteral("'");
    for (const QChar c : path) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            quoted += QStringLiteral("'\\") + c + QLatin1Char('\'');
        else
            quoted += c;
    }
    return quoted + QLatin1Char('\'');
}

bool Paster::put(Pasteboard& target, const Clip& clip, const PasteMode& mode)
{
    const bool textKind = clip.kind == Kind::text || clip.kind == Kind::link;
    if (!textKind || mode.kind == PasteMode::Kind::normal)
        return ClipWriter::write(target, store_, clip);
    target.clearContents();
    const QString text = clip.text.toString();
    target.setString(mode.kind == PasteMode::Kind::tidy && mode.tidy ? Tidies::apply(*mode.tidy, text) : text);
    return true;
}
