// When the debug log writes, where, and in which form.
#include "support/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Runs the probe program as a child process under a controlled environment, then looks at the
// debug.log it leaves in a temporary folder. The messages go in as arguments and come back as
// lines of the file, so each test varies only the two variables that switch the log on and place
// it. The child must have ended before the log is read, which the wait here ensures.
void runProbe(const QStringList& messages, const QMap<QString, QString>& environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Values inherited from the shell running the tests would otherwise decide the outcome; a test
    // that names no folder relies on the variable being absent.
    env.remove(QStringLiteral("HANEPO_CLIP_DEBUG"));
    env.remove(QStringLiteral("HANEPO_CLIP_DIR"));
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(DEBUG_LOG_PROBE), messages);
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitCode(), 0);
}

QByteArray readLog(const TempFolder& folder)
{
    QFile file(folder.file(QStringLiteral("debug.log")));
    // A missing log and an empty one both read as empty here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(DebugLog, AppendsTimeStampedLinesWhenSwitchedOn)
{
    TempFolder folder;
    runProbe({"show key=true first=QLineEdit", "hide restore=true"}, {{"HANEPO_CLIP_DEBUG", "1"}, {"HANEPO_CLIP_DIR", folder.path()}});
    runProbe({"monitor key=53 win=true key=true"}, {{"HANEPO_CLIP_DEBUG", "1"}, {"HANEPO_CLIP_DIR", folder.path()}});
    const QStringList lines = QString::fromUtf8(readLog(folder)).split(QLatin1Char('\n'));
    // Three messages, each ended by a newline, split into four parts with the last one empty. They
    // come from two runs, so the second must append.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.last().isEmpty());
    const QRegularExpression form(QStringLiteral("^(\\d+\\.\\d+) (.*)$"));
    const QStringList messages = {"show key=true first=QLineEdit", "hide restore=true", "monitor key=53 win=true key=true"};
    for (int i = 0; i < 3; ++i) {
        const auto match = form.match(lines[i]);
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(match.captured(2), messages[i]);
        // The stamp is in seconds since the epoch; 120 seconds of slack allow for a slow machine.
        EXPECT_NEAR(match.captured(1).toDouble(), QDateTime::currentMSecsSinceEpoch() / 1000.0, 120);
    }
}

TEST(DebugLog, WritesNothingUnlessExactlyOnAndPlaced)
{
    for (const char* value : {"true", "yes", "01", "", " 1"}) {
        TempFolder folder;
        runProbe({"x"}, {{"HANEPO_CLIP_DEBUG", value}, {"HANEPO_CLIP_DIR", folder.path()}});
        EXPECT_TRUE(readLog(folder).isEmpty()) << value;
    }
    TempFolder home;
    // No history folder is named, and the default one would lie under this empty home. It does not
    // exist, and logging must not create it.
    runProbe({"x"}, {{"HANEPO_CLIP_DEBUG", "1"}, {"HOME", home.path()}, {"XDG_DATA_HOME", home.path()}});
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

    TempFolder parent;
    runProbe({"x"}, {{"HANEPO_CLIP_DEBUG", "1"}, {"HANEPO_CLIP_DIR", parent.file("missing")}});
    EXPECT_FALSE(QFile::exists(parent.file("missing")));
}

TEST(DebugLog, GoesIntoTheHistoryFolderActuallyUsedAndStaysPrivate)
{
    // Set but empty names the default folder, as it does for the history.
    TempFolder data;
    // Made beforehand, because the log does not create its folder.
    QDir().mkpath(data.file("HanepoClip"));
    runProbe({"x"}, {{"HANEPO_CLIP_DEBUG", "1"}, {"HANEPO_CLIP_DIR", ""}, {"XDG_DATA_HOME", data.path()}});
    QFile log(data.file("HanepoClip/debug.log"));
    ASSERT_TRUE(log.exists());
    // Qt reports the owner's rights under both the Owner and the User flags, so both are masked
    // out; any bit left would be execute, group or other access.
    EXPECT_EQ(log.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser), 0);
}
