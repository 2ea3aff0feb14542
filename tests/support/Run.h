// Running a command-line client of the tests to its end.
#pragma once

#include "Wait.h"

#include <QProcess>

#include <gtest/gtest.h>

// Runs a command to its end; its standard output. Events are handled meanwhile,
// so this process can answer the client (a clipboard read, a key grab) while it runs.
inline QByteArray runToEnd(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }))
        ADD_FAILURE() << program.toStdString() << " did not finish";
    return process.readAllStandardOutput();
}
