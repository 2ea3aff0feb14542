// Saving on a thread of its own: the newest document reaches the disk, flushing
// waits for it, and nothing handed in is lost when the store goes away. A long
// history is written in pieces and read back with its pages given back as it goes.
#include "support/TempFolder.h"

#include "store/Document.h"
#include "store/DocumentSaver.h"
#include "store/Store.h"

#include <QFile>

#include <gtest/gtest.h>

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
    ASSERT_TRUE(DocumentSaver::write(path, clips, {}));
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

}  // namespace
