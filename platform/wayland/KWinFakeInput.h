// Typing the paste keystroke through KWin's fake input, which KWin offers only to
// a program that a desktop entry names by its absolute path and lists the
// protocol for. Keys count once the program has said who it is (authenticate).
// One device is kept for the whole session: KWin drops the seat's keyboard with
// the last device, so one is never made and let go per keystroke.
#pragma once

#include "platform/KeyTyper.h"
#include "platform/wayland/WaylandConnection.h"

#include <mutex>

struct org_kde_kwin_fake_input;

class KWinFakeInput final : public WaylandConnection::Part, public KeyTyper {
public:
    explicit KWinFakeInput(WaylandConnection& connection);
    ~KWinFakeInput() override;
    KWinFakeInput(const KWinFakeInput&) = delete;
    KWinFakeInput& operator=(const KWinFakeInput&) = delete;

    // False when the compositor did not offer fake input at start.
    bool available() const override { return available_; }
    // Any thread.
    void typePaste() override;

    // Binds the device on the connection as it is now and authenticates; lets it go.
    void attach() override;
    void detach() override;

private:
    WaylandConnection& connection_;
    bool available_ = false;
    std::mutex mutex_;
    WaylandObject<org_kde_kwin_fake_input> device_;
};
