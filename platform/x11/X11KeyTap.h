// The paste-key tap on X11: a synchronous passive grab of Ctrl+V on the root
// window. Each press is handed to the program while the keyboard is frozen, then
// replayed unchanged to the focused window, so the program can put something on
// the clipboard before that very keystroke pastes.
#pragma once

#include "platform/Keyboard.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QHash>
#include <QList>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class X11KeyTap final : public QAbstractNativeEventFilter {
public:
    X11KeyTap(xcb_connection_t* connection, xcb_window_t root);
    ~X11KeyTap() override;
    X11KeyTap(const X11KeyTap&) = delete;
    X11KeyTap& operator=(const X11KeyTap&) = delete;

    // False, with nothing grabbed, when another client holds Ctrl+V.
    bool start(std::function<void(const TappedKey&)> onKey);
    void stop();
    bool running() const { return onKey_ != nullptr; }

    // The program is about to type this key itself: its next press is not the user's.
    void markOwn(xcb_keycode_t code);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool grab();
    void ungrab();
    void pressed(const xcb_key_press_event_t& event);
    bool takeOwn(xcb_keycode_t code);
    // Frees the keyboard even when the program is too slow to answer.
    void watch();
    void arm(xcb_timestamp_t time);
    void disarm();

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_key_symbols_t* symbols_;
    QList<xcb_keycode_t> codes_;  // the keys that type v
    std::function<void(const TappedKey&)> onKey_;
    // The fake release X sends just before each auto-repeat press, per key.
    QHash<xcb_keycode_t, xcb_timestamp_t> repeatReleases_;
    QList<std::pair<xcb_keycode_t, QElapsedTimer>> ownPresses_;

    std::thread watchdog_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool armed_ = false;
    bool quit_ = false;
    xcb_timestamp_t frozenAt_ = 0;
    std::chrono::steady_clock::time_point deadline_;
};
