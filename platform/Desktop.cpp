#include "platform/Desktop.h"

#include "platform/PortalKeyboard.h"
#include "platform/QtSelection.h"
#include "platform/RemoteDesktopPortal.h"
#include "platform/Session.h"
#include "platform/wayland/WaylandKeyboard.h"
#include "platform/wayland/WaylandPasteboard.h"
#include "platform/wayland/WaylandPrimary.h"
#include "platform/wayland/WaylandSelectedText.h"
#include "platform/wayland/WaylandSession.h"
#include "platform/wayland/WaylandWorkspace.h"
#include "platform/x11/X11Keyboard.h"
#include "platform/x11/X11Pasteboard.h"
#include "platform/x11/X11Workspace.h"

namespace {

// The facts as this program's own Wayland connection found them: a protocol that
// could not be used there is not offered, and without the connection none is.
SessionFacts foundBy(SessionFacts facts, WaylandSession* session)
{
    if (!session)
        facts.globals.clear();
    else if (!session->toplevels().available())
        facts.globals.removeAll("zwlr_foreign_toplevel_manager_v1");
    if (session && !session->plasmaWindows().available())
        facts.globals.removeAll("org_kde_plasma_window_management");
    if (session && !session->keyboard().available())
        facts.globals.removeAll("zwp_virtual_keyboard_manager_v1");
    if (session && !session->fakeInput().available())
        facts.globals.removeAll("org_kde_kwin_fake_input");
    return facts;
}

}  // namespace

Desktop::Desktop()
    : x11Workspace_(std::make_unique<X11Workspace>())
    , workspace_(x11Workspace_.get())
{
    std::unique_ptr<WaylandSession> session;
    if (Session::detect() == Session::Kind::wayland) {
        session = std::make_unique<WaylandSession>();
        if (!session->connected())
            session.reset();
    }
    const SessionFacts facts = SessionFacts::probe(session ? &session->connection() : nullptr);
    // Kept only where the clipboard goes through it; otherwise it goes with the probe done.
    if (session && session->clipboard().available() && DesktopCapabilities::choose(facts).waylandClipboard())
        session_ = std::move(session);
    session.reset();
    capabilities_ = DesktopCapabilities::choose(foundBy(facts, session_.get()));
    if (!capabilities_.waylandClipboard()) {
        clipboard_ = std::make_unique<X11Pasteboard>();
        primary_ = std::make_unique<QtSelection>(QClipboard::Selection);
        selectedText_ = std::make_unique<X11Pasteboard>(QStringLiteral("PRIMARY"));
        keyboard_ = std::make_unique<X11Keyboard>();
        // Where the portal can type into every window, it is there for the user to choose.
        if (capabilities_.facts().remoteDesktopPortal) {
            remoteDesktop_ = std::make_unique<RemoteDesktopPortal>(QDBusConnection::sessionBus());
            keyboard_ = std::make_unique<PortalKeyboard>(std::move(keyboard_), *remoteDesktop_);
        }
        return;
    }
    auto clipboard = std::make_unique<WaylandPasteboard>(session_->clipboard(), session_->connection());
    // Without a window list the X11 one serves: it knows only Xwayland windows, so a
    // Wayland-native copy is recorded without a source application rather than with a wrong one.
    if (capabilities_[Capability::frontApp].mechanism == Mechanism::foreignToplevel) {
        waylandWorkspace_ = std::make_unique<WaylandWorkspace>(session_->toplevels(), *x11Workspace_);
        workspace_ = waylandWorkspace_.get();
    }
    if (capabilities_[Capability::frontApp].mechanism == Mechanism::plasmaWindows) {
        waylandWorkspace_ = std::make_unique<WaylandWorkspace>(session_->plasmaWindows(), *x11Workspace_);
        workspace_ = waylandWorkspace_.get();
    }
    // Without a virtual keyboard or KWin's fake input nothing can type into a Wayland window (XTEST reaches
    // Xwayland ones only): the keyboard then says so, and the clip waits on the clipboard.
    KeyTyper& typer = capabilities_[Capability::pasteKeystroke].mechanism == Mechanism::kwinFakeInput
        ? static_cast<KeyTyper&>(session_->fakeInput())
        : session_->keyboard();
    keyboard_ = std::make_unique<WaylandKeyboard>(typer, *clipboard);
    // Told on the connection's thread; the clipboard, which lives on this one, carries it here.
    session_->connection().onConnectionChanged.push_back([this, context = clipboard.get()](bool connected) {
        QMetaObject::invokeMethod(context, [this, connected] {
            if (onWaylandConnection)
                onWaylandConnection(connected);
        }, Qt::QueuedConnection);
    });
    clipboard_ = std::move(clipboard);
    // Wayland terminals read the seat's primary selection, which Xwayland's PRIMARY does not reach.
    if (session_->clipboard().primaryAvailable()) {
        primary_ = std::make_unique<WaylandPrimary>(session_->clipboard(), session_->connection());
        selectedText_ = std::make_unique<WaylandSelectedText>(session_->clipboard());
    } else
        primary_ = std::make_unique<QtSelection>(QClipboard::Selection);
    session_->start();
}

Desktop::~Desktop()
{
    // The keyboard and clipboard listen on the session: no event may reach them
    // once they start going.
    if (session_)
        session_->connection().stop();
    keyboard_.reset();
    remoteDesktop_.reset();
    primary_.reset();
    selectedText_.reset();
    clipboard_.reset();
    waylandWorkspace_.reset();
    session_.reset();
}
