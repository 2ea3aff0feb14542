/*
 * Turns key combinations into passive grabs on the X server and reports their presses by id.
 * Adding one translates its key and modifiers for the current keyboard map and keeps it under a
 * ref only if the server granted every grab. The application's native event filter then matches
 * incoming presses against the kept combinations. When the keymap reports a change, all of them
 * are released and grabbed again, and those now refused are dropped and reported as lost.
 */
#include "platform/x11/X11GlobalKeys.h"

#include "platform/KeyPositions.h"
#include "platform/Modifiers.h"
#include "platform/x11/X11Keymap.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

QList<xcb_window_t> roots(xcb_connection_t* connection)
{
    QList<xcb_window_t> windows;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
        windows.append(it.data->root);
    return windows;
}

// The key model's command is X's Control, and its control is Super. Alt and Super come from the
// keymap, since their bits depend on the mapping.
quint16 xModifiers(quint32 mods, const X11Keymap::Masks& masks)
{
    quint16 modifiers = 0;
    if (mods & ModifierMask::command)
        modifiers |= XCB_MOD_MASK_CONTROL;
    if (mods & ModifierMask::shift)
        modifiers |= XCB_MOD_MASK_SHIFT;
    if (mods & ModifierMask::option)
        modifiers |= masks.alt;
    if (mods & ModifierMask::control)
        modifiers |= masks.super;
    return modifiers;
}

// Every combination of the lock bits, none included, each once.
QList<quint16> lockVariants(const X11Keymap::Masks& masks, quint16 modifiers)
{
    // With Num Lock on 0x10 and a Scroll Lock mask of 0, the eight subsets shrink to four
    // variants: 0, 0x02, 0x10 and 0x12. Grabbing a repeated one would only ask twice.
    const quint16 locks[] = {quint16(XCB_MOD_MASK_LOCK), masks.numLock, masks.scrollLock};
    QList<quint16> variants;
    for (int subset = 0; subset < 8; ++subset) {
        quint16 variant = 0;
        for (int i = 0; i < 3; ++i) {
            if (subset & (1 << i))
                variant |= locks[i];
        }
        // A lock sharing a bit with the combination cannot be told apart from it.
        if (!(variant & modifiers) && !variants.contains(variant))
            variants.append(variant);
    }
    return variants;
}

}  // namespace

X11GlobalKeys::X11GlobalKeys(std::unique_ptr<X11Keymap> keymap, QObject* parent)
    : GlobalKeys(parent), keymap_(std::move(keymap))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
    connect(keymap_.get(), &X11Keymap::changed, this, &X11GlobalKeys::renew);
}

// Defined here, where X11Keymap is a complete type, as the unique_ptr needs to delete it.
X11GlobalKeys::~X11GlobalKeys() = default;

std::optional<GlobalKeys::Ref> X11GlobalKeys::add(quint32 code, quint32 mods, quint32 id)
{
    const std::optional<quint32> keycode = KeyPositions::xKeyOfCode(code);
    if (!keycode)
        return std::nullopt;
    Grab combination;
    combination.id = id;
    combination.mods = mods;
    combination.keycode = quint8(*keycode);
    if (!grab(combination))
        return std::nullopt;
    // Refs count upwards and are not reused after a removal, so an old ref cannot reach a newer
    // combination.
    const Ref ref = nextRef_++;
    grabs_.insert(ref, combination);
    return ref;
}

void X11GlobalKeys::remove(Ref ref)
{
    const auto it = grabs_.constFind(ref);
    if (it == grabs_.cend())
        return;
    ungrab(*it);
    releasedAt_.remove(it->keycode);
    grabs_.erase(it);
}

bool X11GlobalKeys::grab(Grab& combination)
{
    // The bits used are stored in the combination, so that ungrab later names exactly what was
    // grabbed, even if the keymap has changed by then.
    const X11Keymap::Masks masks = keymap_->masks();
    combination.modifiers = xModifiers(combination.mods, masks);
    combination.locks = lockVariants(masks, combination.modifiers);

    xcb_connection_t* connection = keymap_->connection();
    QList<xcb_void_cookie_t> cookies;
    for (const xcb_window_t root : roots(connection)) {
        for (const quint16 lock : std::as_const(combination.locks)) {
            cookies.append(xcb_grab_key_checked(connection, 0, root, combination.modifiers | lock,
                combination.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    // BadAccess when another client holds the combination; every answer is
    // collected so that no error is left for Qt to report.
    bool granted = true;
    for (const xcb_void_cookie_t cookie : std::as_const(cookies)) {
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            granted = false;
            std::free(error);
        }
    }
    // Some variants may have been granted before one was refused. Ungrabbing one this client does
    // not hold has no effect, so all can be released alike.
    if (!granted)
        ungrab(combination);
    return granted;
}

void X11GlobalKeys::ungrab(const Grab& combination)
{
    xcb_connection_t* connection = keymap_->connection();
    for (const xcb_window_t root : roots(connection)) {
        for (const quint16 lock : combination.locks)
            xcb_ungrab_key(connection, combination.keycode, root, combination.modifiers | lock);
    }
    xcb_flush(connection);
}

void X11GlobalKeys::renew()
{
    QList<quint32> refused;
    for (auto it = grabs_.begin(); it != grabs_.end();) {
        // Must come before grab, which overwrites the old modifier and lock bits needed for the
        // release.
        ungrab(*it);
        if (grab(*it)) {
            ++it;
        } else {
            refused.append(it->id);
            it = grabs_.erase(it);
        }
    }
    // Emitted after the loop, because a slot that adds or removes a combination would invalidate
    // its iterator.
    for (const quint32 id : std::as_const(refused))
        emit lost(id);
}

quint16 X11GlobalKeys::combinationMask() const
{
    const X11Keymap::Masks masks = keymap_->masks();
    return XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | masks.alt | masks.super;
}

bool X11GlobalKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Press and release events share one layout.
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (type == XCB_KEY_RELEASE) {
        releasedAt_.insert(key->detail, key->time);
        return false;
    }
    // A grab reports its presses to the root window; Qt's windows get the rest.
    if (key->event != key->root)
        return false;
    // Lock and mouse button bits are left out: Control+Shift pressed with Caps Lock on arrives as
    // 0x07 and is compared as 0x05.
    const quint16 modifiers = key->state & combinationMask();
    for (const Grab& combination : std::as_const(grabs_)) {
        if (combination.keycode == key->detail && combination.modifiers == modifiers) {
            // A held key repeats as a release and a press with one time stamp;
            // only the first press runs the action.
            const auto released = releasedAt_.constFind(key->detail);
            // After a release at 5000, a press at 5000 is a repeat and is swallowed without a
            // signal; one at 5120 is a new press.
            if (released == releasedAt_.cend() || *released != key->time)
                emit pressed(combination.id);
            return true;
        }
    }
    return false;
}
