// Strip: the window, showing and hiding, the focus hand-over, the keyboard
// monitor, the name prompt and pasting.
#include "panel/Strip.h"

#include "panel/Appearance.h"
#include "panel/Card.h"
#include "panel/CardScroll.h"
#include "panel/KeyMonitor.h"
#include "panel/KeyPanel.h"
#include "panel/NamePrompt.h"
#include "panel/PanelLog.h"
#include "panel/Placement.h"
#include "panel/RoundedBox.h"
#include "panel/SearchField.h"
#include "platform/AllDesktops.h"
#include "platform/Compositing.h"
#include "platform/KeyboardFocus.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>

#include <utility>

namespace {

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

std::optional<Placement::Screen> screenUnderPointer()
{
    QList<Placement::Screen> screens;
    std::optional<qsizetype> main;
    const QList<QScreen*> all = QGuiApplication::screens();
    for (QScreen* screen : all) {
        if (screen == QGuiApplication::primaryScreen())
            main = screens.size();
        screens.append({screen->geometry(), screen->availableGeometry()});
    }
    return Placement::screenFor(screens, main, QCursor::pos());
}

}  // namespace

Strip::Strip(Store& store, Workspace& workspace)
    : store(store), workspace(workspace), state(store), keys(state, *this), panel(std::make_unique<KeyPanel>())
{
    build();
}

Strip::~Strip()
{
    // Closing the window on its way out takes its keyboard; nothing is left to hide.
    keyboard->onLost = nullptr;
    QObject::disconnect(qApp, &QApplication::focusChanged, views_.scroll, nullptr);
}

void Strip::show()
{
    const std::optional<Placement::Screen> screen = screenUnderPointer();
    // With no screen at all there is nowhere to open.
    if (!screen)
        return;
    const QRect frame = Placement::frame(*screen, height);
    panel->setGeometry(frame);

    state.forgetMissingBoard();
    state.selectFirst();
    Card::forgetAppIcons();
    reload();
    layout(frame.width());

    // Re-opening from this program's own window keeps the window remembered first.
    if (!workspace.frontIsSelf()) {
        if (const WindowHandle front = workspace.activeWindow())
            prevApp = front;
    }

    views_.content->setSquareCorners(!compositingActive() || opaqueWindows());
    showOnAllDesktops(*panel);
    keyboard->expect();
    panel->show();
    panel->raise();
    if (placeWindow)
        placeWindow(panel->winId(), frame);
    takeKeyboard();
    applyColors();

    monitor.reset();
    monitor = std::make_unique<KeyMonitor>(*panel, *views_.search, keyInput,
        [this](quint32 code, quint64 flags) { return handleKey(code, flags); });

    const QWidget* first = panel->focusWidget();
    qCDebug(panelLog).noquote() << QStringLiteral("show key=%1 first=%2")
                                       .arg(flag(panel->isActiveWindow()),
                                           first ? QString::fromLatin1(first->metaObject()->className()) : QStringLiteral("none"));
}

void Strip::takeKeyboard()
{
    panel->activateWindow();
    // Asked for by the user (the hot key, the tray menu, the prompt just closed):
    // the window manager's focus-stealing rules must not keep the keyboard away.
    workspace.activate(panel->winId());
    // Reopened before the platform reported the keyboard gone: the window system
    // still counts the panel as focused and will not announce its activation
    // again, so the widgets are told directly.
    if (QGuiApplication::focusWindow() == panel->windowHandle() && !panel->isActiveWindow())
        QApplication::setActiveWindow(panel.get());
    views_.search->setFocus();
}

void Strip::hide(bool restore)
{
    qCDebug(panelLog).noquote() << QStringLiteral("hide restore=") + flag(restore);
    monitor.reset();
    if (prompt)
        prompt->reject();
    {
        // Going off screen makes the panel lose the keyboard; that is no dismissal.
        const QScopedValueRollback<bool> guard(hiding, true);
        panel->hide();
    }
    views_.search->clear();
    // A window that has gone in the meantime is ignored by the window manager.
    if (restore && prevApp)
        workspace.activate(*prevApp);
    restoredTo = restore ? prevApp : std::nullopt;
    prevApp.reset();
    for (const std::function<void()>& action : std::exchange(closedActions, {}))
        action();
}

void Strip::whenClosed(std::function<void()> action)
{
    if (isVisible())
        closedActions.append(std::move(action));
    else
        action();
}

void Strip::toggle()
{
    if (isVisible())
        hide(true);
    else
        show();
}

bool Strip::hasKeyboard() const
{
    return keyboard->held();
}

bool Strip::isVisible() const
{
    return panel->isVisible();
}

void Strip::resignKey()
{
    qCDebug(panelLog, "resignKey");
    // The name prompt takes the keyboard while the panel stays open.
    if (prompt || hiding)
        return;
    if (panel->isVisible())
        hide(false);
}

void Strip::setDark(std::optional<bool> dark)
{
    // An empty palette inherits the application's, which follows the desktop.
    panel->setPalette(dark ? Appearance::palette(*dark) : QPalette());
    applyColors();
}

bool Strip::handleKey(quint32 code, quint64 flags)
{
    return keys.handleKey(code, flags);
}

void Strip::select(int index)
{
    if (state.select(index))
        updateSelection();
}

void Strip::pasteSelected(const PasteMode& mode)
{
    qCDebug(panelLog, "pasteSelected sel=%d n=%d", state.sel(), int(state.items().size()));
    const std::optional<Clip> clip = state.selected();
    if (!clip) {
        beep();
        return;
    }
    hide(true);
    if (onPaste)
        onPaste(*clip, mode);
}

std::optional<QString> Strip::ask(const QString& title, const QString& text)
{
    // The prompt belongs to the panel: it closes, cancelled, when the panel goes.
    NamePrompt dialog(title, text, panel.get());
    prompt = &dialog;
    dialog.activateWindow();
    dialog.exec();
    prompt = nullptr;
    const std::optional<QString> name = dialog.name();
    if (panel->isVisible())
        takeKeyboard();
    return name;
}

void Strip::openSettings()
{
    hide(false);
    if (onSettings)
        onSettings();
}

void Strip::beep()
{
    QApplication::beep();
}

QString Strip::searchText() const
{
    return views_.search->text();
}

void Strip::clearSearch()
{
    views_.search->clear();
}

void Strip::focusSearch()
{
    views_.search->setFocus();
}

void Strip::searchChanged()
{
    state.selectFirst();
    reload();
}
