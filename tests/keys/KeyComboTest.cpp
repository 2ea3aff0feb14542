// Combinations made from key presses, and how they read.
#include "keys/KeyCombo.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr quint64 shift = ModifierFlag::shift;
// The key model's command flag is Ctrl here, option is Alt, and control is Super, not Ctrl.
constexpr quint64 ctrl = ModifierFlag::command;
constexpr quint64 alt = ModifierFlag::option;
constexpr quint64 super = ModifierFlag::control;

// One key press and what it should make. An empty combo means the press is refused, and then
// display and menuKey are not compared.
struct Press {
    const char* name;
    quint16 code;
    quint64 flags;
    std::optional<QString> chars;
    std::optional<KeyCombo> combo;
    QString display;
    QString menuKey;
};

class FromPress : public testing::TestWithParam<Press> {};

TEST_P(FromPress, makesTheCombinationAndItsTexts)
{
    const Press& press = GetParam();
    const std::optional<KeyCombo> combo = KeyCombo::from(press.code, press.flags, press.chars);
    ASSERT_EQ(combo, press.combo);
    if (!combo)
        return;
    EXPECT_EQ(combo->display(), press.display);
    // An empty menuKey in a row means the combination has no key sequence to show in a menu, as
    // with F5, Ctrl+Space and the arrow. Qt's portable text puts Meta first, while display() puts
    // Super last.
    EXPECT_EQ(combo->menuKey().toString(QKeySequence::PortableText), press.menuKey);
}

// A letter needs a modifier other than Shift, while F5 may stand alone. In the masks Ctrl is
// 0x100, Shift 0x200, Alt 0x800 and Super 0x1000, so all four give 0x1B00. The left arrow is
// stored as a sign but displayed as a word.
INSTANTIATE_TEST_SUITE_P(KeyCombo, FromPress, testing::Values(
    Press{"plainV", 9, 0, u"v"_s, std::nullopt, {}, {}},
    Press{"shiftOnlyV", 9, shift, u"v"_s, std::nullopt, {}, {}},
    Press{"capsLockDoesNotCount", 9, 0x10000, u"v"_s, std::nullopt, {}, {}},
    Press{"ctrlV", 9, ctrl, u"v"_s, KeyCombo{9, 0x100, u"V"_s}, u"Ctrl+V"_s, u"Ctrl+V"_s},
    Press{"f5Alone", 96, 0, std::nullopt, KeyCombo{96, 0, u"F5"_s}, u"F5"_s, {}},
    Press{"allFourModifiers", 40, ctrl | alt | shift | super, u"k"_s, KeyCombo{40, 0x1B00, u"K"_s},
        u"Ctrl+Alt+Shift+Super+K"_s, u"Meta+Ctrl+Alt+Shift+K"_s},
    Press{"ctrlSpace", 49, ctrl, u" "_s, KeyCombo{49, 0x100, u"Space"_s}, u"Ctrl+Space"_s, {}},
    Press{"ctrlEscape", 53, ctrl, u"\x1b"_s, std::nullopt, {}, {}},
    Press{"formatCharacter", 9, ctrl, u"\u200b"_s, std::nullopt, {}, {}},
    Press{"keyTypingNothing", 0x73, ctrl, std::nullopt, std::nullopt, {}, {}},
    Press{"namedKeyInLinuxWords", 123, super | shift, std::nullopt, KeyCombo{123, 0x1200, u"←"_s},
        u"Shift+Super+Left"_s, {}},
    Press{"ctrlAltDigit", 0x12, ctrl | alt, u"1"_s, KeyCombo{0x12, 0x900, u"1"_s}, u"Ctrl+Alt+1"_s,
        u"Ctrl+Alt+1"_s}),
    [](const testing::TestParamInfo<Press>& info) { return std::string(info.param.name); });

TEST(KeyCombo, jsonNeedsAllThreeFieldsWhole)
{
    const KeyCombo combo{9, 0x900, u"V"_s};
    EXPECT_EQ(KeyCombo::fromJson(combo.toJson()), combo);
    // The order of the fields doesn't matter, and 2304 is 0x900 in decimal.
    EXPECT_EQ(KeyCombo::fromJson(R"({"mods":2304,"char":"V","code":9})"), combo);
    // In turn: a missing field, a fraction, a negative code, a code given as text, an array
    // instead of an object, and JSON that is cut off. Each gives no combination rather than a
    // partly filled one.
    for (const char* bad : {R"({"code":9,"mods":2304})", R"({"code":9.5,"mods":2304,"char":"V"})",
             R"({"code":-9,"mods":2304,"char":"V"})", R"({"code":"9","mods":2304,"char":"V"})",
             R"([9,2304,"V"])", "{"}) {
        EXPECT_EQ(KeyCombo::fromJson(bad), std::nullopt) << bad;
    }
}

}  // namespace
