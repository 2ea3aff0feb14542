// The primary selection of a Wayland session, through data-control, for the
// paster's own writes: terminals paste it with the Shift+Insert the paster
// types. Written to only; what it holds is what this program wrote last. Used
// on the thread that made it; readers are answered there, from its event loop.
#pragma once

#include "platform/HeldPasteboard.h"

#include <QObject>

class DataControl;
class WaylandConnection;

class WaylandPrimary final : public QObject, public HeldPasteboard {
    Q_OBJECT
public:
    // Serves on the session's connection: stop the connection before this goes.
    WaylandPrimary(DataControl& selection, WaylandConnection& connection, QObject* parent = nullptr);
    ~WaylandPrimary() override;

    // Moves with every write of ours.
    qint64 changeCount() override { return count_; }
    QStringList types() override { return types_; }
    std::optional<QString> string() override;
    std::optional<QByteArray> data(const QString& type) override { return held(type); }
    std::optional<QStringList> fileURLs() override { return std::nullopt; }

private:
    bool holding() override { return count_ > 0; }
    void take() override;
    // One write is several calls: the compositor is told once, when they are done.
    void added() override;
    void publish();

    DataControl& selection_;
    WaylandConnection& connection_;
    qint64 count_ = 0;
    bool publishPending_ = false;
};
