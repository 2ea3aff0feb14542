// Recording from the clipboard's change notices alone, with no polling: copies
// made after long quiet, after a pause, and while the program's own connection
// was busy are all recorded.
#include "X11CaptureFixture.h"

#include <QThread>

namespace {

class X11QuietTest : public X11CaptureTest {
protected:
    // Copies and waits until the copy is the newest clip.
    void copyAndExpect(const QByteArray& text)
    {
        copy(text);
        EXPECT_TRUE(waitUntil([&] { return sandbox.texts().value(0) == QString::fromUtf8(text); })) << text.constData();
    }
};

TEST_F(X11QuietTest, NoticesAloneRecordEveryCopy)
{
    watcher.start();
    EXPECT_FALSE(watcher.polling());

    // Long quiet: the event loop idles with nothing to do.
    EXPECT_FALSE(waitUntil([] { return false; }, 3000));
    copyAndExpect("静けさの後");

    // Paused, then resumed: the copy made while paused stays out, the next one is in.
    Prefs::setPaused(true);
    const qint64 before = pb.changeCount();
    copy("一時停止中");
    settle(before);
    Prefs::setPaused(false);
    copyAndExpect("再開後");
    EXPECT_FALSE(sandbox.texts().contains(QStringLiteral("一時停止中")));

    // The program's own connection busy with writes of its own while another copy comes.
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")});
    xclip.write("忙しい間に");
    xclip.closeWriteChannel();
    for (int i = 0; i < 200 && xclip.state() != QProcess::NotRunning; ++i) {
        // Requests and replies on the connection the notices arrive on, no event loop turn.
        EXPECT_FALSE(pb.unowned());
        QThread::msleep(1);
    }
    xclip.waitForFinished();
    EXPECT_TRUE(waitUntil([&] { return sandbox.texts().value(0) == QStringLiteral("忙しい間に"); }));

    // The main thread blocked while a copy is made, then free again.
    QProcess late;
    late.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")});
    late.write("止まっていた間に");
    late.closeWriteChannel();
    late.waitForFinished();
    EXPECT_TRUE(waitUntil([&] { return sandbox.texts().value(0) == QStringLiteral("止まっていた間に"); }));
}

TEST_F(X11QuietTest, ThePreviousFrontApplicationFollowsWindowSwitchesWithoutPolling)
{
    // Once another window is in front, a copy is no longer charged to the ignored
    // application that was in front before.
    watcher.start();
    openWindow(QStringLiteral("HanepoTestVault"), vaultId);
    ASSERT_TRUE(waitUntil([&] {
        watcher.tick();
        return workspace.frontmost() && workspace.frontmost()->id == vaultId;
    }));
    openWindow(QStringLiteral("HanepoTestEditor"), editorId);
    copyAndExpect("エディタから");
}

}  // namespace
