// The in-process pasteboard: its change count and its registry of names.
#include "platform/MemoryPasteboard.h"

#include <gtest/gtest.h>

namespace {

// Pins down two rules of the in-process pasteboard: only replacing the contents moves the change
// count, and one name leads to one shared pasteboard until it is released. The first test follows
// the count through clearing, adding and declaring; the second looks the same name up before and
// after a release.
TEST(MemoryPasteboardTest, CountMovesWhenContentsAreReplacedNotWhenAddedTo)
{
    MemoryPasteboard pb;
    const qint64 start = pb.changeCount();
    pb.clearContents();
    pb.setString(QStringLiteral("text"));
    pb.setData(QByteArray("{\\rtf1}"), PasteboardType::rtf);
    EXPECT_EQ(pb.changeCount(), start + 1);
    EXPECT_EQ(pb.types(), (QStringList{PasteboardType::string, PasteboardType::rtf}));
    // Declaring also replaces: the earlier text is gone, yet both declared types are listed, so a
    // type can be present without data.
    pb.declareTypes({PasteboardType::string, QStringLiteral("org.nspasteboard.ConcealedType")});
    EXPECT_EQ(pb.changeCount(), start + 2);
    EXPECT_FALSE(pb.string());
    EXPECT_EQ(pb.types().size(), 2);
}

TEST(MemoryPasteboardTest, NamedPasteboardIsSharedUntilReleased)
{
    const QString name = QStringLiteral("com.hanepo.clip.selftest.test");
    const std::shared_ptr<MemoryPasteboard> first = MemoryPasteboard::withName(name);
    EXPECT_EQ(first->name(), name);
    first->clearContents();
    first->setString(QStringLiteral("shared"));
    EXPECT_EQ(MemoryPasteboard::withName(name), first);

    first->releaseGlobally();
    // The holder keeps a working, empty pasteboard; the name gives a new one.
    EXPECT_TRUE(first->types().isEmpty());
    first->setString(QStringLiteral("still usable"));
    const std::shared_ptr<MemoryPasteboard> second = MemoryPasteboard::withName(name);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->types().isEmpty());
    // Frees the name again, so a later lookup starts from a new pasteboard.
    second->releaseGlobally();
}

}  // namespace
