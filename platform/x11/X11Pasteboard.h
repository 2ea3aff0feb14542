// The system clipboard: the X11 CLIPBOARD selection, or PRIMARY (selected text)
// when asked. The change count is a counter of this program's: it moves once for
// every change another client makes (XFixes reports each) and once for every
// write of ours, at the write. Another client's copy is best read through
// pinned(), on a thread that may wait.
#pragma once

#include "platform/HeldPasteboard.h"
#include "platform/x11/PinnedSelection.h"
#include "platform/x11/SelectionOwner.h"

#include <QHash>
#include <QObject>

#include <memory>

class QMimeData;
class QSocketNotifier;

class X11Pasteboard final : public QObject, public HeldPasteboard {
    Q_OBJECT
public:
    // selection: the selection held, CLIPBOARD or PRIMARY.
    explicit X11Pasteboard(const QString& selection = QStringLiteral("CLIPBOARD"), QObject* parent = nullptr);
    ~X11Pasteboard() override;

    // How long the reads of one change of another client's contents made here,
    // on the caller's thread, may wait for that client, all together: a client
    // that never answers cannot hold up the caller for longer, and what it holds
    // then reads as nothing.
    static constexpr int readBudgetMs = 800;

    // False without an X display; then it holds only what this program writes.
    bool connected() const { return owner_ != nullptr; }

    qint64 changeCount() override;
    QStringList types() override;
    std::optional<QString> string() override;
    std::optional<QByteArray> data(const QString& type) override;
    std::optional<QStringList> fileURLs() override;

    std::unique_ptr<Pasteboard> pinned() override;
    bool reportsChanges() const override { return connected(); }
    bool unowned() override;
    // A mouse button is down.
    bool selecting() override;

private:
    // Handles every event the server has sent so far, without waiting.
    void pump();
    void changedElsewhere(bool ownerGone);
    void deliver();

    // Where the contents are read from: what we wrote, another part of this
    // process (Qt's own clipboard, which cannot answer while we wait), or another client.
    bool ownsContents();
    const QMimeData* inProcess() const;
    // The latest change's owner is a window of Qt's connection in this process.
    bool ownedByQt() const;
    // Another client's contents, read here against readBudgetMs.
    PinnedSelection& remote();

    // A write the server refused stays refused to its end: its further types
    // are added to it, never taken as a new write.
    bool holding() override { return ownsContents() || refused_; }
    void take() override;
    void added() override;
    QList<SelectionOwner::Offer> offers();

    std::unique_ptr<Xcb> xcb_;
    std::unique_ptr<SelectionOwner> owner_;
    // One reader for reads on this thread, one for the thread pinned views are read on.
    QString selection_;
    std::shared_ptr<SelectionReader> reader_;
    std::shared_ptr<SelectionReader> background_;
    xcb_window_t window_ = XCB_NONE;
    uint8_t xfixesEvent_ = 0;
    QSocketNotifier* notifier_ = nullptr;

    qint64 count_ = 0;
    bool wrote_ = false;

    // The latest change another client made, and, when its owner has gone since,
    // the time it went: a write into the emptied clipboard is made as of that
    // time, so it never displaces a copy someone made after it.
    SelectionReader::Change change_;
    std::optional<xcb_timestamp_t> emptiedAt_;
    // The server refused the write under way: a copy came first.
    bool refused_ = false;
    std::unique_ptr<PinnedSelection> remote_;

    bool changePending_ = false;
    bool ownerGonePending_ = false;
};
