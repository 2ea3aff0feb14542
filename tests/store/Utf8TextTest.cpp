/*
 * Checks the compact text type that holds a QString as UTF-8 bytes and gives it back unchanged.
 * Strict UTF-8 has no form for a lone surrogate, so the type keeps one as three bytes, and the
 * tests pin down where that leniency ends. Malformed bytes are refused, and lengths are counted in
 * UTF-16 units as QString does.
 */
#include "store/Utf8Text.h"

#include <gtest/gtest.h>

TEST(Utf8Text, EveryStringComesBackExactly)
{
    const QString cases[] = {
        QString(),
        QStringLiteral("plain ascii \t\n\"\\"),
        QStringLiteral("会議は14時から Café"),
        QStringLiteral("😀 beyond the basic plane"),
        QString(QChar(0xD800)) + QStringLiteral("lone high, then lone low") + QChar(0xDC00),
        QStringLiteral("pair split by order: ") + QChar(0xDE00) + QChar(0xD83D),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        const Utf8Text utf8(text);
        EXPECT_EQ(utf8.toString(), text);
        EXPECT_EQ(utf8.utf8().capacity(), utf8.utf8().size()) << "kept at its exact size";
        // The bytes the type produces must pass its own check, lone surrogates included.
        const auto again = Utf8Text::fromUtf8(std::string_view(utf8.utf8().constData(), size_t(utf8.utf8().size())));
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, utf8);
    }
}

TEST(Utf8Text, LeftCountsUtf16Units)
{
    // Five UTF-16 units: 1 for a, 2 for the emoji, 1 for あ, 1 for b. A cut at 2 falls inside the
    // emoji and is moved to its end, so the result is 3 units long.
    const Utf8Text text(QStringLiteral("a😀あb"));
    EXPECT_EQ(text.left(0), QString());
    EXPECT_EQ(text.left(1), QStringLiteral("a"));
    EXPECT_EQ(text.left(2), QStringLiteral("a😀")) << "a surrogate pair is never split";
    EXPECT_EQ(text.left(3), QStringLiteral("a😀"));
    EXPECT_EQ(text.left(4), QStringLiteral("a😀あ"));
    EXPECT_EQ(text.left(99), QStringLiteral("a😀あb"));
}

TEST(Utf8Text, RejectsBytesThatAreNotUtf8)
{
    const std::pair<const char*, std::string_view> cases[] = {
        {"stray continuation byte", "a\x80"},
        {"truncated sequence", "\xE3\x81"},
        {"overlong slash", "\xC0\xAF"},
        {"overlong three bytes", "\xE0\x80\xAF"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"byte never used", "\xFF"},
        {"lead without continuation", "\xE3zz"},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(Utf8Text::fromUtf8(bytes)) << name;
    EXPECT_TRUE(Utf8Text::fromUtf8("\xED\xA0\x80")) << "a lone surrogate in its three-byte form";
}

TEST(Utf8Text, SurrogatesThatMakeAPairTakeThePairsForm)
{
    // ED A0 BD is D83D and ED B8 80 is DE00, which together make U+1F600. Unless they were joined
    // into its four bytes, one text would have two encodings and compare unequal.
    const auto pair = Utf8Text::fromUtf8("a\xED\xA0\xBD\xED\xB8\x80");
    ASSERT_TRUE(pair);
    EXPECT_EQ(*pair, Utf8Text(QStringLiteral("a😀")));
    EXPECT_EQ(pair->utf8(), QByteArray("a\xF0\x9F\x98\x80"));
}
