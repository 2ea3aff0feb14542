// Searching: the pair summary of a folded text may only ever rule out what is
// truly absent, and the texts the store keeps for searching follow every change.
#include "support/TempFolder.h"

#include "store/Document.h"
#include "store/Prefs.h"
#include "store/SearchFold.h"
#include "store/Store.h"

#include <QFile>
#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

namespace {

// Tests the folded text by itself and then a Store working in a temporary folder, which is changed
// and searched in turn. The searches between the changes are part of the test: they let the store
// keep folded texts, which the next change must bring up to date. Both store tests give Prefs a
// settings object of their own and take it back with setD(nullptr) before that object is
// destroyed.
TEST(FoldedTextTest, FindsExactlyWhatTheTextHolds)
{
    // The term "0 2" shares the pair " 2" with its text, but "0 " does not occur there, so one
    // pair in common must not count as a match.
    const struct {
        QString text;
        QString term;
        bool found;
    } cases[] = {
        {QStringLiteral("架空の請求書 2024"), QStringLiteral("請求書"), true},
        {QStringLiteral("架空の請求書 2024"), QStringLiteral("0 2"), false},
        {QStringLiteral("架空の請求書 2024"), QStringLiteral("書 2"), true},
        {QStringLiteral("Café Dummy"), QStringLiteral("ｄｕｍｍｙ"), true},
        {QStringLiteral("Café Dummy"), QStringLiteral("cafe"), true},
        {QStringLiteral("かき"), QStringLiteral("が"), false},
        {QStringLiteral("a"), QStringLiteral("a"), true},
        {QStringLiteral("a"), QStringLiteral("ab"), false},
        {QString(), QStringLiteral("x"), false},
    };
    for (const auto& c : cases) {
        const FoldedText text = FoldedText::of(c.text);
        const FoldedText term = FoldedText::of(c.term);
        EXPECT_EQ(text.contains(term), c.found) << c.text.toStdString() << " / " << c.term.toStdString();
        if (c.found) {
            // Asked only of terms that were found, as true for an absent one is merely a wasted
            // comparison. The term "a" has no pair at all and must still pass.
            EXPECT_TRUE(text.mayContain(term));
        }
    }
}

TEST(FoldedTextTest, NeverRulesOutAPieceOfALongText)
{
    // The text begins U+3041 "0", U+3048 "1", U+304F "2" and grows to 8690 characters, so its
    // summary has to hold a great many pairs without losing one.
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QChar(char16_t(0x3041 + (i * 7919) % 86)) + QString::number(i % 97);
    const FoldedText folded = FoldedText::of(text);
    for (int start = 0; start + 5 < text.size(); start += 37)
        EXPECT_TRUE(folded.contains(FoldedText::of(QStringView(text).mid(start, 5)))) << start;
}

// Keeps the order of the clips, so the comparisons below check the order of the results as well as
// their number.
QStringList texts(const QList<Clip>& clips)
{
    QStringList result;
    for (const Clip& clip : clips)
        result.append(clip.text.toString());
    return result;
}

TEST(StoreSearchTest, FollowsEveryChangeOfTheHistory)
{
    TempFolder folder;
    QSettings settings(folder.file(QStringLiteral("settings.ini")), QSettings::IniFormat);
    Prefs::setD(&settings);
    Store store(folder.file(QStringLiteral("history")));
    // A larger number means a newer clip. All times lie shortly before now, which keeps the clips
    // clear of the default age limit.
    const auto add = [&](const QString& text, double at) {
        Captured captured;
        captured.text = text;
        return store.add(captured, Clock::now() - 100 + at);
    };
    const Clip first = add(QStringLiteral("架空の見積もり"), 1);
    add(QStringLiteral("架空の請求書"), 2);
    const auto search = [&](const QString& query) { return texts(store.list(std::nullopt, query)); };
    EXPECT_EQ(search(QStringLiteral("架空")), (QStringList{QStringLiteral("架空の請求書"), QStringLiteral("架空の見積もり")}));

    // The title is searched, but the helper returns the clip's text, so a hit on "ロゴ" shows up as
    // 架空の見積もり.
    store.rename(first.id, QStringLiteral("ロゴ"));
    EXPECT_EQ(search(QStringLiteral("ロゴ")), QStringList{QStringLiteral("架空の見積もり")});
    // If the kept texts stayed at their old places when the list shifts, the title would now lead
    // to the wrong clip.
    add(QStringLiteral("架空のロゴ案"), 3);  // a new clip in front moves every other one along
    EXPECT_EQ(search(QStringLiteral("ロゴ")), (QStringList{QStringLiteral("架空のロゴ案"), QStringLiteral("架空の見積もり")}));
    store.remove(first.id);
    EXPECT_EQ(search(QStringLiteral("ロゴ")), QStringList{QStringLiteral("架空のロゴ案")});
    add(QStringLiteral("架空の請求書"), 4);  // copied again: moves to the front
    EXPECT_EQ(search(QStringLiteral("架空")), (QStringList{QStringLiteral("架空の請求書"), QStringLiteral("架空のロゴ案")}));
    // The last argument limits the number of results: two clips match, and the newer one is
    // returned.
    EXPECT_EQ(texts(store.list(std::nullopt, QStringLiteral("架空"), 1)), QStringList{QStringLiteral("架空の請求書")});
    Captured fromMail;  // copied again elsewhere: found by where it came from now
    fromMail.text = QStringLiteral("架空のロゴ案");
    fromMail.appName = QStringLiteral("Mail");
    store.add(fromMail, Clock::now() - 100 + 5);
    EXPECT_EQ(search(QStringLiteral("mail")), QStringList{QStringLiteral("架空のロゴ案")});
    Prefs::setD(nullptr);
}

// Preparing the history in idle moments goes through it in slices, and what it
// prepared follows later changes like everything else.
TEST(StoreSearchTest, WarmingUpChangesNoResult)
{
    TempFolder folder;
    QSettings settings(folder.file(QStringLiteral("settings.ini")), QSettings::IniFormat);
    Prefs::setD(&settings);
    const QString root = folder.file(QStringLiteral("history"));
    // Filled from the front, so it has the order of the history, newest first: number 5 is at 0
    // and number 4 at 1.
    QList<Clip> clips;
    {
        // This store goes away at the end of the block, before the next one opens the same folder.
        // The second store thus reads its clips from disk and has not searched any of them yet.
        Store store(root);
        for (int i = 1; i <= 5; ++i) {
            Captured captured;
            captured.text = QStringLiteral("架空の請求書 %1").arg(i);
            clips.prepend(store.add(captured, Clock::now() - 100 + i));
        }
    }
    Store store(root);
    // The result tells whether clips are left to prepare. Five clips in slices of two take three
    // calls, for 2, 2 and 1, so the third returns false, and a further call has nothing to do.
    EXPECT_TRUE(store.warmUp(2));
    EXPECT_TRUE(store.warmUp(2));
    EXPECT_FALSE(store.warmUp(2));
    EXPECT_FALSE(store.warmUp(2));

    // This clip was prepared by the calls above, so the new title is found only if the rename
    // renews what was prepared.
    store.rename(clips.at(1).id, QStringLiteral("ロゴ"));
    EXPECT_EQ(texts(store.list(std::nullopt, QStringLiteral("ロゴ"))), QStringList{QStringLiteral("架空の請求書 4")});
    EXPECT_EQ(store.list(std::nullopt, QStringLiteral("請求書")).size(), 5);
    QFile saved(root + QStringLiteral("/clips.json"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file must match the current clips byte for byte, the new title included: warming up
    // leaves no trace in what is saved.
    EXPECT_EQ(saved.readAll(), DocumentCodec::encode(store.clips(), store.boards()));
    Prefs::setD(nullptr);
}

}  // namespace
