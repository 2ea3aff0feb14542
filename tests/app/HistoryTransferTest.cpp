// Export and import as the tray menu runs them: the file work off the program's
// thread, the outcome told once it is done, the history changed only then.
#include "app/HistoryTransfer.h"

#include "store/Store.h"
#include "store/StoreFixture.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

namespace {

// Runs exports and imports through HistoryTransfer with the file choosers and the message replaced
// by lambdas, so no dialog is needed. Each outcome is caught in a Told, and the stores are then
// checked for what did or did not change. A transfer that does file work reports later through the
// event loop, so the fixture's helper waits for it; a refusal known beforehand is reported at once
// and is tested without the helper.
struct Told {
    QString heading;
    QString details;
    bool failed = false;
};

class HistoryTransferTest : public StoreTest {
protected:
    // Runs one transfer of `store` with `path` chosen, and answers what it told.
    std::optional<Told> transfer(Store& store, const QString& path, bool importing)
    {
        HistoryTransfer transfer(store);
        std::optional<Told> told;
        // Both choosers get the same path; the direction picked below decides which one matters.
        transfer.chooseExport = transfer.chooseImport = [path] { return path; };
        transfer.tell = [&](const QString& heading, const QString& details, bool failed) { told = Told{heading, details, failed}; };
        importing ? transfer.importHistory() : transfer.exportHistory();
        // Told later, from the event loop, never while the menu's action runs.
        EXPECT_FALSE(told);
        // If nothing is told in time the result stays empty, which callers must check before
        // reading it. Waiting here also keeps the transfer and the captured locals alive until the
        // callback has run.
        EXPECT_TRUE(waitUntil([&] { return told.has_value(); }));
        return told;
    }
};

TEST_F(HistoryTransferTest, AnExportedHistoryIsImportedElsewhereAndToldBoth)
{
    Store source(folder.file(QStringLiteral("source")));
    source.add(text(QStringLiteral("書き出す文")), 10);
    // Pinning leaves the original in the history and puts a second clip on the board, which is why
    // one added text is imported as two clips below.
    source.pin(source.clips().first().id, source.addBoard(QStringLiteral("仕事")).id);
    const QString archive = folder.file(QStringLiteral("history.tar"));
    const std::optional<Told> exported = transfer(source, archive, false);
    ASSERT_TRUE(exported);
    EXPECT_FALSE(exported->failed);
    EXPECT_EQ(exported->heading, QStringLiteral("履歴を書き出しました"));

    // A separate, empty store, so everything found in it afterwards came from the archive.
    Store target(folder.file(QStringLiteral("target")));
    const std::optional<Told> imported = transfer(target, archive, true);
    ASSERT_TRUE(imported);
    EXPECT_FALSE(imported->failed);
    EXPECT_EQ(imported->details, QStringLiteral("2 件のクリップを加えました。\n1 個のピンボードを加えました。"));
    EXPECT_EQ(target.clips().size(), 2);
    ASSERT_EQ(target.boards().size(), 1);
    EXPECT_EQ(target.boards().first().name, QStringLiteral("仕事"));
}

TEST_F(HistoryTransferTest, ARefusedArchiveIsToldAndTheHistoryStays)
{
    Store target(folder.file(QStringLiteral("target")));
    target.add(text(QStringLiteral("前から")), 10);
    const QString archive = folder.file(QStringLiteral("evil.tar"));
    // 3000 bytes of "x" form no valid tar header, so the import fails on the content and not on a
    // missing file.
    TempFolder::write(archive, QByteArray(3000, 'x'));
    const std::optional<Told> told = transfer(target, archive, true);
    ASSERT_TRUE(told);
    EXPECT_TRUE(told->failed);
    EXPECT_EQ(told->heading, QStringLiteral("履歴を読み込めませんでした"));
    // Only the ending is compared, as the reason before it may vary.
    EXPECT_TRUE(told->details.endsWith(QStringLiteral("今の履歴は変わっていません。"))) << qPrintable(told->details);
    EXPECT_EQ(target.clips().size(), 1);
}

TEST_F(HistoryTransferTest, NothingIsImportedIntoAHistoryKeptInMemoryOnly)
{
    // The second argument is the reason the folder cannot be used; the same text must come back as
    // the details.
    Store memoryOnly(folder.file(QStringLiteral("target")), QStringLiteral("このフォルダは使えません。"));
    HistoryTransfer transfer(memoryOnly);
    std::optional<Told> told;
    transfer.chooseImport = [&] { return folder.file(QStringLiteral("history.tar")); };
    transfer.tell = [&](const QString& heading, const QString& details, bool failed) { told = Told{heading, details, failed}; };
    transfer.importHistory();
    // Checked without waiting: this refusal comes from within importHistory itself, so the helper,
    // which expects silence at first, would not fit.
    ASSERT_TRUE(told);
    EXPECT_TRUE(told->failed);
    EXPECT_EQ(told->details, QStringLiteral("このフォルダは使えません。"));
}

}  // namespace
