#include "platform/wayland/KWinFakeInput.h"

#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <QCoreApplication>

#include <utility>

namespace {

// Evdev key codes: KWin types them through the seat's own keymap.
constexpr uint32_t keyLeftShift = 42;
constexpr uint32_t keyInsert = 110;
constexpr uint32_t pressed = 1;
constexpr uint32_t released = 0;

org_kde_kwin_fake_input* deviceOf(wl_proxy* proxy)
{
    return reinterpret_cast<org_kde_kwin_fake_input*>(proxy);
}

}  // namespace

KWinFakeInput::KWinFakeInput(WaylandConnection& connection)
    : connection_(connection)
{
    connection.add(*this);
    available_ = device_ != nullptr;
}

KWinFakeInput::~KWinFakeInput()
{
    detach();
}

void KWinFakeInput::attach()
{
    wl_proxy* device = connection_.bindFakeInput();
    if (!device)
        return;
    // KWin ignores every key until it has been told who types and why; then it grants them without asking.
    org_kde_kwin_fake_input_authenticate(deviceOf(device),
        QCoreApplication::translate("KWinFakeInput", "はねぽクリップ").toUtf8().constData(),
        QCoreApplication::translate("KWinFakeInput", "選んだクリップを、前にいたアプリに貼るため").toUtf8().constData());
    const std::lock_guard lock(mutex_);
    device_ = device;
}

void KWinFakeInput::detach()
{
    // Version 4 has no destroy request: the device lasts as long as the connection.
    const std::lock_guard lock(mutex_);
    if (device_)
        wl_proxy_destroy(std::exchange(device_, nullptr));
}

void KWinFakeInput::typePaste()
{
    {
        const std::lock_guard lock(mutex_);
        if (!device_)
            return;
        org_kde_kwin_fake_input* device = deviceOf(device_);
        org_kde_kwin_fake_input_keyboard_key(device, keyLeftShift, pressed);
        org_kde_kwin_fake_input_keyboard_key(device, keyInsert, pressed);
        org_kde_kwin_fake_input_keyboard_key(device, keyInsert, released);
        org_kde_kwin_fake_input_keyboard_key(device, keyLeftShift, released);
    }
    connection_.flush();
}
