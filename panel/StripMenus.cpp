// Strip: the context menu of a clip, the pinboard menu of a chip and making a
// pinboard.
#include "panel/Strip.h"

#include "panel/Appearance.h"
#include "panel/BlockItem.h"
#include "panel/Card.h"
#include "panel/CardScroll.h"
#include "panel/Chip.h"
#include "panel/ClipEditor.h"
#include "panel/ClipMenu.h"
#include "panel/KeyPanel.h"
#include "panel/SearchField.h"
#include "platform/Symbols.h"

#include <QCoreApplication>
#include <QMenu>

std::unique_ptr<QMenu> Strip::menu(const Clip& clip)
{
    ClipMenuActions actions;
    actions.paste = [this](const PasteMode& mode) { pasteSelected(mode); };
    actions.pin = [this, id = clip.id](const QUuid& board) {
        store.pin(id, board);
        reload();
    };
    actions.pinToNewBoard = [this, id = clip.id] { newBoard(id); };
    actions.rename = [this, id = clip.id, title = clip.title.value_or(QString())] {
        if (const std::optional<QString> name = ask(QCoreApplication::translate("Strip", "名前"), title)) {
            store.rename(id, *name);
            reload();
        }
    };
    actions.edit = [this, clip] { edit(clip); };
    actions.remove = [this, id = clip.id] {
        store.remove(id, true);
        reload();
    };
    return ClipMenu::build(clip, store.boards(), actions);
}

void Strip::edit(const Clip& clip)
{
    if (!Store::editable(clip)) {
        beep();
        return;
    }
    // A window of the panel's, as the name prompt: the panel stays open meanwhile.
    ClipEditor editor(clip.text.toString(), panel.get());
    prompt = &editor;
    editor.activateWindow();
    editor.exec();
    prompt = nullptr;
    if (const std::optional<QString> text = editor.text()) {
        store.editText(clip.id, *text);
        reload();
    }
    if (panel->isVisible())
        takeKeyboard();
}

void Strip::editSelected()
{
    if (const std::optional<Clip> clip = state.selected())
        edit(*clip);
    else
        beep();
}

void Strip::showMenu(int index, QPoint globalPos)
{
    if (index < 0 || index >= state.items().size())
        return;
    popUp(menu(state.items().at(index)), globalPos);
}

void Strip::showContextMenu()
{
    if (auto* chip = qobject_cast<Chip*>(panel->focusWidget())) {
        if (!chip->onMenu) {
            beep();
            return;
        }
        chip->onMenu(chip->mapToGlobal(QPoint(0, chip->height())));
    } else if (controlFocused()) {
        // The panel's buttons have no menu.
        beep();
        return;
    } else {
        if (!state.selected() || state.sel() >= shown) {
            beep();
            return;
        }
        const Card* card = pool.at(state.sel());
        showMenu(state.sel(), card->mapToGlobal(card->rect().center()));
    }
    // Opened from the keyboard, the menu starts on its first item, where the
    // arrows go on from and a screen reader begins.
    if (shownMenu && !shownMenu->actions().isEmpty())
        shownMenu->setActiveAction(shownMenu->actions().constFirst());
}

bool Strip::controlFocused() const
{
    const QWidget* focus = panel->focusWidget();
    return focus && focus != views_.search && focus != views_.scroll;
}

void Strip::boardMenu(const Board& board, QPoint globalPos)
{
    auto menu = std::make_unique<QMenu>();
    const QColor tint = menu->palette().color(QPalette::WindowText);
    auto* rename = new BlockItem(QCoreApplication::translate("Strip", "名前を変える…"), [this, board] {
        if (const std::optional<QString> name = ask(QCoreApplication::translate("Strip", "ピンボードの名前"), board.name)) {
            store.renameBoard(board.id, *name);
            reload();
        }
    }, menu.get());
    rename->setIcon(Symbols::icon(QStringLiteral("character.cursor.ibeam"), tint));
    menu->addAction(rename);
    menu->addSeparator();
    auto* remove = new BlockItem(QCoreApplication::translate("Strip", "消す"), [this, id = board.id] {
        // Never stay on a pinboard that is gone.
        if (state.board() == id)
            state.switchTo(std::nullopt);
        store.removeBoard(id);
        reload();
    }, menu.get());
    remove->setIcon(Symbols::icon(QStringLiteral("trash"), tint));
    menu->addAction(remove);
    popUp(std::move(menu), globalPos);
}

void Strip::newBoard(const std::optional<QUuid>& pinning)
{
    const std::optional<QString> name = ask(QCoreApplication::translate("Strip", "ピンボードの名前"), QString());
    if (!name)
        return;
    const Board board = store.addBoard(*name);
    if (pinning)
        store.pin(*pinning, board.id);
    reload();
}

void Strip::popUp(std::unique_ptr<QMenu> menu, QPoint globalPos)
{
    // Kept until the next menu opens: the chosen item runs after the menu has
    // closed, and may itself run a prompt.
    shownMenu = std::move(menu);
    // The chosen item is marked in the panel's accent, in submenus too (they
    // are windows of their own and take no palette from their parent).
    const QColor accent = Appearance::color(*panel, Palette::accent());
    QList<QMenu*> menus = shownMenu->findChildren<QMenu*>();
    menus.prepend(shownMenu.get());
    for (QMenu* each : menus) {
        QPalette colors = each->palette();
        colors.setColor(QPalette::Highlight, accent);
        colors.setColor(QPalette::HighlightedText, Qt::white);
        each->setPalette(colors);
    }
    shownMenu->popup(globalPos);
}
