/*
 * Opens one connection to the X server, keeps the root window of the screen the display name
 * selects, and serves atoms and window properties over it. Atom lookups in either direction fill
 * the same pair of hashes, so a resolved atom costs no further round trip. A property read is
 * split in two: the request only queues, the reply waits for the server, and callers with several
 * reads send every request before fetching the first reply.
 */
#include "platform/x11/Xcb.h"

Xcb::Xcb()
{
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    // xcb_connect() gives an object even on failure, never null. Returning here leaves root_ at
    // XCB_NONE, which ok() reports as unusable.
    if (xcb_connection_has_error(connection_))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem > 0)
        root_ = screens.data->root;
}

Xcb::~Xcb()
{
    // Needed for a failed connection too, since xcb still allocates an object for it.
    xcb_disconnect(connection_);
}

bool Xcb::ok() const
{
    return root_ != XCB_NONE && !xcb_connection_has_error(connection_);
}

xcb_atom_t Xcb::atom(const QString& name)
{
    if (const auto it = atoms_.constFind(name); it != atoms_.cend())
        return *it;
    const QByteArray latin = name.toLatin1();
    const auto reply = xcbPtr(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, false, uint16_t(latin.size()), latin.constData()), nullptr));
    // The server creates a name it does not know, so no reply means a failed request. It is not
    // cached, and the next call asks again.
    if (!reply)
        return XCB_NONE;
    atoms_.insert(name, reply->atom);
    names_.insert(reply->atom, name);
    return reply->atom;
}

QStringList Xcb::atomNames(const QList<xcb_atom_t>& atoms)
{
    QHash<xcb_atom_t, xcb_get_atom_name_cookie_t> asked;
    for (xcb_atom_t atom : atoms) {
        if (atom != XCB_NONE && !names_.contains(atom) && !asked.contains(atom))
            asked.insert(atom, xcb_get_atom_name(connection_, atom));
    }
    // Every request went out in the loop above, so only the first reply costs a wait.
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
        const auto reply = xcbPtr(xcb_get_atom_name_reply(connection_, it.value(), nullptr));
        if (!reply)
            continue;
        const QString name = QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
        names_.insert(it.key(), name);
        atoms_.insert(name, it.key());
    }
    QStringList names;
    // Follows the input's order and length, repeats included, so callers can match names to atoms
    // by index.
    for (xcb_atom_t atom : atoms)
        names.append(names_.value(atom));
    return names;
}

xcb_window_t Xcb::createWindow(uint32_t eventMask)
{
    const xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
        XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
    // xcb only buffers requests; without the flush the server might not hear of the window until
    // much later.
    xcb_flush(connection_);
    return window;
}

xcb_get_property_cookie_t Xcb::requestProperty(xcb_window_t window, xcb_atom_t property, qint64 maxBytes, bool remove)
{
    // Lengths are counted in 32-bit units; one more than asked tells "complete" apart.
    const uint32_t units = uint32_t(std::min<qint64>(maxBytes / 4 + 1, UINT32_MAX / 4));
    // For 4096 bytes this asks for 1025 units, so a value may run up to 4 bytes past maxBytes.
    // With remove set, the server deletes the property only once nothing of it is left unread.
    return xcb_get_property(connection_, remove, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, units);
}

std::optional<Xcb::Property> Xcb::propertyReply(xcb_get_property_cookie_t cookie)
{
    const auto reply = xcbPtr(xcb_get_property_reply(connection_, cookie, nullptr));
    // A property that does not exist still gets a successful reply, with type None; one that
    // exists but is empty passes and gives an empty value.
    if (!reply || reply->type == XCB_NONE)
        return std::nullopt;
    Property property;
    property.type = reply->type;
    const int length = xcb_get_property_value_length(reply.get());
    // A deep copy, because the reply's memory is freed on return.
    property.value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
    property.complete = reply->bytes_after == 0;
    return property;
}

std::optional<Xcb::Property> Xcb::property(xcb_window_t window, xcb_atom_t property, qint64 maxBytes, bool remove)
{
    return propertyReply(requestProperty(window, property, maxBytes, remove));
}
