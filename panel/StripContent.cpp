// Strip: the content of the panel, how it is laid out and refilled from the
// store, the chip bar and the colours.
#include "panel/Strip.h"

#include "panel/Appearance.h"
#include "panel/Card.h"
#include "panel/CardScroll.h"
#include "panel/Chip.h"
#include "panel/HoverButton.h"
#include "panel/KeyPanel.h"
#include "panel/PanelAccessible.h"
#include "panel/PanelLayout.h"
#include "panel/RoundedBox.h"
#include "panel/SearchField.h"
#include "panel/SymbolView.h"
#include "platform/Fonts.h"
#include "platform/KeyboardFocus.h"
#include "store/Prefs.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Creates the views once, from the constructor. Qt parents own them, so views_ holds plain
// pointers that are valid as long as the panel. Sizes come later from layout(), and cards and
// chips from reload().
void Strip::build()
{
    PanelAccessible::install();
    Views& v = views_;
    v.panel = panel.get();
    v.content = new RoundedBox(14, 1, panel.get());
    v.content->setTopCornersOnly(true);
    v.content->setColors(Palette::paper(), Palette::line2());

    v.bar = new RoundedBox(9, 1.5, v.content);
    v.magnifier = new SymbolView(QStringLiteral("magnifyingglass"), 13, v.bar);
    v.magnifier->setAccessibleName(QCoreApplication::translate("Strip", "検索"));
    v.search = new SearchField(v.bar);
    v.search->setAccessibleName(QCoreApplication::translate("Strip", "検索"));
    v.search->setGeometry(32, 6, 200, 22);
    // textEdited is sent for the user's typing but not for clear(), so emptying the field while
    // hiding does not list the clips again.
    QObject::connect(v.search, &QLineEdit::textEdited, v.search, [this] { searchChanged(); });
    // The search box's border colour depends on the focus.
    v.search->onFocusChange = [this] { applyColors(); };

    v.chips = new QWidget(v.content);
    v.chips->setObjectName(QStringLiteral("chips"));
    v.chips->setAccessibleName(QCoreApplication::translate("Strip", "ピンボード"));
    auto* chipRow = new QHBoxLayout(v.chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);

    v.pauseMark = new SymbolView(QStringLiteral("pause.circle"), 17, v.content);
    v.pauseMark->setAccessibleName(QCoreApplication::translate("Strip", "一時停止中"));
    v.pauseMark->setToolTip(QCoreApplication::translate("Strip", "一時停止中（コピーを記録していない）"));

    v.gear = new HoverButton(QStringLiteral("gearshape"), QCoreApplication::translate("Strip", "設定"), v.content);
    v.gear->setObjectName(QStringLiteral("gear"));
    v.gear->block = [this] { openSettings(); };

    v.scroll = new CardScroll(v.content);
    v.scroll->row()->setAccessibleName(QCoreApplication::translate("Strip", "クリップ"));
    // rebuildChips() continues this Tab order from the scroller.
    QWidget::setTabOrder(v.search, v.scroll);
    // The signal covers the whole application, so changes that do not involve the card row are
    // filtered out.
    QObject::connect(qApp, &QApplication::focusChanged, v.scroll, [this](QWidget* old, QWidget* now) {
        if (old == views_.scroll || now == views_.scroll)
            showListFocus();
    });

    v.empty = new QWidget(v.content);
    auto* emptyColumn = new QVBoxLayout(v.empty);
    emptyColumn->setContentsMargins(0, 0, 0, 0);
    emptyColumn->setSpacing(8);
    v.emptySymbol = new SymbolView(QStringLiteral("tray"), 30, v.empty);
    v.emptySymbol->setFixedSize(38, 38);
    v.emptyLabel = new QLabel(QCoreApplication::translate("Strip", "なし"), v.empty);
    v.emptyLabel->setFont(Fonts::ui(14));
    emptyColumn->addStretch();
    emptyColumn->addWidget(v.emptySymbol, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(v.emptyLabel, 0, Qt::AlignHCenter);
    emptyColumn->addStretch();

    keyboard = new KeyboardFocus(*panel);
    keyboard->onLost = [this] { resignKey(); };
    panel->onAppearanceChange = [this] { applyColors(); };
    applyColors();
}

// Reads `shown`, so fillCards() has to run first when the list has changed.
void Strip::layout(double width)
{
    const PanelLayout l = PanelLayout::compute(width, shown);
    const Views& v = views_;
    v.content->setGeometry(l.content.toRect());
    v.bar->setGeometry(l.bar.toRect());
    v.search->setGeometry(l.search.toRect());
    v.magnifier->setGeometry(l.magnifier.toRect());
    v.gear->setGeometry(l.gear.toRect());
    v.pauseMark->setGeometry(l.pauseMark.toRect());
    // The paused setting is read at each layout, so the mark changes with the next reload, not by
    // itself.
    v.pauseMark->setVisible(Prefs::paused());
    v.chips->setGeometry(l.chips.toRect());
    v.scroll->setGeometry(l.scroll.toRect());
    v.scroll->row()->setGeometry(l.row.toRect());
    for (qsizetype i = 0; i < shown; ++i)
        pool.at(i)->setGeometry(l.card(i).toRect());
    v.empty->setGeometry(l.empty.toRect());
    v.empty->setVisible(shown == 0);
}

// The order matters: the state lists the clips, fillCards() takes them over and sets `shown`, and
// layout() and the selection loop work from that count.
void Strip::reload()
{
    state.reload(views_.search->text());
    fillCards();
    rebuildChips();
    applyColors();
    // Uses the content's present width; show() calls layout() again with the width of the screen
    // it opens on.
    layout(views_.content->width());
    for (qsizetype i = 0; i < shown; ++i)
        pool.at(i)->setSelected(i == state.sel());
}

// Matches the pool to the listed clips. The pool grows when needed and never shrinks, so a shorter
// list only hides the surplus cards.
void Strip::fillCards()
{
    const QList<Clip>& items = state.items();
    const double now = Clock::now();
    QWidget* row = views_.scroll->row();
    while (pool.size() < items.size()) {
        auto* card = new Card(workspace, thumbnails_, row);
        // Taken before the append, so it equals the card's place in the pool. Cards are never
        // reordered, which lets the handlers keep this number while the clip shown changes.
        const int index = int(pool.size());
        card->onClick = [this, index](int clicks) {
            // Selecting comes first because pasting takes the selected clip.
            select(index);
            if (clicks >= 2)
                pasteSelected(PasteMode::normal());
        };
        card->onMenu = [this, index](QPoint at) {
            select(index);
            showMenu(index, at);
        };
        pool.append(card);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Clip& clip = items.at(i);
        Card* card = pool.at(i);
        // The first nine cards get the numbers 1 to 9, matching the digit keys; the tenth, at
        // index 9, gets none.
        card->setClip(clip, store.imageURL(clip), i < 9 ? std::optional<int>(int(i) + 1) : std::nullopt,
            state.boardColor(clip.board), now, views_.search->text());
        card->setFocusShown(views_.scroll->hasFocus());
        card->setVisible(true);
    }
    // Still uses the old count: going from 8 clips to 5 hides cards 5, 6 and 7. Updating `shown`
    // earlier would leave them visible.
    for (qsizetype i = items.size(); i < shown; ++i)
        pool.at(i)->setVisible(false);
    shown = items.size();
}

// Rebuilds the whole chip bar when its inputs differ from the last ones, and otherwise keeps the
// chips and their focus.
void Strip::rebuildChips()
{
    const auto builtFor = std::make_pair(store.boards(), state.board());
    // The bar only changes with the pinboards or the place shown.
    if (chipsBuiltFor == builtFor)
        return;
    chipsBuiltFor = builtFor;

    auto* bar = static_cast<QHBoxLayout*>(views_.chips->layout());
    // takeAt() hands over the layout item but leaves its widget with the parent, so the two are
    // disposed of separately. The trailing stretch has no widget and is removed here too.
    while (QLayoutItem* item = bar->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A chip may be the one whose press is running right now.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Tab goes from the search field and the cards through the chips to the settings button.
    QWidget* previous = views_.scroll;
    // `previous` is captured by reference, so each added widget follows the one before it in the
    // Tab order.
    const auto add = [bar, &previous](QWidget* widget) {
        bar->addWidget(widget);
        // A child added to a parent that is already visible stays hidden until shown.
        widget->show();
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    };
    add(new Chip(QCoreApplication::translate("Strip", "履歴"), QStringLiteral("clock"), std::nullopt, !state.board(),
        [this] { switchBoard(std::nullopt); }, views_.chips));
    for (const Board& board : store.boards()) {
        // The id is copied into the handler because the loop's reference is gone by the time the
        // chip is pressed.
        auto* chip = new Chip(board.name, QString(), Palette::pigment(board.color), state.board() == board.id,
            [this, id = board.id] { switchBoard(id); }, views_.chips);
        chip->onMenu = [this, board](QPoint at) { boardMenu(board, at); };
        add(chip);
    }
    auto* plus = new HoverButton(QStringLiteral("plus"), QCoreApplication::translate("Strip", "ピンボードを作る"), views_.chips);
    plus->block = [this] { newBoard(std::nullopt); };
    add(plus);
    QWidget::setTabOrder(plus, views_.gear);
    bar->addStretch();
}

// The state must change before the reload, which lists the place it names. The reload replaces the
// chips, including one just pressed, so the keyboard is then put in the search field.
void Strip::switchBoard(const std::optional<QUuid>& board)
{
    state.switchTo(board);
    reload();
    focusSearch();
}

// Palette entries and the scroll thumb get colours resolved for the present appearance, so this
// must run again whenever that changes. It also runs on focus changes and on each reload.
void Strip::applyColors()
{
    const Views& v = views_;
    const bool editing = v.search->hasFocus();
    v.bar->setColors(Palette::surface(), editing ? Palette::accent() : Palette::line());
    QPalette text = v.search->palette();
    text.setColor(QPalette::Text, Appearance::color(*v.search, Palette::ink()));
    text.setColor(QPalette::PlaceholderText, Appearance::color(*v.search, Palette::sub()));
    v.search->setPalette(text);
    v.magnifier->setTint(Palette::sub());
    v.pauseMark->setTint(Palette::warn());
    v.emptySymbol->setTint(Palette::sub());
    QPalette label = v.emptyLabel->palette();
    label.setColor(QPalette::WindowText, Appearance::color(*v.emptyLabel, Palette::sub()));
    v.emptyLabel->setPalette(label);
    QColor thumb = Appearance::color(*v.scroll, Palette::sub());
    thumb.setAlphaF(0.5);
    v.scroll->setThumbColor(thumb);
}

// Marks the cards in use only; fillCards() sets the same mark when it brings others into use.
void Strip::showListFocus()
{
    const bool focused = views_.scroll->hasFocus();
    for (qsizetype i = 0; i < shown; ++i)
        pool.at(i)->setFocusShown(focused);
    // The reader goes on to the selected card, as the arrows will move it.
    if (focused && state.sel() < shown && QAccessible::isActive()) {
        QAccessibleEvent event(pool.at(state.sel()), QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

// Moves the selection without listing or refilling, so the cards must already match the state.
void Strip::updateSelection()
{
    for (qsizetype i = 0; i < shown; ++i)
        pool.at(i)->setSelected(i == state.sel());
    // With an empty list there is no card to reveal or announce.
    if (state.sel() >= shown)
        return;
    Card* card = pool.at(state.sel());
    // The 20 on each side equals the row's margin: revealing the first card, at x 20, also shows
    // the row's start at 0. Between cards, with a gap of 12, it lets 8 of the neighbour show.
    views_.scroll->reveal(card->geometry().adjusted(-20, 0, 20, 0));
    // The keyboard stays in the search field while the selection moves: a
    // screen reader is pointed at the card as at the active item of a list.
    if (QAccessible::isActive() && panel->isVisible()) {
        QAccessibleEvent event(card, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}
