// The history itself: search, pinboards, retention and limits, and what lies on disk.
#include "selfcheck/Checks.h"

#include "selfcheck/Scenario.h"
#include "selfcheck/SelfTest.h"
#include "store/Prefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The permission bits of a file or folder, as an octal mode.
int mode(const QString& path)
{
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    // Qt's flags are laid out in hexadecimal digits, so their value cannot be compared with an
    // octal mode and each is mapped by hand. Read and write for the owner alone give 0400 | 0200 =
    // 0600; a missing file has no flags and gives 0, which fails the checks.
    const std::pair<QFileDevice::Permission, int> bits[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
        {QFileDevice::ReadGroup, 040}, {QFileDevice::WriteGroup, 020}, {QFileDevice::ExeGroup, 010},
        {QFileDevice::ReadOther, 04}, {QFileDevice::WriteOther, 02}, {QFileDevice::ExeOther, 01},
    };
    int result = 0;
    for (const auto& [flag, bit] : bits) {
        if (p.testFlag(flag))
            result |= bit;
    }
    return result;
}

bool imageExists(const Store& store, const std::optional<Clip>& clip)
{
    const std::optional<QString> path = clip ? store.imageURL(*clip) : std::nullopt;
    return path && QFile::exists(*path);
}

// Without a board the result is -1, which equals no expected count, so a check fails instead of
// reading an empty optional.
qsizetype boardCount(Scenario& s, const QString& query = {})
{
    return s.board ? s.store().list(s.board->id, query).size() : -1;
}

}  // namespace

void Checks::search(Scenario& s)
{
    const QString cafe = QStringLiteral("Dummy Café 架空の店");
    s.copy(cafe);
    // The query is full-width lower case while the text has "Dummy" in ASCII with a capital, so
    // one hit proves both foldings.
    const QList<Clip> wide = s.history(QStringLiteral("ｄｕｍｍｙ"));
    SelfTest::check(!wide.isEmpty() && wide.first().text == cafe, QStringLiteral("検索は全角半角・大文字小文字を区別しない"));
    // "cafe" also has to match "Café", accent aside, and exactly one clip may contain both words.
    SelfTest::check(s.history(QStringLiteral("cafe 架空")).size() == 1, QStringLiteral("検索は空白で区切ると全部を含むもの"));
    // The text copied above contains 架空 but not エディタ, so it cannot be found by its text alone.
    SelfTest::check(!s.history(QStringLiteral("架空エディタ")).isEmpty(), QStringLiteral("検索はアプリの名前でも"));
    SelfTest::check(s.history(QStringLiteral("存在しない語")).isEmpty(), QStringLiteral("当たらない検索は空"));
}

void Checks::pinboards(Scenario& s)
{
    // Board and pin stay in the scenario: retention(), storage() and panel() count on this board
    // holding exactly one clip.
    s.board = s.store().addBoard(QStringLiteral("定型文"));
    std::optional<Clip> image;
    // Takes the first image an earlier step left in the history. If there is none, the checks
    // below fail but nothing is dereferenced.
    for (const Clip& clip : s.history()) {
        if (clip.kind == Kind::image) {
            image = clip;
            break;
        }
    }
    if (image)
        s.pinned = s.store().pin(image->id, s.board->id);
    // The pin must name a different image file from the original's, or removing the history clip
    // below would take the pin's picture with it.
    SelfTest::check(image && s.pinned && boardCount(s) == 1 && s.pinned->image && s.pinned->image != image->image,
        QStringLiteral("ピンボードへ写す（画像も別に持つ）"));

    if (image)
        s.store().pin(image->id, s.board->id);
    SelfTest::check(boardCount(s) == 1, QStringLiteral("同じものは2回入れない"));

    if (image)
        s.store().remove(image->id);
    // image is a copy of the clip, so it can still be tested after the store has removed the
    // original.
    SelfTest::check(image && imageExists(s.store(), s.pinned), QStringLiteral("履歴から消してもピンの画像は残る"));

    if (s.pinned)
        s.store().rename(s.pinned->id, QStringLiteral("架空のロゴ"));
    SelfTest::check(s.pinned && boardCount(s, QStringLiteral("ロゴ")) == 1, QStringLiteral("名前を付けると名前で探せる"));
}

void Checks::retention(Scenario& s)
{
    const QString old = QStringLiteral("40日前の架空の文字");
    Prefs::setKeepDays(30);
    const double now = Clock::now();
    // 3,456,000 seconds are 40 days of 86,400, ten more than the limit set above. Adding and
    // purging share one now, so the age is exact.
    s.store().add(Scenario::capturedText(old), now - 3'456'000);
    s.store().purge(now);
    const QList<Clip> history = s.history();
    SelfTest::check(std::none_of(history.cbegin(), history.cend(), [&](const Clip& clip) { return clip.text == old; }),
        QStringLiteral("期間を過ぎた履歴は消える"));
    SelfTest::check(boardCount(s) == 1, QStringLiteral("ピンボードは期間で消えない"));

    Prefs::setMaxCount(3);
    for (int i = 1; i <= 5; ++i)
        s.store().add(Scenario::capturedText(QStringLiteral("架空の%1件目").arg(i)), now);
    // All five carry the same time, so the order of adding decides: 3, 4 and 5 stay. The count is
    // tested first, so an empty history fails before newest() is dereferenced.
    SelfTest::check(s.count() == 3 && s.newest()->text == QStringLiteral("架空の5件目"),
        QStringLiteral("件数の上限で古いものから消える"));
    // Raised again for the steps that follow; panel() alone adds twelve texts and expects to find
    // the older ones.
    Prefs::setMaxCount(1000);
}

void Checks::storage(Scenario& s)
{
    const std::optional<QString> pinnedImage = s.pinned ? s.store().imageURL(*s.pinned) : std::nullopt;
    SelfTest::check(mode(s.sandbox.folder()) == 0700 && mode(s.sandbox.path(QStringLiteral("clips.json"))) == 0600
            && pinnedImage && QFile::exists(*pinnedImage) && mode(*pinnedImage) == 0600,
        QStringLiteral("置き場は 0700・ファイルは 0600（自分だけ読める）"));

    {
        // A second store reads the same folder while the first is still open, so it sees only what
        // has reached the disk. Clips are compared by number, boards by content.
        const Store reopened(s.sandbox.folder());
        SelfTest::check(reopened.clips().size() == s.store().clips().size() && reopened.boards() == s.store().boards(),
            QStringLiteral("終了して開き直しても同じ中身"));
    }

    s.store().clearHistory();
    SelfTest::check(s.count() == 0 && boardCount(s) == 1, QStringLiteral("履歴を全部消してもピンボードは残る"));

    // Hidden and system files are listed too, so a leftover of any name counts against the single
    // file expected.
    const QStringList images = QDir(s.sandbox.path(QStringLiteral("images")))
                                   .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    SelfTest::check(images.size() == 1, QStringLiteral("消した画像のファイルも消える（残るのはピンの1つ）"));
}
