// The clip panel: a strip along the bottom of the screen under the pointer with
// a search field, the pinboard chips and a row of clip cards, driven from the
// keyboard. It remembers the window the user came from, takes the keyboard and
// gives it back when a clip is pasted or the panel is dismissed.
#pragma once

#include "panel/PanelKeys.h"
#include "panel/StripState.h"
#include "panel/Thumbnails.h"
#include "paste/PasteMode.h"
#include "platform/KeyInput.h"
#include "platform/Workspace.h"

#include <QList>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class Card;
class CardScroll;
class HoverButton;
class KeyMonitor;
class KeyPanel;
class KeyboardFocus;
class QDialog;
class QLabel;
class QMenu;
class RoundedBox;
class SearchField;
class SymbolView;

class Strip final : private PanelKeys::Host {
public:
    static constexpr int height = 292;
    static constexpr int cardW = 196;
    static constexpr int gap = 12;
    static constexpr qsizetype maxCards = StripState::maxCards;

    // The panel's views, for the self-check, the screenshot mode and tests.
    struct Views {
        KeyPanel* panel = nullptr;
        RoundedBox* content = nullptr;
        RoundedBox* bar = nullptr;
        SymbolView* magnifier = nullptr;
        SearchField* search = nullptr;
        QWidget* chips = nullptr;
        SymbolView* pauseMark = nullptr;
        HoverButton* gear = nullptr;
        CardScroll* scroll = nullptr;
        QWidget* empty = nullptr;
        SymbolView* emptySymbol = nullptr;
        QLabel* emptyLabel = nullptr;
    };

    // Builds the panel and its content; nothing is shown.
    Strip(Store& store, Workspace& workspace);
    ~Strip() override;
    Strip(const Strip&) = delete;
    Strip& operator=(const Strip&) = delete;

    // Pastes a clip; set once by the application.
    std::function<void(const Clip&, const PasteMode&)> onPaste;
    // Opens the settings window; set once by the application.
    std::function<void()> onSettings;

    // Opens (or re-opens) the panel on the screen under the pointer.
    void show();
    // Closes the panel; with `restore` the window the user came from gets the
    // keyboard back.
    void hide(bool restore) override;
    // The window the panel gave the keyboard back to as it last closed; none when it gave it to none.
    std::optional<WindowHandle> restoredApp() const { return restoredTo; }
    void toggle();
    bool isVisible() const;
    // Runs the action once the panel has closed, at once when it is not open.
    void whenClosed(std::function<void()> action);
    // Asks the window manager to put the shown panel where it was placed, for
    // those that centre the windows they manage (sway); set once by the application.
    std::function<void(WId window, const QRect& frame)> placeWindow;
    // Whether the panel has had the keyboard since it was last shown, and still has it.
    bool hasKeyboard() const;

    // Lists the place shown afresh, refills the cards and the chips and lays out.
    void reload() override;
    // Places every view for a panel width in points.
    void layout(double width);
    void applyColors();
    // Light or dark colours; none follows the desktop's palette.
    void setDark(std::optional<bool> dark);

    // One key press of the key table (virtual key code, modifier flags); true
    // when it was used.
    bool handleKey(quint32 code, quint64 flags);
    void select(int index);
    void pasteSelected(const PasteMode& mode) override;

    // The context menu of a clip, built but not shown.
    std::unique_ptr<QMenu> menu(const Clip& clip);
    // Pops up the context menu of card `index` at a global position.
    void showMenu(int index, QPoint globalPos);
    // Pops up the rename/delete menu of a pinboard's chip.
    void boardMenu(const Board& board, QPoint globalPos);
    // Asks for a name, makes a pinboard and pins `pinning` to it, if given.
    void newBoard(const std::optional<QUuid>& pinning);
    // Edits a clip's text in a modal window of the panel's; beeps for a clip
    // that is not a text or a link.
    void edit(const Clip& clip);
    // The modal name prompt, a window of the panel's that closes with it; none
    // for cancel, a blank name or a panel that went away meanwhile.
    std::optional<QString> ask(const QString& title, const QString& text);

    std::optional<QColor> boardColor(const std::optional<QUuid>& board) const { return state.boardColor(board); }
    const std::optional<QUuid>& board() const { return state.board(); }
    const QList<Clip>& items() const { return state.items(); }
    int sel() const { return state.sel(); }
    std::optional<Clip> selected() const { return state.selected(); }
    const Views& views() const { return views_; }
    // The cards' pictures, decoded off the UI thread.
    Thumbnails& thumbnails() { return thumbnails_; }
    // One card per listed clip, in order.
    QList<Card*> cards() const { return pool.first(shown); }

private:
    // The rest of the key table's host.
    void openSettings() override;
    void editSelected() override;
    void beep() override;
    QString searchText() const override;
    void clearSearch() override;
    void focusSearch() override;
    void updateSelection() override;
    void showContextMenu() override;
    bool controlFocused() const override;

    void build();
    // Makes the panel the active window with the search field focused.
    void takeKeyboard();
    void fillCards();
    void rebuildChips();
    // Shows on the selected card whether the row of cards has the keyboard.
    void showListFocus();
    void switchBoard(const std::optional<QUuid>& board);
    void searchChanged();
    void resignKey();
    void popUp(std::unique_ptr<QMenu> menu, QPoint globalPos);

    Store& store;
    Workspace& workspace;
    StripState state;
    PanelKeys keys;
    // Before the panel, so that it outlives the cards.
    Thumbnails thumbnails_;
    std::unique_ptr<KeyPanel> panel;
    // Owned by the panel; tells when the panel loses the keyboard.
    KeyboardFocus* keyboard = nullptr;
    Views views_;
    // Cards are reused from one listing to the next; the first `shown` are in use.
    QList<Card*> pool;
    qsizetype shown = 0;
    // What the chip bar was last built from.
    std::optional<std::pair<QList<Board>, std::optional<QUuid>>> chipsBuiltFor;
    // How the monitor reads key presses, on the display's own key mapping.
    KeyInput keyInput;
    std::unique_ptr<KeyMonitor> monitor;
    // The context or pinboard menu last popped up.
    std::unique_ptr<QMenu> shownMenu;
    // The name prompt or the clip editor while it is open; hiding the panel cancels it.
    QDialog* prompt = nullptr;
    bool hiding = false;
    // The window that was active when the panel opened.
    std::optional<WindowHandle> prevApp;
    std::optional<WindowHandle> restoredTo;
    // What waits for the panel to close.
    QList<std::function<void()>> closedActions;
};
