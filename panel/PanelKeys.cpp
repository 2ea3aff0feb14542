/*
 * Turns one key press into at most one command. Flags are first reduced to the modifiers that
 * matter, then the checks run in a fixed order: menu key, focused control, Return, digits, and
 * last the switch over the other keys. Selection and board changes go to the state first, and the
 * host redraws only when the state reports a change.
 */
#include "panel/PanelKeys.h"

#include "panel/StripState.h"
#include "platform/Modifiers.h"
#include "platform/VirtualKey.h"

using namespace VirtualKey;
using namespace ModifierFlag;

bool PanelKeys::handleKey(quint32 code, quint64 flags)
{
    // Caps Lock, Fn and the keypad flag do not count.
    const quint64 mods = flags & combination;
    // True for each combination that contains Ctrl, so Ctrl+Shift+Left changes the board as
    // Ctrl+Left does.
    const bool commandHeld = mods & command;
    const bool menuKey = (code == menu && !mods) || (code == f10 && mods == shift);

    // Comes before the focus check, so a focused chip can still have its menu opened.
    if (menuKey) {
        host.showContextMenu();
        return true;
    }
    // A focused button or chip keeps its own keys; closing and the Ctrl
    // commands work wherever the keyboard is in the panel.
    if (host.controlFocused() && !commandHeld && code != escape)
        return false;

    if (code == returnKey || code == keypadEnter) {
        host.pasteSelected((mods & shift) ? PasteMode::plain() : PasteMode::normal());
        return true;
    }
    // Without Ctrl a digit is left unused, so it can be typed into the search.
    if (const int number = digit(quint16(code))) {
        if (mods == command)
            pasteNumber(number, PasteMode::normal());
        else if (mods == (shift | command))
            pasteNumber(number, PasteMode::plain());
        else
            return false;
        return true;
    }
    switch (code) {
    case left:
    case right: {
        const int step = code == left ? -1 : 1;
        if (commandHeld)
            moveBoard(step);
        else
            moveSelection(step);
        return true;
    }
    case down:
    case up:
        return true;
    case forwardDelete:
        // As browsers remove a history entry; Ctrl+Backspace and Ctrl+Delete
        // stay the search field's word deletion.
        if (mods != shift)
            return false;
        if (state.removeSelected())
            host.reload();
        return true;
    case escape:
        clearOrClose();
        return true;
    case f:
        if (mods != command)
            return false;
        host.focusSearch();
        return true;
    case f2:
    case e:
        // Plain E must stay typeable, so E needs exactly Ctrl and F2 no modifier.
        if (mods != (code == e ? command : 0))
            return false;
        host.editSelected();
        return true;
    case comma:
        if (mods != command)
            return false;
        host.openSettings();
        return true;
    default:
        return false;
    }
}

void PanelKeys::pasteNumber(int number, const PasteMode& mode)
{
    // Numbers count from 1: with three clips, 3 selects index 2 and 4 beeps.
    if (state.items().size() < number) {
        host.beep();
        return;
    }
    state.select(number - 1);
    host.pasteSelected(mode);
}

void PanelKeys::moveSelection(int delta)
{
    if (state.step(delta))
        host.updateSelection();
}

void PanelKeys::moveBoard(int step)
{
    if (!state.moveBoard(step))
        return;
    host.reload();
    host.focusSearch();
}

void PanelKeys::clearOrClose()
{
    // Escape on a non-empty search only clears it; the next one closes. Clearing does not count as
    // an edit, so selecting and listing are done here.
    if (host.searchText().isEmpty()) {
        host.hide(true);
        return;
    }
    host.clearSearch();
    state.selectFirst();
    host.reload();
}
