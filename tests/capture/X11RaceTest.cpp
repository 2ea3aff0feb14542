// Capture against owners that answer slowly, never, in slow pieces, or race each
// other, and the clipboard emptied by an owner that exits while others copy.
#include "X11CaptureFixture.h"

#include <QElapsedTimer>
#include <QImage>

namespace {

const QString fakeOwner = QStringLiteral(FAKE_OWNER);

class X11RaceTest : public X11CaptureTest {
protected:
    // What the watcher handed on, in order: what sequential paste would queue.
    QStringList handedOn;
    void SetUp() override
    {
        X11CaptureTest::SetUp();
        watcher.onCapture = [this](const Clip& clip) { handedOn.append(clip.text.toString()); };
    }
};

TEST_F(X11RaceTest, AMarkedCopyRacingASlowOwnerIsNeverRecorded)
{
    watcher.start();
    for (int round = 0; round < 5; ++round) {
        QProcess& slow = start(fakeOwner, {QStringLiteral("--delay=100"), QStringLiteral("UTF8_STRING=遅い%1").arg(round)}, true);
        start(fakeOwner, {QStringLiteral("UTF8_STRING=秘密%1").arg(round), QStringLiteral("x-kde-passwordManagerHint=secret")}, true);
        drain();
        slow.kill();
        slow.waitForFinished();
    }
    for (const QString& text : sandbox.texts())
        EXPECT_FALSE(text.startsWith(QStringLiteral("秘密"))) << text.toStdString();
}

TEST_F(X11RaceTest, EachChangeIsReadOrSkippedOnce)
{
    watcher.start();
    for (int round = 0; round < 3; ++round) {
        const QString slowText = QStringLiteral("遅いA%1").arg(round);
        const QString quickText = QStringLiteral("速いB%1").arg(round);
        start(fakeOwner, {QStringLiteral("--delay=150"), QStringLiteral("UTF8_STRING=") + slowText}, true);
        start(fakeOwner, {QStringLiteral("UTF8_STRING=") + quickText}, true);
        drain();
        EXPECT_EQ(handedOn.count(quickText), 1) << handedOn.join(QLatin1Char(' ')).toStdString();
        EXPECT_LE(handedOn.count(slowText), 1);
    }
}

TEST_F(X11RaceTest, SlowOwnersAreWaitedForWhileTheyMakeProgress)
{
    watcher.start();
    // Longer than a whole change was once allowed, for each request.
    start(fakeOwner, {QStringLiteral("--delay=1200"), QStringLiteral("UTF8_STRING=ゆっくり")}, true);
    ASSERT_TRUE(waitUntil([&] { return sandbox.texts() == QStringList{QStringLiteral("ゆっくり")}; }, 20000));

    // A large image in small pieces 30 ms apart: seconds in all, but never idle long.
    QImage noise(600, 500, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 251, (x * y) % 241, (x + y * 31) % 239));
    const QString file = sandbox.folder.file(QStringLiteral("noise.png"));
    ASSERT_TRUE(noise.save(file, "PNG"));
    start(fakeOwner, {QStringLiteral("--piece=16384"), QStringLiteral("--piece-delay=30"), QStringLiteral("image/png=@") + file}, true);
    ASSERT_TRUE(waitUntil([&] { return sandbox.store.clips().size() == 2; }, 20000));
    EXPECT_EQ(sandbox.store.clips().first().kind, Kind::image);
    EXPECT_EQ(sandbox.store.clips().first().width, 600);
}

TEST_F(X11RaceTest, ASlowOwnerServingAnotherClientFirstIsStillRecorded)
{
    watcher.start();
    // An owner answers one request at a time; text fields ask it for its types at
    // every change to offer Paste, so ours may wait behind theirs.
    start(fakeOwner, {QStringLiteral("--delay=1500"), QStringLiteral("UTF8_STRING=順番待ち")}, true);
    for (const QString& target : {QStringLiteral("TARGETS"), QStringLiteral("UTF8_STRING")})
        start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), target});
    EXPECT_TRUE(waitUntil([&] { return sandbox.texts() == QStringList{QStringLiteral("順番待ち")}; }, PinnedSelection::backgroundBudgetMs));
}

TEST_F(X11RaceTest, AnOwnerThatStallsAndRetakesNeverHoldsUpTheNextCopy)
{
    watcher.start();
    QProcess& staller = start(fakeOwner, {QStringLiteral("--retake=50"), QStringLiteral("hang")}, true);
    const qint64 before = pb.changeCount();
    ASSERT_TRUE(waitUntil([&] { return pb.changeCount() > before + 5; }));
    // Each of its changes is read elsewhere; this thread only counts them.
    EXPECT_GE(watcher.reading(), 1);
    staller.kill();
    staller.waitForFinished();
    copy("止まった後のコピー");
    ASSERT_TRUE(waitUntil([&] { return sandbox.texts().value(0) == QStringLiteral("止まった後のコピー"); }, 20000));
}

TEST_F(X11RaceTest, PuttingBackNeverDisplacesACopyMadeAfterTheOwnerLeft)
{
    QProcess& owner = start(fakeOwner, {QStringLiteral("UTF8_STRING=去るコピー")}, true);
    X11Pasteboard other;
    ASSERT_FALSE(other.unowned());
    owner.kill();
    owner.waitForFinished();
    ASSERT_TRUE(waitUntil([&] { return other.unowned(); }));

    // Copied while `other` handles no events: it learns of it only while writing.
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")});
    xclip.write("後からのコピー");
    xclip.closeWriteChannel();
    ASSERT_TRUE(xclip.waitForFinished());
    // xclip takes the clipboard in its background half: wait until it holds it,
    // blocking, so that `other` still handles no event meanwhile.
    const QByteArray later = QStringLiteral("後からのコピー").toUtf8();
    QElapsedTimer waited;
    waited.start();
    QByteArray held;
    while (held != later && waited.elapsed() < 20000) {
        QProcess reader;
        reader.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
        reader.waitForFinished();
        held = reader.readAllStandardOutput();
    }
    ASSERT_EQ(held, later);
    other.clearContents();
    other.setString(QStringLiteral("戻した文字"));
    EXPECT_EQ(QString::fromUtf8(paste()), QStringLiteral("後からのコピー"));
}

TEST_F(X11RaceTest, AClosedWindowIsNoFrontApplication)
{
    watcher.start();
    openWindow(QStringLiteral("HanepoTestVault"), vaultId);
    QProcess& vault = *background.back();
    vault.kill();
    vault.waitForFinished();
    ASSERT_TRUE(waitUntil([&] { return !workspace.frontmost() || workspace.frontmost()->id != vaultId; }));

    copy("閉じた後のコピー");
    ASSERT_TRUE(waitUntil([&] { return sandbox.texts() == QStringList{QStringLiteral("閉じた後のコピー")}; }));
}

}  // namespace
