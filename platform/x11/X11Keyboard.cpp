#include "platform/x11/X11Keyboard.h"

#include "platform/x11/X11KeyTap.h"

#include <QGuiApplication>
#include <QList>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <bitset>

namespace {

using KeyBits = std::bitset<256>;

KeyBits keysDown(const char (&keys)[32])
{
    KeyBits bits;
    for (int code = 0; code < 256; ++code)
        bits[code] = (keys[code / 8] >> (code % 8)) & 1;
    return bits;
}

// Keys held on one input device, as that device itself has them: a key the
// program released with XTEST still shows as held on the keyboard the user holds it on.
KeyBits deviceKeys(Display* display, XID id)
{
    KeyBits bits;
    XDevice* device = XOpenDevice(display, id);
    if (!device)
        return bits;
    if (XDeviceState* state = XQueryDeviceState(display, device)) {
        auto* item = state->data;
        for (int i = 0; i < state->num_classes; ++i) {
            if (item->c_class == KeyClass) {
                const auto* keys = reinterpret_cast<XKeyState*>(item);
                for (int code = 0; code < std::min(256, int(keys->num_keys)); ++code)
                    bits[code] = (keys->keys[code / 8] >> (code % 8)) & 1;
            }
            item = reinterpret_cast<XInputClass*>(reinterpret_cast<char*>(item) + item->length);
        }
        XFreeDeviceState(state);
    }
    XCloseDevice(display, device);
    return bits;
}

// What the keyboards the user types on hold, and what the XTEST keyboard holds.
struct DeviceKeys {
    KeyBits user;
    KeyBits xtest;
};

DeviceKeys slaveKeys(Display* display)
{
    DeviceKeys held;
    int count = 0;
    XDeviceInfo* devices = XListInputDevices(display, &count);
    for (int i = 0; i < count; ++i) {
        if (devices[i].use != IsXExtensionKeyboard)
            continue;
        const KeyBits keys = deviceKeys(display, devices[i].id);
        if (QByteArray(devices[i].name).contains("XTEST"))
            held.xtest |= keys;
        else
            held.user |= keys;
    }
    if (devices)
        XFreeDeviceList(devices);
    return held;
}

// Keys that change what a keystroke means: Shift, Ctrl, Alt (Mod1), Super (Mod4), AltGr (Mod5).
KeyBits modifierKeys(Display* display)
{
    KeyBits bits;
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map)
        return bits;
    for (int modifier : {ShiftMapIndex, ControlMapIndex, Mod1MapIndex, Mod4MapIndex, Mod5MapIndex}) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            if (const KeyCode code = map->modifiermap[modifier * map->max_keypermod + i])
                bits[code] = true;
        }
    }
    XFreeModifiermap(map);
    return bits;
}

}  // namespace

X11Keyboard::X11Keyboard()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display() || !x11->connection())
        return;
    display_ = x11->display();
    int event = 0, error = 0, major = 0, minor = 0;
    trusted_ = XTestQueryExtension(display_, &event, &error, &major, &minor);
    tap_ = std::make_unique<X11KeyTap>();
}

X11Keyboard::~X11Keyboard() = default;

void X11Keyboard::postPaste()
{
    if (!trusted_)
        return;
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    const KeyCode insert = XKeysymToKeycode(display_, XK_Insert);
    if (!shift || !insert)
        return;

    char keymap[32];
    XQueryKeymap(display_, keymap);
    const KeyBits down = keysDown(keymap);
    const DeviceKeys before = slaveKeys(display_);
    const KeyBits modifiers = modifierKeys(display_);

    // Keys left down on the XTEST keyboard after an earlier restore, which the user
    // has let go of since: they would swallow the next XTEST press of that key.
    const KeyBits stale = before.xtest & ~down;
    // The user's modifiers would turn the keystroke into another one.
    const KeyBits held = down & modifiers;
    for (int code = 8; code < 256; ++code) {
        if (stale[code] || held[code])
            XTestFakeKeyEvent(display_, code, False, CurrentTime);
    }

    tap_->markOwn(shift);
    tap_->markOwn(insert);
    XTestFakeKeyEvent(display_, shift, True, CurrentTime);
    XTestFakeKeyEvent(display_, insert, True, CurrentTime);
    XTestFakeKeyEvent(display_, insert, False, CurrentTime);
    XTestFakeKeyEvent(display_, shift, False, CurrentTime);

    // Only what the user still holds goes back down.
    const KeyBits still = held & slaveKeys(display_).user;
    for (int code = 8; code < 256; ++code) {
        if (still[code]) {
            tap_->markOwn(code);
            XTestFakeKeyEvent(display_, code, True, CurrentTime);
        }
    }
    XFlush(display_);
}

void X11Keyboard::beep()
{
    if (display_) {
        XBell(display_, 0);
        XFlush(display_);
    }
}

bool X11Keyboard::startTap(std::function<void(const TappedKey&)> onKey)
{
    return trusted_ && tap_->start(std::move(onKey));
}

void X11Keyboard::stopTap()
{
    if (tap_)
        tap_->stop();
}
