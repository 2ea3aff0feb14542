#include "platform/wayland/DataControl.h"

#include "platform/wayland/WaylandConnection.h"

#include "ext-data-control-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstring>

#include <unistd.h>

// The two protocols are the same on the wire; this table hides which one is bound.
struct DataControl::Api {
    wl_proxy* (*createSource)(wl_proxy* manager);
    wl_proxy* (*getDevice)(wl_proxy* manager, wl_seat* seat);
    void (*setSelection)(wl_proxy* device, wl_proxy* source);
    void (*setPrimarySelection)(wl_proxy* device, wl_proxy* source);
    uint32_t primarySince;
    void (*destroyDevice)(wl_proxy* device);
    void (*offer)(wl_proxy* source, const char* mime);
    void (*destroySource)(wl_proxy* source);
    void (*receive)(wl_proxy* offer, const char* mime, int fd);
    void (*destroyOffer)(wl_proxy* offer);
};

namespace {

template <typename T>
T* as(wl_proxy* proxy)
{
    return reinterpret_cast<T*>(proxy);
}

wl_proxy* proxy(void* object)
{
    return static_cast<wl_proxy*>(object);
}

constexpr DataControl::Api wlrApi = {
    [](wl_proxy* m) { return proxy(zwlr_data_control_manager_v1_create_data_source(as<zwlr_data_control_manager_v1>(m))); },
    [](wl_proxy* m, wl_seat* seat) {
        return proxy(zwlr_data_control_manager_v1_get_data_device(as<zwlr_data_control_manager_v1>(m), seat));
    },
    [](wl_proxy* d, wl_proxy* s) {
        zwlr_data_control_device_v1_set_selection(as<zwlr_data_control_device_v1>(d), as<zwlr_data_control_source_v1>(s));
    },
    [](wl_proxy* d, wl_proxy* s) {
        zwlr_data_control_device_v1_set_primary_selection(
            as<zwlr_data_control_device_v1>(d), as<zwlr_data_control_source_v1>(s));
    },
    ZWLR_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION_SINCE_VERSION,
    [](wl_proxy* d) { zwlr_data_control_device_v1_destroy(as<zwlr_data_control_device_v1>(d)); },
    [](wl_proxy* s, const char* mime) { zwlr_data_control_source_v1_offer(as<zwlr_data_control_source_v1>(s), mime); },
    [](wl_proxy* s) { zwlr_data_control_source_v1_destroy(as<zwlr_data_control_source_v1>(s)); },
    [](wl_proxy* o, const char* mime, int fd) {
        zwlr_data_control_offer_v1_receive(as<zwlr_data_control_offer_v1>(o), mime, fd);
    },
    [](wl_proxy* o) { zwlr_data_control_offer_v1_destroy(as<zwlr_data_control_offer_v1>(o)); },
};

constexpr DataControl::Api extApi = {
    [](wl_proxy* m) { return proxy(ext_data_control_manager_v1_create_data_source(as<ext_data_control_manager_v1>(m))); },
    [](wl_proxy* m, wl_seat* seat) {
        return proxy(ext_data_control_manager_v1_get_data_device(as<ext_data_control_manager_v1>(m), seat));
    },
    [](wl_proxy* d, wl_proxy* s) {
        ext_data_control_device_v1_set_selection(as<ext_data_control_device_v1>(d), as<ext_data_control_source_v1>(s));
    },
    [](wl_proxy* d, wl_proxy* s) {
        ext_data_control_device_v1_set_primary_selection(as<ext_data_control_device_v1>(d), as<ext_data_control_source_v1>(s));
    },
    EXT_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION_SINCE_VERSION,
    [](wl_proxy* d) { ext_data_control_device_v1_destroy(as<ext_data_control_device_v1>(d)); },
    [](wl_proxy* s, const char* mime) { ext_data_control_source_v1_offer(as<ext_data_control_source_v1>(s), mime); },
    [](wl_proxy* s) { ext_data_control_source_v1_destroy(as<ext_data_control_source_v1>(s)); },
    [](wl_proxy* o, const char* mime, int fd) { ext_data_control_offer_v1_receive(as<ext_data_control_offer_v1>(o), mime, fd); },
    [](wl_proxy* o) { ext_data_control_offer_v1_destroy(as<ext_data_control_offer_v1>(o)); },
};

// Listener tables laid out as the generated ones of both protocols are.
struct DeviceListener {
    void (*dataOffer)(void*, wl_proxy*, wl_proxy*);
    void (*selection)(void*, wl_proxy*, wl_proxy*);
    void (*finished)(void*, wl_proxy*);
    void (*primarySelection)(void*, wl_proxy*, wl_proxy*);
};
struct OfferListener {
    void (*offer)(void*, wl_proxy*, const char*);
};
struct SourceListener {
    void (*send)(void*, wl_proxy*, const char*, int);
    void (*cancelled)(void*, wl_proxy*);
};

// Hands a reader's file descriptor to whoever writes our contents, or closes it.
void deliver(const std::function<void(const QString&, int)>& writer, const char* mime, int fd)
{
    if (writer)
        writer(QString::fromUtf8(mime), fd);
    else
        ::close(fd);
}

template <typename Listener>
void listen(wl_proxy* object, const Listener& listener, void* data)
{
    wl_proxy_add_listener(object, reinterpret_cast<void (**)(void)>(const_cast<Listener*>(&listener)), data);
}

}  // namespace

DataControl::DataControl(WaylandConnection& connection)
    : connection_(connection)
{
    connection.add(*this);
    available_ = device_ != nullptr;
}

DataControl::~DataControl()
{
    // The connection's thread has stopped by now.
    detach();
}

void DataControl::attach()
{
    const std::lock_guard lock(mutex_);
    // The standard protocol where the compositor has it, the wlroots one otherwise.
    if (connection_.extDataControl()) {
        api_ = &extApi;
        manager_ = connection_.extDataControl();
    } else if (connection_.wlrDataControl()) {
        api_ = &wlrApi;
        manager_ = connection_.wlrDataControl();
    }
    if (!manager_ || !connection_.seat())
        return;
    static const DeviceListener listener = {&DataControl::dataOffer, &DataControl::selection, &DataControl::finished,
        &DataControl::primarySelection};
    device_ = api_->getDevice(manager_, connection_.seat());
    listen(device_, listener, this);
}

void DataControl::detach()
{
    const std::lock_guard lock(mutex_);
    for (const auto& [offer, types] : announced_)
        api_->destroyOffer(offer);
    announced_.clear();
    forget(clipboard_);
    forget(primary_);
    if (device_)
        api_->destroyDevice(std::exchange(device_, nullptr));
    manager_ = nullptr;
}

void DataControl::forget(Held& held)
{
    if (held.offer)
        api_->destroyOffer(std::exchange(held.offer, nullptr));
    held.types.clear();
    // Reads of the selection before are over: the next one has another number.
    ++held.serial;
    if (held.source)
        api_->destroySource(std::exchange(held.source, nullptr));
    held.ownPending = 0;
}

DataControl::Offered DataControl::offered(Which which)
{
    const std::lock_guard lock(mutex_);
    const Held& selection = held(which);
    if (!selection.offer || selection.source)
        return {};
    return {selection.serial, selection.types};
}

bool DataControl::receive(quint64 serial, const QString& mime, int fd, Which which)
{
    {
        const std::lock_guard lock(mutex_);
        const Held& selection = held(which);
        if (!selection.offer || selection.source || serial != selection.serial) {
            ::close(fd);
            return false;
        }
        api_->receive(selection.offer, mime.toUtf8().constData(), fd);
    }
    ::close(fd);
    connection_.flush();
    return true;
}

void DataControl::offer(const QStringList& mimes)
{
    {
        const std::lock_guard lock(mutex_);
        if (!device_)
            return;
        // The old source is cancelled by the compositor once this one replaces it.
        clipboard_.source = newSource(mimes, false);
        api_->setSelection(device_, clipboard_.source);
        ++clipboard_.ownPending;
    }
    connection_.flush();
}

bool DataControl::primaryAvailable() const
{
    return device_ && wl_proxy_get_version(device_) >= api_->primarySince;
}

void DataControl::offerPrimary(const QStringList& mimes)
{
    {
        const std::lock_guard lock(mutex_);
        if (!device_ || wl_proxy_get_version(device_) < api_->primarySince)
            return;
        primary_.source = newSource(mimes, true);
        api_->setPrimarySelection(device_, primary_.source);
        ++primary_.ownPending;
    }
    connection_.flush();
}

wl_proxy* DataControl::newSource(const QStringList& mimes, bool primary)
{
    static const SourceListener clipboardListener = {&DataControl::send, &DataControl::cancelled};
    static const SourceListener primaryListener = {&DataControl::sendPrimary, &DataControl::cancelled};
    wl_proxy* source = api_->createSource(manager_);
    listen(source, primary ? primaryListener : clipboardListener, this);
    for (const QString& mime : mimes)
        api_->offer(source, mime.toUtf8().constData());
    return source;
}

void DataControl::dataOffer(void* data, wl_proxy*, wl_proxy* offer)
{
    auto* self = static_cast<DataControl*>(data);
    static const OfferListener listener = {&DataControl::offerType};
    listen(offer, listener, self);
    const std::lock_guard lock(self->mutex_);
    self->announced_[offer];
}

void DataControl::offerType(void* data, wl_proxy* offer, const char* mime)
{
    auto* self = static_cast<DataControl*>(data);
    if (std::strlen(mime) > maxTypeBytes)
        return;
    const std::lock_guard lock(self->mutex_);
    Announced& announced = self->announced_[offer];
    if (announced.types.size() < maxTypes)
        announced.types.append(QString::fromUtf8(mime));
    else
        announced.tooMany = true;
}

void DataControl::select(Which which, wl_proxy* offer, const std::function<void(bool, bool, quint64)>& listener)
{
    bool own = false;
    quint64 serial = 0;
    {
        const std::lock_guard lock(mutex_);
        Held& selection = held(which);
        if (selection.offer && selection.offer != offer)
            api_->destroyOffer(selection.offer);
        selection.offer = offer;
        serial = ++selection.serial;
        const Announced& announced = announced_[offer];
        selection.types = offer && !announced.tooMany ? announced.types : QStringList();
        announced_.erase(offer);
        if (selection.ownPending > 0) {
            --selection.ownPending;
            own = true;
        }
    }
    if (listener)
        listener(own, offer == nullptr, serial);
}

void DataControl::selection(void* data, wl_proxy*, wl_proxy* offer)
{
    auto* self = static_cast<DataControl*>(data);
    self->select(Which::clipboard, offer, self->onSelection);
}

void DataControl::primarySelection(void* data, wl_proxy*, wl_proxy* offer)
{
    auto* self = static_cast<DataControl*>(data);
    self->select(Which::primary, offer, self->onPrimarySelection);
}

void DataControl::finished(void* data, wl_proxy*)
{
    // The compositor will send nothing more on this device: both selections read as empty from now on.
    auto* self = static_cast<DataControl*>(data);
    const std::lock_guard lock(self->mutex_);
    for (Held* selection : {&self->clipboard_, &self->primary_}) {
        selection->types.clear();
        ++selection->serial;
    }
}

void DataControl::send(void* data, wl_proxy*, const char* mime, int fd)
{
    deliver(static_cast<DataControl*>(data)->onSend, mime, fd);
}

void DataControl::sendPrimary(void* data, wl_proxy*, const char* mime, int fd)
{
    deliver(static_cast<DataControl*>(data)->onSendPrimary, mime, fd);
}

void DataControl::cancelled(void* data, wl_proxy* source)
{
    auto* self = static_cast<DataControl*>(data);
    const std::lock_guard lock(self->mutex_);
    for (Held* selection : {&self->clipboard_, &self->primary_}) {
        if (selection->source == source)
            selection->source = nullptr;
    }
    self->api_->destroySource(source);
}
