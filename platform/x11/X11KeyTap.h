// The paste-key tap on X11: synchronous passive grabs of the paste keys Linux
// programs use (Ctrl+V, Ctrl+Shift+V, Shift+Insert) on the root window, on a
// connection and a thread of the tap's own. Each press is handed to the program
// while the keyboard is frozen, then replayed unchanged to the focused window,
// so the program can put something on the clipboard before that very keystroke
// pastes; a program too busy to answer in time costs the keystroke nothing.
#pragma once

#include "platform/Keyboard.h"
#include "platform/x11/Xcb.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>

#include <xcb/xcb_keysyms.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class X11KeyTap final {
public:
    X11KeyTap();
    ~X11KeyTap();
    X11KeyTap(const X11KeyTap&) = delete;
    X11KeyTap& operator=(const X11KeyTap&) = delete;

    // False, with nothing grabbed, when another client holds Ctrl+V. onKey runs on
    // the thread that started the tap, from its event loop.
    bool start(std::function<void(const TappedKey&)> onKey);
    void stop();
    bool running() const { return onKey_ != nullptr; }

    // The program is about to type this key itself: its next press is not the
    // user's. Any thread.
    void markOwn(xcb_keycode_t code);

private:
    // A key with the modifiers that make it a paste key.
    struct Combo {
        xcb_keycode_t code = 0;
        uint16_t modifiers = 0;
        quint16 key = 0;  // in the key model
        bool required = false;
    };

    bool grab();
    void ungrab();
    // The tap's thread: waits for presses and keymap changes until stopped.
    void run();
    void handle(const xcb_generic_event_t* event);
    void pressed(const xcb_key_press_event_t& event, quint16 key);
    bool takeOwn(xcb_keycode_t code);

    Xcb xcb_;
    xcb_key_symbols_t* symbols_ = nullptr;
    QList<Combo> combos_;  // touched by the tap's thread only while it runs
    std::function<void(const TappedKey&)> onKey_;
    // Lives on the starting thread; onKey is posted to it.
    std::unique_ptr<QObject> receiver_;
    // The fake release X sends just before each auto-repeat press, per key.
    QHash<xcb_keycode_t, xcb_timestamp_t> repeatReleases_;

    std::thread thread_;
    int wakePipe_[2] = {-1, -1};
    std::mutex mutex_;
    std::condition_variable answered_;
    bool answer_ = false;
    bool quit_ = false;
    QList<std::pair<xcb_keycode_t, QElapsedTimer>> ownPresses_;
};
