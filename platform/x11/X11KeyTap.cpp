#include "platform/x11/X11KeyTap.h"

#include "platform/Modifiers.h"
#include "platform/VirtualKey.h"

#include <QCoreApplication>

#include <X11/keysym.h>

using namespace std::chrono_literals;

namespace {

// Longest the keyboard stays frozen while the program writes the next clip.
constexpr auto frozenAtMost = 250ms;
// How long a key the program typed itself counts as its own when it comes back.
constexpr qint64 ownWindowMs = 1000;

// Caps Lock, Num Lock (Mod2) and the remaining lock-like modifiers do not change
// what Ctrl+V means; Shift, Alt (Mod1) and Super (Mod4) do.
constexpr uint16_t lockMasks[] = {XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_3, XCB_MOD_MASK_5};

QList<uint16_t> grabVariants()
{
    QList<uint16_t> variants;
    for (unsigned subset = 0; subset < (1u << std::size(lockMasks)); ++subset) {
        uint16_t mask = XCB_MOD_MASK_CONTROL;
        for (size_t bit = 0; bit < std::size(lockMasks); ++bit) {
            if (subset & (1u << bit))
                mask |= lockMasks[bit];
        }
        variants.append(mask);
    }
    return variants;
}

quint64 flagsOf(uint16_t state)
{
    quint64 flags = 0;
    if (state & XCB_MOD_MASK_LOCK)
        flags |= ModifierFlag::capsLock;
    if (state & XCB_MOD_MASK_SHIFT)
        flags |= ModifierFlag::shift;
    if (state & XCB_MOD_MASK_CONTROL)
        flags |= ModifierFlag::command;
    if (state & XCB_MOD_MASK_1)
        flags |= ModifierFlag::option;
    if (state & XCB_MOD_MASK_4)
        flags |= ModifierFlag::control;
    return flags;
}

}  // namespace

X11KeyTap::X11KeyTap(xcb_connection_t* connection, xcb_window_t root)
    : connection_(connection)
    , root_(root)
    , symbols_(xcb_key_symbols_alloc(connection))
{
}

X11KeyTap::~X11KeyTap()
{
    stop();
    xcb_key_symbols_free(symbols_);
}

bool X11KeyTap::start(std::function<void(const TappedKey&)> onKey)
{
    if (running())
        stop();
    if (!grab())
        return false;
    onKey_ = std::move(onKey);
    QCoreApplication::instance()->installNativeEventFilter(this);
    quit_ = false;
    watchdog_ = std::thread([this] { watch(); });
    return true;
}

void X11KeyTap::stop()
{
    if (!running())
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    ungrab();
    onKey_ = nullptr;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
}

void X11KeyTap::markOwn(xcb_keycode_t code)
{
    QElapsedTimer since;
    since.start();
    ownPresses_.append({code, since});
}

bool X11KeyTap::grab()
{
    codes_.clear();
    if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, XK_v)) {
        for (xcb_keycode_t* code = codes; *code != XCB_NO_SYMBOL; ++code) {
            if (!codes_.contains(*code))
                codes_.append(*code);
        }
        free(codes);
    }
    QList<xcb_void_cookie_t> cookies;
    for (xcb_keycode_t code : std::as_const(codes_)) {
        for (uint16_t modifiers : grabVariants()) {
            cookies.append(xcb_grab_key_checked(connection_, 0, root_, modifiers, code, XCB_GRAB_MODE_ASYNC,
                XCB_GRAB_MODE_SYNC));
        }
    }
    bool refused = codes_.isEmpty();
    for (xcb_void_cookie_t cookie : std::as_const(cookies)) {
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            refused = true;
            free(error);
        }
    }
    if (refused)
        ungrab();
    return !refused;
}

void X11KeyTap::ungrab()
{
    for (xcb_keycode_t code : std::as_const(codes_)) {
        for (uint16_t modifiers : grabVariants())
            xcb_ungrab_key(connection_, code, root_, modifiers);
    }
    xcb_flush(connection_);
}

bool X11KeyTap::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_KEY_PRESS: {
        const auto& press = *reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (press.event != root_ || !codes_.contains(press.detail))
            return false;
        pressed(press);
        return true;
    }
    case XCB_KEY_RELEASE: {
        // Real releases go to the focused window; the ones that reach the grab are
        // the fake releases X sends before each auto-repeat press.
        const auto& release = *reinterpret_cast<const xcb_key_release_event_t*>(event);
        if (release.event != root_ || !codes_.contains(release.detail))
            return false;
        repeatReleases_.insert(release.detail, release.time);
        return true;
    }
    case XCB_MAPPING_NOTIFY: {
        // The keyboard layout changed: v may sit on other keys now.
        auto* mapping = const_cast<xcb_mapping_notify_event_t*>(
            reinterpret_cast<const xcb_mapping_notify_event_t*>(event));
        if (mapping->request == XCB_MAPPING_KEYBOARD) {
            xcb_refresh_keyboard_mapping(symbols_, mapping);
            ungrab();
            grab();
        }
        return false;  // Qt updates its own keymap too
    }
    default:
        return false;
    }
}

void X11KeyTap::pressed(const xcb_key_press_event_t& event)
{
    TappedKey press;
    press.key = VirtualKey::v;
    press.flags = flagsOf(event.state);
    press.repeat = repeatReleases_.value(event.detail, XCB_CURRENT_TIME) == event.time;
    press.own = takeOwn(event.detail);
    repeatReleases_.remove(event.detail);

    arm(event.time);
    onKey_(press);
    disarm();
    // The very same event goes on to the focused window. A replay the watchdog
    // already made, or one for an older grab, is ignored by the server.
    xcb_allow_events(connection_, XCB_ALLOW_REPLAY_KEYBOARD, event.time);
    xcb_flush(connection_);
}

bool X11KeyTap::takeOwn(xcb_keycode_t code)
{
    ownPresses_.removeIf([](const auto& own) { return own.second.hasExpired(ownWindowMs); });
    for (qsizetype i = 0; i < ownPresses_.size(); ++i) {
        if (ownPresses_.at(i).first == code) {
            ownPresses_.removeAt(i);
            return true;
        }
    }
    return false;
}

void X11KeyTap::arm(xcb_timestamp_t time)
{
    {
        std::lock_guard lock(mutex_);
        armed_ = true;
        frozenAt_ = time;
        deadline_ = std::chrono::steady_clock::now() + frozenAtMost;
    }
    wake_.notify_all();
}

void X11KeyTap::disarm()
{
    std::lock_guard lock(mutex_);
    armed_ = false;
}

void X11KeyTap::watch()
{
    std::unique_lock lock(mutex_);
    while (!quit_) {
        wake_.wait(lock, [this] { return quit_ || armed_; });
        if (quit_)
            break;
        if (!wake_.wait_until(lock, deadline_, [this] { return quit_ || !armed_; })) {
            // xcb is thread-safe: free the keyboard from here while the main thread is busy.
            xcb_allow_events(connection_, XCB_ALLOW_REPLAY_KEYBOARD, frozenAt_);
            xcb_flush(connection_);
            armed_ = false;
        }
    }
}
