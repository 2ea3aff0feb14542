// The settings window on the offscreen platform, driven as a user would: its
// pop-ups, the ignored-apps list, the permission marks and the login switch.
#include "SettingsFixture.h"
#include "keys/ShortcutField.h"
#include "settings/AppChooser.h"
#include "settings/SettingsWindow.h"
#include "settings/SymbolLabel.h"
#include "support/Wait.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives a real SettingsWindow with clicks and key presses, then checks what it shows and what
// reached the preferences, the autostart folder or the connected callbacks. Controls are found by
// object name, so renaming one in the window breaks its tests. Stored values and installed
// applications are set before show(), since the window picks them up when it is shown; capability
// changes made later need refresh(). The desktop section is fed invented session facts, which
// Capabilities turns into the statuses that the window displays.
class SettingsTest : public testing::Test {
protected:
    // A missing control is reported as a failure but still returned as null, because a fatal
    // assertion cannot be used in a function that returns a value.
    template <typename T>
    T* control(const QString& name)
    {
        T* found = window.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Picks a pop-up item the way a user does: open the list, click the item.
    void choose(QComboBox* box, int row)
    {
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
        // The row is made current in the list and confirmed with Return, so the box reacts as it
        // does to a user. Setting the index on the box itself would not emit activated().
        list->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Return);
        // The list has to be gone before the test goes on, so that a second choose() starts from a
        // closed pop-up.
        ASSERT_TRUE(waitUntil([&] { return !list->isVisible(); }));
    }

    QStringList rowTexts()
    {
        QStringList texts;
        for (int row = 0; row < table->count(); ++row)
            texts.append(table->item(row)->text());
        return texts;
    }

    // The order of these members is needed. The preferences and the config home are redirected
    // before the window is built and, as destruction runs backwards, stay redirected until it is
    // gone.
    PrefsFile prefs;
    ConfigHome home;
    MemoryWorkspace workspace;
    SettingsWindow window{workspace};
    // Initialised by a search inside the window, so it has to be declared after it.
    QListWidget* table = control<QListWidget>(u"table"_s);

    // The column of sections, inside the window's scroll area.
    QLayout* contentColumn() const { return window.findChild<QScrollArea*>()->widget()->layout(); }
};

// A section header's or row's title, or the button's own.
QString title(QWidget* view)
{
    if (const auto* button = qobject_cast<QPushButton*>(view))
        return button->text();
    // Only direct children count, so that a label deep inside a nested control is not taken for
    // the row's title. Labels without text are passed over.
    for (const QLabel* label : view->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!label->text().isEmpty())
            return label->text();
    }
    return {};
}

TEST_F(SettingsTest, sectionsComeInOrder)
{
    QStringList titles;
    QLayout* column = contentColumn();
    // Layout items without a widget are skipped, as are widgets without a title. The window is not
    // shown in this test, so isVisible() would be false for every row; isHidden() tells the rows
    // that were hidden on purpose.
    for (int i = 0; i < column->count(); ++i) {
        // Rows the application does not offer in this session are left hidden.
        if (QWidget* view = column->itemAt(i)->widget(); view && !view->isHidden() && !title(view).isEmpty())
            titles.append(title(view));
    }
    // One title occurs twice: as a shortcut row near the top and as a capability row in the
    // desktop section.
    EXPECT_EQ(titles, (QStringList{u"キー"_s, u"開く"_s, u"順番に貼る"_s, u"残す"_s, u"期間"_s, u"件数"_s,
                          u"メニューに出す最近のクリップ"_s, u"選択した文字も記録"_s,
                          u"履歴を全部消す"_s, u"記録しないアプリ"_s, u"許可"_s, u"アクセシビリティ"_s, u"貼り付け"_s,
                          u"このデスクトップで"_s, u"コピーの記録"_s, u"コピー元のアプリ"_s, u"直接貼る"_s, u"ホットキー"_s,
                          u"順番に貼る"_s, u"パネル"_s, u"起動"_s, u"ログイン時に起動"_s}));
    EXPECT_EQ(window.windowTitle(), u"設定"_s);
}

TEST_F(SettingsTest, EscapeAndCtrlWCloseTheFixedSizeWindow)
{
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        SCOPED_TRACE(keys.toString().toStdString());
        window.show();
        // Shortcuts act only in the active window, and windowHandle() needs the native window to
        // exist, so the keys wait for both. The second pass shows the same window again after the
        // first key closed it.
        ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
        QTest::keySequence(window.windowHandle(), keys);
        EXPECT_TRUE(waitUntil([&] { return !window.isVisible(); }));
    }
}

// The name of the label tied to a control, which a screen reader says with it.
QString labelOf(QWidget* control)
{
    // The relation is asked of the accessibility interface, so this checks what assistive software
    // receives and not merely that a label stands beside the control.
    const auto labels = QAccessible::queryAccessibleInterface(control)->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// What a screen reader says of a control: its name, else the label tied to it.
QString spokenName(QWidget* control)
{
    const QString name = QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    return name.isEmpty() ? labelOf(control) : name;
}

TEST_F(SettingsTest, TabStopsOnlyAtControlsThatAreShownAndNamed)
{
    window.show();
    // The walk starts from the focused widget and sends it a key, so there has to be one first.
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow() && QApplication::focusWidget(); }));
    QList<QWidget*> stops;
    // Tab is pressed until the focus returns to a widget already seen. The limit of 50 ends the
    // walk if that never happens.
    while (stops.size() < 50) {
        QWidget* focus = QApplication::focusWidget();
        if (stops.contains(focus))
            break;
        stops.append(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    for (QWidget* stop : stops) {
        SCOPED_TRACE(stop->metaObject()->className());
        EXPECT_TRUE(stop->isVisible());
        // A scroll area that accepted focus would be a stop where the user sees nothing selected.
        EXPECT_FALSE(qobject_cast<QScrollArea*>(stop)) << "a scroller shows no focus";
        EXPECT_FALSE(spokenName(stop).isEmpty());
    }
    EXPECT_TRUE(stops.contains(control<QComboBox>(u"keep"_s)));
    EXPECT_EQ(labelOf(control<QComboBox>(u"keep"_s)), u"期間"_s);
    EXPECT_EQ(labelOf(control<QComboBox>(u"limit"_s)), u"件数"_s);
    EXPECT_TRUE(stops.contains(control<QCheckBox>(u"login"_s)));
    EXPECT_EQ(spokenName(table), u"記録しないアプリ"_s);
}

TEST_F(SettingsTest, WithoutATrayTheWindowSaysSoAndHoldsTheTrayMenu)
{
    // The note does not exist until a menu is offered; a window with a working tray never gets it.
    EXPECT_EQ(window.findChild<QWidget*>(u"menuNote"_s), nullptr);
    QMenu menu;
    bool quit = false;
    menu.addAction(u"終了"_s, [&] { quit = true; });
    window.offerMenu(&menu);
    window.offerMenu(&menu);  // said once
    EXPECT_EQ(window.findChildren<QWidget*>(u"menuNote"_s).size(), 1);
    EXPECT_EQ(contentColumn()->itemAt(0)->widget(), window.findChild<QWidget*>(u"menuNote"_s));
    // The note takes the hot key state as an argument, so both wordings can be checked without a
    // real desktop of either kind.
    const CapabilityStatus keys{Capability::hotKeys, CapabilityState::working, u"X11"_s, {}, {}};
    EXPECT_TRUE(SettingsWindow::noTrayNote(keys, Capabilities::Bindings::current()).contains(u"Ctrl+Alt+V"_s));
    // Where the program cannot take keys, it does not promise one.
    const CapabilityStatus byHand{Capability::hotKeys, CapabilityState::unavailable, {}, u"…"_s, {}};
    EXPECT_FALSE(SettingsWindow::noTrayNote(byHand, Capabilities::Bindings::current()).contains(u"Ctrl+Alt+V"_s));
    auto* button = control<QPushButton>(u"menu"_s);
    EXPECT_EQ(button->menu(), &menu);
    window.show();
    EXPECT_TRUE(button->isVisible());
    // The button holds the very menu it was given, so triggering its action runs the caller's own
    // handler.
    menu.actions().first()->trigger();
    EXPECT_TRUE(quit);
}

// The first two fields are what the preferences hold, where an invalid QVariant leaves the key
// unset; the last two are the item texts expected in the pop-ups.
struct Stored {
    QVariant keepDays;
    QVariant maxCount;
    QString keep;
    QString limit;
};

// GoogleTest finds this overload by argument type and uses it to describe the parameter when a
// case fails.
void PrintTo(const Stored& stored, std::ostream* out)
{
    *out << stored.keepDays.toString().toStdString() << " days, " << stored.maxCount.toString().toStdString() << " clips";
}

class PopUpSelection : public SettingsTest, public testing::WithParamInterface<Stored> {};

TEST_P(PopUpSelection, showsTheStoredValueOrTheDefaultItemWithoutRewriting)
{
    const Stored& stored = GetParam();
    if (stored.keepDays.isValid())
        prefs.settings.setValue(u"keepDays"_s, stored.keepDays);
    if (stored.maxCount.isValid())
        prefs.settings.setValue(u"maxCount"_s, stored.maxCount);
    // Values changed while the window existed appear when it is shown.
    window.show();
    EXPECT_EQ(control<QComboBox>(u"keep"_s)->currentText(), stored.keep);
    EXPECT_EQ(control<QComboBox>(u"limit"_s)->currentText(), stored.limit);
    // An unset key reads back as an invalid QVariant, equal to the one in the parameter, so this
    // also proves that showing the window wrote no default.
    EXPECT_EQ(prefs.settings.value(u"keepDays"_s), stored.keepDays);
    EXPECT_EQ(prefs.settings.value(u"maxCount"_s), stored.maxCount);
}

// A number that matches no item, such as 14 days or 300 clips, shows the default item while the
// stored number stays. Negative numbers, very large ones and text are treated the same way. Zero
// is a real item in both pop-ups and means no limit.
INSTANTIATE_TEST_SUITE_P(Settings, PopUpSelection, testing::Values(
    Stored{{}, {}, u"30日"_s, u"1000件"_s},
    Stored{0, 0, u"ずっと"_s, u"上限なし"_s},
    Stored{1, 200, u"1日"_s, u"200件"_s},
    Stored{7, 5000, u"1週間"_s, u"5000件"_s},
    Stored{365, 1000, u"1年"_s, u"1000件"_s},
    Stored{14, 300, u"30日"_s, u"1000件"_s},
    Stored{-1, 2000000, u"30日"_s, u"1000件"_s},
    Stored{u"soon"_s, u"many"_s, u"30日"_s, u"1000件"_s}));

// One pick: the pop-up's object name, the row to choose, and the preference key with the value it
// should then hold.
struct Choice {
    const char* popUp;
    int row;
    const char* key;
    qint64 value;
};

void PrintTo(const Choice& choice, std::ostream* out)
{
    *out << choice.popUp << " row " << choice.row;
}

class PopUpChoice : public SettingsTest, public testing::WithParamInterface<Choice> {};

TEST_P(PopUpChoice, storesTheValueAndTellsOnce)
{
    const Choice& choice = GetParam();
    int told = 0;
    // No choice stores this number, so it shows up in the failure if the callback never ran.
    qint64 storedWhenTold = -100;
    // The value is read inside the callback, which proves that it was stored before the
    // application was told. A listener may therefore trust the preferences.
    window.onRetentionChanged = [&] {
        ++told;
        storedWhenTold = prefs.settings.value(QString::fromLatin1(choice.key)).toLongLong();
    };
    window.show();
    choose(control<QComboBox>(QString::fromLatin1(choice.popUp)), choice.row);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(storedWhenTold, choice.value);
}

// With nothing stored, row 2 of keep and row 1 of limit are already the shown items. Picking them
// again must still store the value and tell once.
INSTANTIATE_TEST_SUITE_P(Settings, PopUpChoice, testing::Values(
    Choice{"keep", 0, "keepDays", 1}, Choice{"keep", 1, "keepDays", 7}, Choice{"keep", 2, "keepDays", 30},
    Choice{"keep", 3, "keepDays", 365}, Choice{"keep", 4, "keepDays", 0},
    Choice{"limit", 0, "maxCount", 200}, Choice{"limit", 1, "maxCount", 1000},
    Choice{"limit", 2, "maxCount", 5000}, Choice{"limit", 3, "maxCount", 0}));

TEST_F(SettingsTest, recentClipsInTheMenuDefaultToFiveAndZeroTurnsThemOff)
{
    window.show();
    auto* recent = control<QComboBox>(u"recent"_s);
    EXPECT_EQ(recent->currentText(), u"5件"_s);
    // Row 0 turns the clips off, and the next pick, made from that state, turns them on again.
    choose(recent, 0);
    EXPECT_EQ(Prefs::recentCount(), 0);
    choose(recent, 3);
    EXPECT_EQ(Prefs::recentCount(), 10);
}

TEST_F(SettingsTest, selectedTextIsRecordedOnlyOnceTheUserTicksIt)
{
    window.show();
    auto* primary = control<QCheckBox>(u"primary"_s);
    // Nothing is stored yet, so the box shows the default, which is off.
    EXPECT_FALSE(primary->isChecked());
    EXPECT_TRUE(primary->toolTip().contains(u"@selected"_s));
    primary->click();
    // For a look at the row: HANEPO_SHOTS names a folder for a picture of the window.
    if (!qEnvironmentVariableIsEmpty("HANEPO_SHOTS"))
        window.grab().save(qEnvironmentVariable("HANEPO_SHOTS") + u"/settings-selected-text.png"_s);
    EXPECT_TRUE(Prefs::recordPrimary());
    primary->click();
    EXPECT_FALSE(Prefs::recordPrimary());
}

TEST_F(SettingsTest, ignoredListShowsInstalledAppsFirstAndTheOthersGreyed)
{
    // Missing and installed applications alternate in the stored list, so the expected rows can
    // only come from regrouping. The two installed ones take rows 0 and 1, which makes row 2 the
    // first missing one.
    Prefs::setIgnored({u"com.example.Gone"_s, u"org.keepassxc.KeePassXC"_s, u"org.example.Also.Gone"_s,
        u"com.bitwarden.desktop"_s});
    workspace.installed = {{u"org.keepassxc.KeePassXC"_s, u"KeePassXC"_s}, {u"com.bitwarden.desktop"_s, u"Bitwarden"_s}};
    window.show();

    EXPECT_EQ(rowTexts(), (QStringList{u"KeePassXC"_s, u"Bitwarden"_s, u"com.example.Gone"_s, u"org.example.Also.Gone"_s}));
    const QListWidgetItem* installed = table->item(0);
    const QListWidgetItem* missing = table->item(2);
    EXPECT_EQ(installed->toolTip(), u"org.keepassxc.KeePassXC"_s);
    EXPECT_EQ(missing->toolTip(), u"com.example.Gone（このコンピューターに無い）"_s);
    EXPECT_FALSE(installed->icon().isNull());
    EXPECT_FALSE(missing->icon().isNull());
    // Greyed: the missing one's text is fainter than the installed one's.
    EXPECT_EQ(installed->foreground().style(), Qt::NoBrush);
    // The installed row sets no brush and uses the normal text colour; the missing row carries its
    // own colour with an alpha below one half.
    EXPECT_LT(missing->foreground().color().alphaF(), 0.5);
}

TEST_F(SettingsTest, removeNeedsASelectionOrBeeps)
{
    int beeps = 0;
    // Replaces the sound with a counter, so that a refused removal can be observed.
    window.beep = [&] { ++beeps; };
    workspace.installed = {{u"org.keepassxc.KeePassXC"_s, u"KeePassXC"_s}};
    window.show();
    QToolButton* remove = control<QToolButton>(u"remove"_s);

    // Nothing is selected yet. The press must only beep, and it must not write the default list to
    // the preferences as a side effect.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(prefs.settings.contains(u"ignored"_s));

    // Row 1 is the first default that is not installed; the installed one shows first.
    table->setCurrentRow(1);
    const QString removed = Prefs::defaultIgnored().first();
    ASSERT_EQ(table->item(1)->text(), removed);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(Prefs::ignored().contains(removed));
    // The first removal stores the whole default list less one id. Were only the change kept, the
    // other defaults would be lost from the list.
    EXPECT_EQ(Prefs::ignored().size(), Prefs::defaultIgnored().size() - 1);
    EXPECT_FALSE(rowTexts().contains(removed));
    EXPECT_EQ(rowTexts().first(), u"KeePassXC"_s);
}

// Starts each test with the chooser open over four installed applications, one of which, Vault, is
// ignored already.
class AddApps : public SettingsTest {
protected:
    void SetUp() override
    {
        Prefs::setIgnored({u"org.example.Vault"_s});
        workspace.installed = {{u"org.example.Vault"_s, u"Vault"_s}, {u"org.example.Zeta"_s, u"zeta"_s},
            {u"org.example.Alpha"_s, u"Alpha"_s}, {u"org.example.Mid"_s, u"Mid"_s}};
        window.show();
        QTest::mouseClick(control<QToolButton>(u"add"_s), Qt::LeftButton);
        // The dialog is looked up afresh on each poll and kept in the member once found. If it
        // never appears, the fatal failure in SetUp keeps the test body from running with null
        // pointers.
        ASSERT_TRUE(waitUntil([&] { return (chooser = window.findChild<AppChooser*>()) && chooser->isVisible(); }));
        list = chooser->findChild<QListWidget*>();
        buttons = chooser->findChild<QDialogButtonBox*>();
    }

    // Sets the selection to exactly these display names: rows that are not named are deselected.
    void select(const QStringList& names)
    {
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setSelected(names.contains(list->item(row)->text()));
    }

    AppChooser* chooser = nullptr;
    QListWidget* list = nullptr;
    QDialogButtonBox* buttons = nullptr;
};

TEST_F(AddApps, choosingSeveralAppendsTheNewOnesInListedOrder)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names.append(list->item(row)->text());
    // The list is sorted by name and still offers Vault, although it is ignored already.
    EXPECT_EQ(names, (QStringList{u"Alpha"_s, u"Mid"_s, u"Vault"_s, u"zeta"_s}));

    // The names are given in a different order from the list. Alpha is still appended before zeta,
    // and Vault, being stored already, is not added twice.
    select({u"zeta"_s, u"Vault"_s, u"Alpha"_s});
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(Prefs::ignored(), (QStringList{u"org.example.Vault"_s, u"org.example.Alpha"_s, u"org.example.Zeta"_s}));
    EXPECT_EQ(rowTexts(), (QStringList{u"Vault"_s, u"Alpha"_s, u"zeta"_s}));
}

TEST_F(AddApps, theFilterNarrowsTheListAndHidesWhatItLeavesOut)
{
    select({u"Mid"_s, u"Alpha"_s});
    // Both Alpha and Mid are selected, but only Alpha matches the typed letters, whatever their
    // case. Mid is filtered out and so must not be returned, or the user would add an application
    // that is out of sight.
    QTest::keyClicks(chooser->findChild<QLineEdit*>(), u"alp"_s);
    EXPECT_EQ(chooser->chosen(), QStringList{u"org.example.Alpha"_s});
}

TEST_F(AddApps, cancellingChangesNothing)
{
    select({u"Mid"_s});
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    // The chooser is a child of the window and has to be destroyed, not just hidden, once it is
    // cancelled.
    EXPECT_TRUE(waitUntil([&] { return !window.findChild<AppChooser*>(); }));
    EXPECT_EQ(Prefs::ignored(), QStringList{u"org.example.Vault"_s});
}

TEST_F(SettingsTest, loginSwitchWritesAndRemovesTheAutostartEntry)
{
    window.show();
    QCheckBox* login = control<QCheckBox>(u"login"_s);
    EXPECT_FALSE(login->isChecked());

    QTest::mouseClick(login, Qt::LeftButton);
    EXPECT_TRUE(login->isChecked());
    QFile entry(home.entry());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The entry starts the running executable, here the test program itself, by its full path in
    // quotes.
    EXPECT_TRUE(entry.readAll().contains("\nExec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\"\n"));
    entry.close();

    QTest::mouseClick(login, Qt::LeftButton);
    EXPECT_FALSE(login->isChecked());
    EXPECT_FALSE(QFile::exists(home.entry()));
}

TEST_F(SettingsTest, loginSwitchShowsTheRealStateAfterAFailure)
{
    // A file where the autostart folder should be: the entry cannot be written.
    QFile blocker(home.folder.file(u"autostart"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    window.show();
    QCheckBox* login = control<QCheckBox>(u"login"_s);
    QTest::mouseClick(login, Qt::LeftButton);
    // The click itself ticks the box, so finding it unticked means that the window put it back
    // when the entry could not be written.
    EXPECT_FALSE(login->isChecked());
}

TEST_F(SettingsTest, permissionMarksFollowTheTrustCheck)
{
    // The second pass calls show() on a window that is still visible, and the mark has to follow
    // the new answer then too. The flag is captured by value because the callback outlives the
    // pass.
    for (const bool granted : {false, true}) {
        window.trusted = [granted] { return granted; };
        window.show();
        const SymbolLabel* ax = control<SymbolLabel>(u"axMark"_s);
        EXPECT_EQ(ax->symbol(), granted ? u"checkmark.circle.fill"_s : u"exclamationmark.circle.fill"_s);
        EXPECT_EQ(ax->accessibleName(), granted ? u"許可あり"_s : u"許可が要る"_s);
        // The paste mark does not depend on the trust check and stays granted in both passes.
        const SymbolLabel* pb = control<SymbolLabel>(u"pbMark"_s);
        EXPECT_EQ(pb->symbol(), u"checkmark.circle.fill"_s);
        EXPECT_EQ(pb->accessibleName(), u"許可あり"_s);
    }
}

TEST_F(SettingsTest, openButtonsExplainWithoutBlocking)
{
    window.trusted = [] { return false; };
    window.show();
    for (const QString& button : {u"openAX"_s, u"openPB"_s}) {
        // A box run with exec() would hold this call until someone closed it. That the test gets
        // past the click shows that the box does not block.
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
        QMessageBox* box = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (box = window.findChild<QMessageBox*>()) && box->isVisible(); })) << button.toStdString();
        EXPECT_FALSE(box->text().isEmpty());
        // Wide enough that the explanation reads in a few long lines, not a column.
        EXPECT_GE(box->width(), 440);
        box->close();
        // The old box must be destroyed before the next pass, or the search would find it instead
        // of the new one.
        EXPECT_TRUE(waitUntil([&] { return !window.findChild<QMessageBox*>(); }));
    }
}

TEST_F(SettingsTest, clearButtonOnlyAsksTheApplication)
{
    window.show();
    QPushButton* clear = control<QPushButton>(u"clear"_s);
    // With nothing connected a press does nothing.
    QTest::mouseClick(clear, Qt::LeftButton);
    int asked = 0;
    window.onClearHistory = [&] { ++asked; };
    // One press asks once; the earlier press, made with no callback, is not delivered late.
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
}

TEST_F(SettingsTest, closingEndsShortcutRecording)
{
    window.show();
    ShortcutField* field = control<ShortcutField>(u"field1"_s);
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->recording());
    // No key was pressed while recording, so closing must drop the recording and leave the binding
    // as it was.
    window.close();
    EXPECT_FALSE(field->recording());
    EXPECT_EQ(field->text(), u"Ctrl+Alt+V"_s);
    // Shown again, it is the same window with the same fields.
    window.show();
    EXPECT_EQ(control<ShortcutField>(u"field1"_s), field);
}

}  // namespace

namespace {

TEST_F(SettingsTest, theDesktopSectionShowsWhatWorksAndWhatToDoAboutTheRest)
{
    // Describes a sway session by hand: the protocols it announces decide which capabilities work,
    // with no such desktop running.
    SessionFacts sway;
    sway.session = Session::Kind::wayland;
    sway.compositor = Compositor::sway;
    sway.globals = {"zwlr_data_control_manager_v1", "zwlr_foreign_toplevel_manager_v1", "zwp_virtual_keyboard_manager_v1"};
    sway.xDisplay = true;
    // Only the first key combination is set, which is why a single bindsym line is expected below.
    QList<CapabilityStatus> statuses = Capabilities::assess(DesktopCapabilities::choose(sway), {KeyCombo{9, 0x900, u"V"_s}, std::nullopt});
    // Captures the list by reference, so later changes to it reach the window at the next
    // refresh().
    window.capabilities = [&] { return statuses; };
    window.show();

    EXPECT_EQ(control<SymbolLabel>(u"mark-recording"_s)->symbol(), u"checkmark.circle.fill"_s);
    EXPECT_FALSE(control<QLabel>(u"todo-recording"_s)->isVisible());
    EXPECT_EQ(control<SymbolLabel>(u"mark-hot-keys"_s)->symbol(), u"exclamationmark.triangle.fill"_s);
    EXPECT_TRUE(control<QLabel>(u"todo-hot-keys"_s)->text().contains(u"~/.config/sway/config"_s));
    EXPECT_TRUE(control<QLabel>(u"lines-hot-keys"_s)->isVisible());
    EXPECT_EQ(control<QLabel>(u"lines-hot-keys"_s)->text(), u"bindsym Ctrl+Alt+v exec hanepo-clip --toggle"_s);
    EXPECT_FALSE(control<QPushButton>(u"ask-hot-keys"_s)->isVisible()) << "nothing to ask for";

    // Told once, at the top, naming what does not work.
    window.offerCapabilityNote(statuses);
    window.offerCapabilityNote(statuses);
    ASSERT_EQ(window.findChildren<QWidget*>(u"capabilityNote"_s).size(), 1);
    EXPECT_EQ(contentColumn()->itemAt(0)->widget(), window.findChild<QWidget*>(u"capabilityNote"_s));
    EXPECT_TRUE(SettingsWindow::capabilityNote(statuses).contains(u"ホットキー"_s));

    // A desktop that asks the user first has a button that asks.
    std::optional<Capability> asked;
    window.askPermission = [&](Capability capability) { asked = capability; };
    // The list is indexed by the enum's number, so the statuses must stay in the order in which
    // Capability declares its values.
    statuses[int(Capability::hotKeys)] = {Capability::hotKeys, CapabilityState::needsPermission, {}, u"許可してください"_s, {}};
    // The window does not notice the changed status on its own and has to be told to ask again.
    window.refresh();
    auto* ask = control<QPushButton>(u"ask-hot-keys"_s);
    ASSERT_TRUE(ask->isVisible());
    ask->click();
    EXPECT_EQ(asked, Capability::hotKeys);
}

// On KWin, for a program no desktop entry names, the desktop section offers to
// write one naming this executable, once; where KWin hands over fake input and its window list, it does not.
TEST_F(SettingsTest, onKWinAButtonWritesTheDesktopEntryThatNamesThisProgram)
{
    TempFolder data;
    // Kept so that the end of the test can put the variable back for the tests that run after it.
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    SessionFacts kwin;
    kwin.session = Session::Kind::wayland;
    kwin.compositor = Compositor::kwin;
    // Fake input and the window list are left out, so pasting by keystroke and finding the front
    // application both need the entry. Their explanations are therefore expected to point at
    // registering the program.
    kwin.globals = {"zwlr_data_control_manager_v1"};
    kwin.xDisplay = true;
    QList<CapabilityStatus> statuses = Capabilities::assess(DesktopCapabilities::choose(kwin), {});
    window.capabilities = [&] { return statuses; };
    window.show();

    auto* write = control<QPushButton>(u"writeEntry"_s);
    ASSERT_TRUE(write->isVisible());
    for (const QString& row : {u"todo-paste-keystroke"_s, u"todo-front-app"_s})
        EXPECT_TRUE(control<QLabel>(row)->text().contains(u"このプログラムを KDE に登録"_s)) << row.toStdString();
    // The entry goes below XDG_DATA_HOME, which by now is the temporary folder.
    QTest::mouseClick(write, Qt::LeftButton);
    QFile entry(data.file(u"applications/com.hanepo.clip.kwin.desktop"_s));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.contains("\nExec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\"\n")) << text.constData();
    EXPECT_TRUE(text.contains("\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management\n"));
    // KWin reads it at the next start: the button has done its part.
    EXPECT_FALSE(write->isVisible());
    EXPECT_TRUE(control<QLabel>(u"entryNote"_s)->text().contains(u"起動"_s));
    // For a look at the section: HANEPO_SHOTS names a folder for a picture of the window.
    if (!qEnvironmentVariableIsEmpty("HANEPO_SHOTS"))
        window.findChild<QScrollArea*>()->widget()->grab().save(qEnvironmentVariable("HANEPO_SHOTS") + u"/settings-kwin-entry.png"_s);

    kwin.globals << "org_kde_kwin_fake_input" << "org_kde_plasma_window_management";
    statuses = Capabilities::assess(DesktopCapabilities::choose(kwin), {});
    // A second window is needed because the first has hidden its button after writing, which would
    // make this check pass for the wrong reason.
    SettingsWindow granted(workspace);
    granted.capabilities = [&] { return statuses; };
    granted.show();
    EXPECT_FALSE(granted.findChild<QWidget*>(u"writeEntry"_s)->isVisible());
    // qgetenv returns a null array for a variable that was not set. Such a variable is unset again
    // instead of being left behind with an empty value.
    if (savedData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedData);
}

}  // namespace

namespace {

// An explanation under a row of the desktop section is as tall as its text needs
// at the width the window has, however long the text: in a window as narrow as its
// controls make it, and in one a long line to copy makes wide.
TEST_F(SettingsTest, theDesktopSectionsExplanationsAreNeverClipped)
{
    SessionFacts gnome;
    gnome.session = Session::Kind::wayland;
    gnome.compositor = Compositor::mutter;
    gnome.xDisplay = true;
    gnome.xtest = true;
    QList<CapabilityStatus> statuses = Capabilities::assess(DesktopCapabilities::choose(gnome), Capabilities::Bindings::current());
    window.capabilities = [&] { return statuses; };
    window.show();
    // As the program opens it on such a desktop: with the note naming what does not work.
    window.offerCapabilityNote(statuses);
    int narrow = 0;
    // The narrow pass comes first because its width is the measure that the wide pass is compared
    // with.
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide" : "narrow");
        if (wide) {
            // Makes one line of 80 characters, which widens the content, and with it the
            // explanations above and below.
            statuses[int(Capability::hotKeys)].lines = u"hanepo-clip --toggle"_s.repeated(4);
            window.refresh();
        }
        auto* todo = control<QLabel>(u"todo-sequential-paste"_s);
        // The layout settles only as events are handled. The wide pass waits until the label has
        // grown by more than 200 pixels: from 400, for example, it must pass 600. Otherwise the
        // old narrow layout would be measured twice.
        ASSERT_TRUE(waitUntil([&] { return todo->isVisible() && (!wide || todo->width() > narrow + 200); })) << todo->width();
        narrow = todo->width();
        for (const CapabilityStatus& status : statuses) {
            const auto* todo = control<QLabel>(u"todo-"_s + QString::fromLatin1(Capabilities::key(status.capability)));
            // An explanation is shown exactly when its status has something for the user to do.
            ASSERT_EQ(todo->isVisible(), !status.todo.isEmpty());
            // Wrapped text needs more height the narrower it gets, so the height is compared with
            // what the label needs at its present width and not with a fixed number.
            EXPECT_GE(todo->height(), todo->heightForWidth(todo->width())) << todo->objectName().toStdString();
        }
    }
}

}  // namespace
