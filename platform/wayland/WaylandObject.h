// Owners for this program's Wayland protocol objects, and listeners that reach
// the class listening without a cast at each site.
//
// WaylandObject<T> holds one object of interface T (the struct the generated
// header declares) and destroys it exactly once, with the request its protocol
// names for that (WaylandInterface<T>::destroy), when it is reset, assigned or
// goes itself; it moves and never copies. A header needs only a forward
// declaration of T; the .cpp that makes, resets or destroys the owner includes
// WaylandInterfaces.h, which names each interface's destroy request.
//
// To use a new interface (say a KWin protocol's org_kde_foo):
//   1. in WaylandInterfaces.h, include its generated header and add
//        template <> struct WaylandInterface<org_kde_foo> {
//            static void destroy(org_kde_foo* object) { org_kde_foo_destroy(object); }
//        };
//   2. hold it where it belongs:        WaylandObject<org_kde_foo> foo_;
//      make it:                         foo_.reset(org_kde_foo_manager_get_foo(manager, seat));
//      send requests on it:             org_kde_foo_bar(foo_.get(), ...);
//   3. listen with member functions taking the event's arguments after its data pointer:
//        static const org_kde_foo_listener listener = {eventOf<&Part::bar>, ignoredEvent};
//        org_kde_foo_add_listener(foo_.get(), &listener, this);
//      The object added as data must outlive the protocol object, or own it.
// A global is bound in WaylandConnection::global into an owner the connection
// keeps:  bindGlobal(fooManager_, registry, name, org_kde_foo_manager_interface, version, 1);
#pragma once

#include <utility>

// Names the request that destroys an object of interface T: specialised in
// WaylandInterfaces.h. Looked up by type rather than passed as a template
// argument because the generated requests are static functions, which would
// make every header holding an owner differ from one .cpp to the next.
template <typename T>
struct WaylandInterface;

template <typename T>
class WaylandObject final {
public:
    WaylandObject() = default;
    explicit WaylandObject(T* object) : object_(object) {}
    ~WaylandObject() { reset(); }
    WaylandObject(WaylandObject&& other) noexcept : object_(other.release()) {}
    WaylandObject& operator=(WaylandObject&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    WaylandObject(const WaylandObject&) = delete;
    WaylandObject& operator=(const WaylandObject&) = delete;

    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Destroys the object held, if any, and holds this one instead.
    void reset(T* object = nullptr)
    {
        if (T* old = std::exchange(object_, object))
            WaylandInterface<T>::destroy(old);
    }
    // Gives the object up without destroying it.
    T* release() { return std::exchange(object_, nullptr); }

private:
    T* object_ = nullptr;
};

// The function for a listener table's entry that calls member function `event`
// of the object the listener was added with.
template <auto event>
struct WaylandEvent;

template <typename Class, typename... Args, void (Class::*event)(Args...)>
struct WaylandEvent<event> {
    static void call(void* data, Args... args) { (static_cast<Class*>(data)->*event)(args...); }
};

template <auto event>
inline constexpr auto eventOf = &WaylandEvent<event>::call;

// A listener table's entry for an event nothing here needs.
inline constexpr auto ignoredEvent = [](void*, auto...) {};
