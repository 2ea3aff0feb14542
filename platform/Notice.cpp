/*
 * Keeps the listeners in a shared map that the notice owns and each Listening refers to only
 * weakly, so either side may go first. Ids only grow, which makes the map's order the order of
 * joining. Nothing here locks, so joining, leaving and telling belong on one thread.
 */
#include "platform/Notice.h"

#include <QList>

#include <utility>

Notice::Listening::Listening(const std::shared_ptr<Listeners>& listeners, quint64 id)
    : listeners_(listeners)
    , id_(id)
{
}

Notice::Listening::Listening(Listening&& other) noexcept
    : listeners_(std::exchange(other.listeners_, {}))
    , id_(other.id_)
{
}

Notice::Listening& Notice::Listening::operator=(Listening&& other) noexcept
{
    if (this != &other) {
        stop();
        listeners_ = std::exchange(other.listeners_, {});
        id_ = other.id_;
    }
    return *this;
}

Notice::Listening::~Listening()
{
    stop();
}

void Notice::Listening::stop()
{
    // Emptying listeners_ first makes a second stop() do nothing; lock() gives null once the
    // notice is gone.
    if (const std::shared_ptr<Listeners> listeners = std::exchange(listeners_, {}).lock())
        listeners->byId.erase(id_);
}

Notice::Listening Notice::listen(std::function<void()> listener)
{
    const quint64 id = listeners_->next++;
    listeners_->byId.emplace(id, std::move(listener));
    return Listening(listeners_, id);
}

void Notice::tell() const
{
    // Held, so that a listener may destroy the notice's owner while others are told.
    const std::shared_ptr<Listeners> listeners = listeners_;
    // The ids are fixed before anyone is told: with 0, 1 and 2 listening, if 0 drops 2 and adds 3,
    // this round tells only 0 and 1.
    QList<quint64> ids;
    for (const auto& entry : listeners->byId)
        ids.append(entry.first);
    for (const quint64 id : std::as_const(ids)) {
        const auto found = listeners->byId.find(id);
        if (found == listeners->byId.end())
            continue;
        // A copy: the listener may stop listening while it runs.
        const std::function<void()> listener = found->second;
        listener();
    }
}
