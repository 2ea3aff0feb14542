// A store on a throw-away folder, with the settings pointed at a throw-away file.
#pragma once

#include "store/Prefs.h"
#include "store/Store.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

// The result of stat is not looked at: info starts zeroed, so a path that does not exist gives 0,
// which equals none of the modes the tests expect. The mask drops the file type bits, so a regular
// file's 0100600 comes back as 0600.
inline mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Lists bare names, not paths. AllEntries takes in folders too, so a folder moved aside from the
// document's place is also found.
inline QStringList corruptFiles(const QString& root)
{
    return QDir(root).entryList({QStringLiteral("clips.corrupt-*.json")}, QDir::AllEntries | QDir::System);
}

class StoreTest : public ::testing::Test {
protected:
    StoreTest()
        : settings(folder.file(QStringLiteral("settings.ini")), QSettings::IniFormat)
    {
        Prefs::setD(&settings);
    }
    ~StoreTest() override { Prefs::setD(nullptr); }

    QString root() const { return folder.file(QStringLiteral("history")); }
    Store& store()
    {
        // Created at the first call, not with the fixture, so a test can lay out files, modes or
        // settings before the store first sees the folder.
        if (!store_)
            store_ = std::make_unique<Store>(root());
        return *store_;
    }
    // A fresh store on the same folder, as after a restart.
    Store& reopen()
    {
        // The old store is destroyed before the new one opens the folder. References taken from it
        // dangle afterwards, so tests copy what they compare.
        store_.reset();
        return store();
    }
    QStringList files(const QString& sub) const { return QDir(root() + QLatin1Char('/') + sub).entryList(QDir::Files); }

    static Captured text(const QString& text, Kind kind = Kind::text)
    {
        Captured captured;
        captured.kind = kind;
        captured.text = text;
        return captured;
    }
    static Captured image(const QByteArray& png)
    {
        Captured captured;
        captured.kind = Kind::image;
        captured.png = png;
        captured.width = 4;
        captured.height = 3;
        return captured;
    }

    TempFolder folder;
    QSettings settings;

private:
    // Declared last, so it is destroyed before the settings and the folder it works on.
    std::unique_ptr<Store> store_;
};
