#include "paste/Stack.h"

#include "paste/Paster.h"
#include "platform/Keyboard.h"
#include "platform/Modifiers.h"
#include "platform/VirtualKey.h"
#include "platform/Workspace.h"
#include "store/Store.h"

#include <QTimer>

using namespace std::chrono_literals;

namespace {
// How long the mode stays on after the last clip, for a copy made right then.
constexpr auto lingerAfterLast = 400ms;
}  // namespace

Stack::Stack(Paster& paster, QObject* parent)
    : QObject(parent)
    , paster_(paster)
{
}

Stack::~Stack()
{
    if (tapping_)
        paster_.keyboard().stopTap();
}

bool Stack::start()
{
    if (!allowed(false))
        return false;
    queue_.clear();
    index_ = 0;
    updateHold();
    tapping_ = paster_.keyboard().startTap([this](const TappedKey& press) { tapped(press); });
    if (!tapping_)
        return false;
    on_ = true;
    updated();
    return true;
}

void Stack::stop()
{
    if (tapping_) {
        paster_.keyboard().stopTap();
        tapping_ = false;
    }
    on_ = false;
    queue_.clear();
    index_ = 0;
    updateHold();
    updated();
}

void Stack::add(const Clip& clip)
{
    if (!on_)
        return;
    queue_.append(clip);
    updateHold();
    // Where the tap sees the paste only as the clipboard being read, the first
    // paste reads whatever is there: keep the next clip on it.
    if (paster_.keyboard().tapSeesReads())
        paster_.write(stored(queue_.at(index_)), PasteMode::normal());
    updated();
}

void Stack::next(Pasteboard* to)
{
    if (index_ >= queue_.size())
        return;
    // The queue moves on even when an image could not be written.
    paster_.write(stored(queue_.at(index_)), PasteMode::normal(), to);
    ++index_;
    updated();
    if (index_ >= queue_.size()) {
        QTimer::singleShot(lingerAfterLast, this, [this] {
            if (on_ && index_ >= queue_.size())
                stop();
        });
    }
}

bool Stack::allowed(bool prompt)
{
    // A paste heard as the clipboard being read needs nothing typed.
    return paster_.keyboard().tapSeesReads() || paster_.trusted(prompt);
}

Clip Stack::stored(const Clip& queued) const
{
    // The store's current record, in case the same content was copied again since.
    for (const Clip& clip : paster_.store().clips()) {
        if (clip.id == queued.id)
            return clip;
    }
    return queued;
}

void Stack::setOnForTest()
{
    queue_.clear();
    index_ = 0;
    on_ = true;
}

void Stack::toggleStack()
{
    if (!on_ && !allowed(false)) {
        allowed(true);
        return;
    }
    if (on_) {
        stop();
        return;
    }
    if (!start() && onStartFailed)
        onStartFailed();
}

void Stack::tapped(const TappedKey& press)
{
    // Only a fresh paste key of the user's (Ctrl+V, Ctrl+Shift+V in terminals,
    // Shift+Insert), typed into another application.
    const quint64 modifiers = press.flags & ModifierFlag::combination;
    const bool pasteCombo = press.key == VirtualKey::v
        ? modifiers == ModifierFlag::command || modifiers == (ModifierFlag::command | ModifierFlag::shift)
        : press.key == VirtualKey::insert && modifiers == ModifierFlag::shift;
    const bool pasteKey = pasteCombo && !press.own && !press.repeat;
    if (pasteKey && !paster_.workspace().frontIsSelf())
        next();
}

void Stack::updateHold()
{
    QSet<QUuid> ids;
    for (const Clip& clip : queue_)
        ids.insert(clip.id);
    paster_.store().setHold(std::move(ids));
}

void Stack::updated()
{
    if (onUpdate)
        onUpdate();
}
