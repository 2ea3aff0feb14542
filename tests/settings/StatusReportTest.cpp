// The permission report of "--status": its two lines and how the file is written.
#include "settings/PasteboardAccess.h"
#include "settings/StatusReport.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the report's exact text and the way it reaches the disk. Some tests hand values straight
// to the formatter. The fixture tests take the display variables out of the environment, let
// StatusReport::write fill a file in a temporary folder and read it back, so the result does not
// hang on the desktop they run in. A file that cannot be opened reads as empty, which no expected
// report equals.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives 0 when the file cannot be examined, so a deleted file would also count as changed. The
// content check has to stand beside it.
ino_t inode(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Runs the test outside any desktop session, whatever the environment has.
class WithoutDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : names)
            qunsetenv(name);
    }
    void TearDown() override
    {
        // An unset variable and an empty one are both saved as empty, so both stay unset
        // afterwards.
        for (std::size_t i = 0; i < std::size(names); ++i) {
            if (!saved[i].isEmpty())
                qputenv(names[i], saved[i]);
        }
    }

    static constexpr const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"};
    // Filled when the fixture is constructed, which is before SetUp clears the variables.
    QByteArray saved[3] = {qgetenv(names[0]), qgetenv(names[1]), qgetenv(names[2])};
    TempFolder folder;
};

const QByteArray nothingWorks = "recording=unavailable\nfront-app=unavailable\npaste-keystroke=unavailable\n"
                                "hot-keys=unavailable\nsequential-paste=unavailable\npanel=unavailable\n";

TEST(StatusReport, thePermissionLinesThenOneLinePerCapability)
{
    EXPECT_EQ(StatusReport::text(false, u"既定"_s), "accessibility=false\npasteboard=既定\n");
    EXPECT_EQ(StatusReport::text(true, u"常に許可"_s,
                  {{Capability::recording, CapabilityState::working, {}, {}, {}},
                      {Capability::hotKeys, CapabilityState::needsPermission, {}, {}, {}}}),
        "accessibility=true\npasteboard=常に許可\nrecording=working\nhot-keys=needs-permission\n");
}

TEST(StatusReport, pasteboardIsAlwaysAllowedOnX11)
{
    EXPECT_TRUE(PasteboardAccess::allowed());
    EXPECT_EQ(PasteboardAccess::state(), u"常に許可"_s);
}

TEST_F(WithoutDisplay, noDisplayMeansNothingWorks)
{
    const QString path = folder.file(u"status.txt"_s);
    StatusReport::write(path);
    EXPECT_EQ(readFile(path), "accessibility=false\npasteboard=常に許可\n" + nothingWorks);
}

TEST_F(WithoutDisplay, anOldReportIsReplacedWholeNotOverwritten)
{
    const QString path = folder.file(u"status.txt"_s);
    {
        // The block closes the file, so its bytes are on disk before the report is written. They
        // outnumber the report's, so writing in place without truncating would leave a tail of x.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    const ino_t before = inode(path);
    StatusReport::write(path);
    EXPECT_EQ(readFile(path), "accessibility=false\npasteboard=常に許可\n" + nothingWorks);
    // A new file moved over the old one: a reader sees either, never a mixture.
    EXPECT_NE(inode(path), before);
    // Hidden files are listed too, so a temporary file left behind under a dotted name would show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"status.txt"_s});
}

TEST_F(WithoutDisplay, aPathThatCannotBeWrittenIsIgnored)
{
    StatusReport::write(folder.file(u"missing/folder/status.txt"_s));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

}  // namespace
