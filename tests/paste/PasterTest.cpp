// Writing clips back in each paste mode, own-write marking, and the direct paste.
#include "PasteFixture.h"
#include "support/RuleName.h"
#include "Wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// One row of the mode table: text is stored as a clip of the given kind, written in mode, and must
// arrive as written. The test gives each clip the same rich text, links included, so a false
// withRtf means the mode dropped it, not that there was none. rule becomes the test's name.
struct ModeCase {
    const char* rule;
    Kind kind;
    QString text;
    PasteMode mode;
    QString written;
    bool withRtf;
};

class ModeTest : public PasteFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTest, WritesTheTextTheModeAsksFor)
{
    const ModeCase& row = GetParam();
    const Clip clip = store.add(captured(row.kind, row.text, QByteArray("{\\rtf1 x}")));
    ASSERT_TRUE(paster.write(clip, row.mode));
    EXPECT_EQ(pb.text, row.written);
    EXPECT_EQ(pb.bytes.contains(PasteboardType::rtf), row.withRtf);
    if (row.withRtf) {
        EXPECT_EQ(pb.bytes.value(PasteboardType::rtf), QByteArray("{\\rtf1 x}"));
    }
}

// In the halfwidth row the wide letters and digits narrow, so ＡＢ becomes AB and ｃ１２ becomes c12,
// while the blank at each end and the ideographic space between them stay. The trim row loses the
// two blanks on either side of the link.
INSTANTIATE_TEST_SUITE_P(Paster, ModeTest,
    ::testing::Values(
        ModeCase{"normal keeps the rich text", Kind::text, QStringLiteral("太字"), PasteMode::normal(),
            QStringLiteral("太字"), true},
        ModeCase{"plain drops the rich text", Kind::text, QStringLiteral("太字"), PasteMode::plain(),
            QStringLiteral("太字"), false},
        ModeCase{"halfwidth keeps outer blanks and ideographic space", Kind::text,
            QStringLiteral(" ＡＢ　ｃ１２ "), PasteMode::tidied(Tidy::halfwidth), QStringLiteral(" AB　c12 "), false},
        ModeCase{"a link is tidied too", Kind::link, QStringLiteral("  https://example.com/a  "),
            PasteMode::tidied(Tidy::trim), QStringLiteral("https://example.com/a"), false}),
    [](const auto& info) { return ruleName(info.param.rule); });

// An empty images list shows that writeImage was not used. The expected bytes are encoded afresh
// by png(), so the comparison relies on equal colour and size giving equal bytes. Plain mode makes
// no difference to an image.
TEST_F(PasteFixture, ImageGoesAsItsStoredPngBytesWithoutDecoding)
{
    const Clip clip = image(Qt::red);
    ASSERT_TRUE(paster.write(clip, PasteMode::plain()));
    EXPECT_TRUE(pb.images.isEmpty());
    EXPECT_EQ(pb.bytes.value(PasteboardType::png), png(Qt::red));
}

TEST_F(PasteFixture, FilesGoAsOneUrlPerLine)
{
    // The blank line between the two paths must not become a path: three lines give two files.
    const Clip clip = store.add(captured(Kind::file, QStringLiteral("/tmp/一つ目.txt\n\n/tmp/b c")));
    ASSERT_TRUE(paster.write(clip, PasteMode::normal()));
    EXPECT_EQ(pb.files, (QStringList{QStringLiteral("/tmp/一つ目.txt"), QStringLiteral("/tmp/b c")}));
}

TEST_F(PasteFixture, ForeignCopyIsRecordedBeforeTheOwnWriteWhichIsNot)
{
    const QList<Clip> clips = {text(QStringLiteral("文字")), image(Qt::blue),
        store.add(captured(Kind::file, QStringLiteral("/tmp/f")))};
    for (const Clip& clip : clips) {
        // The copy raises the change counter but no tick follows, so the write itself has to
        // notice it. Adding the kind makes the text differ in each round, which keeps the entry
        // count independent of how the store treats duplicates.
        pb.copy(QStringLiteral("よそのコピー ") + kindText(clip.kind));
        const qsizetype before = store.clips().size();
        ASSERT_TRUE(paster.write(clip, PasteMode::normal()));
        EXPECT_EQ(store.clips().size(), before + 1) << "the copy it overwrote was recorded";
        // This tick is where an unmarked own write would turn up as a new entry.
        watcher.tick();
        EXPECT_EQ(store.clips().size(), before + 1) << "its own write was not";
    }
}

TEST_F(PasteFixture, AWriteToAnotherPasteboardLeavesTheNextCopyOfTheClipboardRecorded)
{
    // The other pasteboard's count after the write is the one the clipboard's next copy gets.
    FakePasteboard other;
    // Both counters start at 1. The write takes other to 2, and the later copy takes pb to 2 as
    // well. Were 2 noted as an own write of the clipboard, that copy would be skipped.
    other.count = pb.count;
    ASSERT_TRUE(paster.write(text(QStringLiteral("よそへ")), PasteMode::normal(), &other));
    EXPECT_EQ(other.text, QStringLiteral("よそへ"));
    ASSERT_EQ(other.count, pb.count + 1);

    pb.copy(QStringLiteral("次のコピー"));
    watcher.tick();
    EXPECT_EQ(historyTexts().first(), QStringLiteral("次のコピー"));
}

TEST_F(PasteFixture, MissingImageFileBeepsAndLeavesTheClipboardAlone)
{
    Clip missing = image(Qt::green);
    // Changes the local clip alone; the stored entry still names its real file.
    missing.image = QStringLiteral("無いファイル.png");
    pb.copy(QStringLiteral("架空の残すべき文字"));
    const qint64 count = pb.changeCount();

    EXPECT_FALSE(paster.write(missing, PasteMode::normal()));
    EXPECT_EQ(keyboard.beeps, 1);
    // Clearing would have raised the counter, so an equal count shows that the image was looked
    // for before the clipboard was touched.
    EXPECT_EQ(pb.changeCount(), count);
    EXPECT_EQ(pb.text, QStringLiteral("架空の残すべき文字"));

    // Taken after the failed write, so the comparison below covers the paste alone.
    const QList<QString> order = historyTexts();
    paster.paste(missing, PasteMode::normal());
    EXPECT_EQ(historyTexts(), order) << "a failed paste moves nothing";
    EXPECT_EQ(keyboard.beeps, 2);
}

TEST_F(PasteFixture, PasteMovesAHistoryEntryToTheFrontButNotAPinnedCopy)
{
    const Clip older = text(QStringLiteral("古い"));
    text(QStringLiteral("新しい"));
    paster.paste(older, PasteMode::normal());
    EXPECT_EQ(historyTexts().first(), QStringLiteral("古い"));

    const Board board = store.addBoard(QStringLiteral("板"));
    // After the paste above, the last entry is 新しい, and that is the one pinned.
    const std::optional<Clip> pinned = store.pin(store.clips().last().id, board.id);
    ASSERT_TRUE(pinned);
    // Puts a newer entry in front, so that moving the pinned clip's original forward would change
    // the order.
    text(QStringLiteral("もっと新しい"));
    const ClipList before = store.clips();
    paster.paste(*pinned, PasteMode::normal());
    EXPECT_EQ(store.clips(), before);
}

TEST_F(PasteFixture, KeystrokeWaitsForAnotherApplicationAndFillsBothSelections)
{
    workspace.selfInFront = true;
    paster.paste(text(QStringLiteral("貼る")), PasteMode::normal());
    // Three checks without a keystroke show that the paster keeps asking while this program is in
    // front, rather than giving up or typing into it.
    ASSERT_TRUE(waitUntil([&] { return workspace.selfChecks >= 3; }));
    EXPECT_EQ(keyboard.posted, 0);
    workspace.selfInFront = false;
    ASSERT_TRUE(waitUntil([&] { return keyboard.posted == 1; }));
    EXPECT_EQ(pb.text, QStringLiteral("貼る"));
    EXPECT_EQ(primary.text, QStringLiteral("貼る"));
}

TEST_F(PasteFixture, FilePathsOnThePrimarySelectionAreOneWordEachInEveryShell)
{
    // Each name holds something a shell could act on: a trailing backslash, separators, quotes,
    // command substitution, globs, braces or a variable. Two of them would create a file called
    // PWNED if their text were run.
    const QStringList names = {
        QStringLiteral("/tmp/plain-name_1.txt"),
        QStringLiteral("/tmp/x\\"),
        QStringLiteral("/tmp/ ; touch PWNED ; #"),
        QStringLiteral("/tmp/it's here"),
        QStringLiteral("/tmp/a\\'b\\\\"),
        QStringLiteral("/tmp/$(touch PWNED)`touch PWNED`"),
        QStringLiteral("/tmp/*{a,b}~%self\"q\"!$HOME"),
        QStringLiteral("/tmp/架空の 見積もり.txt"),
    };
    Captured files = captured(Kind::file, names.join(QLatin1Char('\n')));
    paster.paste(store.add(files), PasteMode::normal());
    ASSERT_TRUE(primary.text);
    const QString line = *primary.text;

    // Each shell as a terminal user runs it, reading the pasted line as arguments.
    const QList<QStringList> shells = {
        {QStringLiteral("bash"), QStringLiteral("--norc"), QStringLiteral("-c")},
        {QStringLiteral("zsh"), QStringLiteral("-f"), QStringLiteral("-c")},
        {QStringLiteral("fish"), QStringLiteral("--no-config"), QStringLiteral("-c")},
    };
    for (const QStringList& shell : shells) {
        SCOPED_TRACE(shell.first().toStdString());
        if (QStandardPaths::findExecutable(shell.first()).isEmpty()) {
            // A missing shell fails the test, but the loop goes on to the others.
            ADD_FAILURE() << "not installed (scripts/install-deps.sh installs it)";
            continue;
        }
        // A fresh, empty working directory for each shell, so that any file found in it afterwards
        // was made by the pasted line.
        TempFolder folder;
        QProcess process;
        process.setWorkingDirectory(folder.path());
        // printf repeats its format for each argument, printing one line per word. A path split in
        // two would add a line, and an expanded one would change its text, so the output matches
        // the names only if each arrived whole.
        process.start(shell.first(), shell.mid(1) << QStringLiteral("printf '%s\\n' ") + line);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), names.join(QLatin1Char('\n')) + QLatin1Char('\n'))
            << line.toStdString();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }
}

TEST_F(PasteFixture, PathsThatCannotBeTypedSafelyAreLeftOffThePrimarySelection)
{
    // The end of a bracketed paste and a carriage return: the terminal would run the line.
    Captured files = captured(Kind::file, QStringLiteral("/tmp/a\x1b[201~b\r\n/tmp/kept"));
    paster.paste(store.add(files), PasteMode::normal());
    EXPECT_EQ(primary.text, QStringLiteral("/tmp/kept"));

    paster.paste(store.add(captured(Kind::file, QStringLiteral("/tmp/tab\there"))), PasteMode::normal());
    // The paste before left /tmp/kept here, so an unset text shows that the old selection was
    // cleared even though no path could replace it.
    EXPECT_FALSE(primary.text);

    // A name that is not UTF-8 cannot be text at all.
    paster.paste(store.add(captured(Kind::file, QStringLiteral("file:///tmp/caf%E9\n/tmp/kept"))), PasteMode::normal());
    EXPECT_EQ(primary.text, QStringLiteral("/tmp/kept"));
}

TEST_F(PasteFixture, NoKeystrokeWhenThisProgramStaysInFront)
{
    workspace.selfInFront = true;
    paster.paste(text(QStringLiteral("貼らない")), PasteMode::normal());
    // The paster asks 13 times in all. The next wait gives it another 300 ms to ask a fourteenth
    // time or type, and expects neither.
    ASSERT_TRUE(waitUntil([&] { return workspace.selfChecks == 13; }));
    EXPECT_FALSE(waitUntil([&] { return workspace.selfChecks > 13 || keyboard.posted > 0; }, 300));
}

TEST_F(PasteFixture, WithoutTheKeyboardTheUserIsToldOnceAndTheClipWaitsOnTheClipboard)
{
    keyboard.isTrusted = false;
    text(QStringLiteral("一"));
    // The middle of three entries, so finding it first at the end shows that the paste moved it
    // even though no key could be typed.
    const Clip clip = text(QStringLiteral("二"));
    text(QStringLiteral("三"));
    paster.paste(clip, PasteMode::normal());
    paster.paste(clip, PasteMode::normal());
    // Two pastes, one prompt: the paster remembers that it has told the user.
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(pb.text, QStringLiteral("二"));
    // Another paster in the same program (the self-check's) keeps its own account.
    Paster other{store, watcher, keyboard, workspace};
    int otherPrompts = 0;
    other.onPrompt = [&] { ++otherPrompts; };
    other.paste(clip, PasteMode::normal());
    EXPECT_EQ(otherPrompts, 1);
    EXPECT_EQ(historyTexts().first(), QStringLiteral("二"));
    // A keystroke would come after a delay, so this waits 200 ms before concluding that there was
    // none.
    EXPECT_FALSE(waitUntil([&] { return keyboard.posted > 0; }, 200));
}

}  // namespace
