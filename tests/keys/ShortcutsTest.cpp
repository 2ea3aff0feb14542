// The bindings of the actions as the settings keep them.
#include "BindingsFile.h"

#include <QVariantMap>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The codes are those of the keys V, C and X. The mask 0x300 is Ctrl (0x100) with Shift (0x200).
const KeyCombo ctrlAltV{9, Shortcuts::cmdOption, u"V"_s};
const KeyCombo ctrlAltC{8, Shortcuts::cmdOption, u"C"_s};
const KeyCombo ctrlShiftX{7, 0x300, u"X"_s};

// Gives the same "(none)" for an action that was unbound and for an id without a binding of its
// own.
QString shown(quint32 id)
{
    const std::optional<KeyCombo> combo = Shortcuts::combo(id);
    return combo ? combo->display() : u"(none)"_s;
}

TEST(Shortcuts, defaultsStayClearOfTerminalKeys)
{
    BindingsFile file;
    EXPECT_EQ(shown(1), u"Ctrl+Alt+V"_s);
    EXPECT_EQ(shown(2), u"Ctrl+Alt+C"_s);
    EXPECT_EQ(Shortcuts::stackAction().id, 2u);
    // No action has id 3, and asking for it gives no combination instead of failing.
    EXPECT_EQ(Shortcuts::combo(3), std::nullopt);
}

TEST(Shortcuts, oneCombinationBelongsToOneAction)
{
    BindingsFile file;
    // The key and modifiers decide; the shown character is not compared.
    EXPECT_EQ(Shortcuts::set(2, KeyCombo{9, Shortcuts::cmdOption, u"W"_s}), QList<quint32>{1});
    EXPECT_EQ(shown(1), u"(none)"_s);
    EXPECT_EQ(shown(2), u"Ctrl+Alt+W"_s);

    // set returns the ids of the actions that lost their combination to this one. Ctrl+Shift+X was
    // free, so the list is empty, and so it is when an action is unbound.
    EXPECT_EQ(Shortcuts::set(1, ctrlShiftX), QList<quint32>{});
    EXPECT_EQ(Shortcuts::set(1, std::nullopt), QList<quint32>{});
    EXPECT_EQ(shown(1), u"(none)"_s);
    EXPECT_EQ(shown(2), u"Ctrl+Alt+W"_s);
}

TEST(Shortcuts, bindingsSurviveInTheSettingsFile)
{
    BindingsFile file;
    Shortcuts::set(1, ctrlShiftX);
    Shortcuts::set(2, std::nullopt);
    // Writes the changes out, so that the file itself holds them before it is opened again.
    file.settings.sync();

    QSettings reopened(file.path(), QSettings::IniFormat);
    Shortcuts::setDefaults(&reopened);
    EXPECT_EQ(Shortcuts::combo(1), ctrlShiftX);
    // An unbound action must be stored as such: if its entry were simply dropped, the default
    // Ctrl+Alt+C would come back.
    EXPECT_EQ(Shortcuts::combo(2), std::nullopt);

    Shortcuts::resetAll();
    EXPECT_EQ(Shortcuts::combo(1), ctrlAltV);
    EXPECT_EQ(Shortcuts::combo(2), ctrlAltC);
}

// A raw value for the "hotkeys" setting and the combinations that actions 1 and 2 should then
// have.
struct Stored {
    const char* name;
    QVariant value;
    std::optional<KeyCombo> action1;
    std::optional<KeyCombo> action2;
};

class StoredValue : public testing::TestWithParam<Stored> {};

TEST_P(StoredValue, isReadByTheRules)
{
    BindingsFile file;
    // Written past Shortcuts, so the value can have forms that set would not store.
    file.settings.setValue(u"hotkeys"_s, GetParam().value);
    EXPECT_EQ(Shortcuts::combo(1), GetParam().action1);
    EXPECT_EQ(Shortcuts::combo(2), GetParam().action2);

    // The next binding replaces whatever could not be read.
    Shortcuts::set(2, ctrlShiftX);
    EXPECT_EQ(Shortcuts::combo(2), ctrlShiftX);
}

// An action with no entry keeps its default, and an entry whose bytes are empty or can't be
// decoded leaves it unbound. If the value is no map, or one entry is not bytes, the whole value is
// ignored: in the last row the 42 under "1" also voids the empty entry under "2", so action 2 is
// back on Ctrl+Alt+C.
INSTANTIATE_TEST_SUITE_P(Shortcuts, StoredValue, testing::Values(
    Stored{"emptyDataIsNoCombination", QVariantMap{{u"1"_s, QByteArray()}}, std::nullopt, ctrlAltC},
    Stored{"storedCombination", QVariantMap{{u"1"_s, ctrlShiftX.toJson()}}, ctrlShiftX, ctrlAltC},
    Stored{"undecodableEntryIsUnbound", QVariantMap{{u"1"_s, QByteArray("{\"code\":9")}}, std::nullopt, ctrlAltC},
    Stored{"notADictionary", QVariant(u"garbage"_s), ctrlAltV, ctrlAltC},
    Stored{"entryThatIsNotData", QVariantMap{{u"1"_s, 42}, {u"2"_s, QByteArray()}}, ctrlAltV, ctrlAltC}),
    [](const testing::TestParamInfo<Stored>& info) { return std::string(info.param.name); });

}  // namespace
