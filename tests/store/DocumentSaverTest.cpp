// Saving on a thread of its own: the newest document reaches the disk, flushing
// waits for it, and nothing handed in is lost when the store goes away.
#include "support/TempFolder.h"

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
    for (int i = 0; i < 50; ++i)
        saver.save(QByteArray::number(i));
    saver.flush();
    EXPECT_EQ(contents(path), QByteArray("49"));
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
