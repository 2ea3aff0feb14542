// One connection to the X server, with the atom cache and property reads that
// the X11 implementations share.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

// An event or reply as xcb hands it out, freed with free().
template <typename T>
using XcbPtr = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
XcbPtr<T> xcbPtr(T* p)
{
    return XcbPtr<T>(p, &std::free);
}

class Xcb final {
public:
    // Connects to $DISPLAY; check ok() before use.
    Xcb();
    ~Xcb();
    Xcb(const Xcb&) = delete;
    Xcb& operator=(const Xcb&) = delete;

    // Connected, and the connection has not failed since.
    bool ok() const;
    xcb_connection_t* get() const { return connection_; }
    xcb_window_t root() const { return root_; }

    xcb_atom_t atom(const QString& name);
    // The names of several atoms in one round trip; an unknown atom gives "".
    QStringList atomNames(const QList<xcb_atom_t>& atoms);
    // An input-only window of this client's that is never mapped: somewhere to own
    // a selection and to receive properties.
    xcb_window_t createWindow(uint32_t eventMask);

    struct Property {
        xcb_atom_t type = XCB_NONE;
        QByteArray value;
        bool complete = true;  // false when more than the requested length was there
    };
    // Asks for up to maxBytes of a property; the reply is fetched separately, so
    // several requests can share one round trip.
    xcb_get_property_cookie_t requestProperty(xcb_window_t window, xcb_atom_t property, qint64 maxBytes, bool remove = false);
    // None when the property does not exist or the request failed.
    std::optional<Property> propertyReply(xcb_get_property_cookie_t cookie);
    std::optional<Property> property(xcb_window_t window, xcb_atom_t property, qint64 maxBytes, bool remove = false);

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    QHash<QString, xcb_atom_t> atoms_;
    QHash<xcb_atom_t, QString> names_;
};
