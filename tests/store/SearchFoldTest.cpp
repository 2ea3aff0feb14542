// The search rule: case, diacritics and width are ignored; Japanese voicing
// marks make another letter; a term matches whole characters only.
#include "store/SearchFold.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// Checks the folding in two steps: first whether a term is in a text at all, through FoldedText,
// then where its matches lie, through SearchFold::terms and SearchFold::matches. The second needs
// more than the first, because folding can change the length of a text and each match has to be
// led back to the characters it came from.
TEST(SearchRuleTest, TermsMatchWholeLettersAsAReaderSeesThem)
{
    // Taken apart, ド is ト followed by a voicing mark, so a plain comparison would find ガイト at the
    // start of ガイド. The match would end between the letter and its mark, and that is what makes it
    // invalid. An accent, in contrast, is dropped, and é is found as e.
    const struct {
        const char* rule;
        QString text;
        QString term;
        bool found;
    } cases[] = {
        {"voiced kana is another letter", QStringLiteral("が"), QStringLiteral("か"), false},
        {"plain kana is another letter", QStringLiteral("か"), QStringLiteral("が"), false},
        {"voiced kana finds itself", QStringLiteral("ガイド"), QStringLiteral("ガイド"), true},
        {"a term never ends inside a letter", QStringLiteral("ガイド"), QStringLiteral("ガイト"), false},
        {"half-voiced is a third letter", QStringLiteral("パン"), QStringLiteral("バン"), false},
        {"decomposed voicing is the same letter", QStringLiteral("か\u3099き"), QStringLiteral("が"), true},
        {"half-width voiced kana is the same letter", QStringLiteral("ガイド"), QStringLiteral("ｶﾞｲﾄﾞ"), true},
        {"half-width kana finds full-width", QStringLiteral("ｶﾞｲﾄﾞ"), QStringLiteral("ガイド"), true},
        {"half-width plain kana is still another letter", QStringLiteral("ｶﾞｲﾄﾞ"), QStringLiteral("ガイト"), false},
        {"sharp s folds to ss", QStringLiteral("Straße 5"), QStringLiteral("strasse"), true},
        {"ss finds capital sharp s", QStringLiteral("STRAẞE"), QStringLiteral("strasse"), true},
        {"sharp s finds ss", QStringLiteral("Strasse"), QStringLiteral("straße"), true},
        {"diacritics ignored", QStringLiteral("Café"), QStringLiteral("cafe"), true},
        {"full width ignored", QStringLiteral("Dummy"), QStringLiteral("ｄｕｍｍｙ"), true},
        {"a base letter without its mark in Devanagari is part of it", QStringLiteral("कि"), QStringLiteral("क"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(FoldedText::of(c.text).contains(FoldedText::of(c.term)), c.found)
            << c.text.toStdString() << " / " << c.term.toStdString();
    }
}

// A range is a start and a length, counted in the UTF-16 units of the text as given and not of its
// folded form.
TEST(SearchRuleTest, MatchesAreToldInTheTextsOwnCharacters)
{
    using Ranges = QList<std::pair<qsizetype, qsizetype>>;
    // In "Straße 5" the seven letters of "strasse" cover six characters, giving {0, 6}. In
    // "<ｶﾞｲﾄﾞ>" the two letters ガイ cover three, since the half-width mark is a character of its
    // own: {1, 3}. The emoji takes two units, so "abc" after it starts at 2.
    const struct {
        const char* rule;
        QString text;
        QString query;
        Ranges ranges;
    } cases[] = {
        {"case", QStringLiteral("a Dummy text"), QStringLiteral("dummy"), {{2, 5}}},
        {"full-width query", QStringLiteral("Dummy"), QStringLiteral("ｄｕｍｍｙ"), {{0, 5}}},
        {"accent in the text", QStringLiteral("Café au lait"), QStringLiteral("cafe"), {{0, 4}}},
        {"a combining accent goes with its letter", QStringLiteral("Cafe\u0301!"), QStringLiteral("cafe"), {{0, 5}}},
        {"sharp s is two letters of the term", QStringLiteral("Straße 5"), QStringLiteral("strasse"), {{0, 6}}},
        {"half-width voiced kana", QStringLiteral("<ｶﾞｲﾄﾞ>"), QStringLiteral("ガイ"), {{1, 3}}},
        {"never inside a voiced kana", QStringLiteral("ガイド"), QStringLiteral("ガイト"), {}},
        {"plain kana is not voiced kana", QStringLiteral("がか"), QStringLiteral("か"), {{1, 1}}},
        {"each term, in order", QStringLiteral("bar and foo bar"), QStringLiteral("  foo bar "), {{0, 3}, {8, 3}, {12, 3}}},
        {"overlaps join", QStringLiteral("xaaax"), QStringLiteral("aa"), {{1, 3}}},
        {"after a character outside the BMP", QStringLiteral("😀abc"), QStringLiteral("ABC"), {{2, 3}}},
        {"a full-width space stays in the term", QStringLiteral("東京　駅と東京"), QStringLiteral("東京　駅"), {{0, 4}}},
    };
    // Ranges come in the order of the text, not of the query: "foo bar" gives bar at 0 before foo
    // at 8. In "xaaax" the term "aa" matches at 1 and at 2, and the two are joined into {1, 3}.
    for (const auto& c : cases)
        EXPECT_EQ(SearchFold::matches(c.text, SearchFold::terms(c.query)), c.ranges) << c.rule;
}

}  // namespace
