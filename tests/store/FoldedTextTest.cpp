// The pair summary of a folded text may only ever rule out what is truly absent.
#include "store/SearchFold.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// Folds a text and a term with the same FoldedText::of and compares contains with a fixed answer,
// then cuts pieces from a long text and demands that each be found. The summary is held to one
// direction: a found term must get true from mayContain, while true for an absent term fails
// nothing.
TEST(FoldedTextTest, FindsExactlyWhatTheTextHolds)
{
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
            EXPECT_TRUE(text.mayContain(term));
        }
    }
}

TEST(FoldedTextTest, NeverRulesOutAPieceOfALongText)
{
    QString text;
    // 7919 leaves 7 when divided by 86, and 7 and 86 share no factor, so the characters run
    // through all of U+3041 to U+3096 before one repeats.
    for (int i = 0; i < 3000; ++i)
        text += QChar(char16_t(0x3041 + (i * 7919) % 86)) + QString::number(i % 97);
    const FoldedText folded = FoldedText::of(text);
    for (int start = 0; start + 5 < text.size(); start += 37)
        EXPECT_TRUE(folded.contains(FoldedText::of(QStringView(text).mid(start, 5)))) << start;
}

}  // namespace
