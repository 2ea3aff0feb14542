// The running application: owns every long-lived part, wires their callbacks
// once at launch, keeps the tray item and its menu, and prunes the history
// every hour. After launch everything happens in the parts it wired.
#pragma once

#include "settings/Capabilities.h"
#include "store/Store.h"

#include <QMessageBox>
#include <QObject>
#include <QPalette>
#include <QPointer>

#include <memory>

class ColorScheme;
class GlobalKeys;
class HistoryTransfer;
class HotKeys;
class Paster;
class PortalTyping;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class Restorer;
class SettingsWindow;
class Stack;
class StackBadge;
class Strip;
class Watcher;
class Desktop;

class AppDelegate final : public QObject {
    Q_OBJECT
public:
    // Opens the history at `root`, or keeps it in memory only when the folder is
    // `unusable` (the reason); nothing else starts before launch().
    explicit AppDelegate(const QString& root = Store::defaultRoot(), std::optional<QString> unusable = std::nullopt,
        QObject* parent = nullptr);
    ~AppDelegate() override;

    // The launch sequence: tray item, recording, the panel, sequential paste,
    // hot keys, the alert for an unreadable history and the purges.
    void launch();

    void toggleStack();
    void openSettings();
    void confirmClear();
    void refreshStatus();
    // What works in this session now: the desktop's choice with what was learnt since start.
    QList<CapabilityStatus> capabilities() const;
    Strip& strip() { return *strip_; }
    HistoryTransfer& transfer() { return *transfer_; }
    Store& store() { return store_; }

private:
    void rebuildMenu();
    void purge();
    // Once the desktop has had time to show a tray: the tray's menu in the settings
    // window where there is none, and what does not work on this desktop, each told once.
    void tellWhatIsMissing();
    // A paste typed nothing because no window the keystroke reaches was in front
    // (a Wayland-native one): the clip waits on the clipboard, told once per run.
    void tellPasteByHand();
    // Every window takes the light or dark palette the desktop's colour scheme asks for.
    void followColorScheme();
    // Takes in the rest of a long history once it is read.
    void takeInHistory();
    void tellAboutHistory();
    // Told once when saves start failing (`failure` says why) and once when they work again.
    void tellAboutSaving(const std::optional<QString>& failure);
    void warmUpWhenIdle();
    // The compositor dropped the program's Wayland connection (it is made again
    // at once where it can) or made it again; one that stays lost is told.
    void waylandConnectionChanged(bool connected);
    void tellWaylandLost();
    // Not modal: the program goes on (and obeys SIGTERM) while it is shown.
    static void showAlert(const QString& message, const QString& details, QMessageBox::Icon icon = QMessageBox::Warning);

    Store store_;
    std::unique_ptr<StackBadge> badge_;
    std::unique_ptr<Desktop> desktop_;
    // The user's choice of the RemoteDesktop portal for typing; none where the desktop does not offer it.
    std::unique_ptr<PortalTyping> portalTyping_;
    std::unique_ptr<Watcher> watcher_;
    // Records selected text when the user asked for it; none where it cannot be watched.
    std::unique_ptr<Watcher> primaryWatcher_;
    std::unique_ptr<Restorer> restorer_;
    std::unique_ptr<Paster> paster_;
    std::unique_ptr<Stack> stack_;
    std::unique_ptr<Strip> strip_;
    std::unique_ptr<SettingsWindow> settings_;
    // The session's hot-key service, a child; the hot keys go before it.
    GlobalKeys* globalKeys_ = nullptr;
    std::unique_ptr<HotKeys> hotKeys_;
    std::unique_ptr<QMenu> menu_;
    HistoryTransfer* transfer_ = nullptr;
    QSystemTrayIcon* status_ = nullptr;
    ColorScheme* colorScheme_ = nullptr;
    // The toolkit's palette from before the desktop's colour scheme was followed.
    QPalette toolkitPalette_;
    QTimer* purgeTimer_ = nullptr;
    bool savesFail_ = false;
    bool toldPasteByHand_ = false;
    QTimer* waylandGrace_ = nullptr;
    // Told: the Wayland connection has been lost for longer than the grace.
    bool waylandLost_ = false;
};
