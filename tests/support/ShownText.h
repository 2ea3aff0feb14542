// What a program of the tests shows, read from the file it keeps up to date.
#pragma once

#include "Wait.h"

#include <QFile>
#include <QTemporaryDir>

class ShownText {
public:
    QString file() const { return dir_.filePath(QStringLiteral("text")); }
    QString text() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }
    bool shows(const QString& expected, int timeoutMs = 10000) const
    {
        return waitUntil([&] { return text() == expected; }, timeoutMs);
    }

private:
    QTemporaryDir dir_;
};
