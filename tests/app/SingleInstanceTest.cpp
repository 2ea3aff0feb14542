// A second start reaches the running instance instead of recording beside it,
// whatever other clients of its socket do.
#include "app/SingleInstance.h"
#include "support/TempFolder.h"
#include "support/Wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int runProbe(const QString& root, const QStringList& more = {})
{
    QProcess probe;
    probe.start(QStringLiteral(SINGLE_INSTANCE_PROBE), QStringList{root} + more);
    // The running instance answers from this event loop, so wait without blocking it.
    EXPECT_TRUE(waitUntil([&] { return probe.state() == QProcess::NotRunning; }, 30000));
    return probe.exitCode();
}

}  // namespace

TEST(SingleInstance, SecondStartTogglesTheRunningOne)
{
    TempFolder folder;
    const QString root = folder.file("history");
    int toggles = 0;
    int sequentials = 0;
    {
        SingleInstance first(root);
        first.onToggle = [&] { ++toggles; };
        first.onSequential = [&] { ++sequentials; };
        ASSERT_EQ(first.claim(), SingleInstance::Claim::claimed);
        EXPECT_EQ(SingleInstance(root).claim(), SingleInstance::Claim::running);
        EXPECT_EQ(runProbe(root), 0);
        EXPECT_EQ(toggles, 1);
        EXPECT_EQ(runProbe(root), 0);
        EXPECT_EQ(toggles, 2);
        EXPECT_EQ(runProbe(root, {QStringLiteral("--sequential")}), 0);
        EXPECT_EQ(sequentials, 1);
        EXPECT_EQ(toggles, 2) << "sequential paste is asked for on its own";
        TempFolder other;
        EXPECT_EQ(runProbe(other.file("history")), 3);  // another history is another instance
    }
    EXPECT_EQ(runProbe(root), 3);  // the first one is gone
}

// A start in the moment the first instance holds the history but does not listen
// yet (a hot key pressed just after login) waits for it, rather than giving up.
TEST(SingleInstance, ASecondStartWaitsForAnInstanceStillStarting)
{
    TempFolder folder;
    const QString root = folder.file("history");
    ASSERT_TRUE(QDir().mkpath(root));
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const int starting = ::open(QFile::encodeName(root + "/.lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(starting, LOCK_EX), 0);

    std::atomic<bool> asking = false;
    std::atomic<int> answered = -1;
    std::thread second([&] {
        asking = true;
        answered = SingleInstance(root).request(SingleInstance::Request::toggle, SingleInstance::startingTimeoutMs,
            SingleInstance::Instance::holdsTheHistory);
    });
    ASSERT_TRUE(waitUntil([&] { return asking.load(); }));
    ::close(starting);
    int toggles = 0;
    SingleInstance first(root);
    first.onToggle = [&] { ++toggles; };
    EXPECT_EQ(first.claim(), SingleInstance::Claim::claimed);
    EXPECT_TRUE(waitUntil([&] { return answered != -1; }, 30000));
    second.join();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(toggles, 1);
}

TEST(SingleInstance, AFolderThatCannotBeLockedIsToldAsItIs)
{
    // A folder where the lock file should be: not another instance, an error.
    TempFolder folder;
    const QString root = folder.file("history");
    QDir().mkpath(root + "/.lock");
    SingleInstance instance(root);
    EXPECT_EQ(instance.claim(), SingleInstance::Claim::failed);
    ASSERT_TRUE(instance.failure());
    EXPECT_TRUE(instance.failure()->contains(root));

    // A folder of the user's own files is not even given a lock file.
    const QString documents = folder.file("documents");
    QDir().mkpath(documents);
    QFile(documents + "/thesis.odt").open(QIODevice::WriteOnly);
    EXPECT_EQ(SingleInstance(documents).claim(), SingleInstance::Claim::failed);
    EXPECT_FALSE(QFile::exists(documents + "/.lock"));
}

TEST(SingleInstance, TheLockIsPrivateAndTheSocketNeverInASharedFolder)
{
    TempFolder folder;
    const QString root = folder.file("history");
    // A runtime folder others can write to is not used: the socket goes into the
    // history folder, where only the user can create it.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QDir().mkpath(folder.file("shared"));
    QFile::setPermissions(folder.file("shared"), QFile::Permissions(0x7777));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.file("shared")));
    {
        SingleInstance first(root);
        int toggles = 0;
        first.onToggle = [&] { ++toggles; };
        ASSERT_EQ(first.claim(), SingleInstance::Claim::claimed);
        EXPECT_EQ(QFile(root + "/.lock").permissions() & 0x0077, 0);
        EXPECT_TRUE(QDir(folder.file("shared")).isEmpty());
        EXPECT_TRUE(QFileInfo(root + "/.socket").exists());
        EXPECT_EQ(runProbe(root), 0);
        EXPECT_EQ(toggles, 1);
    }
    if (runtime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
}

TEST(SingleInstance, AHistoryPathTooLongForASocketIsReachedAllTheSame)
{
    TempFolder folder;
    const QString root = folder.file(QStringLiteral("a folder name long enough that with its parents ").repeated(3)
        + QStringLiteral("/history"));
    ASSERT_GT(QFile::encodeName(root + "/.socket").size(), 108);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    {
        SingleInstance first(root);
        int toggles = 0;
        first.onToggle = [&] { ++toggles; };
        ASSERT_EQ(first.claim(), SingleInstance::Claim::claimed);
        EXPECT_EQ(first.unreachable(), std::nullopt);
        EXPECT_EQ(runProbe(root), 0);
        EXPECT_EQ(toggles, 1);
    }
    if (!runtime.isNull())
        qputenv("XDG_RUNTIME_DIR", runtime);
}

TEST(SingleInstance, ClientsThatStreamIdleOrCrowdAreDropped)
{
    TempFolder folder;
    const QString root = folder.file("history");
    SingleInstance first(root);
    int toggles = 0;
    first.onToggle = [&] { ++toggles; };
    ASSERT_EQ(first.claim(), SingleInstance::Claim::claimed);
    // Connected the way a second start connects.
    const auto connectClient = [&](QLocalSocket& client) {
        client.connectToServer(first.findChild<QLocalServer*>()->fullServerName());
        return waitUntil([&] { return client.state() == QLocalSocket::ConnectedState; });
    };

    QLocalSocket streaming;
    ASSERT_TRUE(connectClient(streaming));
    const QByteArray noNewline(64 * 1024, 'x');
    EXPECT_TRUE(waitUntil([&] {
        if (streaming.state() == QLocalSocket::ConnectedState && streaming.bytesToWrite() < noNewline.size())
            streaming.write(noNewline);
        return streaming.state() == QLocalSocket::UnconnectedState;
    }));

    QLocalSocket idle;
    ASSERT_TRUE(connectClient(idle));
    EXPECT_TRUE(waitUntil([&] { return idle.state() == QLocalSocket::UnconnectedState; }));

    std::vector<std::unique_ptr<QLocalSocket>> crowd;
    for (int i = 0; i < 100; ++i) {
        crowd.push_back(std::make_unique<QLocalSocket>());
        ASSERT_TRUE(connectClient(*crowd.back()));
    }
    EXPECT_TRUE(waitUntil([&] { return first.findChildren<QLocalSocket*>().size() <= 16; }));
    // A second start is answered all the same.
    EXPECT_EQ(runProbe(root), 0);
    EXPECT_EQ(toggles, 1);
}

// Something else listening where the instance would: only its own answer counts as
// done, and silence is waited out no longer than asked.
TEST(SingleInstance, OnlyTheInstancesAnswerCountsAsDone)
{
    TempFolder folder;
    const QString root = folder.file("history");
    SingleInstance first(root);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::claimed);
    auto* own = first.findChild<QLocalServer*>();
    const QString path = own->fullServerName();
    own->close();

    QLocalServer impostor;
    ASSERT_TRUE(impostor.listen(path));
    QByteArray reply;
    QObject::connect(&impostor, &QLocalServer::newConnection, [&] {
        QLocalSocket* client = impostor.nextPendingConnection();
        QObject::connect(client, &QLocalSocket::readyRead, client, [client, &reply] {
            if (!client->canReadLine())
                return;
            client->write(reply);
            client->disconnectFromServer();
        });
    });
    for (const QByteArray& wrong : {QByteArray("no\n"), QByteArray("ok"), QByteArray(""), QByteArray(100, 'o')}) {
        reply = wrong;
        EXPECT_EQ(runProbe(root), 2) << wrong.constData();
    }
    reply = "ok\n";
    EXPECT_EQ(runProbe(root), 0) << "the same server answering as the instance does";

    // Nobody reads the request: no event loop runs here while asking.
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(SingleInstance(root).request(SingleInstance::Request::toggle, 300));
    EXPECT_LT(clock.elapsed(), 2000);
}
