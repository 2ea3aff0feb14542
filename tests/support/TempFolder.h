// A throw-away folder for a test's history, removed afterwards, and writing the
// files a test lays out.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TempFolder {
public:
    TempFolder() { EXPECT_TRUE(dir.isValid()); }
    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.filePath(name); }

    // Writes a file whole, here or anywhere, making its folder first.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    QTemporaryDir dir;
};
