// The panel's key table: what each key press does while the search field has
// the focus. Plain logic over the panel's state; whatever touches the screen
// goes through the host (the panel, or a test's stand-in).
#pragma once

#include "paste/PasteMode.h"

#include <QKeySequence>
#include <QString>

class StripState;

class PanelKeys final {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // Pastes the selected clip; beeps when there is none.
        virtual void pasteSelected(const PasteMode& mode) = 0;
        virtual void hide(bool restore) = 0;
        // Closes the panel without handing focus back and opens the settings.
        virtual void openSettings() = 0;
        // Edits the selected clip's text; beeps when it has none to edit.
        virtual void editSelected() = 0;
        virtual void beep() = 0;
        virtual QString searchText() const = 0;
        // Empties the search field without counting as the user's edit.
        virtual void clearSearch() = 0;
        virtual void focusSearch() = 0;
        // Lists the state afresh and shows it.
        virtual void reload() = 0;
        // Shows the selection moved and scrolls it into view.
        virtual void updateSelection() = 0;
        // Opens the menu of what has the keyboard: a pinboard's chip, else the
        // selected card; beeps when there is neither or a button has the keyboard.
        virtual void showContextMenu() = 0;
        // Whether one of the panel's buttons or chips has the keyboard, which
        // then takes Return, Space and the arrows itself (the search field and
        // the row of cards leave them to the key table).
        virtual bool controlFocused() const = 0;
    };

    PanelKeys(StripState& state, Host& host) : state(state), host(host) {}

    // Removes the selected clip, as shown in the clip's menu.
    static inline const QKeySequence removeKey{Qt::SHIFT | Qt::Key_Delete};
    // Edits the selected clip's text (F2, as a file is renamed; Ctrl+E too).
    static inline const QKeySequence editKey{Qt::Key_F2};

    // Performs the command of one key press (a virtual key code and modifier
    // flags). True when the key was used and must not reach the search field.
    bool handleKey(quint32 code, quint64 flags);

private:
    void pasteNumber(int number, const PasteMode& mode);
    void moveSelection(int delta);
    void moveBoard(int step);
    void clearOrClose();

    StripState& state;
    Host& host;
};
