#include "app/AppDelegate.h"

#include "app/HistoryTransfer.h"
#include "app/PortalTyping.h"
#include "app/StatusMenu.h"
#include "capture/Restorer.h"
#include "capture/Watcher.h"
#include "icon/TrayIcon.h"
#include "platform/ColorScheme.h"
#include "platform/Compositing.h"
#include "platform/DesktopNotice.h"
#include "keys/HotKeys.h"
#include "keys/KeyCombo.h"
#include "keys/Shortcuts.h"
#include "panel/Appearance.h"
#include "panel/BlockItem.h"
#include "panel/CardFace.h"
#include "panel/Strip.h"
#include "paste/PasteAlerts.h"
#include "paste/Paster.h"
#include "paste/Stack.h"
#include "paste/StackBadge.h"
#include "platform/Desktop.h"
#include "platform/GlobalKeys.h"
#include "platform/Language.h"
#include "platform/PortalGlobalKeys.h"
#include "platform/SwayWindows.h"
#include "platform/Symbols.h"
#include "settings/ClearAlert.h"
#include "settings/PasteboardAccess.h"
#include "settings/PermissionHelp.h"
#include "settings/SettingsWindow.h"
#include "store/Palette.h"
#include "store/Prefs.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>

#include <utility>

namespace {

QKeySequence menuKeyOf(quint32 action)
{
    const auto combo = Shortcuts::combo(action);
    return combo ? combo->menuKey() : QKeySequence();
}

// How long a tray that starts with the session may take to appear.
constexpr std::chrono::milliseconds trayGrace(2500);
// How long the start-up note waits after the panel closed, so that a paste from
// the panel lands before the note takes the keyboard.
constexpr std::chrono::milliseconds afterPanel(1000);
// How long a lost Wayland connection may take to be made again before the user is told.
constexpr std::chrono::milliseconds reconnectGrace(5000);

}  // namespace

AppDelegate::AppDelegate(const QString& root, std::optional<QString> unusable, QObject* parent)
    : QObject(parent)
    // A long history opens with its newest clips; the rest comes in when read.
    , store_(root, std::move(unusable), [this] { QMetaObject::invokeMethod(this, &AppDelegate::takeInHistory, Qt::QueuedConnection); })
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::launch()
{
    // Saving a long history must not hold up recording or the panel.
    store_.saveInBackground([this](std::optional<QString> failure) {
        QMetaObject::invokeMethod(this, [this, failure] { tellAboutSaving(failure); }, Qt::QueuedConnection);
    });
    desktop_ = std::make_unique<Desktop>();
    setOpaqueWindows(desktop_->facts().compositor == Compositor::mutter);
    badge_ = std::make_unique<StackBadge>();
    waylandGrace_ = new QTimer(this);
    waylandGrace_->setSingleShot(true);
    waylandGrace_->setInterval(reconnectGrace);
    connect(waylandGrace_, &QTimer::timeout, this, &AppDelegate::tellWaylandLost);
    desktop_->onWaylandConnection = [this](bool connected) { waylandConnectionChanged(connected); };
    watcher_ = std::make_unique<Watcher>(store_, desktop_->clipboard(), desktop_->workspace());
    if (Pasteboard* selected = desktop_->selectedText())
        primaryWatcher_ = std::make_unique<Watcher>(store_, *selected, desktop_->workspace(), Watcher::Selection::primary);
    restorer_ = std::make_unique<Restorer>(store_, *watcher_);
    paster_ = std::make_unique<Paster>(store_, *watcher_, desktop_->keyboard(), desktop_->workspace(), &desktop_->primary());
    stack_ = std::make_unique<Stack>(*paster_);
    strip_ = std::make_unique<Strip>(store_, desktop_->workspace());
    transfer_ = new HistoryTransfer(store_, this);
    transfer_->tell = [](const QString& heading, const QString& details, bool failed) {
        showAlert(heading, details, failed ? QMessageBox::Warning : QMessageBox::Information);
    };
    connect(transfer_, &HistoryTransfer::imported, this, [this] {
        if (strip_->isVisible())
            strip_->reload();
    });
    // KWin and Mutter place an Xwayland window where asked, as X11 window managers
    // do; sway centres it, so the panel is placed through sway's control socket.
    if (desktop_->capabilities()[Capability::panel].mechanism == Mechanism::swayControl)
        strip_->placeWindow = [](WId window, const QRect& frame) { SwayWindows::place(window, frame); };
    paster_->onPrompt = [this] {
        if (desktop_->facts().session == Session::Kind::x11) {
            PasteAlerts::showNeedsKeyboard();
            return;
        }
        // A Wayland desktop that gives no way to type: what it lacks, and what to do instead.
        showAlert(tr("このデスクトップでは直接貼れません"),
            capabilities().at(int(Capability::pasteKeystroke)).todo);
    };
    stack_->onStartFailed = PasteAlerts::showStackCannotStart;
    connect(paster_.get(), &Paster::notTyped, this, &AppDelegate::tellPasteByHand);
    if (RemoteDesktopPortal* portal = desktop_->remoteDesktop()) {
        portalTyping_ = std::make_unique<PortalTyping>(*portal, desktop_->keyboard());
        connect(portalTyping_.get(), &PortalTyping::changed, this, [this] {
            refreshStatus();
            if (settings_)
                settings_->refresh();
        });
        connect(portalTyping_.get(), &PortalTyping::pasteLeft, this, &AppDelegate::tellPasteByHand);
        portalTyping_->resume();
    }

    // 1. The tray item; its menu is rebuilt each time it opens.
    menu_ = std::make_unique<QMenu>();
    connect(menu_.get(), &QMenu::aboutToShow, this, &AppDelegate::rebuildMenu);
    colorScheme_ = new ColorScheme(this);
    toolkitPalette_ = QApplication::palette();
    connect(colorScheme_, &ColorScheme::changed, this, &AppDelegate::followColorScheme);
    connect(colorScheme_, &ColorScheme::changed, this, &AppDelegate::refreshStatus);
    status_ = new QSystemTrayIcon(TrayIcon::icon(colorScheme_->preference(), false), this);
    status_->setContextMenu(menu_.get());
    // A plain click opens the menu too, as a right click does.
    connect(status_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            menu_->popup(QCursor::pos());
    });
    status_->show();
    QTimer::singleShot(trayGrace, this, &AppDelegate::tellWhatIsMissing);

    // 2–3. Recording, feeding sequential paste.
    watcher_->onCapture = [this](const Clip& clip) { stack_->add(clip); };
    watcher_->start();
    if (primaryWatcher_)
        primaryWatcher_->start();
    // 4–5. The panel pastes through the paster and opens the settings.
    strip_->onPaste = [this](const Clip& clip, const PasteMode& mode) { paster_->paste(clip, mode, strip_->restoredApp()); };
    strip_->onSettings = [this] { openSettings(); };
    // 6. The badge follows sequential paste.
    stack_->onUpdate = [this] { badge_->update(stack_->on(), stack_->index(), stack_->queue().size()); };
    // 7. Hot keys, through the service this session has.
    QMap<quint32, QString> actionNames;
    for (const ClipAction& action : Shortcuts::actions())
        actionNames.insert(action.id, action.name);
    globalKeys_ = GlobalKeys::chooseFor(desktop_->capabilities(), actionNames, this);
    if (auto* portal = qobject_cast<PortalGlobalKeys*>(globalKeys_)) {
        connect(portal, &PortalGlobalKeys::grantChanged, this, [this] {
            if (settings_)
                settings_->refresh();
        });
    }
    hotKeys_ = std::make_unique<HotKeys>(globalKeys_);
    hotKeys_->actions = {
        {Shortcuts::actions().at(0).id, [this] { strip_->toggle(); }},
        {Shortcuts::stackAction().id, [this] { toggleStack(); }},
    };
    hotKeys_->apply();
    // 8. Qt's text fields bring the standard editing keys (Ctrl+Z, Ctrl+X, ...) themselves.
    // 9.
    refreshStatus();
    // 10.
    if (!store_.opening())
        tellAboutHistory();
    // 11–12. Prune now and every hour.
    purge();
    purgeTimer_ = new QTimer(this);
    purgeTimer_->setInterval(3600 * 1000);
    connect(purgeTimer_, &QTimer::timeout, this, &AppDelegate::purge);
    purgeTimer_->start();
    warmUpWhenIdle();
}

void AppDelegate::takeInHistory()
{
    if (!store_.opening())
        return;
    store_.finishOpening();
    tellAboutHistory();
    if (strip_->isVisible())
        strip_->reload();
    warmUpWhenIdle();
}

void AppDelegate::tellAboutHistory()
{
    // The damaged document was moved aside; when even that failed, or the
    // folder cannot be used at all, the alert says that nothing is being saved.
    if (store_.loadFailed() && store_.corruptName()) {
        showAlert(tr("履歴を読めませんでした"),
            tr("壊れたファイルは clips.corrupt-…json として横に残しました。新しい履歴から始めます。"));
    }
    if (const auto& reason = store_.unsavedReason())
        showAlert(tr("履歴を保存できません"), tr("%1\nコピーは記録しますが、終了すると消えます。").arg(*reason));
}

void AppDelegate::tellAboutSaving(const std::optional<QString>& failure)
{
    if (failure.has_value() == savesFail_)
        return;
    savesFail_ = failure.has_value();
    refreshStatus();
    if (failure) {
        showAlert(tr("履歴を保存できません"), tr("%1\nコピーは記録し、変更のたびにもう一度保存を試みます。").arg(*failure));
    } else {
        showAlert(tr("履歴をまた保存しています"),
            tr("履歴のフォルダ「%1」に保存できるようになりました。").arg(QDir::toNativeSeparators(store_.root())),
            QMessageBox::Information);
    }
}

void AppDelegate::warmUpWhenIdle()
{
    // A long history is made ready for searching whenever the program has
    // nothing else to do, a slice at a time.
    auto* warmUp = new QTimer(this);
    connect(warmUp, &QTimer::timeout, this, [this, warmUp] {
        if (!store_.warmUp(Store::idleSlice))
            warmUp->deleteLater();
    });
    warmUp->start(0);
}

void AppDelegate::tellWhatIsMissing()
{
    // The note takes the keyboard, which would close a panel the user opened.
    if (strip_->isVisible()) {
        strip_->whenClosed([this] { QTimer::singleShot(afterPanel, this, &AppDelegate::tellWhatIsMissing); });
        return;
    }
    // Without a tray (stock GNOME, sway, a bare window manager) the program would be invisible.
    const bool noTray = !QSystemTrayIcon::isSystemTrayAvailable();
    // What does not work is told once for each set of missing capabilities, not at every start.
    const QList<CapabilityStatus> statuses = capabilities();
    const QString missing = Capabilities::missing(statuses);
    const QString toldKey = QStringLiteral("toldMissing");
    const bool tell = !missing.isEmpty() && Prefs::d().value(toldKey).toString() != missing;
    if (!noTray && !tell)
        return;
    openSettings();
    if (tell) {
        settings_->offerCapabilityNote(statuses);
        Prefs::d().setValue(toldKey, missing);
    }
}

void AppDelegate::followColorScheme()
{
    // Windows that set no palette of their own (the panel, the settings, alerts)
    // inherit the application's and redraw when it changes.
    switch (colorScheme_->preference()) {
    case ColorScheme::Preference::dark: QApplication::setPalette(Appearance::palette(true)); break;
    case ColorScheme::Preference::light: QApplication::setPalette(Appearance::palette(false)); break;
    case ColorScheme::Preference::none: QApplication::setPalette(toolkitPalette_); break;
    }
}

void AppDelegate::tellPasteByHand()
{
    // Where the user chose the portal, its question comes now, and the paste is typed once allowed.
    if (portalTyping_ && portalTyping_->takePaste())
        return;
    // Where keys reach Xwayland applications only, a paste with no window in
    // front found means a Wayland-native window has the keyboard; elsewhere it
    // has nowhere to go.
    if (desktop_->capabilities()[Capability::pasteKeystroke].state != CapabilityState::xwaylandOnly
        || std::exchange(toldPasteByHand_, true))
        return;
    const QString title = tr("コピーしました: Ctrl+V で貼り付けてください");
    const QString body = tr("前面のウィンドウにはキーを送れないため、クリップをクリップボードに置きました。");
    DesktopNotice::show(title, body, [this, title, body] {
        if (QSystemTrayIcon::isSystemTrayAvailable())
            status_->showMessage(title, body);
    });
}

QList<CapabilityStatus> AppDelegate::capabilities() const
{
    const auto* portal = qobject_cast<const PortalGlobalKeys*>(globalKeys_);
    const Capabilities::Bindings bindings = Capabilities::Bindings::current(hotKeys_ ? hotKeys_->failed() : QSet<quint32>());
    LiveFacts live;
    live.waylandLost = waylandLost_;
    live.hotKeysGranted = portal && portal->granted();
    live.hotKeysTaken = bindings.openTaken || bindings.sequentialTaken;
    live.remoteDesktopChosen = portalTyping_ && portalTyping_->chosen();
    live.remoteDesktopGranted = portalTyping_ && portalTyping_->granted();
    return Capabilities::assess(DesktopCapabilities::choose(desktop_->facts(), live), bindings);
}

void AppDelegate::waylandConnectionChanged(bool connected)
{
    if (!connected) {
        if (!waylandLost_)
            waylandGrace_->start();
        return;
    }
    waylandGrace_->stop();
    if (std::exchange(waylandLost_, false)) {
        refreshStatus();
        if (settings_)
            settings_->refresh();
    }
}

void AppDelegate::tellWaylandLost()
{
    // Told as what does not work on this desktop is: in the tray's tool tip and the settings window.
    waylandLost_ = true;
    refreshStatus();
    openSettings();
    settings_->offerCapabilityNote(capabilities());
}

void AppDelegate::showAlert(const QString& message, const QString& details, QMessageBox::Icon icon)
{
    auto* alert = new QMessageBox(icon, message, message);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setInformativeText(details);
    alert->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    alert->show();
}

void AppDelegate::purge()
{
    store_.purge(Clock::now(), true);
}

void AppDelegate::toggleStack()
{
    stack_->toggleStack();
}

void AppDelegate::refreshStatus()
{
    const bool paused = Prefs::paused();
    status_->setIcon(TrayIcon::icon(colorScheme_->preference(), paused));
    QStringList tip = {paused ? tr("はねぽクリップ（一時停止中）") : Language::displayName()};
    // Kept in sight for the whole session, not only in the alert at launch.
    if (store_.unsavedReason() || savesFail_)
        tip << tr("履歴を保存していません");
    if (waylandLost_)
        tip << tr("クリップボードにつながっていません");
    status_->setToolTip(tip.join(u'\n'));
}

void AppDelegate::confirmClear()
{
    ClearAlert alert;
    alert.exec();
    if (alert.erases())
        store_.clearHistory();
}

void AppDelegate::rebuildMenu()
{
    using StatusMenu::Command;
    menu_->clear();
    StatusMenu::State state;
    state.paused = Prefs::paused();
    state.stackOn = stack_->on();
    state.trusted = paster_->trusted(false);
    state.pasteboardAllowed = PasteboardAccess::allowed();
    state.openKey = menuKeyOf(Shortcuts::actions().at(0).id);
    state.stackKey = menuKeyOf(Shortcuts::stackAction().id);
    const QList<Clip> recent = Prefs::recentCount() > 0 ? store_.list(std::nullopt, {}, Prefs::recentCount()) : QList<Clip>();
    for (const Clip& clip : recent)
        state.recent.append({CardFace::menuTitle(clip), CardFace::kindInfo(clip.kind).symbol});

    const QColor ink = QApplication::palette().color(QPalette::WindowText);
    const QColor warn = Palette::warn().resolve(Palette::isDark(QApplication::palette()));
    for (const StatusMenu::Row& row : StatusMenu::rows(state)) {
        if (!row.command) {
            menu_->addSeparator();
            continue;
        }
        std::function<void()> run;
        switch (*row.command) {
        case Command::recent:
            run = [this, clip = recent.at(row.index)] { paster_->paste(clip, PasteMode::normal()); };
            break;
        case Command::open: run = [this] { strip_->show(); }; break;
        case Command::stack: run = [this] { toggleStack(); }; break;
        case Command::pause:
            run = [this] {
                Prefs::setPaused(!Prefs::paused());
                refreshStatus();
            };
            break;
        case Command::keyboardHelp: run = [this] { PermissionHelp::explainAccessibility(nullptr, paster_->trusted(false)); }; break;
        case Command::pasteboardHelp: run = [] { PermissionHelp::explainPasteboard(nullptr); }; break;
        case Command::settings: run = [this] { openSettings(); }; break;
        case Command::exportHistory: run = [this] { transfer_->exportHistory(); }; break;
        case Command::importHistory: run = [this] { transfer_->importHistory(); }; break;
        case Command::clear: run = [this] { confirmClear(); }; break;
        case Command::quit: run = [] { QApplication::quit(); }; break;
        }
        // A clip's text is shown as it is: '&' marks no shortcut key there.
        const QString title = row.command == Command::recent ? QString(row.title).replace(QLatin1Char('&'), QStringLiteral("&&")) : row.title;
        auto* item = new BlockItem(title, run, menu_.get());
        item->setIcon(Symbols::icon(row.symbol, row.warning ? warn : ink));
        item->setShortcut(row.key);
        item->setCheckable(row.checked);
        item->setChecked(row.checked);
        menu_->addAction(item);
    }
}

void AppDelegate::openSettings()
{
    if (!settings_) {
        settings_ = std::make_unique<SettingsWindow>(desktop_->workspace(), hotKeys_.get());
        settings_->onKeysChanged = [this] { hotKeys_->apply(); };
        settings_->onRetentionChanged = [this] { purge(); };
        settings_->onClearHistory = [this] { confirmClear(); };
        settings_->trusted = [this] { return paster_->trusted(false); };
        settings_->capabilities = [this] { return capabilities(); };
        auto* portal = qobject_cast<PortalGlobalKeys*>(globalKeys_);
        if (portal || portalTyping_) {
            settings_->askPermission = [this, portal](Capability capability) {
                if (capability == Capability::pasteKeystroke && portalTyping_)
                    portalTyping_->ask();
                else if (capability == Capability::hotKeys && portal)
                    portal->ask();
            };
        }
        if (portalTyping_)
            settings_->onRemoteDesktopChosen = [this](bool chosen) { portalTyping_->choose(chosen); };
        // A closed window is rebuilt when it opens again rather than kept.
        settings_->onClosed = [this] {
            QTimer::singleShot(0, this, [this] {
                if (settings_ && !settings_->isVisible())
                    settings_.reset();
            });
        };
        // Without a tray the window holds the tray's menu, also when opened again.
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            settings_->offerMenu(menu_.get());
    }
    settings_->show();
}
