// Capture on a real X server: copies made by real clipboard clients, the front
// application from real windows, the program's own writes as others read them,
// an owner that exits and one that never answers.
#include "X11CaptureFixture.h"
#include "support/LogLines.h"
#include "Images.h"

#include "capture/ClipWriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

namespace {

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
    TempFolder::write(image, encoded(40, 30, "PNG"));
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
    EXPECT_EQ(sandbox.store.clips().first().text.toString().size(), large.size());
}

TEST_F(X11CaptureTest, AFileListEndedByANulAsFileManagersSendItIsRecorded)
{
    watcher.start();
    // URLs a line feed apart, and the C string's NUL sent with them.
    copy(QByteArrayLiteral("file:///tmp/%E6%9E%B6%E7%A9%BA.txt\nfile:///tmp/b.txt\0"),
        {QStringLiteral("-t"), QStringLiteral("text/uri-list")});
    ASSERT_TRUE(waitUntil([&] { return !sandbox.store.clips().isEmpty(); }));
    EXPECT_EQ(sandbox.store.clips().first().kind, Kind::file);
    EXPECT_EQ(sandbox.store.clips().first().text, QStringLiteral("/tmp/架空.txt\n/tmp/b.txt"));

    // A NUL inside the list still refuses it.
    const qint64 before = pb.changeCount();
    copy(QByteArrayLiteral("file:///tmp/a.txt\0\r\nfile:///tmp/b.txt\r\n"), {QStringLiteral("-t"), QStringLiteral("text/uri-list")});
    settle(before);
    EXPECT_EQ(sandbox.store.clips().size(), 1);
}

TEST_F(X11CaptureTest, AFileWhoseNameIsNotUtf8IsPastedBackByItsOwnBytes)
{
    // A name from an old disk: Latin-1 "café", whose é is the lone byte 0xE9.
    const QByteArray folder = QFile::encodeName(sandbox.folder.path());
    const QByteArray path = folder + "/caf\xE9 menu.txt";
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QByteArray url = "file://" + path.toPercentEncoding("/");

    watcher.start();
    copy(url + "\r\n", {QStringLiteral("-t"), QStringLiteral("text/uri-list")});
    ASSERT_TRUE(waitUntil([&] { return !sandbox.store.clips().isEmpty(); }));
    const Clip clip = sandbox.store.clips().first();
    EXPECT_EQ(clip.kind, Kind::file);
    EXPECT_EQ(clip.files(), QStringList{QString::fromLatin1(url)});

    watcher.writeOwn([&](Pasteboard& target) { return ClipWriter::write(target, sandbox.store, clip); });
    const QByteArray pasted = paste(QStringLiteral("text/uri-list"));
    EXPECT_EQ(pasted, url + "\r\n");
    EXPECT_EQ(::access(QByteArray::fromPercentEncoding(pasted.trimmed().mid(int(qstrlen("file://")))).constData(), F_OK), 0);
}

TEST_F(X11CaptureTest, HtmlIsKeptAsTheRichPartAndOfferedBack)
{
    watcher.start();
    start(QStringLiteral(FAKE_OWNER), {QStringLiteral("UTF8_STRING=太字"), QStringLiteral("text/html=<b>太字</b>")}, true);
    ASSERT_TRUE(waitUntil([&] { return sandbox.texts() == QStringList{QStringLiteral("太字")}; }));
    const Clip clip = sandbox.store.clips().first();
    ASSERT_TRUE(clip.rich);
    EXPECT_TRUE(clip.rich->endsWith(QLatin1String(".html")));

    watcher.writeOwn([&](Pasteboard& target) { return ClipWriter::write(target, sandbox.store, clip); });
    EXPECT_EQ(QString::fromUtf8(paste(QStringLiteral("text/html"))), QStringLiteral("<b>太字</b>"));
    EXPECT_EQ(QString::fromUtf8(paste()), QStringLiteral("太字"));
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

TEST_F(X11CaptureTest, AToolkitIdThatNamesNoEntryGivesWayToTheWindowClass)
{
    // A word processor's windows declare a toolkit id that no desktop entry has;
    // the entry their class names is theirs, so ignoring it stops their copies.
    const QString writerId = QStringLiteral("libreoffice-writer");
    openWindow(writerId, writerId);
    const WindowHandle writer = workspace.activeWindow();
    run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(writer), QStringLiteral("-f"),
                                     QStringLiteral("_GTK_APPLICATION_ID"), QStringLiteral("8u"), QStringLiteral("-set"),
                                     QStringLiteral("_GTK_APPLICATION_ID"), QStringLiteral("org.libreoffice")});
    // Described afresh when it comes to the front again.
    openWindow(QStringLiteral("HanepoTestEditor"), editorId);
    workspace.activate(writer);
    ASSERT_TRUE(waitUntil([&] { return workspace.activeWindow() == writer; }));
    EXPECT_EQ(workspace.frontmost(), (AppIdentity{writerId, QStringLiteral("LibreOffice Writer")}));

    watcher.start();
    copy("文書から");
    ASSERT_TRUE(waitUntil([&] { return !sandbox.store.clips().isEmpty(); }));
    EXPECT_EQ(sandbox.store.clips().first().app, writerId);

    Prefs::setIgnored({writerId});
    const qint64 before = pb.changeCount();
    copy("無視される文書から");
    settle(before);
    EXPECT_EQ(sandbox.texts(), QStringList{QStringLiteral("文書から")});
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
    watcher.writeOwn([](Pasteboard& target) {
        target.clearContents();
        target.setString(QStringLiteral("自分で書いた"));
        target.setData(QByteArray("{\\rtf1 x}"), PasteboardType::rtf);
        return true;
    });
    const qint64 written = pb.changeCount();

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
    watcher.writeOwn([&](Pasteboard& target) {
        target.clearContents();
        target.writeImage(noise);
        return true;
    });
    const QByteArray served = paste(QStringLiteral("image/png"));
    EXPECT_GT(served.size(), 256 * 1024);
    EXPECT_EQ(QImage::fromData(served, "PNG"), noise.convertToFormat(QImage::fromData(served, "PNG").format()));

    watcher.writeOwn([](Pasteboard& target) {
        target.clearContents();
        target.writeFileURLs({QStringLiteral("/tmp/a b.txt")});
        return true;
    });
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

TEST_F(X11CaptureTest, AnOwnerThatNeverAnswersIsReadElsewhereAndGivenUp)
{
    const qint64 before = pb.changeCount();
    start(QStringLiteral(FAKE_OWNER), {QStringLiteral("hang")}, true);
    ASSERT_TRUE(waitUntil([&] { return pb.changeCount() != before; }));

    // The tick hands the read on and returns while the owner is still silent.
    {
        const LogLines log(QStringLiteral("hanepo.x11.info=true"));
        watcher.tick();
        EXPECT_EQ(watcher.reading(), 1);
        drain();
        // Given up, it leaves one line.
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Dropped the read of TARGETS: the owner did not answer in time")});
    }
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
