/*
 * Tells its owner when a window that had the keyboard loses it. Under xcb a native event filter
 * reads the X server's focus events, elsewhere the widget's activation changes stand in for them.
 * Both end in gained() and lost(), which keep held_ and call onLost only on the step from held to
 * not held.
 */
#include "platform/KeyboardFocus.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

class KeyboardFocus::X11Events final : public QAbstractNativeEventFilter {
public:
    explicit X11Events(KeyboardFocus& owner) : owner_(owner) { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~X11Events() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client; without it the kind compares equal
        // either way.
        const quint8 kind = event->response_type & ~0x80;
        if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT)
            return false;
        // Focus-in and focus-out events share one layout.
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        // Unlike winId(), internalWinId() creates no native window; it is 0 until there is one.
        if (focus->event != owner_.window_.internalWinId())
            return false;
        // A keyboard grab (a hot key, the window manager's switcher) lends the
        // keys for a moment without moving the focus; focus moving within the
        // window, or the pointer's whereabouts, are no change either.
        if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB)
            return false;
        if (focus->detail == XCB_NOTIFY_DETAIL_INFERIOR || focus->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        if (kind == XCB_FOCUS_IN)
            owner_.gained();
        else
            owner_.lost();
        // Qt must still see the event to do its own focus handling.
        return false;
    }

private:
    KeyboardFocus& owner_;
};

KeyboardFocus::KeyboardFocus(QWidget& window) : QObject(&window), window_(window)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        x11_ = std::make_unique<X11Events>(*this);
    else
        window.installEventFilter(this);
}

KeyboardFocus::~KeyboardFocus() = default;

void KeyboardFocus::expect()
{
    // Forgets the focus held so far, so a loss that comes before the next gain is not reported.
    held_ = false;
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::ActivationChange) {
        if (window_.isActiveWindow())
            gained();
        else
            lost();
    }
    return false;
}

void KeyboardFocus::gained()
{
    held_ = true;
}

void KeyboardFocus::lost()
{
    if (!held_)
        return;
    // Cleared before the call, so a loss raised from inside onLost does not report again.
    held_ = false;
    if (onLost)
        onLost();
}
