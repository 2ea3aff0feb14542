// Another X client holding one global combination (the key model's code and
// modifier mask) until it is destroyed; answer says "held" or "refused".
#pragma once

#include "support/Wait.h"

#include <QProcess>
#include <QString>

class HotKeyHolder {
public:
    HotKeyHolder(quint32 code, quint32 mods)
    {
        process.start(QStringLiteral(HOLD_HOTKEY), {QString::number(code), QString::number(mods)});
        waitUntil([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; });
        answer = QString::fromUtf8(process.readLine()).trimmed();
    }
    ~HotKeyHolder()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(10000))
            process.kill();
    }
    HotKeyHolder(const HotKeyHolder&) = delete;
    HotKeyHolder& operator=(const HotKeyHolder&) = delete;

    QProcess process;
    QString answer;
};
