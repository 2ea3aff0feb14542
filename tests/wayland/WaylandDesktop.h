// Real programs in the test's sway session: wl-clipboard's copying and pasting
// clients, wtype's keystrokes, another clipboard client of our own that offers
// any types, and the Qt text field and foot's terminal as Wayland-native windows
// in front.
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

// The paste target on the platform named ("wayland", or "xcb" for an Xwayland
// window); what it shows comes from the file it keeps.
class TextField : public ShownText {
public:
    explicit TextField(const QString& platform)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        process.setProcessEnvironment(environment);
        process.start(qEnvironmentVariable("HANEPO_TEST_BIN") + QStringLiteral("/paste_target"), {file()});
        EXPECT_TRUE(waitUntil([&] { return QFile::exists(file()); })) << "the field did not take the keyboard";
    }
    ~TextField()
    {
        process.kill();
        process.waitForFinished(5000);
    }

    QProcess process;
};

class NativeField : public TextField {
public:
    NativeField()
        : TextField(QStringLiteral("wayland"))
    {
    }
};

class XwaylandField : public TextField {
public:
    XwaylandField()
        : TextField(QStringLiteral("xcb"))
    {
    }
};

// foot, a Wayland-native terminal, titled "terminal", whose shell keeps every
// byte that reaches it, control characters included, in the file it shows.
class Terminal : public ShownText {
public:
    Terminal()
    {
        process.start(QStringLiteral("foot"), {QStringLiteral("--title=terminal"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                  QStringLiteral("stty raw -echo && exec cat >\"$0\""), file()});
        EXPECT_TRUE(waitUntil([&] { return QFile::exists(file()); })) << "the terminal did not start";
    }
    ~Terminal()
    {
        process.kill();
        process.waitForFinished(5000);
    }

    QProcess process;
};
