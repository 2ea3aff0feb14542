// The three text clean-ups and when each one applies.
#include "paste/Tidy.h"

#include <gtest/gtest.h>

TEST(Tidy, Transforms)
{
    // Trim keeps the indent of later lines. Join puts a space between Latin words but none beside
    // Japanese text or before a hyphen. Halfwidth changes letters and digits and leaves full-width
    // brackets and the ideographic space alone.
    const struct {
        Tidy tidy;
        const char* text;
        const char* expected;
    } cases[] = {
        {Tidy::trim, "  架空の文字　 \n 次の行  \n\n", "架空の文字\n 次の行"},
        {Tidy::trim, "a\r\nb\t\r\n", "a\nb"},
        {Tidy::trim, "a\u00A0\nb", "a\u00A0\nb"},  // only four blanks go from line ends
        {Tidy::trim, "\u3000\n x", "x"},
        {Tidy::join, "架空の\n文章です\n", "架空の文章です"},
        {Tidy::join, "This is\na dummy\r\nline.", "This is a dummy line."},
        {Tidy::join, "end.\n(next", "end. (next"},
        {Tidy::join, "word\n-dash", "word-dash"},
        {Tidy::join, "日本語\nabc", "日本語abc"},
        {Tidy::join, "a\n\n \nb", "a b"},
        {Tidy::join, "a\rb", "a\rb"},  // a lone CR is no line break
        {Tidy::join, " 😀\n😀 ", "😀😀"},
        {Tidy::halfwidth, "ＡＢＣ１２３（カタカナ）。", "ABC123（カタカナ）。"},
        {Tidy::halfwidth, "  ＴＥＳＴ　ｃｏｄｅ  ", "  TEST　code  "},
        {Tidy::trim, "", ""},
        {Tidy::join, "", ""},
        {Tidy::halfwidth, "", ""},
        {Tidy::trim, " \t\n\r\n ", ""},
        {Tidy::join, " \t\n\r\n ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tidies::apply(c.tidy, QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << Tidies::name(c.tidy).toStdString() << ": " << c.text;
    }
}

TEST(Tidy, Applicability)
{
    // Collects the matches in the order of allCases(), so the expected lists must keep that order
    // too.
    const auto applicable = [](const char* text) {
        QList<Tidy> found;
        for (Tidy tidy : Tidies::allCases()) {
            if (Tidies::applies(tidy, QString::fromUtf8(text)))
                found << tidy;
        }
        return found;
    };
    EXPECT_EQ(applicable("架空の文字"), QList<Tidy>{});
    // Blanks at both ends call for trim, the line break for join and the full-width ＡＢ for
    // halfwidth.
    EXPECT_EQ(applicable(" ＡＢ\nC "), (QList<Tidy>{Tidy::trim, Tidy::join, Tidy::halfwidth}));
    // A break inside the text leaves nothing to trim.
    EXPECT_EQ(applicable("架空\n文字"), QList<Tidy>{Tidy::join});
}

TEST(Tidy, RawValuesAndTexts)
{
    EXPECT_EQ(Tidies::fromRaw(2), Tidy::join);
    // Numbers outside the range give no value rather than the nearest clean-up.
    EXPECT_FALSE(Tidies::fromRaw(0));
    EXPECT_FALSE(Tidies::fromRaw(4));
    EXPECT_EQ(Tidies::name(Tidy::halfwidth), QStringLiteral("全角英数を半角に"));
    EXPECT_EQ(Tidies::symbol(Tidy::join), QStringLiteral("arrow.right.to.line"));
}
