// The system clipboard: the X11 CLIPBOARD selection. The change count is a
// counter of this program's: it moves once for every change another client makes
// (XFixes reports each) and once for every write of ours, at the write.
#pragma once

#include "platform/HeldPasteboard.h"
#include "platform/x11/SelectionOwner.h"
#include "platform/x11/SelectionReader.h"

#include <QHash>
#include <QObject>

#include <memory>

class QMimeData;
class QSocketNotifier;

class X11Pasteboard final : public QObject, public HeldPasteboard {
    Q_OBJECT
public:
    explicit X11Pasteboard(QObject* parent = nullptr);
    ~X11Pasteboard() override;

    // How long the reads of one change of another client's contents may wait for
    // that client, all together: a client that never answers cannot hold up the
    // program for longer, and what it holds then reads as nothing.
    static constexpr int readBudgetMs = 800;
    // The most bytes one representation read from another client may have.
    static constexpr qint64 maxReadBytes = 64 * 1024 * 1024;

    // False without an X display; then it holds only what this program writes.
    bool connected() const { return owner_ != nullptr; }

    qint64 changeCount() override;
    QStringList types() override;
    std::optional<QString> string() override;
    std::optional<QByteArray> data(const QString& type) override;
    std::optional<QStringList> fileURLs() override;

private:
    // Handles every event the server has sent so far, without waiting.
    void pump();
    void changedElsewhere(bool ownerGone);
    void deliver();

    // Where the contents are read from: what we wrote, another part of this
    // process (Qt's own clipboard, which cannot answer while we wait), or another client.
    bool ownsContents();
    const QMimeData* inProcess() const;
    QStringList remoteTargets();
    std::optional<SelectionReader::Reply> fetch(const QString& type);
    QDeadlineTimer budget();

    bool holding() override { return ownsContents(); }
    void take() override;
    void added() override;
    QList<SelectionOwner::Offer> offers();

    std::unique_ptr<Xcb> xcb_;
    std::unique_ptr<SelectionOwner> owner_;
    SelectionReader reader_;
    xcb_window_t window_ = XCB_NONE;
    uint8_t xfixesEvent_ = 0;
    QSocketNotifier* notifier_ = nullptr;

    qint64 count_ = 0;
    bool wrote_ = false;

    // Reading one change of another client: the time spent waiting, and its targets.
    qint64 readCount_ = -1;
    qint64 spentMs_ = 0;
    std::optional<QStringList> targets_;

    bool changePending_ = false;
    bool ownerGonePending_ = false;
};
