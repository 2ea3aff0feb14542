/*
 * Builds one settings page in the constructor and afterwards refills the same widgets from what is
 * stored. A control's handler typically stores its choice, calls the callback the window's owner
 * set, if any, and runs refresh() where the display has to follow. refresh() uses the widgets
 * without null checks, so makeContent() calls it last, after the capability rows exist. Those rows
 * take their states from a callback that may be unset. The window's size is fixed, so show() and
 * the functions that add or remove notes call fitToScreen() once the content has changed.
 */
#include "settings/SettingsWindow.h"

#include "keys/HotKeys.h"
#include "keys/ShortcutField.h"
#include "keys/Shortcuts.h"
#include "platform/Accessibility.h"
#include "platform/KWinEntry.h"
#include "platform/LoginItem.h"
#include "platform/Symbols.h"
#include "platform/Workspace.h"
#include "settings/AppChooser.h"
#include "settings/PasteboardAccess.h"
#include "settings/PermissionHelp.h"
#include "settings/SettingsLog.h"
#include "settings/SymbolLabel.h"
#include "settings/SystemColors.h"
#include "store/Prefs.h"
#include "store/Store.h"

#include <QApplication>
#include <QCheckBox>
#include <QSignalBlocker>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// How often, while the window holds the tray's menu, it looks whether a tray has appeared.
constexpr std::chrono::milliseconds trayLook(1000);

// Works on a copy, so the family and other traits of the font passed in carry over. The size is in
// pixels rather than points, which keeps the text in proportion to the fixed pixel widths used in
// this window.
QFont sized(QFont font, int pixels, QFont::Weight weight = QFont::Normal)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// The colour is resolved once, for the light or dark palette the label has at the time of the
// call. The same label is returned, so a label can be created inside the call.
QLabel* coloured(QLabel* label, const DynamicColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.resolve(Palette::isDark(palette)));
    label->setPalette(palette);
    return label;
}

// The pop-up row of a stored value; a value no item has shows the fallback row
// and is left as it is until the user picks an item.
int choiceRow(const QList<SettingsWindow::Choice>& choices, qint64 value, int fallback)
{
    // With the values 1, 7, 30, 365, 0 a stored 365 gives row 3. A stored 90 matches none and
    // gives the fallback.
    for (int row = 0; row < choices.size(); ++row) {
        if (choices[row].value == value)
            return row;
    }
    return fallback;
}

// Items are added in the order of the choices, because the handlers later use the current row as
// an index into the same list.
QComboBox* popUp(const QList<SettingsWindow::Choice>& choices, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (const SettingsWindow::Choice& choice : choices)
        box->addItem(choice.title);
    return box;
}

}  // namespace

// The list is built at the first call and its titles keep the language in force then. Here 0 means
// keeping clips without a time limit. Changing the order of the rows also means changing the
// fallback row that refresh() passes.
const QList<SettingsWindow::Choice>& SettingsWindow::keepChoices()
{
    static const QList<Choice> choices = {
        {tr("%n日", nullptr, 1), 1},
        {tr("1週間"), 7},
        {tr("%n日", nullptr, 30), 30},
        {tr("1年"), 365},
        {tr("ずっと"), 0},
    };
    return choices;
}

// As in keepChoices(), 0 stands for no limit and is a stored value like the others.
const QList<SettingsWindow::Choice>& SettingsWindow::limitChoices()
{
    static const QList<Choice> choices = {
        {tr("%n件", nullptr, 200), 200},
        {tr("%n件", nullptr, 1000), 1000},
        {tr("%n件", nullptr, 5000), 5000},
        {tr("上限なし"), 0},
    };
    return choices;
}

// Here 0 means that no recent clips are shown, the opposite of the unlimited 0 in the two lists
// above.
const QList<SettingsWindow::Choice>& SettingsWindow::recentChoices()
{
    static const QList<Choice> choices = {
        {tr("出さない"), 0},
        {tr("3件"), 3},
        {tr("5件"), 5},
        {tr("10件"), 10},
    };
    return choices;
}

// IgnoredApps keeps a reference to the workspace, so the workspace must outlive this window.
// `registeredKeys` may be null, and then no key is marked as taken. `trusted` and `beep` start
// with real implementations but are called through members, so others can be put in their place.
SettingsWindow::SettingsWindow(Workspace& workspace, HotKeys* registeredKeys, QWidget* parent)
    // A window of fixed size: it can be closed and minimised, not maximised.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
              | Qt::WindowMinimizeButtonHint), trusted(Accessibility::trusted), beep([] { QApplication::beep(); }),
      workspace(workspace), registeredKeys(registeredKeys), ignored(workspace)
{
    setWindowTitle(tr("設定"));
    makeContent();
}

// The view is also recorded in `headers`. That is how the append function in makeContent() tells
// the start of a section from an ordinary row and puts the wider gap before it.
QWidget* SettingsWindow::header(const QString& symbol, const QString& title)
{
    auto* view = new QWidget(this);
    auto* stack = new QHBoxLayout(view);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    auto* image = new SymbolLabel(symbol, 14, SystemColors::secondaryLabel(), view);
    image->setAccessibleName(title);
    auto* label = coloured(new QLabel(title, view), SystemColors::secondaryLabel());
    label->setFont(sized(label->font(), 12, QFont::DemiBold));
    stack->addWidget(image);
    stack->addWidget(label);
    headers.append(view);
    return view;
}

// The controls arrive with the window as parent and are moved into the row here, from left to
// right in the order given. From then on the row owns them, and hiding the row hides them too.
QWidget* SettingsWindow::rowView(const QString& symbol, const QString& title, const QList<QWidget*>& views)
{
    auto* view = new QWidget(this);
    auto* stack = new QHBoxLayout(view);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    auto* image = new SymbolLabel(symbol, 18, Palette::accent(), view);
    image->setFixedWidth(22);
    auto* label = new QLabel(title, view);
    label->setFont(sized(label->font(), 13));
    stack->addWidget(image);
    stack->addWidget(label);
    // The free width goes between the title and the controls.
    stack->addStretch(1);
    for (QWidget* control : views) {
        control->setParent(view);
        stack->addWidget(control);
    }
    // The row's title labels its control for a screen reader: the first that
    // takes the keyboard (the labels beside it only show a state).
    const auto control = std::find_if(views.cbegin(), views.cend(), [](const QWidget* each) {
        return each->focusPolicy() != Qt::NoFocus && !qobject_cast<const QLabel*>(each);
    });
    if (control != views.cend())
        label->setBuddy(*control);
    return view;
}

// Runs once, from the constructor. The order of the append calls is the order on screen. The
// widgets get their real states only in the refresh() at the end.
void SettingsWindow::makeContent()
{
    // The content takes the size it needs; the window shows it whole where the
    // screen is tall enough, and scrolls it where it is not.
    content = new QWidget(this);
    column = new QVBoxLayout(content);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(10);
    // The layout keeps `content` at its size hint, so showing or hiding a row changes the
    // content's size by itself. The window follows only when fitToScreen() runs.
    column->setSizeConstraint(QLayout::SetFixedSize);
    scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    // Only the controls inside take the keyboard: the scroller itself shows no focus.
    scroller->setFocusPolicy(Qt::NoFocus);
    // No sideways scrolling is needed because fitToScreen() widens the window by the vertical
    // bar's width when that bar is going to appear.
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroller);
    // An empty alignment lets a view fill the column's width, which the stretch in rowView() needs
    // to push the controls to the right edge. AlignLeft leaves a view at its own width.
    const std::function<void(QWidget*, Qt::Alignment)> append = [&](QWidget* view, Qt::Alignment alignment) {
        // Each section after the first is set apart by 22 instead of 10.
        if (headers.contains(view) && column->count() > 0)
            column->addSpacing(22);
        column->addWidget(view, 0, alignment);
    };

    append(header(QStringLiteral("keyboard"), tr("キー")), Qt::AlignLeft);
    // Both widgets are filed under the action's id. refresh() looks them up for each action and
    // uses them unchecked, so no action may be left out here.
    for (const ClipAction& action : Shortcuts::actions()) {
        auto* field = new ShortcutField(action.id, keyInput, registeredKeys, this);
        field->setObjectName(QStringLiteral("field%1").arg(action.id));
        // The field is the window's child, so the window exists whenever it calls.
        field->onChange = [this, id = action.id](const std::optional<KeyCombo>& combination) {
            // The order matters: the combination is stored first, then the owner is told and can
            // register it, and only then does refresh() read which registrations failed.
            // Refreshing earlier would show the warning for the old combination.
            Shortcuts::set(id, combination);
            if (onKeysChanged)
                onKeysChanged();
            refresh();
        };
        fields.insert(action.id, field);
        auto* warning = new SymbolLabel(QStringLiteral("exclamationmark.triangle.fill"), 16, SystemColors::orange(), this);
        warning->setObjectName(QStringLiteral("warn%1").arg(action.id));
        warning->setAccessibleName(tr("使用中"));
        warning->setToolTip(tr("他のアプリが使っているキー＝別のキーにしてください"));
        warns.insert(action.id, warning);
        append(rowView(action.symbol, action.name, {warning, field}), {});
    }

    append(header(QStringLiteral("clock.arrow.circlepath"), tr("残す")), Qt::AlignLeft);
    keep = popUp(keepChoices(), this);
    keep->setObjectName(QStringLiteral("keep"));
    // `activated` comes only from the user's choice, not from setCurrentIndex(), so refresh() can
    // set the row without storing anything. The check boxes use `toggled`, which setChecked() does
    // emit, and therefore need signal blockers in refresh().
    connect(keep, &QComboBox::activated, this, &SettingsWindow::keepChanged);
    append(rowView(QStringLiteral("calendar"), tr("期間"), {keep}), {});
    limit = popUp(limitChoices(), this);
    limit->setObjectName(QStringLiteral("limit"));
    connect(limit, &QComboBox::activated, this, &SettingsWindow::limitChanged);
    append(rowView(QStringLiteral("square.stack"), tr("件数"), {limit}), {});
    recent = popUp(recentChoices(), this);
    recent->setObjectName(QStringLiteral("recent"));
    connect(recent, &QComboBox::activated, this, &SettingsWindow::recentChanged);
    append(rowView(QStringLiteral("tray"), tr("メニューに出す最近のクリップ"), {recent}), {});
    primary = new QCheckBox(this);
    primary->setObjectName(QStringLiteral("primary"));
    primary->setAccessibleName(tr("選択した文字も記録"));
    // The search word in the text is the store's, the same in every language.
    primary->setToolTip(tr("マウスで選んだ文字（%n文字以上）もコピーと同じように記録します。パネルで %1 と検索すると、それだけが出ます",
        nullptr, int(Prefs::primaryMinLength())).arg(Store::selectedTerm));
    // Toggled rather than clicked, as every check box here: a screen reader's toggle action sets the state without a click.
    connect(primary, &QCheckBox::toggled, this, [](bool checked) { Prefs::setRecordPrimary(checked); });
    append(rowView(QStringLiteral("character.cursor.ibeam"), tr("選択した文字も記録"), {primary}), {});
    auto* clear = new QPushButton(tr("履歴を全部消す"), this);
    clear->setObjectName(QStringLiteral("clear"));
    clear->setIcon(Symbols::icon(QStringLiteral("trash"), SystemColors::red().resolve(Palette::isDark(palette()))));
    connect(clear, &QPushButton::clicked, this, &SettingsWindow::clearAll);
    append(clear, Qt::AlignLeft);

    append(header(QStringLiteral("eye.slash"), tr("記録しないアプリ")), Qt::AlignLeft);
    table = new QListWidget(this);
    table->setObjectName(QStringLiteral("table"));
    // Rows are 26 high (see reloadTable()), so five of them fit whole, 5 * 26 = 130 out of 150.
    // Longer lists scroll inside the table and leave the window's height alone.
    table->setFixedSize(376, 150);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setIconSize(QSize(18, 18));
    table->setFont(sized(table->font(), 13));
    table->setAccessibleName(tr("記録しないアプリ"));
    append(table, Qt::AlignLeft);
    auto* edit = new QWidget(this);
    auto* buttons = new QHBoxLayout(edit);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    // The buttons show only a symbol, so the accessible name is what a screen reader has to go by.
    // Each click goes straight to the member function passed in.
    const auto smallButton = [&](const QString& name, const QString& symbol, const QString& description,
                                 const QString& tip, void (SettingsWindow::*action)()) {
        auto* button = new QToolButton(edit);
        button->setObjectName(name);
        button->setIcon(Symbols::icon(symbol, Palette::ink().resolve(Palette::isDark(palette()))));
        button->setAccessibleName(description);
        button->setToolTip(tip);
        connect(button, &QToolButton::clicked, this, action);
        buttons->addWidget(button);
    };
    smallButton(QStringLiteral("add"), QStringLiteral("plus"), tr("アプリを足す"), tr("アプリを足す"),
        &SettingsWindow::addApp);
    smallButton(QStringLiteral("remove"), QStringLiteral("minus"), tr("外す"),
        tr("選んだアプリを外す"), &SettingsWindow::removeApp);
    append(edit, Qt::AlignLeft);

    append(header(QStringLiteral("hand.raised"), tr("許可")), Qt::AlignLeft);
    // The symbol and colour given here are only a starting value for this mark and the one below.
    // updateMarks() sets both from the actual state.
    axMark = new SymbolLabel(QStringLiteral("checkmark.circle.fill"), 16, SystemColors::green(), this);
    axMark->setObjectName(QStringLiteral("axMark"));
    auto* openAX = new QPushButton(tr("開く"), this);
    openAX->setObjectName(QStringLiteral("openAX"));
    openAX->setToolTip(tr("直接貼る・順番に貼るに要る"));
    connect(openAX, &QPushButton::clicked, this, &SettingsWindow::openAX);
    append(rowView(QStringLiteral("accessibility"), tr("アクセシビリティ"), {axMark, openAX}), {});
    pbMark = new SymbolLabel(QStringLiteral("checkmark.circle.fill"), 16, SystemColors::green(), this);
    pbMark->setObjectName(QStringLiteral("pbMark"));
    auto* openPB = new QPushButton(tr("開く"), this);
    openPB->setObjectName(QStringLiteral("openPB"));
    openPB->setToolTip(tr("コピーを読むのに要る"));
    connect(openPB, &QPushButton::clicked, this, &SettingsWindow::openPB);
    append(rowView(QStringLiteral("doc.on.clipboard"), tr("貼り付け"), {pbMark, openPB}), {});

    // This also creates the remote desktop check box and the desktop entry widgets, so it has to
    // come before the refresh() below, which uses them.
    makeCapabilityRows(append);

    append(header(QStringLiteral("gearshape"), tr("起動")), Qt::AlignLeft);
    login = new QCheckBox(this);
    login->setObjectName(QStringLiteral("login"));
    login->setAccessibleName(tr("ログイン時に起動"));
    connect(login, &QCheckBox::toggled, this, &SettingsWindow::loginChanged);
    append(rowView(QStringLiteral("power"), tr("ログイン時に起動"), {login}), {});
    // The scroller becomes the content's parent and owns it from here on. Qt wants the content's
    // layout in place before this call, or the content may not show.
    scroller->setWidget(content);

    refresh();
}

// Gives the window the size of its content, limited by the screen under the pointer, or by the
// primary screen when the pointer is on none. On a screen with 768 available, content 800 high is
// cut to 768 - 60 = 708, and the scroll bar's width is added.
void SettingsWindow::fitToScreen()
{
    // Brings the content to its current size first. Otherwise the size read below could be the one
    // from before a row was shown or hidden.
    content->adjustSize();
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QSize size = content->size();
    // Room for the window's frame and title, which the window manager adds.
    constexpr int frameRoom = 60;
    if (screen && size.height() > screen->availableGeometry().height() - frameRoom) {
        size.setHeight(screen->availableGeometry().height() - frameRoom);
        size.setWidth(size.width() + scroller->verticalScrollBar()->sizeHint().width());
    }
    // This replaces the fixed size set before, so the window can shrink again after a note has
    // gone.
    setFixedSize(size);
}

// QWidget::show() is not virtual, so this version runs only when called on a SettingsWindow.
// refresh() comes first because it decides which rows are visible and so how high the content is.
// The size has to be settled before the window is centred by it.
void SettingsWindow::show()
{
    refresh();
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    fitToScreen();
    // A window of 420 by 700 has its own centre at 209, 349. On an area centred at 960, 540 it is
    // moved to 751, 191. The window manager may still place it elsewhere.
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    QWidget::show();
    // When the window is already open behind others, showing it changes nothing, so it is also
    // brought forward and asked to take the keyboard.
    raise();
    activateWindow();
}

// Words the note for a session without a tray. The cases are tried in order, and a taken open key
// comes first. The state `taken` is let past the second case because the key held may be the one
// for the other action: with `openTaken` false, the open key is still named as the way to the
// panel.
QString SettingsWindow::noTrayNote(const CapabilityStatus& hotKeys, const Capabilities::Bindings& bindings)
{
    const std::optional<KeyCombo>& open = bindings.open;
    QString panel;
    if (open && bindings.openTaken)
        panel = tr("パネルを開く %1 は、ほかのプログラムが使っています。下の「キー」で別のキーを選んでください。").arg(open->display());
    else if (hotKeys.state != CapabilityState::working && hotKeys.state != CapabilityState::taken)
        panel = tr("パネルを開くキーは、下の「このデスクトップで」のとおりに割り当ててください。");
    else if (open)
        panel = tr("パネルは %1 で開きます。").arg(open->display());
    else
        panel = tr("パネルを開くキーは下で決められます。");
    return tr("システムトレイが見つからないので、トレイのメニューはこの「メニュー」ボタンにあります。%1").arg(panel);
}

// Puts a note at the very top, so a later note stands above an earlier one. The note takes over
// `control`, which may be null, and is returned so that the caller can hand it to removeNote()
// later.
QWidget* SettingsWindow::addNote(const QString& name, const QString& text, QWidget* control)
{
    auto* note = new QWidget(this);
    note->setObjectName(name);
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* label = new QLabel(text, note);
    label->setWordWrap(true);
    // Wrapped text needs a width to take; the window's own is set by its content.
    label->setFixedWidth(control ? 330 : 376);
    row->addWidget(new SymbolLabel(QStringLiteral("exclamationmark.triangle.fill"), 16, SystemColors::orange(), note), 0, Qt::AlignTop);
    row->addWidget(label, control ? 1 : 0);
    if (control) {
        control->setParent(note);
        row->addWidget(control, 0, Qt::AlignVCenter);
    } else {
        row->addStretch();
    }
    column->insertWidget(0, note);
    // The gap sits directly below its note, and removeNote() relies on that. A note inserted later
    // at the top moves both down together.
    column->insertSpacing(1, 12);
    // Shown explicitly because the window may already be open, and a layout leaves hidden widgets
    // out of its size. fitToScreen() would otherwise miss the note's height.
    note->show();
    fitToScreen();
    return note;
}

// The note must still be in the column. The pointer is taken by reference and cleared, which lets
// a check such as the one in offerMenu() see that the note is gone. takeAt() hands the gap's item
// over to the caller, hence the delete.
void SettingsWindow::removeNote(QWidget*& note)
{
    // The gap below the note goes with it.
    delete column->takeAt(column->indexOf(note) + 1);
    // Hiding takes the note out of the layout's size at once, in time for fitToScreen(). The
    // deletion itself must wait for the event loop: in offerMenu() this runs from the timeout of a
    // timer that the note owns, and deleting the note directly would destroy that timer in the
    // middle of its own signal.
    note->hide();
    note->deleteLater();
    note = nullptr;
    fitToScreen();
}

// Does nothing while the note is there. Once a tray has appeared and the note is gone, the menu
// can be offered again. setMenu() does not take ownership, so `menu` stays with its owner and must
// live as long as the button uses it.
void SettingsWindow::offerMenu(QMenu* menu)
{
    if (menuNote)
        return;
    // A push button leaves room for its menu's arrow beside the title.
    auto* button = new QPushButton(tr("メニュー"), this);
    button->setObjectName(QStringLiteral("menu"));
    button->setMenu(menu);
    // Without a callback the list is empty and the lookup below falls back to `working`, so the
    // note names the chosen key instead of pointing to the capability rows. The lookup goes by
    // position, which fits the enumeration order that assess() keeps.
    const QList<CapabilityStatus> statuses = capabilities ? capabilities() : QList<CapabilityStatus>();
    const CapabilityStatus hotKeys
        = statuses.value(int(Capability::hotKeys), {Capability::hotKeys, CapabilityState::working, {}, {}, {}});
    menuNote = addNote(QStringLiteral("menuNote"), noTrayNote(hotKeys, Capabilities::Bindings::current(registeredKeys ? registeredKeys->failed() : QSet<quint32>())), button);
    // A tray started after this program takes the menu over: the note goes.
    auto* trayWatch = new QTimer(menuNote);
    connect(trayWatch, &QTimer::timeout, this, [this] {
        if (menuNote && QSystemTrayIcon::isSystemTrayAvailable())
            removeNote(menuNote);
    });
    // The timer is a child of the note, so removing the note also ends the watch.
    trayWatch->start(trayLook);
}

// Expects at least one capability that does not work at all, since the sentence is built around
// their titles. offerCapabilityNote() checks this before calling.
QString SettingsWindow::capabilityNote(const QList<CapabilityStatus>& statuses)
{
    return tr("このデスクトップでは、%1が使えません。どうすればよいかは、下の「このデスクトップで」にあります。")
        .arg(Capabilities::missing(statuses));
}

// The note is made once and keeps the wording of that moment. Later changes show in the capability
// rows, which updateCapabilities() fills anew each time.
void SettingsWindow::offerCapabilityNote(const QList<CapabilityStatus>& statuses)
{
    if (capabilityNote_ || Capabilities::missing(statuses).isEmpty())
        return;
    capabilityNote_ = addNote(QStringLiteral("capabilityNote"), capabilityNote(statuses), nullptr);
}

// Creates the widgets of each row without any state and files them under their capability.
// updateCapabilities() fills them in and decides which are visible. `append` is the function from
// makeContent(), so the spacing between sections works here as well.
void SettingsWindow::makeCapabilityRows(const std::function<void(QWidget*, Qt::Alignment)>& append)
{
    append(header(QStringLiteral("tray"), tr("このデスクトップで")), Qt::AlignLeft);
    // This table sets the order on screen. updateCapabilities() goes through the rows built from
    // it, so a capability without an entry here would not be shown even if a status for it
    // arrived.
    static const struct {
        Capability capability;
        const char* symbol;
    } rows[] = {
        {Capability::recording, "doc.on.clipboard"},
        {Capability::frontApp, "app.dashed"},
        {Capability::pasteKeystroke, "character.cursor.ibeam"},
        {Capability::hotKeys, "keyboard"},
        {Capability::sequentialPaste, "list.number"},
        {Capability::panel, "rectangle.bottomhalf.inset.filled"},
    };
    for (const auto& row : rows) {
        const QString name = QString::fromLatin1(Capabilities::key(row.capability));
        CapabilityRow views;
        views.mark = new SymbolLabel(QStringLiteral("checkmark.circle.fill"), 16, SystemColors::green(), this);
        views.mark->setObjectName(QStringLiteral("mark-") + name);
        views.means = coloured(new QLabel(this), SystemColors::secondaryLabel());
        views.ask = new QPushButton(tr("許可を求める"), this);
        views.ask->setObjectName(QStringLiteral("ask-") + name);
        // The callback is looked up at the click, so it may be set after the rows are built. The
        // capability is captured by value because the lambda outlives the loop.
        connect(views.ask, &QPushButton::clicked, this, [this, capability = row.capability] {
            if (askPermission)
                askPermission(capability);
        });
        append(rowView(QString::fromLatin1(row.symbol), Capabilities::title(row.capability), {views.means, views.mark, views.ask}), {});
        // What to do, under the row's title, only while it does not work; then the
        // lines the user copies into a configuration file, as they are to be written.
        auto* notes = new QWidget(this);
        auto* under = new QVBoxLayout(notes);
        under->setContentsMargins(32, 0, 0, 0);
        under->setSpacing(6);
        views.todo = new QLabel(notes);
        views.todo->setObjectName(QStringLiteral("todo-") + name);
        views.todo->setWordWrap(true);
        // The text takes the column's width, whatever its length, and is as high as
        // it needs there: it neither widens the window nor is cut to a guessed height.
        QSizePolicy fill = views.todo->sizePolicy();
        fill.setHorizontalPolicy(QSizePolicy::Ignored);
        views.todo->setSizePolicy(fill);
        // Word wrap stays off for this label, unlike the one above: the text is copied into a
        // configuration file, and a wrapped line would look like two.
        views.lines = new QLabel(notes);
        views.lines->setObjectName(QStringLiteral("lines-") + name);
        views.lines->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        views.lines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        under->addWidget(views.todo);
        under->addWidget(views.lines);
        views.notes = notes;
        // Not aligned: an aligned item is measured at the column's width but laid out at its own.
        append(notes, {});
        capabilityRows.insert(row.capability, views);
        // The portal's check box belongs to sending keys, so its row goes right below that
        // capability's notes.
        if (row.capability == Capability::pasteKeystroke)
            makeRemoteDesktopRow(append);
    }

    // The desktop entry has one row of its own after the loop because it is not tied to one
    // capability: needsDesktopEntry() looks at the whole list of statuses.
    entryRow = new QWidget(this);
    auto* entry = new QVBoxLayout(entryRow);
    entry->setContentsMargins(32, 0, 0, 0);
    entry->setSpacing(6);
    writeEntry = new QPushButton(tr("このプログラムを KDE に登録"), entryRow);
    writeEntry->setObjectName(QStringLiteral("writeEntry"));
    writeEntry->setToolTip(tr("このプログラムの場所を書いたデスクトップエントリーを作ります。KDE はそれを見て、キーを送る手段とウィンドウの一覧を渡します"));
    connect(writeEntry, &QPushButton::clicked, this, &SettingsWindow::writeDesktopEntry);
    entryNote = new QLabel(entryRow);
    entryNote->setObjectName(QStringLiteral("entryNote"));
    entryNote->setWordWrap(true);
    QSizePolicy fill = entryNote->sizePolicy();
    fill.setHorizontalPolicy(QSizePolicy::Ignored);
    entryNote->setSizePolicy(fill);
    entry->addWidget(writeEntry, 0, Qt::AlignLeft);
    entry->addWidget(entryNote);
    append(entryRow, {});
}

// Writes the entry for the running executable and reports the result below the button. Success
// hides the button, while a failure leaves it there for another try. The note's text has to be set
// before updateCapabilities(), which shows the note only when it has text. The new height is then
// fitted to the screen.
void SettingsWindow::writeDesktopEntry()
{
    const QString executable = QCoreApplication::applicationFilePath();
    entryWritten = KWinEntry::write(executable);
    if (entryWritten) {
        qCInfo(settingsLog, "Wrote the desktop entry %s for %s", qUtf8Printable(KWinEntry::path()), qUtf8Printable(executable));
        // Passing both paths in one arg() call fills the two places in a single pass, so a path
        // that happens to contain "%2" is not itself replaced.
        entryNote->setText(tr("%1 に、このプログラム（%2）を書きました。KDE がこれを読むのはプログラムが起動するときです。"
                              "はねぽクリップを終了して、もう一度起動してください。").arg(KWinEntry::path(), executable));
    } else {
        qCWarning(settingsLog, "Could not write the desktop entry %s", qUtf8Printable(KWinEntry::path()));
        entryNote->setText(tr("%1 を書けませんでした。").arg(KWinEntry::path()));
    }
    updateCapabilities();
    fitToScreen();
}

// The check box stores nothing here; it only passes the choice to the callback. refresh() shows
// the stored value and hides the whole row while no callback is set.
void SettingsWindow::makeRemoteDesktopRow(const std::function<void(QWidget*, Qt::Alignment)>& append)
{
    remoteDesktop = new QCheckBox(this);
    remoteDesktop->setObjectName(QStringLiteral("remoteDesktop"));
    remoteDesktop->setAccessibleName(tr("リモートデスクトップのポータルでキーを送る"));
    remoteDesktop->setToolTip(tr("Wayland のアプリにもキーを送れるようにします。オンにすると、デスクトップが"
                                 "「リモート操作を許可」するかを確認します。"));
    connect(remoteDesktop, &QCheckBox::toggled, this, [this](bool checked) {
        if (onRemoteDesktopChosen)
            onRemoteDesktopChosen(checked);
    });
    remoteDesktopRow = rowView(QStringLiteral("keyboard"), tr("リモートデスクトップのポータルでキーを送る"), {remoteDesktop});
    append(remoteDesktopRow, {});
}

// Fills the rows from statuses fetched at each call. Without a callback, or when the list lacks a
// capability, its row counts as unavailable and its texts are empty.
void SettingsWindow::updateCapabilities()
{
    const QList<CapabilityStatus> statuses = capabilities ? capabilities() : QList<CapabilityStatus>();
    for (auto row = capabilityRows.begin(); row != capabilityRows.end(); ++row) {
        // The search goes by the capability itself, so neither the order nor the length of the
        // list matters here.
        const auto found = std::find_if(statuses.cbegin(), statuses.cend(),
            [&row](const CapabilityStatus& status) { return status.capability == row.key(); });
        const std::optional<CapabilityStatus> status = found == statuses.cend() ? std::nullopt : std::optional(*found);
        const CapabilityState state = status ? status->state : CapabilityState::unavailable;
        // Green is kept for `working` alone. `taken` and `unavailable` share symbol and colour, so
        // a screen reader tells them apart by the accessible name.
        switch (state) {
        case CapabilityState::working:
            row->mark->setSymbol(QStringLiteral("checkmark.circle.fill"), SystemColors::green());
            row->mark->setAccessibleName(tr("使える"));
            break;
        case CapabilityState::xwaylandOnly:
            row->mark->setSymbol(QStringLiteral("checkmark.circle.fill"), SystemColors::orange());
            row->mark->setAccessibleName(tr("Xwayland のアプリでだけ使える"));
            break;
        case CapabilityState::needsPermission:
            row->mark->setSymbol(QStringLiteral("exclamationmark.circle.fill"), SystemColors::orange());
            row->mark->setAccessibleName(tr("許可が要る"));
            break;
        case CapabilityState::taken:
            row->mark->setSymbol(QStringLiteral("exclamationmark.triangle.fill"), SystemColors::orange());
            row->mark->setAccessibleName(tr("ほかのプログラムが使っている"));
            break;
        case CapabilityState::unavailable:
            row->mark->setSymbol(QStringLiteral("exclamationmark.triangle.fill"), SystemColors::orange());
            row->mark->setAccessibleName(tr("使えない"));
            break;
        }
        row->means->setText(status ? status->means : QString());
        // The button needs both a permission that is waiting and a callback that can ask for it.
        row->ask->setVisible(state == CapabilityState::needsPermission && askPermission);
        row->todo->setText(status ? status->todo : QString());
        row->todo->setVisible(status && !status->todo.isEmpty());
        row->lines->setText(status ? status->lines : QString());
        row->lines->setVisible(status && !status->lines.isEmpty());
        // isVisible() would be false for both labels while the window is closed, and refresh()
        // runs before it opens. isVisibleTo() asks only whether a label would show once `notes`
        // does. When neither would, the container is hidden too, so that it leaves no empty gap in
        // the column.
        row->notes->setVisible(row->todo->isVisibleTo(row->notes) || row->lines->isVisibleTo(row->notes));
    }
    // The entry is read at the next start: once written, the button has done all it can.
    writeEntry->setVisible(Capabilities::needsDesktopEntry(statuses) && !entryWritten);
    entryNote->setVisible(!entryNote->text().isEmpty());
    // The same question is asked about the button and its note, so the row stays while either has
    // something to show.
    entryRow->setVisible(writeEntry->isVisibleTo(entryRow) || entryNote->isVisibleTo(entryRow));
}

// Only keys that the focused control did not use arrive here, so a control can take Escape for
// itself first. Ctrl+W and Ctrl+Q are tested separately because the platform's standard keys for
// closing and quitting may differ. The modifiers must match exactly: Ctrl+Shift+W does not close
// the window.
void SettingsWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Close)
        || (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier)) {
        close();
        return;
    }
    // The tray menu's key for quitting works here too.
    if (event->matches(QKeySequence::Quit) || (event->key() == Qt::Key_Q && event->modifiers() == Qt::ControlModifier)) {
        QApplication::quit();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The callback runs while the window is still there, since Qt hides it only after this handler
// returns.
void SettingsWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (onClosed)
        onClosed();
}

// Brings the controls in line with what is stored and stores nothing itself. It runs at
// construction, at each show() and after changes made here, so a change from elsewhere appears at
// the next of these.
void SettingsWindow::refresh()
{
    for (const ClipAction& action : Shortcuts::actions()) {
        fields.value(action.id)->refresh();
        warns.value(action.id)->setVisible(registeredKeys && registeredKeys->failed().contains(action.id));
    }
    // The last arguments are row numbers, not values: row 2 is 30 days, row 1 is 1000 clips, and
    // row 2 of the last list is five recent clips.
    keep->setCurrentIndex(choiceRow(keepChoices(), Prefs::keepDays(), 2));
    limit->setCurrentIndex(choiceRow(limitChoices(), Prefs::maxCount(), 1));
    recent->setCurrentIndex(choiceRow(recentChoices(), Prefs::recentCount(), 2));
    {
        // What is stored is shown, not stored again.
        const QSignalBlocker quietPrimary(primary);
        const QSignalBlocker quietRemoteDesktop(remoteDesktop);
        // Without this blocker, setting the box back after a failed enable() would emit `toggled`,
        // and loginChanged() would go on to call disable().
        const QSignalBlocker quietLogin(login);
        primary->setChecked(Prefs::recordPrimary());
        remoteDesktop->setChecked(Prefs::remoteDesktopTyping());
        login->setChecked(LoginItem::enabled());
    }
    remoteDesktopRow->setVisible(bool(onRemoteDesktopChosen));
    updateMarks();
    updateCapabilities();
    reloadTable();
}

// An unset `trusted` counts as not granted. The accessible name changes along with the symbol,
// since colour and shape mean nothing to a screen reader.
void SettingsWindow::updateMarks()
{
    const auto mark = [](SymbolLabel* view, bool granted) {
        if (granted)
            view->setSymbol(QStringLiteral("checkmark.circle.fill"), SystemColors::green());
        else
            view->setSymbol(QStringLiteral("exclamationmark.circle.fill"), SystemColors::orange());
        view->setAccessibleName(granted ? tr("許可あり") : tr("許可が要る"));
    };
    mark(axMark, trusted && trusted());
    mark(pbMark, PasteboardAccess::allowed());
}

// Builds the list anew, which also drops the selection. The rows must stay in the order of
// ignored.rows(), because removeApp() finds the id by the row's number.
void SettingsWindow::reloadTable()
{
    const bool dark = Palette::isDark(table->palette());
    const QIcon missingIcon = Symbols::icon(QStringLiteral("app.dashed"), SystemColors::tertiaryLabel().resolve(dark));
    table->clear();
    for (const IgnoredRow& row : ignored.rows()) {
        QIcon icon = row.installed ? workspace.icon(row.id) : missingIcon;
        // An installed application may have no icon. The placeholder keeps its name in line with
        // the others.
        if (icon.isNull())
            icon = missingIcon;
        // Given the table as parent, the item appends itself and is deleted by the table's
        // clear().
        auto* item = new QListWidgetItem(icon, row.name, table);
        item->setToolTip(row.toolTip);
        item->setSizeHint(QSize(340, 26));
        if (!row.installed)
            item->setForeground(SystemColors::tertiaryLabel().resolve(dark));
    }
}

// Row 3, for example, stores 365. The value is stored before the callback runs, so a receiver that
// reads Prefs finds the new one.
void SettingsWindow::keepChanged()
{
    Prefs::setKeepDays(keepChoices().value(keep->currentIndex()).value);
    if (onRetentionChanged)
        onRetentionChanged();
}

// Follows the same order as keepChanged(). Row 3 stores 0, which lifts the limit.
void SettingsWindow::limitChanged()
{
    Prefs::setMaxCount(limitChoices().value(limit->currentIndex()).value);
    if (onRetentionChanged)
        onRetentionChanged();
}

// There is no callback for this choice: the new number counts from the next time
// Prefs::recentCount() is read.
void SettingsWindow::recentChanged()
{
    Prefs::setRecentCount(recentChoices().value(recent->currentIndex()).value);
}

// The window neither asks for confirmation nor touches the history itself. Without a callback the
// button has no effect.
void SettingsWindow::clearAll()
{
    if (onClearHistory)
        onClearHistory();
}

// The state is asked for again at the click, so the dialog tells how things are now, even if the
// mark was set earlier.
void SettingsWindow::openAX()
{
    PermissionHelp::explainAccessibility(this, trusted && trusted());
}

void SettingsWindow::openPB()
{
    PermissionHelp::explainPasteboard(this);
}

void SettingsWindow::loginChanged()
{
    // A failure shows itself: the switch goes back to what the entry really says.
    const bool wanted = login->isChecked();
    // Only one of the two calls is made, and a failure of either ends in the same warning.
    if (!(wanted ? LoginItem::enable(QCoreApplication::applicationFilePath()) : LoginItem::disable()))
        qCWarning(settingsLog, "Could not %s the autostart entry %s", wanted ? "write" : "remove",
            qUtf8Printable(LoginItem::path()));
    refresh();
}

// The chooser opens without blocking, so the result is handled in the `accepted` handler;
// cancelling changes nothing. The chooser is still there when its choice is read, because deletion
// on close waits for the event loop. Applications already on the list are skipped by
// IgnoredApps::add().
void SettingsWindow::addApp()
{
    auto* chooser = new AppChooser(workspace, this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QDialog::accepted, this, [this, chooser] {
        ignored.add(chooser->chosen());
        refresh();
    });
    chooser->open();
}

// Turns the selected row into an id through visibleIgnored(), which has the same order as the
// table because both come from rows(). If a, b, c are stored and b is not installed, the table
// shows a, c, b, and its third row removes b.
void SettingsWindow::removeApp()
{
    const QList<QListWidgetItem*> selected = table->selectedItems();
    const int row = selected.isEmpty() ? -1 : table->row(selected.first());
    const QStringList visible = ignored.visibleIgnored();
    // No selection gives -1. The upper bound matters because the list is read afresh and may have
    // become shorter since the table was filled.
    if (row < 0 || row >= visible.size()) {
        if (beep)
            beep();
        return;
    }
    ignored.remove(visible[row]);
    refresh();
}

// Closing the window ends up here as well, so no field is left running while the window is out of
// sight. as_const() keeps the loop from detaching the container, which would copy it if it were
// shared.
void SettingsWindow::hideEvent(QHideEvent* event)
{
    for (ShortcutField* field : std::as_const(fields))
        field->stop();
    QWidget::hideEvent(event);
}
