// Reads the CLIPBOARD selection from whichever client owns it, on a connection of
// its own and against a deadline: a client that never answers costs the caller no
// more than the time it allowed. Large data sent in pieces (INCR) is followed to
// its end, the deadline or the size limit, as long as every piece comes in time.
//
// A read can be pinned to one change of the selection (its owner and the time it
// was taken): the owner is asked with that time, and the read gives up as soon as
// the selection changes again, so one copy's types and data never come from two
// owners.
#pragma once

#include "platform/x11/Xcb.h"

#include <QDeadlineTimer>

class SelectionReader final {
public:
    // selection: the selection's name, CLIPBOARD or PRIMARY.
    explicit SelectionReader(QString selection = QStringLiteral("CLIPBOARD"))
        : selectionName_(std::move(selection))
    {
    }

    struct Reply {
        QByteArray bytes;
        QString type;  // the type the owner gave the data, e.g. "STRING"
    };
    // One taking of the selection, as XFixes reports it.
    struct Change {
        xcb_window_t owner = XCB_NONE;
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        bool operator==(const Change&) const = default;
    };

    // Each wait for the next INCR piece ends after this long. The answer to a
    // request is waited for until the read's deadline, since the owner may be
    // answering other clients first.
    static constexpr int pieceTimeoutMs = 3000;

    // The owner's targets (TARGETS), by name; empty when it has none or did not answer.
    QStringList targets(QDeadlineTimer deadline);
    // The data of one target; none when there is no owner, it refused, the data is
    // larger than maxBytes, or the deadline passed.
    std::optional<Reply> convert(const QString& target, QDeadlineTimer deadline, qint64 maxBytes);

    // Connects now, if not yet, and follows the selection's changes from here on.
    bool open();
    // Every read from now on belongs to this change, until unpinned (none).
    void pin(std::optional<Change> change);
    // The selection changed after the pinned change: what is read now belongs to another copy.
    bool superseded();

    // Who holds the selection now, and whether that is the window manager (under
    // a Wayland compositor: its bridge to the Wayland clipboard); none without a display.
    struct Holder {
        Change change;
        bool windowManager = false;
    };
    std::optional<Holder> holder();

private:
    // Forgets the connection: whatever a late owner still sends goes nowhere.
    void reset();
    // Handles a notice of a change of the selection; answers whether it was one.
    bool noteChange(const xcb_generic_event_t* event);
    // Takes in every notice the server sent so far (a round trip).
    void catchUp();
    XcbPtr<xcb_generic_event_t> waitFor(bool (*wanted)(const xcb_generic_event_t*, const SelectionReader&), QDeadlineTimer deadline);
    std::optional<Reply> readIncrementally(QDeadlineTimer deadline, qint64 maxBytes);

    std::unique_ptr<Xcb> xcb_;
    xcb_window_t window_ = XCB_NONE;
    QString selectionName_;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
    xcb_atom_t incr_ = XCB_NONE;
    xcb_atom_t target_ = XCB_NONE;  // the target being converted
    uint8_t xfixesEvent_ = 0;

    std::optional<Change> pinned_;
    // The selection as this connection last saw it change; the time is unknown
    // (CurrentTime) when it was only asked for its owner.
    Change current_;
};
