// Capture on a real X server: copies made by real clipboard clients, the front
// application from real windows, the program's own writes as others read them,
// an owner that exits and one that never answers.
#include "Environment.h"
#include "Images.h"
#include "Sandbox.h"

#include "support/Wait.h"

#include "capture/Restorer.h"
#include "capture/Watcher.h"
#include "platform/x11/X11Pasteboard.h"
#include "platform/x11/X11Workspace.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString editorId = QStringLiteral("org.example.Editor");
const QString vaultId = QStringLiteral("org.keepassxc.KeePassXC");  // on the default ignored list

// The applications the test's windows belong to, found by their WM_CLASS.
struct Applications {
    Applications(const QString& root)
    {
        const QString folder = root + QStringLiteral("/data/applications");
        QDir().mkpath(folder);
        write(folder + QStringLiteral("/org.example.Editor.desktop"),
            "[Desktop Entry]\nType=Application\nName=架空エディタ\nStartupWMClass=HanepoTestEditor\n");
        write(folder + QStringLiteral("/org.keepassxc.KeePassXC.desktop"),
            "[Desktop Entry]\nType=Application\nName=KeePassXC\nStartupWMClass=HanepoTestVault\n");
        environment.set("XDG_DATA_HOME", root + QStringLiteral("/data"));
        environment.set("XDG_DATA_DIRS", root + QStringLiteral("/none"));
    }
    static void write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    Environment environment;
};

class X11CaptureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pb.connected()) << "no X display"; }
    void TearDown() override
    {
        for (const auto& process : background) {
            process->kill();
            process->waitForFinished();
        }
    }

    // Runs a client to its end, the event loop turning meanwhile, since it may be
    // reading from this program; answers what it printed.
    QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
    {
        QProcess process;
        process.start(program, arguments);
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; })) << program.toStdString();
        return process.readAllStandardOutput();
    }
    QByteArray copy(const QByteArray& text, const QStringList& extra = {})
    {
        return run(QStringLiteral("xclip"), QStringList{QStringLiteral("-selection"), QStringLiteral("clipboard")} + extra, text);
    }
    QByteArray paste(const QString& target = QStringLiteral("UTF8_STRING"))
    {
        return run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), target});
    }
    // Starts a program that keeps running until the test ends or kills it; waits
    // until it prints its first line when asked to.
    QProcess& start(const QString& program, const QStringList& arguments, bool waitForLine = false)
    {
        background.push_back(std::make_unique<QProcess>());
        QProcess& process = *background.back();
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted());
        if (waitForLine) {
            EXPECT_TRUE(waitUntil([&] { return process.canReadLine(); }));
        }
        return process;
    }
    // An xterm whose WM_CLASS class is windowClass, once it is the active window.
    void openWindow(const QString& windowClass, const QString& id)
    {
        start(QStringLiteral("xterm"), {QStringLiteral("-class"), windowClass, QStringLiteral("-e"), QStringLiteral("sleep"), QStringLiteral("600")});
        ASSERT_TRUE(waitUntil([&] { return workspace.frontmost() && workspace.frontmost()->id == id; }));
    }
    // Waits until the change made last is seen, then makes sure it was looked at.
    void settle(qint64 before)
    {
        ASSERT_TRUE(waitUntil([&] { return pb.changeCount() != before; }));
        watcher.tick();
    }

    Sandbox sandbox;
    Applications applications{sandbox.folder.path()};
    X11Pasteboard pb;
    X11Workspace workspace;
    Watcher watcher{sandbox.store, pb, workspace};
    Restorer restorer{sandbox.store, watcher};
    std::vector<std::unique_ptr<QProcess>> background;
};

TEST_F(X11CaptureTest, CopiesFromRealClientsAreRecorded)
{
    watcher.start();
    copy("架空のテキスト");
    ASSERT_TRUE(waitUntil([&] { return sandbox.texts() == QStringList{QStringLiteral("架空のテキスト")}; }));

    run(QStringLiteral("xsel"), {QStringLiteral("--clipboard"), QStringLiteral("--input")}, "https://example.com/xsel?q=1");
    ASSERT_TRUE(waitUntil([&] { return sandbox.store.clips().size() == 2; }));
    EXPECT_EQ(sandbox.store.clips().first().kind, Kind::link);
    EXPECT_EQ(sandbox.store.clips().first().text, QStringLiteral("https://example.com/xsel?q=1"));

    const QString image = sandbox.folder.file(QStringLiteral("orange.png"));
    Applications::write(image, encoded(40, 30, "PNG"));
    copy({}, {QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-i"), image});
    ASSERT_TRUE(waitUntil([&] { return sandbox.store.clips().size() == 3; }));
    const Clip picture = sandbox.store.clips().first();
    EXPECT_EQ(picture.kind, Kind::image);
    EXPECT_EQ(picture.width, 40);
    EXPECT_EQ(picture.height, 30);
    EXPECT_TRUE(QFile::exists(*sandbox.store.imageURL(picture)));

    copy("file:///tmp/%E6%9E%B6%E7%A9%BA.txt\r\nfile:///tmp/b.txt\r\n", {QStringLiteral("-t"), QStringLiteral("text/uri-list")});
    ASSERT_TRUE(waitUntil([&] { return sandbox.store.clips().size() == 4; }));
    EXPECT_EQ(sandbox.store.clips().first().kind, Kind::file);
    EXPECT_EQ(sandbox.store.clips().first().text, QStringLiteral("/tmp/架空.txt\n/tmp/b.txt"));

    // Large enough to come in INCR pieces, within the text limit.
    const QByteArray large(900'000, 'z');
    run(QStringLiteral("xsel"), {QStringLiteral("--clipboard"), QStringLiteral("--input")}, large);
    ASSERT_TRUE(waitUntil([&] { return sandbox.store.clips().size() == 5; }));
    EXPECT_EQ(sandbox.store.clips().first().text.size(), large.size());
}

TEST_F(X11CaptureTest, MarkedCopiesAreNotRecorded)
{
    qint64 before = pb.changeCount();
    copy({}, {QStringLiteral("-t"), QStringLiteral("org.nspasteboard.ConcealedType")});
    settle(before);

    // A password manager's copy: the secret and a marker beside it.
    before = pb.changeCount();
    start(QStringLiteral(FAKE_OWNER), {QStringLiteral("UTF8_STRING=架空のパスワード"), QStringLiteral("x-kde-passwordManagerHint=secret")}, true);
    settle(before);
    EXPECT_TRUE(sandbox.store.clips().isEmpty());

    // The same owner without the marker is recorded.
    before = pb.changeCount();
    start(QStringLiteral(FAKE_OWNER), {QStringLiteral("UTF8_STRING=架空の文字")}, true);
    settle(before);
    EXPECT_EQ(sandbox.texts(), QStringList{QStringLiteral("架空の文字")});
}

TEST_F(X11CaptureTest, FrontApplicationComesFromTheActiveWindow)
{
    watcher.start();
    openWindow(QStringLiteral("HanepoTestEditor"), editorId);
    EXPECT_EQ(workspace.frontmost()->name, QStringLiteral("架空エディタ"));
    EXPECT_FALSE(workspace.frontIsSelf());
    EXPECT_TRUE(workspace.isInstalled(editorId));
    EXPECT_EQ(workspace.displayName(editorId), QStringLiteral("架空エディタ"));

    copy("エディタから");
    ASSERT_TRUE(waitUntil([&] { return !sandbox.store.clips().isEmpty(); }));
    EXPECT_EQ(sandbox.store.clips().first().app, editorId);
    EXPECT_EQ(sandbox.store.clips().first().appName, QStringLiteral("架空エディタ"));
}

TEST_F(X11CaptureTest, CopiesWhileAnIgnoredApplicationIsInFrontAreNotRecorded)
{
    openWindow(QStringLiteral("HanepoTestVault"), vaultId);
    const qint64 before = pb.changeCount();
    copy("架空のパスワード");
    settle(before);
    EXPECT_TRUE(sandbox.store.clips().isEmpty());

    openWindow(QStringLiteral("HanepoTestEditor"), editorId);
    watcher.tick();
    watcher.start();
    copy("エディタから");
    ASSERT_TRUE(waitUntil([&] { return !sandbox.store.clips().isEmpty(); }));
    EXPECT_EQ(sandbox.texts(), QStringList{QStringLiteral("エディタから")});
}

TEST_F(X11CaptureTest, WindowsAreActivatedThroughTheWindowManager)
{
    openWindow(QStringLiteral("HanepoTestEditor"), editorId);
    const WindowHandle editor = workspace.activeWindow();

    QWidget own;
    own.show();
    workspace.activate(own.winId());
    ASSERT_TRUE(waitUntil([&] { return workspace.frontIsSelf(); }));

    workspace.activate(editor);
    ASSERT_TRUE(waitUntil([&] { return workspace.activeWindow() == editor; }));
    EXPECT_FALSE(workspace.frontIsSelf());
    EXPECT_EQ(workspace.frontmost()->id, editorId);
}

TEST_F(X11CaptureTest, OwnWritesReachOtherClientsAndAreNotRecorded)
{
    watcher.start();
    pb.clearContents();
    pb.setString(QStringLiteral("自分で書いた"));
    pb.setData(QByteArray("{\\rtf1 x}"), PasteboardType::rtf);
    const qint64 written = pb.changeCount();
    watcher.ownCounts.insert(written);

    EXPECT_EQ(QString::fromUtf8(paste()), QStringLiteral("自分で書いた"));
    EXPECT_EQ(paste(QStringLiteral("application/rtf")), QByteArray("{\\rtf1 x}"));
    const QByteArrayList targets = paste(QStringLiteral("TARGETS")).split('\n');
    EXPECT_TRUE(targets.contains("text/plain") && targets.contains("STRING") && targets.contains("text/rtf"));
    // Read right after the write, the count is what everyone sees later.
    EXPECT_EQ(pb.changeCount(), written);
    watcher.tick();
    EXPECT_TRUE(sandbox.store.clips().isEmpty());

    // Too large for one reply: sent in INCR pieces.
    const QImage noise = [] {
        QImage image(800, 600, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 251, (x * y) % 241, (x + y * 31) % 239));
        return image;
    }();
    pb.clearContents();
    pb.writeImage(noise);
    watcher.ownCounts.insert(pb.changeCount());
    const QByteArray served = paste(QStringLiteral("image/png"));
    EXPECT_GT(served.size(), 256 * 1024);
    EXPECT_EQ(QImage::fromData(served, "PNG"), noise.convertToFormat(QImage::fromData(served, "PNG").format()));

    pb.clearContents();
    pb.writeFileURLs({QStringLiteral("/tmp/a b.txt")});
    watcher.ownCounts.insert(pb.changeCount());
    EXPECT_EQ(paste(QStringLiteral("text/uri-list")), QByteArray("file:///tmp/a%20b.txt\r\n"));
    EXPECT_EQ(paste(QStringLiteral("x-special/gnome-copied-files")), QByteArray("copy\nfile:///tmp/a%20b.txt"));
    watcher.tick();
    EXPECT_TRUE(sandbox.store.clips().isEmpty());
}

TEST_F(X11CaptureTest, NewestEntryIsPutBackWhenTheOwnerExits)
{
    watcher.start();
    QProcess& owner = start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    owner.write("残したい文字");
    owner.closeWriteChannel();
    ASSERT_TRUE(waitUntil([&] { return sandbox.texts() == QStringList{QStringLiteral("残したい文字")}; }));

    owner.kill();
    ASSERT_TRUE(waitUntil([&] { return paste() == QByteArray("残したい文字"); }));
    watcher.tick();
    EXPECT_EQ(sandbox.store.clips().size(), 1);
}

TEST_F(X11CaptureTest, AnOwnerThatNeverAnswersCostsOneTickAtMostItsBudget)
{
    const qint64 before = pb.changeCount();
    start(QStringLiteral(FAKE_OWNER), {QStringLiteral("hang")}, true);
    ASSERT_TRUE(waitUntil([&] { return pb.changeCount() != before; }));

    QElapsedTimer tick;
    tick.start();
    watcher.tick();
    // Bounded by the read budget; the margin is for a loaded machine.
    EXPECT_LT(tick.elapsed(), 2 * X11Pasteboard::readBudgetMs);
    EXPECT_TRUE(sandbox.store.clips().isEmpty());

    // The next copy, by an owner that answers, is read as usual.
    watcher.start();
    copy("応答するコピー");
    ASSERT_TRUE(waitUntil([&] { return sandbox.texts() == QStringList{QStringLiteral("応答するコピー")}; }));
}

TEST_F(X11CaptureTest, CopiesInThisProcessAreReadWithoutWaitingForItself)
{
    watcher.start();
    QGuiApplication::clipboard()->setText(QStringLiteral("この中から"));
    ASSERT_TRUE(waitUntil([&] { return sandbox.texts() == QStringList{QStringLiteral("この中から")}; }));
}

}  // namespace
