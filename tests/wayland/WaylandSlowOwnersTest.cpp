// Owners that answer slowly or never, in a real Wayland session (headless sway):
// they hold up nothing the user touches, and each copy is read from its own
// owner alone, so a password manager's copy made during a slow read is not
// recorded under the slow one's types.
#include "WaylandDesktop.h"
#include "support/LogLines.h"

#include "capture/Sandbox.h"
#include "capture/Watcher.h"
#include "platform/MemoryWorkspace.h"
#include "platform/wayland/WaylandPasteboard.h"
#include "platform/wayland/WaylandSession.h"

#include <QTimer>

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// Another program that copies when told and answers each read of its copy as
// the test says, on its connection's thread; it may act again later on threads
// of its own.
class Owner {
public:
    using Answer = std::function<void(Owner&, const QString& mime, int fd)>;

    Owner(const QStringList& mimes, Answer answer)
        : mimes_(mimes)
        , answer_(std::move(answer))
    {
        session_.clipboard().onSend = [this](const QString& mime, int fd) { answer_(*this, mime, fd); };
        session_.start();
    }
    ~Owner()
    {
        session_.connection().stop();
        stopping_ = true;
        const std::lock_guard lock(mutex_);
        for (std::thread& thread : threads_)
            thread.join();
        for (int fd : held_)
            ::close(fd);
    }

    void copy() { session_.clipboard().offer(mimes_); }
    void send(int fd, const QByteArray& bytes) { session_.connection().send(fd, bytes); }
    // Keeps a read open without ever writing to it.
    void hold(int fd)
    {
        const std::lock_guard lock(mutex_);
        held_.append(fd);
    }
    // Runs work after ms milliseconds, and again every ms milliseconds while it answers true.
    void after(int ms, std::function<bool()> work)
    {
        const std::lock_guard lock(mutex_);
        threads_.emplace_back([this, ms, work = std::move(work)] {
            do
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            while (!stopping_ && work());
        });
    }

private:
    QStringList mimes_;
    Answer answer_;
    std::atomic<bool> stopping_ = false;
    std::mutex mutex_;
    std::vector<std::thread> threads_;
    QList<int> held_;
    WaylandSession session_;
};

class WaylandSlowOwnersTest : public ::testing::Test {
protected:
    WaylandSlowOwnersTest()
    {
        session.start();
        watcher.start();
    }
    ~WaylandSlowOwnersTest() override { session.connection().stop(); }

    bool recorded(const QString& text)
    {
        return waitUntil([&] { return sandbox.texts().contains(text); });
    }

    Sandbox sandbox;
    WaylandSession session;
    WaylandPasteboard clipboard{session.clipboard(), session.connection()};
    MemoryWorkspace workspace;
    Watcher watcher{sandbox.store, clipboard, workspace};
};

const QString text = QStringLiteral("text/plain;charset=utf-8");

TEST_F(WaylandSlowOwnersTest, AnOwnerThatKeepsCopyingWithoutAnsweringHoldsNothing)
{
    {
        Owner restless({text}, [](Owner& owner, const QString&, int fd) { owner.hold(fd); });
        restless.after(200, [&restless] {
            restless.copy();
            return true;
        });
        const qint64 before = clipboard.changeCount();
        restless.copy();
        ASSERT_TRUE(waitUntil([&] { return clipboard.changeCount() > before + 3; }));

        int ticks = 0;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start();
        EXPECT_TRUE(waitUntil([&] { return ticks >= 50; })) << "the event loop went round " << ticks << " times";
    }
    wlCopy(QStringLiteral("架空の落ち着いた写し"));
    EXPECT_TRUE(recorded(QStringLiteral("架空の落ち着いた写し")));
}

TEST_F(WaylandSlowOwnersTest, AMarkedCopyMadeWhileASlowOneIsReadIsNotRecorded)
{
    const LogLines log(QStringLiteral("hanepo.*=true"));
    // The password manager copies while the slow owner is still asked for its file list.
    Owner passwordManager({text, QStringLiteral("x-kde-passwordManagerHint")}, [](Owner& owner, const QString& mime, int fd) {
        owner.send(fd, mime == text ? QByteArray("架空の合言葉") : QByteArray("secret"));
    });
    Owner slow({QStringLiteral("text/uri-list"), text}, [&passwordManager](Owner& owner, const QString& mime, int fd) {
        if (mime != QLatin1String("text/uri-list")) {
            owner.send(fd, "架空の遅い写し");
            return;
        }
        passwordManager.after(0, [&passwordManager] {
            passwordManager.copy();
            return false;
        });
        owner.after(500, [&owner, fd] {
            owner.send(fd, {});
            return false;
        });
    });
    const qint64 before = clipboard.changeCount();
    slow.copy();
    ASSERT_TRUE(waitUntil([&] { return clipboard.changeCount() > before + 1; })) << "both copies are seen";

    wlCopy(QStringLiteral("架空の次の写し"));
    ASSERT_TRUE(recorded(QStringLiteral("架空の次の写し")));
    EXPECT_FALSE(sandbox.texts().contains(QStringLiteral("架空の合言葉")));

    // The slow read given up leaves a line; nothing of the secret does.
    const QString lines = log.lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Dropped the read of text/uri-list after 0 bytes: another copy took over")))
        << lines.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("合言葉")) || lines.contains(QStringLiteral("secret")));
}

}  // namespace
