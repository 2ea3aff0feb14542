#include "panel/KeyMonitor.h"

#include "panel/PanelLog.h"
#include "panel/SearchField.h"
#include "platform/KeyInput.h"

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

KeyMonitor::KeyMonitor(const QWidget& panel, const SearchField& search, const KeyInput& keys, Handler handle)
    : panel(panel), search(search), keys(keys), handle(std::move(handle))
{
    QCoreApplication::instance()->installEventFilter(this);
}

KeyMonitor::~KeyMonitor()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool KeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // The Menu key also comes as a menu request of its own, which would open the
    // focused widget's menu beside the one the key table opens.
    if (event->type() == QEvent::ContextMenu && watched == panel.windowHandle())
        return static_cast<const QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
    // A key press reaches its window first and is then passed on to widgets;
    // looking at the window alone sees each press once.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType())
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const std::optional<KeyPress> press = keys.read(*key);
    if (!press)
        return false;
    const bool inPanel = watched == panel.windowHandle();
    const auto text = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    qCDebug(panelLog).noquote() << QStringLiteral("monitor key=%1 win=%2 key=%3")
                                       .arg(press->code)
                                       .arg(text(inPanel), text(panel.isActiveWindow()));
    if (!inPanel)
        return false;
    // While an input method composes, Return, Escape and the arrows belong to it.
    if (search.hasMarkedText())
        return false;
    return handle(press->code, press->flags);
}
