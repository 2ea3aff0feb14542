// The seat's primary selection in a Wayland session as other clients' selected
// text is read from it, through data-control: the change count moves once for
// every change another client makes, and what this program puts there (the
// paster's writes for terminals) is no change here and is never read. Without
// keyboard focus the pointer's buttons cannot be asked, so a selection counts as
// still being made until it has stopped changing for settleMs. Another client's
// selection is best read through pinned(), on a thread that may wait.
#pragma once

#include "platform/PasteboardView.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

class DataControl;
class PinnedOffer;
class XwaylandClipboard;

class WaylandSelectedText final : public QObject, public PasteboardView {
    Q_OBJECT
public:
    // Listens on the session's primary selection: make it before the session
    // starts, and stop the session's connection before it goes.
    explicit WaylandSelectedText(DataControl& selection, QObject* parent = nullptr);
    ~WaylandSelectedText() override;

    // Dragging over text changes the selection at every move of the pointer;
    // a pause this long reads as the button let go.
    static constexpr int settleMs = 500;
    // How long the reads of one change made here, on the caller's thread, may
    // wait for its owner, all together.
    static constexpr int readBudgetMs = 800;

    // Used on the thread that made it.
    qint64 changeCount() override { return count_; }
    QStringList types() override;
    std::optional<QString> string() override;
    std::optional<QByteArray> data(const QString& type) override;

    std::unique_ptr<Pasteboard> pinned() override;
    bool reportsChanges() const override { return true; }
    bool selecting() override { return sinceChange_.isValid() && sinceChange_.elapsed() < settleMs; }

private:
    void changedElsewhere(quint64 serial);
    PinnedOffer& remote();

    DataControl& selection_;
    qint64 count_ = 0;
    QElapsedTimer sinceChange_;
    // The selection of the latest change, as DataControl numbers them.
    quint64 serial_ = 0;
    std::unique_ptr<PinnedOffer> remote_;
    // One X connection for reads on this thread, one for the thread pinned views are read on.
    std::shared_ptr<XwaylandClipboard> xwayland_;
    std::shared_ptr<XwaylandClipboard> background_;
};
