// A notification that any number of parties listen to, for objects that are no
// QObject (the clipboard is read from other threads, so it cannot be one): each
// listener is told, in the order it began listening, for as long as it keeps the
// Listening it was given. A listener never replaces another.
#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>

class Notice final {
    struct Listeners {
        std::map<quint64, std::function<void()>> byId;
        quint64 next = 0;
    };

public:
    // Stops the listening when destroyed or assigned over; may outlive the notice.
    class Listening final {
    public:
        Listening() = default;
        Listening(Listening&& other) noexcept;
        Listening& operator=(Listening&& other) noexcept;
        ~Listening();

    private:
        friend class Notice;
        Listening(const std::shared_ptr<Listeners>& listeners, quint64 id);
        void stop();

        std::weak_ptr<Listeners> listeners_;
        quint64 id_ = 0;
    };

    Notice() = default;
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;

    // Both on the thread that tells. Keep the result: dropping it stops the listening.
    [[nodiscard]] Listening listen(std::function<void()> listener);
    // Tells every listener. One that stops listening while others are told (its own
    // call included) is not told afterwards; one that begins is told from the next time.
    void tell() const;
    // True while anyone listens.
    bool listened() const { return !listeners_->byId.empty(); }

private:
    std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
};
