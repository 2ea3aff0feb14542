// One change of the Wayland clipboard (or primary selection) as a read-only pasteboard, read on a thread
// that may wait: every read goes to the offer of that change, and reads give
// nothing once another copy replaced it, so one copy's types and data never come
// from two owners. A copy an X11 client made through Xwayland carries the types
// it declares there too. All reads of one change share one budget.
#pragma once

#include "platform/PasteboardView.h"
#include "platform/wayland/DataControl.h"

#include <QDeadlineTimer>

#include <memory>

class XwaylandClipboard;

class PinnedOffer final : public PasteboardView {
public:
    // selection outlives the view; xwayland is used only from the thread that
    // reads this view, one view at a time; budgetMs counts from the first read.
    PinnedOffer(DataControl& selection, quint64 serial, std::shared_ptr<XwaylandClipboard> xwayland, qint64 count,
        int budgetMs, DataControl::Which which = DataControl::Which::clipboard);

    qint64 changeCount() override { return count_; }
    QStringList types() override;
    std::optional<QString> string() override;
    std::optional<QByteArray> data(const QString& type) override;

private:
    // The budget's end, started by the first read.
    QDeadlineTimer deadline();
    bool superseded() { return selection_.offered(which_).serial != serial_; }
    std::optional<QByteArray> fetch(const QString& type, QString* readAs = nullptr);
    std::optional<QByteArray> receive(const QString& mime);

    DataControl& selection_;
    DataControl::Which which_;
    quint64 serial_;
    std::shared_ptr<XwaylandClipboard> xwayland_;
    qint64 count_;
    int budgetMs_;
    std::optional<QDeadlineTimer> deadline_;
    // The offer's MIME types, and the types this view reads as.
    std::optional<QStringList> offered_;
    QStringList types_;
};
