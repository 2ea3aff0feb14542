// Exporting the history to an archive file and merging one in, as the tray menu
// asks: the file is chosen in a dialog, the file work runs on a thread of its
// own while the program goes on, and the outcome is told when it is done. One
// transfer at a time; the store is changed only on its own thread.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QThread;
class Store;

class HistoryTransfer final : public QObject {
    Q_OBJECT
public:
    explicit HistoryTransfer(Store& store, QObject* parent = nullptr);
    // Waits for a transfer under way, so that its file is whole.
    ~HistoryTransfer() override;

    void exportHistory();
    void importHistory();
    bool busy() const { return worker_ != nullptr; }

    // Ask for the file; an empty answer cancels. File dialogs unless replaced.
    std::function<QString()> chooseExport;
    std::function<QString()> chooseImport;
    // Tells the outcome: a heading, the details, and whether it failed.
    std::function<void(const QString& heading, const QString& details, bool failed)> tell;

signals:
    // An import added clips or pinboards.
    void imported();
    // A transfer ended, told or not.
    void finished();

private:
    // The file chosen, or nothing when cancelled or while a transfer runs.
    QString fileFrom(const std::function<QString()>& choose) const;
    // Runs `work` on a thread of its own; what it answers then runs on this object's thread.
    void run(std::function<std::function<void()>()> work);

    Store& store_;
    QThread* worker_ = nullptr;
};
