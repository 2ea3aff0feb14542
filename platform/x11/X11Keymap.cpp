/*
 * Turns the X server's key mapping into a symbol table, which answers what a key types, and a set
 * of modifier masks derived from that table. Construction fills both, then installs the object as
 * a native event filter on the application, so one must already exist. A mapping event seen by the
 * filter queues a single reload, which rebuilds the table, then the masks, and only then signals
 * listeners.
 */
#include "platform/x11/X11Keymap.h"

#include "platform/x11/ToolkitConnection.h"

#include <QTimer>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// XKB event kinds that replace the key mapping.
constexpr quint8 xkbNewKeyboardNotify = 0;
constexpr quint8 xkbMapNotify = 1;

// XCB allocates replies with malloc, so they must go back through free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

}  // namespace

std::unique_ptr<X11Keymap> X11Keymap::ofToolkit()
{
    xcb_connection_t* connection = toolkitConnection();
    return connection ? std::unique_ptr<X11Keymap>(new X11Keymap(connection)) : nullptr;
}

X11Keymap::X11Keymap(xcb_connection_t* connection)
    : connection_(connection), symbols_(xcb_key_symbols_alloc(connection))
{
    static const char name[] = "XKEYBOARD";
    // If the query fails the reply is null and xkbFirstEvent_ stays 0, which makes the filter skip
    // its XKB branch.
    const Reply<xcb_query_extension_reply_t> xkb(
        xcb_query_extension_reply(connection_, xcb_query_extension(connection_, std::strlen(name), name), nullptr));
    if (xkb && xkb->present)
        xkbFirstEvent_ = xkb->first_event;
    readMasks();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Keymap::~X11Keymap()
{
    // The connection stays open because it belongs to Qt; the filter base class removes itself
    // from the application.
    xcb_key_symbols_free(symbols_);
}

std::optional<QString> X11Keymap::text(quint32 keycode)
{
    const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols_, xcb_keycode_t(keycode), 0);
    // Keys that type no character, such as Shift, convert to 0 and so give no text.
    const char32_t character = keysym == XCB_NO_SYMBOL ? 0 : xkb_keysym_to_utf32(keysym);
    if (character == 0)
        return std::nullopt;
    return QString::fromUcs4(&character, 1);
}

void X11Keymap::readMasks()
{
    masks_ = {};
    const Reply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr));
    if (mapping) {
        const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(mapping.get());
        const int perModifier = mapping->keycodes_per_modifier;
        // Shift, Lock and Control are fixed; Alt, Super and the locks sit on Mod1 to Mod5.
        for (int modifier = 3; modifier < 8; ++modifier) {
            // The index is also the bit position: modifier 3 (Mod1) gives 8, modifier 6 (Mod4)
            // gives 64.
            const auto bit = quint16(1u << modifier);
            for (int k = 0; k < perModifier; ++k) {
                // The keycodes form one flat array, a row per modifier: with 4 per modifier, slot
                // 1 of Mod4 is at 6 * 4 + 1 = 25. Unused slots hold 0.
                const xcb_keycode_t keycode = keycodes[modifier * perModifier + k];
                if (keycode == 0)
                    continue;
                // A key may carry the symbol only in a shifted column, so the first four are
                // searched.
                for (int column = 0; column < 4; ++column) {
                    switch (xcb_key_symbols_get_keysym(symbols_, keycode, column)) {
                    case XK_Alt_L:
                    case XK_Alt_R:
                        masks_.alt |= bit;
                        break;
                    case XK_Super_L:
                    case XK_Super_R:
                        masks_.super |= bit;
                        break;
                    case XK_Num_Lock:
                        masks_.numLock |= bit;
                        break;
                    case XK_Scroll_Lock:
                        masks_.scrollLock |= bit;
                        break;
                    default:
                        break;
                    }
                }
            }
        }
    }
    // The usual places, should the mapping name no key for them.
    if (!masks_.alt)
        masks_.alt = XCB_MOD_MASK_1;
    if (!masks_.super)
        masks_.super = XCB_MOD_MASK_4;
}

void X11Keymap::reload()
{
    // Cleared first, so a change reported from here on queues another reload.
    reloadPending_ = false;
    xcb_key_symbols_free(symbols_);
    // The masks are looked up through this table, so it must be replaced before they are read.
    symbols_ = xcb_key_symbols_alloc(connection_);
    readMasks();
    emit changed();
}

bool X11Keymap::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client: 162 becomes 34, MappingNotify.
    const quint8 type = event->response_type & 0x7f;
    bool mappingChanged = false;
    if (type == XCB_MAPPING_NOTIFY) {
        const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
        // A pointer mapping only reorders mouse buttons.
        mappingChanged = mapping->request != XCB_MAPPING_POINTER;
    } else if (xkbFirstEvent_ != 0 && type == xkbFirstEvent_) {
        // Every XKB event shares one event number; the second byte tells them apart.
        const quint8 kind = event->pad0;
        mappingChanged = kind == xkbNewKeyboardNotify || kind == xkbMapNotify;
    }
    // One change arrives as several events: read the mapping once, after them,
    // and outside event dispatch.
    if (mappingChanged && !reloadPending_) {
        reloadPending_ = true;
        QTimer::singleShot(0, this, &X11Keymap::reload);
    }
    // Qt must still receive the event to update its own keyboard state.
    return false;
}
