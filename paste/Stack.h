// Sequential paste: while on, every recorded clip is queued, and each paste key
// the user presses first puts the next queued clip on the clipboard, so clips come
// back one per keystroke in the order they were copied. It ends by itself after
// the last one. Queued clips are kept out of pruning meanwhile.
#pragma once

#include "store/Clip.h"

#include <QList>
#include <QObject>

#include <functional>

class Paster;
class Pasteboard;
struct TappedKey;

class Stack final : public QObject {
    Q_OBJECT
public:
    explicit Stack(Paster& paster, QObject* parent = nullptr);
    ~Stack() override;

    // True when sequential paste runs afterwards; false without the keyboard
    // (where the paste key itself is watched) or when the display refuses the tap.
    bool start();
    void stop();
    // Queues a recorded clip; ignored while off.
    void add(const Clip& clip);
    // Puts the next queued clip on `to`, or on the watcher's clipboard.
    void next(Pasteboard* to = nullptr);
    qsizetype remaining() const { return queue_.size() - index_; }
    // Switches on with an empty queue, without tap, hold change or onUpdate.
    void setOnForTest();

    // The command behind the status menu item and the hot key: starts or stops.
    void toggleStack();

    bool on() const { return on_; }
    const QList<Clip>& queue() const { return queue_; }
    qsizetype index() const { return index_; }

    // Told after every change of on, queue or index.
    std::function<void()> onUpdate;
    // Tells the user that sequential paste could not start.
    std::function<void()> onStartFailed;

private:
    void tapped(const TappedKey& press);
    // Whether the tap may start: the keyboard types, or the tap hears pastes as
    // clipboard reads. With prompt, tells the user what is missing.
    bool allowed(bool prompt);
    Clip stored(const Clip& queued) const;
    void updateHold();
    void updated();

    Paster& paster_;
    bool on_ = false;
    QList<Clip> queue_;
    qsizetype index_ = 0;
    bool tapping_ = false;
};
