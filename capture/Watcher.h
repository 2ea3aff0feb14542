// Polls the clipboard: a new change is read and recorded unless the program
// wrote it itself, recording is paused, or it came from an ignored application.
// A watcher of the primary selection records selected text the same way, when the
// user asked for it: text only, long enough, once it is no longer being made, and
// never what this program holds there (its own writes for terminals).
// Where the clipboard offers it, a change is read on a thread of its own, pinned
// to the copy that made it, and recorded here once read.
#pragma once

#include "platform/Notice.h"
#include "store/Clip.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class Pasteboard;
class ReadThread;
class Store;
class QTimer;
class Workspace;

class Watcher final : public QObject {
    Q_OBJECT
public:
    enum class Selection { clipboard, primary };

    // Reads the current change count, so what is on the clipboard now is never recorded.
    Watcher(Store& store, Pasteboard& pb, Workspace& workspace, Selection selection = Selection::clipboard,
        QObject* parent = nullptr);

    static constexpr qint64 maxText = 1'000'000;
    static constexpr qint64 maxImage = 30'000'000;
    static const QStringList& skipTypes();

    // Decides whether the clipboard's contents are recorded, and as what.
    static std::optional<Captured> read(Pasteboard& pb, const std::optional<QString>& app,
        const std::optional<QString>& appName, const std::optional<QStringList>& ignored = std::nullopt);
    // The same for the primary selection: its text, when it has at least
    // minLength characters, marked as selected rather than copied.
    static std::optional<Captured> readPrimary(Pasteboard& pb, const std::optional<QString>& app,
        const std::optional<QString>& appName, const QStringList& ignored, qint64 minLength);

    // How often, and for how long at most, a change made while a selection is
    // still being made (Pasteboard::selecting) is looked at again; a selection
    // still growing after that loses that change.
    static constexpr int heldLookMs = 100;
    static constexpr int heldLooks = 100;

    // Starts looking: at each change the clipboard reports and each change of the
    // front application, or, where the clipboard does not report changes, with a
    // 0.3-second polling timer.
    void start();
    bool polling() const { return timer_ != nullptr; }
    // One poll; app and appName stand for the front application when given.
    void tick(const std::optional<QString>& app = std::nullopt, const std::optional<QString>& appName = std::nullopt);

    Pasteboard& pb() { return pb_; }
    // Changes being read elsewhere that are not recorded yet.
    int reading() const;
    // Writes to the clipboard as the program: looks first, so that a copy made
    // since the last look is recorded before it is overwritten, then runs write,
    // and, when it answers that it wrote, takes the change it made as the
    // program's own, never recorded. Answers what write answered.
    bool writeOwn(const std::function<bool(Pasteboard&)>& write);
    // Told of every clip a copy produced.
    std::function<void(const Clip&)> onCapture;

private:
    void record(const std::optional<Captured>& captured);
    // For the primary selection: true when this change is not to be read now,
    // because recording it is off or a selection is still being made.
    bool primaryWaits();

    Store& store_;
    Pasteboard& pb_;
    Workspace& workspace_;
    Selection selection_;
    int heldLooksLeft_ = heldLooks;
    bool heldLookPending_ = false;
    qint64 lastCount_ = 0;
    std::optional<QString> prevFront_;
    bool started_ = false;
    QTimer* timer_ = nullptr;
    ReadThread* reads_ = nullptr;  // made on the first change read elsewhere
    // Change counts of the program's own writes not looked at yet.
    QSet<qint64> ownCounts_;
    Notice::Listening clipboardChanges_;
    Notice::Listening frontChanges_;
};
