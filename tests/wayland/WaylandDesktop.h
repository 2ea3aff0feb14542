// Real programs in the test's sway session: wl-clipboard's copying and pasting
// clients, wtype's keystrokes, another clipboard client of our own that offers
// any types, an X11 application's copy through Xwayland, another clipboard manager
// that reads every change, and, in front, the Qt text field (Wayland-native or on
// Xwayland), foot's terminal and Chromium on Xwayland.
#pragma once

#include "support/Run.h"
#include "support/ShownText.h"
#include "support/Wait.h"

#include "platform/wayland/WaylandSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

// wl-copy forks and keeps serving until another copy replaces it: its output is never read.
// With "--primary" it selects the text instead, as a Wayland client does when text is selected.
inline void wlCopy(const QString& text, const QStringList& options = {})
{
    QProcess copy;
    copy.setStandardOutputFile(QProcess::nullDevice());
    copy.setStandardErrorFile(QProcess::nullDevice());
    copy.start(QStringLiteral("wl-copy"), options + QStringList{text});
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

// The paste target on the platform named ("wayland", or "xcb" for an Xwayland
// window), or a copy of it under another name, which is another application;
// what it shows comes from the file it keeps.
class TextField : public ShownText {
public:
    explicit TextField(const QString& platform,
        const QString& program = qEnvironmentVariable("HANEPO_TEST_BIN") + QStringLiteral("/paste_target"))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        process.setProcessEnvironment(environment);
        process.start(program, {file()});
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

// Chromium through Xwayland with one text area, which has the keyboard once this
// is made; what the area shows comes from Chromium's log, where the page writes
// it after every change.
class ChromiumField {
public:
    ChromiumField()
    {
        const QString page = QStringLiteral(
            "<textarea id=area autofocus oninput=\"console.log(['area', this.value].join(':'))\"></textarea>"
            "<script>const ready = setInterval(() => { if (document.hasFocus() && document.activeElement === area) {"
            " clearInterval(ready); console.log(['area', 'ready'].join(' ')); } }, 50);</script>");
        process_.setStandardErrorFile(dir_.filePath(QStringLiteral("log")));
        process_.start(QStringLiteral("chromium"),
            {QStringLiteral("--ozone-platform=x11"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                QStringLiteral("--no-first-run"), QStringLiteral("--password-store=basic"),
                QStringLiteral("--enable-logging=stderr"), QStringLiteral("--user-data-dir=") + dir_.filePath(QStringLiteral("profile")),
                QStringLiteral("--app=data:text/html,") + QString::fromLatin1(QUrl::toPercentEncoding(page))});
        EXPECT_TRUE(waitUntil([&] { return log().contains(QLatin1String("\"area ready\"")); }, 60000))
            << "Chromium did not start";
    }
    ~ChromiumField()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }

    QString text() const
    {
        static const QRegularExpression line(QStringLiteral("\"area:(.*)\", source:"));
        QString shown;
        for (auto match = line.globalMatch(log()); match.hasNext();)
            shown = match.next().captured(1);
        return shown;
    }
    bool shows(const QString& expected) const
    {
        return waitUntil([&] { return text() == expected; });
    }

private:
    QString log() const
    {
        QFile in(dir_.filePath(QStringLiteral("log")));
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }

    QTemporaryDir dir_;
    QProcess process_;
};

// Another clipboard manager: reads every new clipboard, ours included, about
// 100 ms after it appeared, and counts these reads in the file it shows. The
// copy wl-paste hands its command is read to its end first: an owner whose
// reader hangs up early may be killed by SIGPIPE.
class OtherClipboardManager : public ShownText {
public:
    OtherClipboardManager()
    {
        process.start(QStringLiteral("wl-paste"), {QStringLiteral("--watch"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                      QStringLiteral("cat >/dev/null; (sleep 0.1 && wl-paste -n >/dev/null && echo read >>\"$0\") &"),
                                                      file()});
    }
    ~OtherClipboardManager()
    {
        process.kill();
        process.waitForFinished(5000);
    }

    int reads() const { return text().count(QLatin1Char('\n')); }
    // True once it has read nothing for quietMs: it has read every clipboard so far.
    bool settles(int quietMs = 500) const
    {
        int last = reads();
        QElapsedTimer quiet;
        quiet.start();
        return waitUntil([&] {
            if (const int now = reads(); now != last) {
                last = now;
                quiet.restart();
            }
            return quiet.elapsed() >= quietMs;
        });
    }

    QProcess process;
};
