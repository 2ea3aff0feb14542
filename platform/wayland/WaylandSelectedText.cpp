#include "platform/wayland/WaylandSelectedText.h"

#include "platform/wayland/DataControl.h"
#include "platform/wayland/PinnedOffer.h"
#include "platform/x11/PinnedSelection.h"
#include "platform/x11/XwaylandClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

constexpr DataControl::Which primary = DataControl::Which::primary;

// Text selected in one of this process's own windows (on Xwayland) comes back
// through the compositor's bridge as another client's, and Qt could not answer
// our read of it while we wait.
bool heldInProcess()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && clipboard->ownsSelection();
}

}  // namespace

WaylandSelectedText::WaylandSelectedText(DataControl& selection, QObject* parent)
    : QObject(parent)
    , selection_(selection)
    , xwayland_(std::make_shared<XwaylandClipboard>(QStringLiteral("PRIMARY")))
    , background_(std::make_shared<XwaylandClipboard>(QStringLiteral("PRIMARY")))
{
    // What was selected before we listened is read as it is.
    serial_ = selection_.offered(primary).serial;
    // Arrives on the connection's thread; handled on this object's.
    selection_.onPrimarySelection = [this](bool own, bool, quint64 serial) {
        if (!own)
            QMetaObject::invokeMethod(this, [this, serial] { changedElsewhere(serial); }, Qt::QueuedConnection);
    };
}

WaylandSelectedText::~WaylandSelectedText()
{
    selection_.onPrimarySelection = nullptr;
}

void WaylandSelectedText::changedElsewhere(quint64 serial)
{
    ++count_;
    serial_ = serial;
    sinceChange_.start();
    changed.tell();
}

PinnedOffer& WaylandSelectedText::remote()
{
    if (!remote_ || remote_->changeCount() != count_)
        remote_ = std::make_unique<PinnedOffer>(selection_, serial_, xwayland_, count_, readBudgetMs, primary);
    return *remote_;
}

std::unique_ptr<Pasteboard> WaylandSelectedText::pinned()
{
    if (heldInProcess())
        return nullptr;
    return std::make_unique<PinnedOffer>(selection_, serial_, background_, count_, PinnedSelection::backgroundBudgetMs, primary);
}

QStringList WaylandSelectedText::types()
{
    return heldInProcess() ? QStringList() : remote().types();
}

std::optional<QString> WaylandSelectedText::string()
{
    return heldInProcess() ? std::nullopt : remote().string();
}

std::optional<QByteArray> WaylandSelectedText::data(const QString& type)
{
    return heldInProcess() ? std::nullopt : remote().data(type);
}
