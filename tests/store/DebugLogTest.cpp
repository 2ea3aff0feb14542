// When the debug log writes, where, and in which form; and what the logging
// categories print without it.
#include "support/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Runs the probe, which logs the messages at the level given; returns what it printed.
QByteArray runProbe(const QStringList& messages, const QMap<QString, QString>& environment, const QString& level = "debug")
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These are cleared before the test's own values go in, so settings of the developer's session
    // cannot switch the log on, move it or enable categories.
    env.remove(QStringLiteral("HANEPO_CLIP_DEBUG"));
    env.remove(QStringLiteral("HANEPO_CLIP_DIR"));
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    QProcess probe;
    probe.setProcessEnvironment(env);
    // The level comes first because the probe reads argv[1] as the level and logs the arguments
    // after it.
    probe.start(QStringLiteral(DEBUG_LOG_PROBE), QStringList{level} + messages);
    EXPECT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitCode(), 0);
    // The lines of the logging categories are expected on standard error.
    return probe.readAllStandardError();
}

QByteArray readLog(const TempFolder& folder)
{
    QFile file(folder.file(QStringLiteral("debug.log")));
    // A missing file reads as empty, so an isEmpty() check on the result covers both no log and an
    // empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(DebugLog, AppendsTimeStampedLinesWhenSwitchedOn)
{
    TempFolder folder;
    runProbe({"show key=true first=QLineEdit", "hide restore=true"}, {{"HANEPO_CLIP_DEBUG", "1"}, {"HANEPO_CLIP_DIR", folder.path()}});
    // A second process writes to the same folder; a log truncated on opening would lose the first
    // two lines.
    runProbe({"monitor key=53 win=true key=true"}, {{"HANEPO_CLIP_DEBUG", "1"}, {"HANEPO_CLIP_DIR", folder.path()}});
    const QStringList lines = QString::fromUtf8(readLog(folder)).split(QLatin1Char('\n'));
    // Three lines, each ended by a newline, split into three texts and an empty fourth.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.last().isEmpty());
    const QRegularExpression form(QStringLiteral("^(\\d+\\.\\d+) (.*)$"));
    const QStringList messages = {"show key=true first=QLineEdit", "hide restore=true", "monitor key=53 win=true key=true"};
    for (int i = 0; i < 3; ++i) {
        const auto match = form.match(lines[i]);
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(match.captured(2), messages[i]);
        // The stamp is in seconds since the epoch, with a fraction. Two minutes of tolerance allow
        // for slow probe runs.
        EXPECT_NEAR(match.captured(1).toDouble(), QDateTime::currentMSecsSinceEpoch() / 1000.0, 120);
    }
}

TEST(DebugLog, WritesNothingUnlessExactlyOnAndPlaced)
{
    // Near misses of "1", including a leading zero and a leading blank: the value is compared as
    // text, not read as a number or a truth value.
    for (const char* value : {"true", "yes", "01", "", " 1"}) {
        TempFolder folder;
        runProbe({"x"}, {{"HANEPO_CLIP_DEBUG", value}, {"HANEPO_CLIP_DIR", folder.path()}});
        EXPECT_TRUE(readLog(folder).isEmpty()) << value;
    }
    // Switched on but without a folder named: the default history folder does not exist below this
    // home, and logging must not create it.
    TempFolder home;
    runProbe({"x"}, {{"HANEPO_CLIP_DEBUG", "1"}, {"HOME", home.path()}, {"XDG_DATA_HOME", home.path()}});
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

    TempFolder parent;
    // The same holds for a folder that is named but missing.
    runProbe({"x"}, {{"HANEPO_CLIP_DEBUG", "1"}, {"HANEPO_CLIP_DIR", parent.file("missing")}});
    EXPECT_FALSE(QFile::exists(parent.file("missing")));
}

TEST(DebugLog, GoesIntoTheHistoryFolderActuallyUsedAndStaysPrivate)
{
    // Set but empty names the default folder, as it does for the history.
    TempFolder data;
    // The default folder has to be there beforehand, since the log does not make it.
    QDir().mkpath(data.file("HanepoClip"));
    runProbe({"x"}, {{"HANEPO_CLIP_DEBUG", "1"}, {"HANEPO_CLIP_DIR", ""}, {"XDG_DATA_HOME", data.path()}});
    QFile log(data.file("HanepoClip/debug.log"));
    ASSERT_TRUE(log.exists());
    // The mask takes out reading and writing by the owner, which Qt also reports as the current
    // user. Whatever remains would be access for the group or others, or an execute bit.
    EXPECT_EQ(log.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser), 0);
}

TEST(DebugLog, CategoriesAreQuietUntilEnabledAndWarnAlways)
{
    TempFolder folder;
    // The probe's category starts at QtWarningMsg, so debug and info print nothing by default.
    EXPECT_EQ(runProbe({"everyday line"}, {{"HANEPO_CLIP_DIR", folder.path()}}), QByteArray());
    EXPECT_EQ(runProbe({"everyday line"}, {{"HANEPO_CLIP_DIR", folder.path()}}, "info"), QByteArray());
    // contains() leaves room for whatever the message pattern puts around the text.
    EXPECT_TRUE(runProbe({"asked-for line"}, {{"QT_LOGGING_RULES", "hanepo.probe.debug=true"}}).contains("asked-for line"));
    EXPECT_TRUE(runProbe({"a failure"}, {}, "warning").contains("a failure"));
    // HANEPO_CLIP_DIR was set in the first two runs, but a folder without the switch starts no
    // log.
    EXPECT_TRUE(readLog(folder).isEmpty());

    // With the debug log on, the lines go into the file and still where they went.
    const QByteArray printed =
        runProbe({"failure"}, {{"HANEPO_CLIP_DEBUG", "1"}, {"HANEPO_CLIP_DIR", folder.path()}}, "warning");
    EXPECT_TRUE(printed.contains("failure"));
    // The time stamp stands before the message, so the end of the line is compared.
    EXPECT_TRUE(readLog(folder).endsWith(" failure\n"));
}
