// Reads copies on a thread of its own, one after another in the order asked, and
// hands each outcome back on the thread that asked: an owner that answers slowly
// or never holds up nothing but later reads.
#pragma once

#include "store/Clip.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

class Pasteboard;

class ReadThread final : public QObject {
    Q_OBJECT
public:
    using Read = std::function<std::optional<Captured>(Pasteboard&)>;
    using Done = std::function<void(std::optional<Captured>)>;

    explicit ReadThread(QObject* parent = nullptr);
    // Waits for the read under way, which its own deadlines bound.
    ~ReadThread() override;

    // Runs read on view there; done is told here, unless this object is gone by then.
    void read(std::unique_ptr<Pasteboard> view, Read read, Done done);
    // Reads asked for whose outcome has not been told yet.
    int pending() const { return pending_; }

private:
    QThread thread_;
    QObject* worker_ = nullptr;  // lives on thread_, deleted when it finishes
    int pending_ = 0;
};
