/*
 * Puts together a clip's menu from top to bottom, choosing entries by the clip's kind, its board
 * and whether it can be edited. Entries are BlockItems that carry the callback to run. The
 * callbacks hold copies of the actions and of the ids they need, so they do not depend on the
 * arguments of build() once it has returned.
 */
#include "panel/ClipMenu.h"

#include "panel/BlockItem.h"
#include "panel/PanelKeys.h"
#include "paste/Tidy.h"
#include "platform/Symbols.h"
#include "store/Palette.h"
#include "store/Store.h"

#include <QCoreApplication>

namespace ClipMenu {

namespace {

BlockItem* add(QMenu& menu, const QString& title, const QString& symbol, std::function<void()> block)
{
    // The menu is passed as parent because addAction() does not take ownership of an action.
    auto* item = new BlockItem(title, std::move(block), &menu);
    // The tint is read from the menu's palette now, so an icon keeps the colours that held when
    // the menu was built.
    item->setIcon(Symbols::icon(symbol, menu.palette().color(QPalette::WindowText)));
    menu.addAction(item);
    return item;
}

QMenu* addSubmenu(QMenu& menu, const QString& title, const QString& symbol)
{
    return menu.addMenu(Symbols::icon(symbol, menu.palette().color(QPalette::WindowText)), title);
}

}  // namespace

// The menu has no parent, so the returned pointer is its sole owner and must be kept until the
// menu has closed.
std::unique_ptr<QMenu> build(const Clip& clip, const QList<Board>& boards, const ClipMenuActions& actions)
{
    auto menu = std::make_unique<QMenu>();
    // Captured by value, since the item is chosen after build() returns. The call is unchecked, so
    // paste must be set.
    add(*menu, QCoreApplication::translate("ClipMenu", "貼る"), QStringLiteral("arrow.down.doc"),
        [actions] { actions.paste(PasteMode::normal()); });
    if (clip.kind == Kind::text || clip.kind == Kind::link) {
        add(*menu, QCoreApplication::translate("ClipMenu", "書式なしで貼る"), QStringLiteral("textformat"),
            [actions] { actions.paste(PasteMode::plain()); });
        QMenu* tidy
            = addSubmenu(*menu, QCoreApplication::translate("ClipMenu", "整えて貼る"), QStringLiteral("wand.and.rays"));
        const QString text = clip.text.toString();
        for (const Tidy transform : Tidies::allCases()) {
            BlockItem* item = add(*tidy, Tidies::name(transform), Tidies::symbol(transform),
                [actions, transform] { actions.paste(PasteMode::tidied(transform)); });
            // Shown but disabled when it would leave the text as it is.
            item->setEnabled(Tidies::applies(transform, text));
        }
    }
    menu->addSeparator();

    // This submenu exists even without boards, because it ends with the entry for a new one.
    QMenu* pin = addSubmenu(*menu, QCoreApplication::translate("ClipMenu", "ピンボードへ"), QStringLiteral("pin"));
    bool anyBoard = false;
    for (const Board& board : boards) {
        // The board the clip is already on is left out; a clip on no board matches none and is
        // offered them all.
        if (clip.board == board.id)
            continue;
        auto* item = new BlockItem(board.name, [actions, id = board.id] { actions.pin(id); }, pin);
        item->setIcon(Symbols::icon(QStringLiteral("circle.fill"), Palette::pigment(board.color)));
        pin->addAction(item);
        anyBoard = true;
    }
    // With no board listed, as when the clip sits on the only one, a separator would stand at the
    // top with nothing above it.
    if (anyBoard)
        pin->addSeparator();
    add(*pin, QCoreApplication::translate("ClipMenu", "新しいピンボード…"), QStringLiteral("plus"), actions.pinToNewBoard);
    add(*menu, QCoreApplication::translate("ClipMenu", "名前を付ける…"), QStringLiteral("character.cursor.ibeam"),
        actions.rename);
    if (Store::editable(clip)) {
        BlockItem* edit = add(*menu, QCoreApplication::translate("ClipMenu", "文字を編集…"), QStringLiteral("pencil"), actions.edit);
        edit->setShortcut(PanelKeys::editKey);
    }
    menu->addSeparator();
    // Only the wording depends on the board; both titles run the same remove action.
    BlockItem* remove = add(*menu,
        clip.board ? QCoreApplication::translate("ClipMenu", "ピンボードから外す")
                   : QCoreApplication::translate("ClipMenu", "消す"),
        QStringLiteral("trash"), actions.remove);
    // The panel's key for the same command, shown beside it.
    remove->setShortcut(PanelKeys::removeKey);
    return menu;
}

}  // namespace ClipMenu
