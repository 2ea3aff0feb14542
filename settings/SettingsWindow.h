// The settings window: the global shortcuts, how long and how much history is
// kept, the applications never recorded, the two permissions, what works on
// this desktop and the login item.
// It keeps no settings of its own: every control reads and writes the
// preferences, the shortcut table or the login item, and the application hears
// of changes through the three callbacks.
#pragma once

#include "settings/Capabilities.h"
#include "settings/IgnoredApps.h"
#include "platform/KeyInput.h"

#include <QList>
#include <QMap>
#include <QWidget>

#include <functional>

class HotKeys;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ShortcutField;
class SymbolLabel;
class QMenu;
class Workspace;

class SettingsWindow final : public QWidget {
    Q_OBJECT
public:
    // A pop-up item: its title and the value it stores.
    struct Choice {
        QString title;
        qint64 value = 0;
    };
    // Retention in days, 0 keeping for ever; an item's index is its row here.
    static const QList<Choice>& keepChoices();
    // The count limit in clips, 0 for no limit.
    static const QList<Choice>& limitChoices();
    // How many of the newest clips the tray menu lists, 0 for none.
    static const QList<Choice>& recentChoices();

    // registeredKeys: the hot keys, marked where refused and suspended while a
    // field records; none where nothing is registered.
    explicit SettingsWindow(Workspace& workspace, HotKeys* registeredKeys = nullptr, QWidget* parent = nullptr);

    // After any shortcut was changed.
    std::function<void()> onKeysChanged;
    // After the retention period or the count limit was changed.
    std::function<void()> onRetentionChanged;
    // When the clear-history button is pressed; the window itself clears nothing.
    std::function<void()> onClearHistory;
    // After the user closed the window.
    std::function<void()> onClosed;
    // Whether keystrokes can be typed into other applications; must never
    // prompt. The application may point it at the paster's own check.
    std::function<bool()> trusted;
    // The system beep of a refused removal.
    std::function<void()> beep;
    // What works in this session; the section stays empty without it.
    std::function<QList<CapabilityStatus>()> capabilities;
    // Asks the desktop for the permission a capability waits for (the shortcuts
    // portal's question); its row has a button only when this is set.
    std::function<void(Capability)> askPermission;
    // The user ticked or unticked typing through the RemoteDesktop portal; the
    // choice is offered only when this is set.
    std::function<void(bool)> onRemoteDesktopChosen;

    // Brings every control up to date, then shows the window centred, in front
    // and with the keyboard. Hides QWidget::show so that every show refreshes.
    void show();
    void refresh();
    // Without a system tray: a note at the top saying so, with a button that
    // opens the tray's menu here instead, until a tray appears. Once; the menu
    // stays the caller's.
    void offerMenu(QMenu* menu);
    // The note's text, naming the key that opens the panel, saying that another
    // program holds it, or where this desktop has the user bind one when the
    // program cannot.
    static QString noTrayNote(const CapabilityStatus& hotKeys, const Capabilities::Bindings& bindings);
    // A note at the top naming what does not work on this desktop; once.
    void offerCapabilityNote(const QList<CapabilityStatus>& statuses);
    static QString capabilityNote(const QList<CapabilityStatus>& statuses);

    // What the controls do.
    void keepChanged();
    void limitChanged();
    void recentChanged();
    void clearAll();
    void openAX();
    void openPB();
    void loginChanged();
    // Writes the desktop entry KWin reads for this executable and says to start again.
    void writeDesktopEntry();
    void addApp();
    void removeApp();

protected:
    // Closing only hides the window; no shortcut recording outlives it.
    void hideEvent(QHideEvent* event) override;
    // Escape and Ctrl+W close the window and Ctrl+Q quits, unless a control used the key.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* header(const QString& symbol, const QString& title);
    QWidget* rowView(const QString& symbol, const QString& title, const QList<QWidget*>& views);
    void makeContent();
    // As large as the content, as high as the screen allows.
    void fitToScreen();
    void updateMarks();
    void reloadTable();
    void makeCapabilityRows(const std::function<void(QWidget*, Qt::Alignment)>& append);
    void makeRemoteDesktopRow(const std::function<void(QWidget*, Qt::Alignment)>& append);
    void updateCapabilities();
    // A note at the top of the window: a warning sign, the text, and a control beside it.
    QWidget* addNote(const QString& name, const QString& text, QWidget* control);
    // Takes a note away and forgets it.
    void removeNote(QWidget*& note);

    // The choice of typing through the RemoteDesktop portal, and the row holding it.
    QCheckBox* remoteDesktop = nullptr;
    QWidget* remoteDesktopRow = nullptr;

    // One row of the desktop section.
    struct CapabilityRow {
        SymbolLabel* mark = nullptr;
        QLabel* means = nullptr;
        QPushButton* ask = nullptr;
        QWidget* notes = nullptr;  // holds the two below
        QLabel* todo = nullptr;
        QLabel* lines = nullptr;
    };

    Workspace& workspace;
    HotKeys* registeredKeys;
    IgnoredApps ignored;
    // How the shortcut fields read key presses, on the display's own key mapping.
    KeyInput keyInput;
    QMap<quint32, ShortcutField*> fields;
    QMap<quint32, SymbolLabel*> warns;
    QComboBox* keep = nullptr;
    QComboBox* limit = nullptr;
    QComboBox* recent = nullptr;
    QCheckBox* primary = nullptr;
    QListWidget* table = nullptr;
    QCheckBox* login = nullptr;
    SymbolLabel* axMark = nullptr;
    SymbolLabel* pbMark = nullptr;
    QList<QWidget*> headers;
    QWidget* content = nullptr;
    QVBoxLayout* column = nullptr;
    QScrollArea* scroller = nullptr;
    QWidget* menuNote = nullptr;
    QWidget* capabilityNote_ = nullptr;
    QMap<Capability, CapabilityRow> capabilityRows;
    // On KWin, where no desktop entry names this executable: the button that writes one, and what came of it.
    QWidget* entryRow = nullptr;
    QPushButton* writeEntry = nullptr;
    QLabel* entryNote = nullptr;
    bool entryWritten = false;
};
