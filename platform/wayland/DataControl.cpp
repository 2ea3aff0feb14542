/*
 * Reads and offers the clipboard and the primary selection over a Wayland data-control protocol.
 * DataControl holds a Binding, which attach makes as a Bound for the protocol the compositor has.
 * Compositor events reach Bound's handlers, which gather an offer's types, make it the current
 * selection and then tell the owner's callbacks; requests go the other way and are followed by a
 * flush. The owner's mutex covers the binding, its selections and the serial numbers, and
 * callbacks run outside it. A reader passes back the serial that offered gave, so a read meant for
 * a replaced selection is refused.
 */
#include "platform/wayland/DataControl.h"

#include "platform/wayland/WaylandInterfaces.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include <unistd.h>

namespace {

// The two protocols are the same on the wire; each is named here once, and Bound
// speaks whichever the compositor offers.
struct WlrDataControl {
    using Manager = zwlr_data_control_manager_v1;
    using Device = zwlr_data_control_device_v1;
    using Source = zwlr_data_control_source_v1;
    using Offer = zwlr_data_control_offer_v1;
    using DeviceListener = zwlr_data_control_device_v1_listener;
    using SourceListener = zwlr_data_control_source_v1_listener;
    using OfferListener = zwlr_data_control_offer_v1_listener;
    static constexpr auto getDevice = &zwlr_data_control_manager_v1_get_data_device;
    static constexpr auto createSource = &zwlr_data_control_manager_v1_create_data_source;
    static constexpr auto listenToDevice = &zwlr_data_control_device_v1_add_listener;
    static constexpr auto listenToSource = &zwlr_data_control_source_v1_add_listener;
    static constexpr auto listenToOffer = &zwlr_data_control_offer_v1_add_listener;
    static constexpr auto deviceVersion = &zwlr_data_control_device_v1_get_version;
    static constexpr auto setSelection = &zwlr_data_control_device_v1_set_selection;
    static constexpr auto setPrimarySelection = &zwlr_data_control_device_v1_set_primary_selection;
    // The lowest device version that has the request for setting the primary selection;
    // primaryAvailable compares against it.
    static constexpr uint32_t primarySince = ZWLR_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION_SINCE_VERSION;
    static constexpr auto offer = &zwlr_data_control_source_v1_offer;
    static constexpr auto receive = &zwlr_data_control_offer_v1_receive;
};

struct ExtDataControl {
    using Manager = ext_data_control_manager_v1;
    using Device = ext_data_control_device_v1;
    using Source = ext_data_control_source_v1;
    using Offer = ext_data_control_offer_v1;
    using DeviceListener = ext_data_control_device_v1_listener;
    using SourceListener = ext_data_control_source_v1_listener;
    using OfferListener = ext_data_control_offer_v1_listener;
    static constexpr auto getDevice = &ext_data_control_manager_v1_get_data_device;
    static constexpr auto createSource = &ext_data_control_manager_v1_create_data_source;
    static constexpr auto listenToDevice = &ext_data_control_device_v1_add_listener;
    static constexpr auto listenToSource = &ext_data_control_source_v1_add_listener;
    static constexpr auto listenToOffer = &ext_data_control_offer_v1_add_listener;
    static constexpr auto deviceVersion = &ext_data_control_device_v1_get_version;
    static constexpr auto setSelection = &ext_data_control_device_v1_set_selection;
    static constexpr auto setPrimarySelection = &ext_data_control_device_v1_set_primary_selection;
    static constexpr uint32_t primarySince = EXT_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION_SINCE_VERSION;
    static constexpr auto offer = &ext_data_control_source_v1_offer;
    static constexpr auto receive = &ext_data_control_offer_v1_receive;
};

// Hands a reader's file descriptor to whoever writes our contents, or closes it.
void deliver(const std::function<void(const QString&, int)>& writer, const char* mime, int fd)
{
    // The writer takes over the descriptor and has to close it when done, since the reader waits
    // for the end of the data. Without a writer, closing it here gives the reader an empty result
    // instead of a wait.
    if (writer)
        writer(QString::fromUtf8(mime), fd);
    else
        ::close(fd);
}

}  // namespace

// Hides the protocol, so that DataControl can hold either kind of Bound behind one pointer. These
// methods take no lock themselves: DataControl calls them with its mutex held.
class DataControl::Binding {
public:
    virtual ~Binding() = default;
    // The selection is another client's.
    virtual bool foreign(Which which) const = 0;
    // Its types, as kept.
    virtual QStringList types(Which which) const = 0;
    // Sends the request but leaves fd open; closing it is up to the caller.
    virtual void receive(Which which, const char* mime, int fd) = 0;
    // Takes the selection (or the primary selection) with a new source of ours.
    virtual void offer(const QStringList& mimes, bool primary) = 0;
    virtual bool primaryAvailable() const = 0;
};

// Holds one seat's data device with its offers and sources. Its address is registered as the
// listeners' data, so the object has to stay in place for as long as events can arrive.
template <typename Protocol>
class DataControl::Bound final : public DataControl::Binding {
    using Offer = typename Protocol::Offer;
    using Source = typename Protocol::Source;
    using Device = typename Protocol::Device;

public:
    Bound(DataControl& owner, typename Protocol::Manager* manager, wl_seat* seat)
        : owner_(owner)
        , manager_(manager)
        , device_(Protocol::getDevice(manager, seat))
    {
        // The entries follow the protocol's order of events. The listener is static because
        // libwayland keeps the pointer and does not copy the table.
        static const typename Protocol::DeviceListener listener = {eventOf<&Bound::dataOffer>,
            eventOf<&Bound::selection>, eventOf<&Bound::finished>, eventOf<&Bound::primarySelection>};
        Protocol::listenToDevice(device_.get(), &listener, this);
    }

    // False for an empty selection and while a source of ours is recorded, so the program does not
    // read its own contents back through the compositor.
    bool foreign(Which which) const override { return held(which).offer && !held(which).source; }
    QStringList types(Which which) const override { return held(which).types; }
    void receive(Which which, const char* mime, int fd) override { Protocol::receive(held(which).offer.get(), mime, fd); }
    bool primaryAvailable() const override { return Protocol::deviceVersion(device_.get()) >= Protocol::primarySince; }

    void offer(const QStringList& mimes, bool primary) override
    {
        using Listener = typename Protocol::SourceListener;
        // A send event carries the source, the type and the descriptor but not which selection is
        // meant, so each selection has a listener with its own send handler.
        static const Listener clipboardListener = {eventOf<&Bound::send>, eventOf<&Bound::cancelled>};
        static const Listener primaryListener = {eventOf<&Bound::sendPrimary>, eventOf<&Bound::cancelled>};
        // The source is kept in sources_ until it is cancelled, as the compositor may still ask
        // for its contents. The raw pointer stays valid when the vector grows, since only the
        // wrapper moves.
        Source* source = sources_.emplace_back(Protocol::createSource(manager_)).get();
        Protocol::listenToSource(source, primary ? &primaryListener : &clipboardListener, this);
        // The types have to be named before the source is set as a selection; the protocol treats
        // later ones as an error.
        for (const QString& mime : mimes)
            Protocol::offer(source, mime.toUtf8().constData());
        // An older source of ours is cancelled by the compositor once this one replaces it.
        Held& selection = held(primary ? Which::primary : Which::clipboard);
        selection.source = source;
        // Two offers in a row make this 2, and the next two selection events each take one off and
        // are reported as our own.
        ++selection.ownPending;
        if (primary)
            Protocol::setPrimarySelection(device_.get(), source);
        else
            Protocol::setSelection(device_.get(), source);
    }

private:
    // An offer announced but not yet made a selection, with its types so far.
    struct Announced {
        WaylandObject<Offer> offer;
        QStringList types;
        // Set when the offer names more than maxTypes types; select then keeps none of them.
        bool tooMany = false;
    };
    // One selection as this device last heard of it.
    struct Held {
        WaylandObject<Offer> offer;
        QStringList types;
        // Our newest source, among sources_, until another client's selection replaces it.
        Source* source = nullptr;
        // Selections of ours the compositor has yet to announce back.
        int ownPending = 0;
    };

    Held& held(Which which) { return which == Which::primary ? primary_ : clipboard_; }
    const Held& held(Which which) const { return which == Which::primary ? primary_ : clipboard_; }

    // The compositor announces an offer first, then its types, then the selection that uses it.
    // The listener has to be added right here, or the type events that follow would be lost.
    void dataOffer(Device*, Offer* offer)
    {
        static const typename Protocol::OfferListener listener = {eventOf<&Bound::offerType>};
        Protocol::listenToOffer(offer, &listener, this);
        const std::lock_guard lock(owner_.mutex_);
        announced_[offer].offer.reset(offer);
    }

    void offerType(Offer* offer, const char* mime)
    {
        // An overlong type is left out by itself and the rest of the offer stays, whereas too many
        // types empty the whole list.
        if (std::strlen(mime) > maxTypeBytes)
            return;
        const std::lock_guard lock(owner_.mutex_);
        Announced& announced = announced_[offer];
        if (announced.types.size() < maxTypes)
            announced.types.append(QString::fromUtf8(mime));
        else
            announced.tooMany = true;
    }

    // Makes offer the selection's current one and tells listener.
    void select(Which which, Offer* offer, const std::function<void(bool, bool, quint64)>& listener)
    {
        bool own = false;
        quint64 serial = 0;
        {
            const std::lock_guard lock(owner_.mutex_);
            Held& selection = held(which);
            Announced announced;
            // A null offer means that the selection is now empty; it has no entry here, and
            // announced keeps its empty defaults.
            if (auto entry = announced_.extract(offer))
                announced = std::move(entry.mapped());
            // The assignment releases the previous offer, so it is skipped when the compositor
            // names the offer already held. An offer without an entry is wrapped here to be owned
            // all the same, and a null one leaves the wrapper empty.
            if (offer != selection.offer.get())
                selection.offer = announced.offer ? std::move(announced.offer) : WaylandObject<Offer>(offer);
            // Raised for our own and for empty selections too. If offered gave 4 and a new
            // selection makes it 5, a receive with 4 is refused.
            serial = ++owner_.serial(which);
            selection.types = offer && !announced.tooMany ? announced.types : QStringList();
            if (selection.ownPending > 0) {
                --selection.ownPending;
                own = true;
            }
        }
        // Called after the lock is released, so that the listener can call offered or receive,
        // which take the same mutex.
        if (listener)
            listener(own, offer == nullptr, serial);
    }

    void selection(Device*, Offer* offer) { select(Which::clipboard, offer, owner_.onSelection); }
    void primarySelection(Device*, Offer* offer) { select(Which::primary, offer, owner_.onPrimarySelection); }

    void finished(Device*)
    {
        // The compositor will send nothing more on this device: both selections read as empty from now on.
        const std::lock_guard lock(owner_.mutex_);
        // The new serials also make receive refuse reads that were prepared before this.
        for (const Which which : {Which::clipboard, Which::primary}) {
            held(which).types.clear();
            ++owner_.serial(which);
        }
    }

    void send(Source*, const char* mime, int32_t fd) { deliver(owner_.onSend, mime, fd); }
    void sendPrimary(Source*, const char* mime, int32_t fd) { deliver(owner_.onSendPrimary, mime, fd); }

    void cancelled(Source* source)
    {
        const std::lock_guard lock(owner_.mutex_);
        // These pointers do not own the source, so they are cleared before it is destroyed below.
        // When a newer source of ours has replaced this one, neither matches and the newer one
        // stays recorded.
        for (Held* selection : {&clipboard_, &primary_}) {
            if (selection->source == source)
                selection->source = nullptr;
        }
        std::erase_if(sources_, [source](const WaylandObject<Source>& held) { return held.get() == source; });
    }

    DataControl& owner_;
    // Used for making sources and not released here.
    typename Protocol::Manager* manager_;
    // Declared first: the objects made on it go before it.
    WaylandObject<Device> device_;
    // Offers wait here between dataOffer and select, keyed by their proxy.
    std::map<Offer*, Announced> announced_;
    Held clipboard_;
    Held primary_;
    // Every source of ours the compositor has not cancelled yet.
    std::vector<WaylandObject<Source>> sources_;
};

DataControl::DataControl(WaylandConnection& connection)
    : connection_(connection)
{
    connection.add(*this);
    // Tells whether a binding existed once the connection had taken this object in; attach and
    // detach do not change it afterwards.
    available_ = bound_ != nullptr;
}

DataControl::~DataControl()
{
    // The connection's thread has stopped by now.
    detach();
}

void DataControl::attach()
{
    const std::lock_guard lock(mutex_);
    // Without a seat, or with neither protocol, there is no binding: offers then do nothing and
    // reads are refused.
    wl_seat* seat = connection_.seat();
    if (!seat)
        return;
    // The standard protocol where the compositor has it, the wlroots one otherwise.
    if (ext_data_control_manager_v1* manager = connection_.extDataControl())
        bound_ = std::make_unique<Bound<ExtDataControl>>(*this, manager, seat);
    else if (zwlr_data_control_manager_v1* manager = connection_.wlrDataControl())
        bound_ = std::make_unique<Bound<WlrDataControl>>(*this, manager, seat);
}

void DataControl::detach()
{
    const std::lock_guard lock(mutex_);
    bound_.reset();
    // Reads of the selections before are over: the next ones have other numbers.
    ++clipboardSerial_;
    ++primarySerial_;
}

DataControl::Offered DataControl::offered(Which which)
{
    const std::lock_guard lock(mutex_);
    if (!bound_ || !bound_->foreign(which))
        return {};
    // The serial and the types are taken under one lock, so they belong to the same selection.
    return {serial(which), bound_->types(which)};
}

bool DataControl::receive(quint64 serial, const QString& mime, int fd, Which which)
{
    {
        const std::lock_guard lock(mutex_);
        // This method takes over fd on both paths: a refused read closes it here, an accepted one
        // after the request is queued.
        if (!bound_ || !bound_->foreign(which) || serial != this->serial(which)) {
            ::close(fd);
            return false;
        }
        bound_->receive(which, mime.toUtf8().constData(), fd);
    }
    ::close(fd);
    // libwayland duplicates the descriptor when it queues the request, so our copy can be closed
    // before the flush. Were it left open, a reader on the same pipe would never see the end of
    // the data.
    connection_.flush();
    // True means that the request was sent, not that contents have arrived.
    return true;
}

void DataControl::offer(const QStringList& mimes)
{
    {
        const std::lock_guard lock(mutex_);
        if (!bound_)
            return;
        bound_->offer(mimes, false);
    }
    connection_.flush();
}

bool DataControl::primaryAvailable() const
{
    const std::lock_guard lock(mutex_);
    return bound_ && bound_->primaryAvailable();
}

void DataControl::offerPrimary(const QStringList& mimes)
{
    {
        const std::lock_guard lock(mutex_);
        // Checked under the same lock as the offer, because an older device lacks the request and
        // sending it would be a protocol error. The binding is asked directly, since DataControl's
        // own primaryAvailable takes the mutex itself.
        if (!bound_ || !bound_->primaryAvailable())
            return;
        bound_->offer(mimes, true);
    }
    connection_.flush();
}
