// Real programs in the test's sway session: wl-clipboard's copying and pasting
// clients, wtype's keystrokes, another clipboard client of our own that offers
// any types, an X11 application's copy through Xwayland, and the Qt text field
// as a Wayland-native window in front.
#pragma once

#include "support/Run.h"
#include "support/ShownText.h"
#include "support/Wait.h"

#include "platform/wayland/WaylandSession.h"

#include <QFile>
#include <QHash>
#include <QProcess>

#include <gtest/gtest.h>

// wl-copy forks and keeps serving until another copy replaces it: its output is never read.
inline void wlCopy(const QString& text)
{
    QProcess copy;
    copy.setStandardOutputFile(QProcess::nullDevice());
    copy.setStandardErrorFile(QProcess::nullDevice());
    copy.start(QStringLiteral("wl-copy"), {text});
    if (!waitUntil([&] { return copy.state() == QProcess::NotRunning; }))
        ADD_FAILURE() << "wl-copy did not fork";
}

inline QByteArray wlPaste(const QStringList& arguments)
{
    return runToEnd(QStringLiteral("wl-paste"), arguments);
}

// Ctrl+V on a keyboard of wtype's own.
inline void typeCtrlV()
{
    runToEnd(QStringLiteral("wtype"), {QStringLiteral("-M"), QStringLiteral("ctrl"), QStringLiteral("v"), QStringLiteral("-m"),
                                     QStringLiteral("ctrl")});
}

// Another program's copy in several types at once, served from a connection of its own.
class Copier {
public:
    explicit Copier(const QList<std::pair<QString, QByteArray>>& contents)
    {
        QStringList mimes;
        for (const auto& [mime, bytes] : contents) {
            mimes.append(mime);
            contents_.insert(mime, bytes);
        }
        session_.clipboard().onSend = [this](const QString& mime, int fd) {
            session_.connection().send(fd, contents_.value(mime));
        };
        session_.start();
        session_.clipboard().offer(mimes);
    }

private:
    QHash<QString, QByteArray> contents_;
    // Declared last: its thread, which reads the contents, stops first.
    WaylandSession session_;
};

// An X11 application's copy on the session's Xwayland display: the tests' own
// CLIPBOARD owner serving TARGET=VALUE pairs until another copy replaces it,
// with an X11 window (xterm) in front, which the compositor's bridge requires.
class XwaylandOwner {
public:
    explicit XwaylandOwner(const QStringList& targets)
    {
        window_.start(QStringLiteral("xterm"), {QStringLiteral("-title"), QStringLiteral("xwayland-owner")});
        EXPECT_TRUE(waitUntil([] {
            return runToEnd(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")})
                .contains("\"xwayland-owner\"");
        })) << "no X11 window came to the front";
        owner_.start(qEnvironmentVariable("HANEPO_TEST_BIN") + QStringLiteral("/fake_owner"), targets);
        EXPECT_TRUE(waitUntil([&] { return owner_.canReadLine(); })) << "the owner did not take CLIPBOARD";
    }
    ~XwaylandOwner()
    {
        for (QProcess* process : {&owner_, &window_}) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

private:
    QProcess window_;
    QProcess owner_;
};

// The paste target as a Wayland window; what it shows comes from the file it keeps.
class NativeField : public ShownText {
public:
    NativeField()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        process.setProcessEnvironment(environment);
        process.start(qEnvironmentVariable("HANEPO_TEST_BIN") + QStringLiteral("/paste_target"), {file()});
        EXPECT_TRUE(waitUntil([&] { return QFile::exists(file()); })) << "the field did not take the keyboard";
    }
    ~NativeField()
    {
        process.kill();
        process.waitForFinished(5000);
    }

    QProcess process;
};
