// Saving on a thread of its own: the newest document reaches the disk, flushing
// waits for it, and nothing handed in is lost when the store goes away. A long
// history is written in pieces and read back with its pages given back as it goes.
// A save that fails is told and logged, and the next change is saved again.
#include "support/LogLines.h"
#include "support/TempFolder.h"

#include "store/Document.h"
#include "store/DocumentSaver.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DocumentSaver, TheNewestDocumentIsOnDiskAfterAFlush)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("clips.json"));
    DocumentSaver saver(path);
    const QUuid id = QUuid::createUuid();
    for (int i = 0; i < 50; ++i)
        saver.save({}, {Board{id, QString::number(i), i}});
    saver.flush();
    EXPECT_EQ(contents(path), DocumentCodec::encode({}, {Board{id, QStringLiteral("49"), 49}}));
}

TEST(DocumentSaver, ALongHistoryIsWrittenAndReadBackWhole)
{
    // Several megabytes: more than one written piece and more than one page run
    // given back while reading, with pieces ending inside multi-byte characters.
    QList<Clip> clips;
    for (int i = 0; i < 3000; ++i) {
        Clip clip;
        clip.id = QUuid::createUuid();
        clip.text = QStringLiteral("架空の\"%1\"\n").arg(i).repeated(1 + i % 200);
        clip.sig = clip.text;
        clip.app = QStringLiteral("org.example.Editor");
        clip.appName = i % 2 ? QStringLiteral("エディター") : QStringLiteral("Editor");
        clip.date = 800000000.5 + i;
        clips.append(clip);
    }
    const QByteArray whole = DocumentCodec::encode(clips, {});
    ASSERT_GT(whole.size(), 8 << 20);

    TempFolder folder;
    const QString path = folder.file(QStringLiteral("clips.json"));
    ASSERT_EQ(DocumentSaver::write(path, clips, {}), 0);
    QByteArray written = contents(path);
    EXPECT_EQ(written, whole);

    const auto decoded = DocumentCodec::decode(std::move(written));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->clips, clips);
}

TEST(DocumentSaver, AStoreSavingInTheBackgroundLosesNothingWhenItGoesAway)
{
    TempFolder folder;
    const QString root = folder.file(QStringLiteral("history"));
    {
        Store store(root);
        store.saveInBackground();
        for (int i = 0; i < 20; ++i) {
            Captured copy;
            copy.text = QStringLiteral("架空の%1").arg(i);
            store.add(copy);
        }
    }
    Store reopened(root);
    ASSERT_EQ(reopened.clips().size(), 20);
    EXPECT_EQ(reopened.clips().first().text, QStringLiteral("架空の19"));
}

TEST(DocumentSaver, AFailedSaveIsToldWithItsFolderAndReasonAndTheNextChangeTriesAgain)
{
    const LogLines log(QString(), "hanepo.store");
    TempFolder folder;
    const QString root = folder.file(QStringLiteral("history"));
    std::mutex mutex;
    QList<std::optional<QString>> told;
    Store store(root);
    store.saveInBackground([&](std::optional<QString> failure) {
        std::lock_guard lock(mutex);
        told.append(std::move(failure));
    });
    const auto copy = [&](const QString& text) {
        Captured captured;
        captured.text = text;
        store.add(captured);
        store.flushSaves();
    };
    copy(QStringLiteral("saved"));
    // Something in the document's place that a save cannot replace (as a folder
    // made read-only, a full disk or an I/O error would refuse it).
    const QString document = root + QStringLiteral("/clips.json");
    ASSERT_TRUE(QFile::remove(document));
    ASSERT_TRUE(QDir().mkpath(document + QStringLiteral("/in the way")));
    copy(QStringLiteral("not saved"));
    ASSERT_TRUE(QDir(document).removeRecursively());
    copy(QStringLiteral("saved again"));

    std::lock_guard lock(mutex);
    ASSERT_EQ(told.size(), 3);
    EXPECT_EQ(told[0], std::nullopt);
    ASSERT_TRUE(told[1].has_value());
    EXPECT_TRUE(told[1]->contains(root)) << told[1]->toStdString();
    EXPECT_TRUE(told[1]->contains(QString::fromLocal8Bit(std::strerror(EISDIR)))) << told[1]->toStdString();
    EXPECT_EQ(told[2], std::nullopt);
    EXPECT_EQ(Store(root).clips().size(), 3);

    // One warning, shown by default, for the one save that failed.
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Saving ") + document + QStringLiteral(" failed: "))) << lines[0].toStdString();
}

}  // namespace
