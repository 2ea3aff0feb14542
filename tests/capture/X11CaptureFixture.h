// The X11 capture tests' fixture: a history of its own, the real clipboard and
// desktop, and the real clients a test starts.
#pragma once

#include "Environment.h"
#include "Sandbox.h"

#include "support/TempFolder.h"
#include "support/Wait.h"

#include "capture/Restorer.h"
#include "capture/Watcher.h"
#include "platform/x11/X11Pasteboard.h"
#include "platform/x11/X11Workspace.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

const QString editorId = QStringLiteral("org.example.Editor");
const QString vaultId = QStringLiteral("org.keepassxc.KeePassXC");  // on the default ignored list

// The applications the test's windows belong to, found by their WM_CLASS.
struct Applications {
    Applications(const QString& root)
    {
        const QString folder = root + QStringLiteral("/data/applications");
        TempFolder::write(folder + QStringLiteral("/org.example.Editor.desktop"),
            "[Desktop Entry]\nType=Application\nName=架空エディタ\nStartupWMClass=HanepoTestEditor\n");
        TempFolder::write(folder + QStringLiteral("/org.keepassxc.KeePassXC.desktop"),
            "[Desktop Entry]\nType=Application\nName=KeePassXC\nStartupWMClass=HanepoTestVault\n");
        TempFolder::write(folder + QStringLiteral("/libreoffice-writer.desktop"),
            "[Desktop Entry]\nType=Application\nName=LibreOffice Writer\nStartupWMClass=libreoffice-writer\n");
        environment.set("XDG_DATA_HOME", root + QStringLiteral("/data"));
        environment.set("XDG_DATA_DIRS", root + QStringLiteral("/none"));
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
    // Waits until the change made last is seen, then until it was read and recorded or skipped.
    void settle(qint64 before)
    {
        ASSERT_TRUE(waitUntil([&] { return pb.changeCount() != before; }));
        drain();
    }
    // Waits until every change seen so far was read and recorded or skipped.
    void drain() { drain(watcher); }
    void drain(Watcher& which)
    {
        ASSERT_TRUE(waitUntil([&] {
            which.tick();
            return which.reading() == 0;
        }, 30000));
    }

    Sandbox sandbox;
    Applications applications{sandbox.folder.path()};
    X11Pasteboard pb;
    X11Workspace workspace;
    Watcher watcher{sandbox.store, pb, workspace};
    Restorer restorer{sandbox.store, watcher};
    std::vector<std::unique_ptr<QProcess>> background;
};

