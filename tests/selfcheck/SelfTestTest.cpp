// The self-check passes in a clean home and leaves the user's history and
// settings alone; the screenshot mode writes a light and a dark rendering.
#include "Wait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What a finished run left: its exit code, or -1 if it did not exit normally, and the non-empty
// lines of its standard output.
struct Outcome {
    int exitCode = -1;
    QStringList lines;
};

// A home, data, config and temporary folder of its own for each test.
class SelfCheckTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return home.filePath(name); }

    // Runs the program to its end with its folders redirected into the temporary home. Runs within
    // one test share that home, so a later one finds what an earlier one left.
    Outcome launch(const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        env.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The child starts from a copy of the whole system environment, so a value set in the
        // developer's shell would otherwise reach it.
        env.remove(QStringLiteral("HANEPO_CLIP_DIR"));
        QDir(home.path()).mkpath(QStringLiteral("tmp"));
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        // The XDG rules want the runtime folder open to its owner alone, and Qt complains about
        // other permissions.
        QFile::setPermissions(path(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess process;
        process.setProcessEnvironment(env);
        // Errors go to the test's own output, which keeps them out of the lines that are compared
        // exactly.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(HANEPO_CLIP), arguments);
        // Allows up to two minutes. If the program is still running then, the expectation fails
        // and QProcess kills it on destruction.
        EXPECT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }, 120000));
        Outcome outcome;
        // The exit code means something only after a normal exit, so a crash is reported as -1.
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Dropping empty parts removes the one after the final newline, so lines.last() is the
        // last message printed.
        outcome.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return outcome;
    }

    // The user's history folder and settings file, every file with its contents.
    QMap<QString, QByteArray> userFiles() const
    {
        QStringList paths = {path(QStringLiteral("config/com.hanepo.clip.conf"))};
        // Hidden files are included so that a stray dot file left in the data folder shows up as a
        // difference.
        QDirIterator it(path(QStringLiteral("data")), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            paths.append(it.next());
        // Sorted by path, so two snapshots compare equal whatever order the folder was walked in.
        QMap<QString, QByteArray> files;
        for (const QString& name : std::as_const(paths)) {
            QFile file(name);
            // A file that cannot be opened stays in the map with a marker, so a deleted settings
            // file differs from the snapshot instead of dropping out.
            files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
        }
        return files;
    }

    // Deleted with its contents when the fixture is destroyed; each test gets a new one.
    QTemporaryDir home;
};

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failure here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST_F(SelfCheckTest, PassesTwiceAlikeAndLeavesTheUsersHistoryAndSettingsAlone)
{
    // The user's own history, settings and hot keys, which the runs must not touch.
    {
        // The inner scope matters: QSettings writes its file at the latest when destroyed, which
        // has to happen before the snapshot is taken.
        QSettings user(path(QStringLiteral("config/com.hanepo.clip.conf")), QSettings::IniFormat);
        user.setValue(QStringLiteral("keepDays"), 7);
        user.setValue(QStringLiteral("maxCount"), 5);
        user.setValue(QStringLiteral("paused"), true);
        user.setValue(QStringLiteral("hotkeys"),
            QVariantMap{{QStringLiteral("1"), QByteArray(R"({"char":"K","code":40,"mods":1048576})")}});
    }
    write(path(QStringLiteral("data/HanepoClip/clips.json")), R"({"boards":[],"clips":[]})");
    // No clip refers to this picture, so a clean-up of unused images run on the user's folder
    // would delete it and be noticed.
    write(path(QStringLiteral("data/HanepoClip/images/mine.png")), "not referenced");
    // Taken once everything is in place and before the first run, then compared after both.
    const QMap<QString, QByteArray> before = userFiles();

    const Outcome first = launch({QStringLiteral("--selftest")});
    EXPECT_EQ(first.exitCode, 0);
    ASSERT_FALSE(first.lines.isEmpty());
    const auto passed = std::count_if(first.lines.cbegin(), first.lines.cend(),
        [](const QString& line) { return line.startsWith(QStringLiteral("✓ ")); });
    // One line for each passed check, 71 in all, plus the closing verdict makes 72. Adding or
    // removing a check means changing both numbers.
    EXPECT_EQ(passed, 71) << first.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(first.lines.size(), 72);
    EXPECT_EQ(first.lines.last(), QStringLiteral("自己テスト OK"));

    // The second run starts from the settings the first left behind.
    const Outcome second = launch({QStringLiteral("--selftest")});
    EXPECT_EQ(second.exitCode, 0);
    // Compares the text line by line, so a check's line must not contain anything that varies
    // between runs, such as a time or a temporary path.
    EXPECT_EQ(second.lines, first.lines);

    EXPECT_EQ(userFiles(), before);
    EXPECT_TRUE(QDir(path(QStringLiteral("tmp"))).isEmpty()) << "sandbox folders left behind";
}

TEST_F(SelfCheckTest, ShotWritesLightAndDarkRenderingsAt1440)
{
    const QString light = path(QStringLiteral("out.png"));
    // Not passed to the program, which derives it from the light name: out.png gives out-dark.png.
    const QString dark = path(QStringLiteral("out-dark.png"));
    const Outcome outcome = launch({QStringLiteral("--shot"), light});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.lines, (QStringList{QStringLiteral("→ ") + light, QStringLiteral("→ ") + dark}));

    const QImage lightImage(light);
    const QImage darkImage(dark);
    ASSERT_FALSE(lightImage.isNull());
    ASSERT_FALSE(darkImage.isNull());
    EXPECT_EQ(lightImage.width(), 1440);
    EXPECT_EQ(darkImage.width(), 1440);
    EXPECT_NE(lightImage, darkImage);
    // Light behind the cards in one, dark in the other.
    const auto lightness = [](const QImage& image) {
        // Smooth scaling to a single pixel averages the whole picture, and its lightness runs from
        // 0 for black to 1 for white.
        return QColor(image.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(0, 0)).lightnessF();
    };
    EXPECT_GT(lightness(lightImage), 0.6);
    EXPECT_LT(lightness(darkImage), 0.4);
    // The picture card shows the sample picture's orange disc, not the placeholder
    // shown while a picture is being decoded.
    for (const QImage* image : {&lightImage, &darkImage})
        EXPECT_GT(QColor(image->pixel(534, 169)).saturationF(), 0.6);
    EXPECT_TRUE(QDir(path(QStringLiteral("tmp"))).isEmpty()) << "sandbox folders left behind";
}
