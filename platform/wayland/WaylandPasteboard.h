// The system clipboard in a Wayland session, through data-control: the change
// count is a counter of this program's that moves once for every change another
// client makes and once for every write of ours, at the write. What we write is
// offered by this process and outlives nobody's window. Another client's copy is
// best read through pinned(), on a thread that may wait.
#pragma once

#include "platform/HeldPasteboard.h"
#include "platform/wayland/PinnedOffer.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

class DataControl;
class QMimeData;
class QTimer;
class WaylandConnection;
class XwaylandClipboard;

class WaylandPasteboard final : public QObject, public HeldPasteboard {
    Q_OBJECT
public:
    // Listens on the session's clipboard: make it before the session starts, and
    // stop the session's connection before it goes.
    WaylandPasteboard(DataControl& selection, WaylandConnection& connection, QObject* parent = nullptr);
    ~WaylandPasteboard() override;

    // How long the reads of one change of another client's contents made here,
    // on the caller's thread, may wait for that client, all together.
    static constexpr int readBudgetMs = 800;
    // Reads this soon after we took the clipboard are not pastes: some compositors
    // read every new selection at once, and another clipboard manager reads each
    // new one about 100 ms after it appeared. A person's next paste comes later.
    static constexpr int graceMs = 300;
    // One paste may read more than once (Xwayland's bridge reads Chromium's paste
    // twice, about 10 ms apart), and a paste whose clipboard is taken anew between
    // its reads pastes nothing: what a paste wrote is offered only once its reads
    // have stopped for this long, and reads until then belong to that paste.
    static constexpr int pasteQuietMs = 100;

    // False when the compositor offers no data-control protocol.
    bool connected() const;

    qint64 changeCount() override { return count_; }
    QStringList types() override;
    std::optional<QString> string() override;
    std::optional<QByteArray> data(const QString& type) override;
    std::optional<QStringList> fileURLs() override;

    std::unique_ptr<Pasteboard> pinned() override;
    bool unowned() override;

    // Told, from the event loop, each time another client reads what we offer
    // outside the grace period and outside a paste's reads: a paste. Its listeners
    // run before the read is answered, so what they write is what that paste gets;
    // while nobody listens, no read counts as a paste.
    Notice pasteRead;
    // True while reads are not counted as pastes: we are about to take the
    // clipboard, or took it less than graceMs ago.
    bool justTaken() const;

private:
    void changedElsewhere(bool empty, quint64 serial);
    void serve(const QString& mime, int fd);
    // A paste's reads are still coming: the last one is less than pasteQuietMs old.
    bool inPaste() const;

    const QMimeData* inProcess() const;
    // Another client's contents, read here against readBudgetMs.
    PinnedOffer& remote();

    bool holding() override { return wrote_; }
    void take() override;
    // One write is several calls (clear, then each type): the compositor is told
    // once, when they are done.
    void added() override;
    void publish();

    DataControl& selection_;
    WaylandConnection& connection_;

    qint64 count_ = 0;
    // Whether what this program wrote last is still the clipboard's contents.
    bool wrote_ = false;
    QTimer* publishTimer_ = nullptr;
    QElapsedTimer sincePublished_;
    QElapsedTimer sincePasteRead_;

    // The selection of the latest change another client made, as DataControl numbers them.
    quint64 serial_ = 0;
    std::unique_ptr<PinnedOffer> remote_;
    // One X connection for reads on this thread, one for the thread pinned views are read on.
    std::shared_ptr<XwaylandClipboard> xwayland_;
    std::shared_ptr<XwaylandClipboard> background_;
};
