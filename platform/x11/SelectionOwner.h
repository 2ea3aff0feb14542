// Serves what this program put on CLIPBOARD to the clients that ask for it: the
// list of targets, and each target's data in one reply or, when large, in INCR
// pieces as the requestor takes them.
#pragma once

#include "platform/x11/Xcb.h"

#include <QElapsedTimer>

class SelectionOwner final {
public:
    // One target offered, with the type its data is sent as; a target without
    // bytes is listed but refused when asked for.
    struct Offer {
        xcb_atom_t target = XCB_NONE;
        xcb_atom_t type = XCB_NONE;
        std::optional<QByteArray> bytes;
    };

    // selection: the selection's atom, CLIPBOARD's when none is given.
    SelectionOwner(Xcb& xcb, xcb_window_t window, xcb_atom_t selection = XCB_NONE);

    // Takes CLIPBOARD as of time and serves these offers until another client
    // takes it; the server refuses when someone took it after that time.
    void own(QList<Offer> offers, xcb_timestamp_t time = XCB_CURRENT_TIME);
    // Replaces what is served without taking CLIPBOARD again.
    void serve(QList<Offer> offers) { offers_ = std::move(offers); }
    bool owning() const { return owning_; }
    // Handles an event that concerns serving; answers whether it was one.
    bool handle(const xcb_generic_event_t* event);

private:
    struct Transfer {
        xcb_window_t requestor = XCB_NONE;
        xcb_atom_t property = XCB_NONE;
        xcb_atom_t type = XCB_NONE;
        QByteArray bytes;
        qsizetype sent = 0;
        bool finished = false;  // the closing empty piece is out
        QElapsedTimer idle;
    };

    void answer(const xcb_selection_request_event_t& request);
    // Answers whether the property was written.
    bool reply(const xcb_selection_request_event_t& request, xcb_atom_t property);
    void continueTransfer(const xcb_property_notify_event_t& notify);
    void dropStaleTransfers();

    Xcb& xcb_;
    xcb_window_t window_;
    xcb_atom_t clipboard_;
    xcb_atom_t targets_;
    xcb_atom_t incr_;
    bool owning_ = false;
    QList<Offer> offers_;
    QList<Transfer> transfers_;
};
