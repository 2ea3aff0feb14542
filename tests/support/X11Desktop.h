// Real programs on the test's X server: the text field in front, xterm, and
// the command-line clients that copy and type.
#pragma once

#include "Run.h"
#include "ShownText.h"
#include "Wait.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Runs a command to its end; its standard output, trimmed.
inline QString run(const QString& program, const QStringList& arguments)
{
    return QString::fromUtf8(runToEnd(program, arguments)).trimmed();
}

inline QString activeWindowName()
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
}

inline void xdotool(const QStringList& arguments)
{
    run(QStringLiteral("xdotool"), arguments);
}

// Puts a text on a selection the way another application would: xclip keeps owning it.
inline void copyWithXclip(const QString& text, const QString& selection = QStringLiteral("clipboard"))
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), selection, QStringLiteral("-i")});
    xclip.write(text.toUtf8());
    xclip.closeWriteChannel();
    if (!xclip.waitForFinished(10000))
        ADD_FAILURE() << "xclip did not finish";
    // Its server process may take the selection after the command has returned.
    if (!waitUntil([&] { return run(QStringLiteral("xclip"), {QStringLiteral("-selection"), selection, QStringLiteral("-o")}) == text.trimmed(); }))
        ADD_FAILURE() << "xclip did not take the " << selection.toStdString() << " selection";
}

// A program of the tests whose window is in front, and what it shows, read from
// the file it keeps up to date.
class FrontApp : public ShownText {
public:
    // The paste-target text field.
    FrontApp() { start(QStringLiteral(PASTE_TARGET), {file()}, QStringLiteral("paste-target")); }
    // xterm running a shell command that writes what arrives into the file.
    explicit FrontApp(const QString& shellCommand)
    {
        start(QStringLiteral("xterm"),
            {QStringLiteral("-T"), QStringLiteral("xterm-target"), QStringLiteral("-e"), QStringLiteral("sh"),
                QStringLiteral("-c"), shellCommand.arg(file())},
            QStringLiteral("xterm-target"));
    }
    ~FrontApp()
    {
        process.kill();
        process.waitForFinished(5000);
    }

    bool inFront() const { return activeWindowName() == title; }

private:
    void start(const QString& program, const QStringList& arguments, const QString& windowTitle)
    {
        title = windowTitle;
        process.start(program, arguments);
        EXPECT_TRUE(waitUntil([&] { return QFile::exists(file()) && inFront(); }))
            << program.toStdString() << " did not come to the front";
    }

    QProcess process;
    QString title;
};
