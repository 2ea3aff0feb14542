// The seat's clipboard and primary selection through a data-control protocol
// (zwlr v2 or ext-data-control-v1, whichever the compositor offers): every change
// is seen without keyboard focus, another client's contents are read, and this
// program can offer contents of its own. Events arrive on the connection's thread; the
// calls below may come from any thread. What is kept of an offer's types is
// bounded, however many the owner names.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/wayland/WaylandConnection.h"

#include <functional>
#include <memory>
#include <mutex>

class DataControl final : public WaylandConnection::Part {
public:
    explicit DataControl(WaylandConnection& connection);
    ~DataControl() override;
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;

    // False when the compositor offered no data-control protocol (or no seat) at start.
    bool available() const { return available_; }

    // The most types of one offer, and the longest name kept (longer ones are no
    // MIME type: a type and a subtype have at most 127 characters each). An offer
    // of more types is offered as none: a marker could be among those not kept.
    static constexpr int maxTypes = 256;
    static constexpr int maxTypeBytes = 255;

    // Which of the seat's selections a read is about.
    enum class Which { clipboard, primary };

    // Another client's selection: its number among this device's selections,
    // and its MIME types in the owner's order.
    struct Offered {
        quint64 serial = 0;  // 0: the selection is empty or ours
        QStringList types;
    };
    Offered offered(Which which = Which::clipboard);
    // Asks the owner of that selection to write one type into fd (which this
    // call closes); false when it is no longer the current selection.
    bool receive(quint64 serial, const QString& mime, int fd, Which which = Which::clipboard);
    // Takes the selection with a source of ours offering these types; its
    // contents are asked for through onSend.
    void offer(const QStringList& mimes);
    // False when the compositor's protocol version has no primary selection.
    bool primaryAvailable() const;
    // Takes the primary selection (what terminals paste with Shift+Insert) the
    // same way; its contents are asked for through onSendPrimary.
    void offerPrimary(const QStringList& mimes);

    // Told on the connection's thread whenever the selection changed: to another
    // client's contents (own false), to ours, or to nothing (empty); serial
    // names it as offered() does.
    std::function<void(bool own, bool empty, quint64 serial)> onSelection;
    // The same for the primary selection, where primaryAvailable().
    std::function<void(bool own, bool empty, quint64 serial)> onPrimarySelection;
    // Told on the connection's thread when a reader wants one type of our
    // contents, to be written into fd.
    std::function<void(const QString& mime, int fd)> onSend;
    // The same for our primary selection.
    std::function<void(const QString& mime, int fd)> onSendPrimary;

    // Binds the device on the connection as it is now; lets it and every offer go.
    void attach() override;
    void detach() override;

private:
    // The device and what was made on it, for whichever protocol is bound; its
    // calls are made, and its events handled, under mutex_.
    class Binding;
    template <typename Protocol>
    class Bound;

    // Numbers each selection's changes, across connections, so that a read names the one it reads.
    quint64& serial(Which which) { return which == Which::primary ? primarySerial_ : clipboardSerial_; }

    WaylandConnection& connection_;
    bool available_ = false;
    mutable std::mutex mutex_;
    std::unique_ptr<Binding> bound_;
    quint64 clipboardSerial_ = 0;
    quint64 primarySerial_ = 0;
};
