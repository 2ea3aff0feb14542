// Putting the newest history entry back when the clipboard's owner went away.
#include "platform/MemoryWorkspace.h"
#include "Images.h"
#include "Sandbox.h"

#include "capture/Restorer.h"
#include "capture/Watcher.h"
#include "platform/MemoryPasteboard.h"

#include <gtest/gtest.h>

namespace {

// Plays out the loss of a clipboard owner against a real store, watcher and restorer. Each test
// fills the history, then empties the pasteboard and tells the notice; the restorer hears it and
// writes the newest clip back. The watcher is not started, so it looks only when a test calls
// tick.
class RestorerTest : public ::testing::Test {
protected:
    // The owner exits: the clipboard is empty, and the pasteboard says so.
    void ownerExits()
    {
        // Must come before the notice, since the restorer leaves a pasteboard with contents alone.
        pb.clearContents();
        pb.ownerGone.tell();
    }

    // Order matters: the watcher and restorer refer to the members above them, so they are built
    // last and destroyed first.
    Sandbox sandbox;
    MemoryPasteboard pb;
    MemoryWorkspace workspace;
    Watcher watcher{sandbox.store, pb, workspace};
    Restorer restorer{sandbox.store, watcher};
};

TEST_F(RestorerTest, NewestEntryComesBackWithItsRichTextAndIsNotRecordedAgain)
{
    Captured older;
    older.text = QStringLiteral("older");
    sandbox.store.add(older);
    Captured newest;
    newest.text = QStringLiteral("架空の太字");
    newest.rtf = QByteArray("{\\rtf1 bold}");
    sandbox.store.add(newest);
    const ClipList before = sandbox.store.clips();

    ownerExits();
    EXPECT_EQ(pb.string(), newest.text);
    EXPECT_EQ(pb.data(PasteboardType::rtf), newest.rtf);
    // The restored clip is a change on the pasteboard, but this look must not add or reorder
    // anything.
    watcher.tick();
    EXPECT_EQ(sandbox.store.clips(), before);
}

TEST_F(RestorerTest, ImagesAndFilesComeBackInTheirOwnForm)
{
    Captured image;
    image.kind = Kind::image;
    image.png = encoded(4, 3, "PNG");
    image.width = 4;
    image.height = 3;
    sandbox.store.add(image);
    ownerExits();
    EXPECT_EQ(pb.data(PasteboardType::png), image.png);

    // Being newer than the image, this entry is the one the second exit brings back.
    Captured files;
    files.kind = Kind::file;
    files.text = QStringLiteral("/tmp/a.txt\n/tmp/b.txt");
    sandbox.store.add(files);
    ownerExits();
    EXPECT_EQ(pb.fileURLs(), (QStringList{QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt")}));
}

TEST_F(RestorerTest, NothingIsWrittenOverANewCopyOrFromAnEmptyHistory)
{
    ownerExits();
    EXPECT_TRUE(pb.types().isEmpty());

    Captured text;
    text.text = QStringLiteral("recorded");
    sandbox.store.add(text);
    pb.clearContents();
    pb.setString(QStringLiteral("copied meanwhile"));
    // The history has an entry to offer, so only the new copy can be the reason for refusing.
    EXPECT_FALSE(restorer.restore());
    EXPECT_EQ(pb.string(), QStringLiteral("copied meanwhile"));
}

}  // namespace
