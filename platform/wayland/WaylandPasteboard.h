// The system clipboard in a Wayland session, through data-control: the change
// count is a counter of this program's that moves once for every change another
// client makes and once for every write of ours, at the write. What we write is
// offered by this process and outlives nobody's window.
#pragma once

#include "platform/HeldPasteboard.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>

class DataControl;
class QMimeData;
class QTimer;
class WaylandConnection;

class WaylandPasteboard final : public QObject, public HeldPasteboard {
    Q_OBJECT
public:
    // Listens on the session's clipboard: make it before the session starts, and
    // stop the session's connection before it goes.
    WaylandPasteboard(DataControl& selection, WaylandConnection& connection, QObject* parent = nullptr);
    ~WaylandPasteboard() override;

    // How long the reads of one change of another client's contents may wait for
    // that client, all together, and the most bytes one representation may have.
    static constexpr int readBudgetMs = 800;
    static constexpr qint64 maxReadBytes = 64 * 1024 * 1024;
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

    // Told, from the event loop, each time another client reads what we offer
    // outside the grace period and outside a paste's reads: a paste. It runs
    // before the read is answered, so what it writes is what that paste gets.
    std::function<void()> onPasteRead;
    // True while reads are not counted as pastes: we are about to take the
    // clipboard, or took it less than graceMs ago.
    bool justTaken() const;

private:
    void changedElsewhere(bool empty);
    void serve(const QString& mime, int fd);
    // A paste's reads are still coming: the last one is less than pasteQuietMs old.
    bool inPaste() const;

    const QMimeData* inProcess() const;
    QDeadlineTimer budget();
    std::optional<QByteArray> fetch(const QString& type, QString* readAs = nullptr);
    std::optional<QByteArray> receive(const QString& mime, QDeadlineTimer deadline);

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

    // Reading one change of another client: the time spent waiting.
    qint64 readCount_ = -1;
    qint64 spentMs_ = 0;
};
