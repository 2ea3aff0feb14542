#include "platform/x11/X11KeyTap.h"

#include "platform/Modifiers.h"
#include "platform/VirtualKey.h"

#include <X11/keysym.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Longest the keyboard stays frozen while the program writes the next clip: with
// the key's own way to the focused window, it arrives within 250 ms however busy
// the program is.
constexpr auto frozenAtMost = 200ms;
// How long a key the program typed itself counts as its own when it comes back.
constexpr qint64 ownWindowMs = 1000;

// Caps Lock, Num Lock (Mod2) and the remaining lock-like modifiers do not change
// what a paste key means; Shift, Alt (Mod1) and Super (Mod4) do.
constexpr uint16_t lockMasks[] = {XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_3, XCB_MOD_MASK_5};
constexpr uint16_t lockMask = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_5;

QList<uint16_t> lockVariants(uint16_t modifiers)
{
    QList<uint16_t> variants;
    for (unsigned subset = 0; subset < (1u << std::size(lockMasks)); ++subset) {
        uint16_t mask = modifiers;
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

X11KeyTap::X11KeyTap()
{
    if (xcb_.ok())
        symbols_ = xcb_key_symbols_alloc(xcb_.get());
}

X11KeyTap::~X11KeyTap()
{
    stop();
    if (symbols_)
        xcb_key_symbols_free(symbols_);
}

bool X11KeyTap::start(std::function<void(const TappedKey&)> onKey)
{
    if (running())
        stop();
    if (!symbols_ || !grab())
        return false;
    onKey_ = std::move(onKey);
    receiver_ = std::make_unique<QObject>();
    if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        ungrab();
        onKey_ = nullptr;
        return false;
    }
    quit_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void X11KeyTap::stop()
{
    if (!running())
        return;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakePipe_[1], &wake, 1);
    answered_.notify_all();
    thread_.join();
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
    ungrab();
    // A press still on its way here is dropped with the receiver.
    receiver_.reset();
    onKey_ = nullptr;
}

void X11KeyTap::markOwn(xcb_keycode_t code)
{
    QElapsedTimer since;
    since.start();
    std::lock_guard lock(mutex_);
    ownPresses_.append({code, since});
}

bool X11KeyTap::grab()
{
    combos_.clear();
    const auto add = [this](xcb_keysym_t symbol, uint16_t modifiers, quint16 key, bool required) {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, symbol);
        for (xcb_keycode_t* code = codes; code && *code != XCB_NO_SYMBOL; ++code) {
            const Combo combo{*code, modifiers, key, required};
            if (std::none_of(combos_.cbegin(), combos_.cend(), [&](const Combo& c) { return c.code == combo.code && c.modifiers == modifiers; }))
                combos_.append(combo);
        }
        free(codes);
    };
    add(XK_v, XCB_MOD_MASK_CONTROL, VirtualKey::v, true);
    add(XK_v, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT, VirtualKey::v, false);
    add(XK_Insert, XCB_MOD_MASK_SHIFT, VirtualKey::insert, false);

    xcb_connection_t* c = xcb_.get();
    QList<std::pair<xcb_void_cookie_t, bool>> cookies;
    for (const Combo& combo : std::as_const(combos_)) {
        for (uint16_t modifiers : lockVariants(combo.modifiers)) {
            cookies.append({xcb_grab_key_checked(c, 0, xcb_.root(), modifiers, combo.code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC),
                combo.required});
        }
    }
    // Ctrl+V is the tap; the other paste keys are watched where no one else holds them.
    bool refused = std::none_of(combos_.cbegin(), combos_.cend(), [](const Combo& combo) { return combo.required; });
    for (const auto& [cookie, required] : std::as_const(cookies)) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            refused = refused || required;
            free(error);
        }
    }
    if (refused)
        ungrab();
    return !refused;
}

void X11KeyTap::ungrab()
{
    for (const Combo& combo : std::as_const(combos_)) {
        for (uint16_t modifiers : lockVariants(combo.modifiers))
            xcb_ungrab_key(xcb_.get(), combo.code, xcb_.root(), modifiers);
    }
    xcb_flush(xcb_.get());
}

void X11KeyTap::run()
{
    xcb_connection_t* c = xcb_.get();
    for (;;) {
        while (const auto event = xcbPtr(xcb_poll_for_event(c)))
            handle(event.get());
        {
            std::lock_guard lock(mutex_);
            if (quit_ || xcb_connection_has_error(c))
                return;
        }
        pollfd sockets[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        ::poll(sockets, 2, -1);
    }
}

void X11KeyTap::handle(const xcb_generic_event_t* event)
{
    switch (event->response_type & ~0x80) {
    case XCB_KEY_PRESS: {
        const auto& press = *reinterpret_cast<const xcb_key_press_event_t*>(event);
        const uint16_t modifiers = press.state & ~lockMask;
        const auto combo = std::find_if(combos_.cbegin(), combos_.cend(),
            [&](const Combo& c) { return c.code == press.detail && c.modifiers == modifiers; });
        if (combo != combos_.cend())
            pressed(press, combo->key);
        else
            xcb_allow_events(xcb_.get(), XCB_ALLOW_REPLAY_KEYBOARD, press.time);
        xcb_flush(xcb_.get());
        break;
    }
    case XCB_KEY_RELEASE: {
        // Real releases go to the focused window; the ones that reach the grab are
        // the fake releases X sends before each auto-repeat press.
        const auto& release = *reinterpret_cast<const xcb_key_release_event_t*>(event);
        repeatReleases_.insert(release.detail, release.time);
        break;
    }
    case XCB_MAPPING_NOTIFY: {
        // The keymap changed (setxkbmap or another layout): the paste keys may sit
        // on other keys now. This connection uses no XKB, so every change comes so.
        auto* mapping = const_cast<xcb_mapping_notify_event_t*>(reinterpret_cast<const xcb_mapping_notify_event_t*>(event));
        if (mapping->request == XCB_MAPPING_KEYBOARD || mapping->request == XCB_MAPPING_MODIFIER) {
            xcb_refresh_keyboard_mapping(symbols_, mapping);
            ungrab();
            grab();
        }
        break;
    }
    default:
        break;
    }
}

void X11KeyTap::pressed(const xcb_key_press_event_t& event, quint16 key)
{
    TappedKey press;
    press.key = key;
    press.flags = flagsOf(event.state);
    press.repeat = repeatReleases_.value(event.detail, XCB_CURRENT_TIME) == event.time;
    press.own = takeOwn(event.detail);
    repeatReleases_.remove(event.detail);

    {
        std::lock_guard lock(mutex_);
        answer_ = false;
    }
    QMetaObject::invokeMethod(receiver_.get(), [this, press] {
        onKey_(press);
        {
            std::lock_guard lock(mutex_);
            answer_ = true;
        }
        answered_.notify_all();
    });
    // The keyboard waits for the program's answer, never longer than a moment.
    {
        std::unique_lock lock(mutex_);
        answered_.wait_for(lock, frozenAtMost, [this] { return answer_ || quit_; });
    }
    // The very same event goes on to the focused window.
    xcb_allow_events(xcb_.get(), XCB_ALLOW_REPLAY_KEYBOARD, event.time);
}

bool X11KeyTap::takeOwn(xcb_keycode_t code)
{
    std::lock_guard lock(mutex_);
    ownPresses_.removeIf([](const auto& own) { return own.second.hasExpired(ownWindowMs); });
    for (qsizetype i = 0; i < ownPresses_.size(); ++i) {
        if (ownPresses_.at(i).first == code) {
            ownPresses_.removeAt(i);
            return true;
        }
    }
    return false;
}
