// The search rule: case, diacritics and width are ignored; Japanese voicing
// marks make another letter; a term matches whole characters only.
#include "store/SearchFold.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(SearchRuleTest, TermsMatchWholeLettersAsAReaderSeesThem)
{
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

}  // namespace
