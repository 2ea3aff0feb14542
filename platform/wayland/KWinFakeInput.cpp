/*
 * Pastes by sending Shift+Insert through a fake input device that attach() binds and authenticates
 * and detach() lets go. The constructor registers with the connection and then takes availability
 * from whether a device is there, so available_ keeps that first answer across later detaches.
 * mutex_ guards device_, because typePaste() may run on another thread while the connection
 * replaces it.
 */
#include "platform/wayland/KWinFakeInput.h"

#include "platform/wayland/WaylandInterfaces.h"

#include <QCoreApplication>

#include <utility>

namespace {

// Evdev key codes: KWin types them through the seat's own keymap.
constexpr uint32_t keyLeftShift = 42;
constexpr uint32_t keyInsert = 110;
constexpr uint32_t pressed = 1;
constexpr uint32_t released = 0;

}  // namespace

KWinFakeInput::KWinFakeInput(WaylandConnection& connection)
    : connection_(connection)
{
    connection.add(*this);
    available_ = static_cast<bool>(device_);
}

KWinFakeInput::~KWinFakeInput()
{
    detach();
}

void KWinFakeInput::attach()
{
    WaylandObject<org_kde_kwin_fake_input> device = connection_.bindFakeInput();
    if (!device)
        return;
    // KWin ignores every key until it has been told who types and why; then it grants them without asking.
    org_kde_kwin_fake_input_authenticate(device.get(),
        QCoreApplication::translate("KWinFakeInput", "はねぽクリップ").toUtf8().constData(),
        QCoreApplication::translate("KWinFakeInput", "選んだクリップを、前にいたアプリに貼るため").toUtf8().constData());
    // The device is published only after its authenticate request is queued, so typePaste() can
    // never send keys ahead of it.
    const std::lock_guard lock(mutex_);
    device_ = std::move(device);
}

void KWinFakeInput::detach()
{
    const std::lock_guard lock(mutex_);
    device_.reset();
}

void KWinFakeInput::typePaste()
{
    {
        const std::lock_guard lock(mutex_);
        if (!device_)
            return;
        org_kde_kwin_fake_input* device = device_.get();
        // Insert goes down and up while Shift is held. Both keys are released again, or the seat
        // would be left with one pressed.
        org_kde_kwin_fake_input_keyboard_key(device, keyLeftShift, pressed);
        org_kde_kwin_fake_input_keyboard_key(device, keyInsert, pressed);
        org_kde_kwin_fake_input_keyboard_key(device, keyInsert, released);
        org_kde_kwin_fake_input_keyboard_key(device, keyLeftShift, released);
    }
    connection_.flush();
}
