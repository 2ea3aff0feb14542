// Wrapping at any character, but never starting a line with a character that
// Japanese typesetting keeps at the end of the line before.
#include "panel/LineBreaks.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The third argument is how many characters fit; the result is how many the line takes. In the
// first text 5 fit, but index 5 is the full stop, so the line gives up one more character, ends at
// 4, and the next one begins with う.
TEST(LineBreaksTest, ClosingMarksStayWithTheCharacterBefore)
{
    const struct {
        const char* rule;
        QString text;
        qsizetype fits;
        qsizetype length;
    } cases[] = {
        {"a full stop may not begin a line", QStringLiteral("ありがとう。また"), 5, 4},
        {"nor a comma", QStringLiteral("はい、そう"), 2, 1},
        {"nor a closing bracket after a full stop", QStringLiteral("「はい。」と"), 3, 2},
        {"nor a small kana", QStringLiteral("あきゃ"), 2, 1},
        {"nor a prolonged sound mark", QStringLiteral("あコーヒー"), 2, 1},
        {"an ordinary kana may", QStringLiteral("ありがとう"), 3, 3},
        {"latin letters still wrap anywhere", QStringLiteral("abcdefgh"), 3, 3},
        {"a line ending the text is left as it is", QStringLiteral("はい。"), 3, 3},
        {"a new paragraph may begin with anything", QStringLiteral("あ\n」"), 2, 2},
        {"so may a new line", QStringLiteral("あ\u2028」"), 2, 2},
        {"a run that cannot be broken keeps what fits", QStringLiteral("あ。。。。"), 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Where stepping back finds no allowed place, as in あ。。。。 with full stops at both index 2
        // and index 1, the length stays at the 2 that fit; going on to 0 would leave a line
        // without text.
        EXPECT_EQ(LineBreaks::lineLength(c.text, 0, c.fits), c.length);
    }
}

TEST(LineBreaksTest, KnowsTheMarksThatMayNotBeginALine)
{
    for (const QString& mark : QStringList{QStringLiteral("。"), QStringLiteral("、"), QStringLiteral("」"), QStringLiteral("』"), QStringLiteral("）"), QStringLiteral("ー"), QStringLiteral("っ"), QStringLiteral("ャ"), QStringLiteral("！"), QStringLiteral("？"), QStringLiteral("・"), QStringLiteral("ゝ"), QStringLiteral("々")}) {
        // The mark sits at index 1 behind a plain kana because the character before it counts:
        // right after a line feed the same mark may begin a line.
        EXPECT_FALSE(LineBreaks::mayBeginLine(QStringLiteral("あ") + mark, 1)) << mark.toStdString();
    }
    for (const QString& start : QStringList{QStringLiteral("あ"), QStringLiteral("「"), QStringLiteral("漢"), QStringLiteral("A")}) {
        EXPECT_TRUE(LineBreaks::mayBeginLine(QStringLiteral("あ") + start, 1)) << start.toStdString();
    }
}

}  // namespace
