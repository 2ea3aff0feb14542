// A session bus of the test's own (dbus-daemon), so services the program talks
// to can be stood in for without a desktop: one connection serves, another is
// the program's.
#pragma once

#include "Wait.h"

#include <QDBusConnection>
#include <QProcess>

#include <gtest/gtest.h>

class PrivateBus {
public:
    PrivateBus()
    {
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                        QStringLiteral("--print-address=1")});
        EXPECT_TRUE(waitUntil([&] { return daemon_.canReadLine() || daemon_.state() == QProcess::NotRunning; }))
            << "dbus-daemon did not start";
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
    }
    ~PrivateBus()
    {
        for (const QString& name : {QStringLiteral("service"), QStringLiteral("program")})
            QDBusConnection::disconnectFromBus(name + address_);
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }

    // The address, for a program started on this bus.
    QString address() const { return address_; }
    // The connection of the stand-in service, and the program's.
    QDBusConnection service() const { return QDBusConnection::connectToBus(address_, QStringLiteral("service") + address_); }
    QDBusConnection program() const { return QDBusConnection::connectToBus(address_, QStringLiteral("program") + address_); }

private:
    QProcess daemon_;
    QString address_;
};
