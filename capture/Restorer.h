// Keeps a copy pastable after the application that made it has gone: X11 empties
// CLIPBOARD when its owner exits, and then the newest history entry is put back,
// as a write of the program's own that the watcher does not record again.
#pragma once

#include "platform/Notice.h"

class Store;
class Watcher;

class Restorer final {
public:
    // Listens on the watcher's pasteboard for contents that vanished with their owner.
    Restorer(Store& store, Watcher& watcher);
    Restorer(const Restorer&) = delete;
    Restorer& operator=(const Restorer&) = delete;

    // Writes the newest history entry as it was recorded, when the clipboard is
    // still empty; answers whether it did.
    bool restore();

private:
    Store& store_;
    Watcher& watcher_;
    Notice::Listening ownerGone_;
};
