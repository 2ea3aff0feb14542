// Reads the CLIPBOARD selection from whichever client owns it, on a connection of
// its own and against a deadline: a client that never answers costs the caller no
// more than the time it allowed. Large data sent in pieces (INCR) is followed to
// its end, the deadline or the size limit.
#pragma once

#include "platform/x11/Xcb.h"

#include <QDeadlineTimer>

class SelectionReader final {
public:
    struct Reply {
        QByteArray bytes;
        QString type;  // the type the owner gave the data, e.g. "STRING"
    };

    // The owner's targets (TARGETS), by name; empty when it has none or did not answer.
    QStringList targets(QDeadlineTimer deadline);
    // The data of one target; none when there is no owner, it refused, the data is
    // larger than maxBytes, or the deadline passed.
    std::optional<Reply> convert(const QString& target, QDeadlineTimer deadline, qint64 maxBytes);

private:
    bool connect();
    // Forgets the connection: whatever a late owner still sends goes nowhere.
    void reset();
    XcbPtr<xcb_generic_event_t> waitFor(bool (*wanted)(const xcb_generic_event_t*, const SelectionReader&), QDeadlineTimer deadline);
    std::optional<Reply> readIncrementally(QDeadlineTimer deadline, qint64 maxBytes);

    std::unique_ptr<Xcb> xcb_;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
    xcb_atom_t incr_ = XCB_NONE;
    xcb_atom_t target_ = XCB_NONE;  // the target being converted
};
