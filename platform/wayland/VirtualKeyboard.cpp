/*
 * Types Shift+Insert on a virtual keyboard that carries its own US keymap, so the result does not
 * depend on the user's layout. attach() compiles the keymap, hands it to the compositor through a
 * memory file and works out the Shift mask; typePaste() then sends modifiers and key events with
 * it. keyboard_ and shiftMask_ are shared with the calling threads under mutex_, and without a
 * device typePaste() does nothing.
 */
#include "platform/wayland/VirtualKeyboard.h"

#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WaylandInterfaces.h"

#include <xkbcommon/xkbcommon.h>

#include <QDateTime>

#include <cstring>
#include <memory>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Evdev key codes, which the keymap's keycodes are offset from by 8.
constexpr uint32_t keyInsert = 110;
constexpr uint32_t pressed = 1;
constexpr uint32_t released = 0;

// The standard US keymap as text, in a file the compositor maps; -1 when it cannot be made.
int keymapFile(const std::string& keymap)
{
    const int fd = memfd_create("hanepo-clip-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    // One more than the text's length, for the terminating NUL; attach() announces the same size
    // to the compositor.
    const auto size = static_cast<ssize_t>(keymap.size() + 1);
    // A short write counts as failure too, as a truncated keymap could not be parsed.
    if (::write(fd, keymap.c_str(), size) != size) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

VirtualKeyboard::VirtualKeyboard(WaylandConnection& connection)
    : connection_(connection)
{
    connection.add(*this);
    available_ = bool(keyboard_);
}

VirtualKeyboard::~VirtualKeyboard()
{
    detach();
}

void VirtualKeyboard::attach()
{
    zwp_virtual_keyboard_manager_v1* manager = connection_.virtualKeyboardManager();
    if (!manager || !connection_.seat())
        return;

    // The smart pointers release the xkb objects on each early return below.
    const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref);
    if (!context)
        return;
    const xkb_rule_names us = {"evdev", "pc105", "us", "", ""};
    const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &us, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    if (!keymap)
        return;
    const xkb_mod_index_t shift = xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT);
    std::unique_ptr<char, decltype(&free)> text(xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &free);
    if (!text || shift == XKB_MOD_INVALID)
        return;
    const std::string keymapText(text.get());
    const int fd = keymapFile(keymapText);
    if (fd < 0)
        return;
    // All the steps that are checked for failure come before this point, so giving up leaves no
    // device that lacks a keymap.
    const std::lock_guard lock(mutex_);
    // Turns the modifier's index into its bit: index 0 gives mask 1, index 2 would give 4.
    shiftMask_ = 1u << shift;
    keyboard_.reset(zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, connection_.seat()));
    // The keymap must precede any key, which the protocol otherwise rejects. libwayland duplicates
    // the descriptor when it queues the request, so ours can be closed straight after.
    zwp_virtual_keyboard_v1_keymap(keyboard_.get(), WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, keymapText.size() + 1);
    ::close(fd);
}

void VirtualKeyboard::detach()
{
    const std::lock_guard lock(mutex_);
    keyboard_.reset();
}

void VirtualKeyboard::typePaste()
{
    {
        const std::lock_guard lock(mutex_);
        if (!keyboard_)
            return;
        // Cut to the 32 bits of the protocol's timestamp, which wraps about every 49.7 days; the
        // value serves only to order and space events.
        const auto time = static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch());
        zwp_virtual_keyboard_v1* keyboard = keyboard_.get();
        // Only Shift counts, whatever modifiers the user holds on their own keyboard.
        zwp_virtual_keyboard_v1_modifiers(keyboard, shiftMask_, 0, 0, 0);
        zwp_virtual_keyboard_v1_key(keyboard, time, keyInsert, pressed);
        // One millisecond later than the press, so the two do not share a timestamp.
        zwp_virtual_keyboard_v1_key(keyboard, time + 1, keyInsert, released);
        // Shift was set as a modifier state, not by a key press, so it has to be cleared
        // explicitly or it would stay on for this keyboard.
        zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
    }
    connection_.flush();
}
