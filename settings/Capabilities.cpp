#include "settings/Capabilities.h"

#include "platform/KeyNames.h"
#include "platform/Language.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>

namespace Capabilities {

namespace {

using State = CapabilityState;

CapabilityStatus working(Capability capability, const QString& means)
{
    return {capability, State::working, means, {}, {}};
}

CapabilityStatus unavailable(Capability capability, const QString& todo, const QString& lines = {})
{
    return {capability, State::unavailable, {}, todo, lines};
}

const QString toggleCommand = QStringLiteral("hanepo-clip --toggle");
const QString sequentialCommand = QStringLiteral("hanepo-clip --sequential");

// One line per bound action, made by `line` from the combination and the command.
QString bindingLines(const Bindings& bindings, const std::function<QString(const KeyCombo&, const QString&)>& line)
{
    QStringList lines;
    if (bindings.open)
        lines << line(*bindings.open, toggleCommand);
    if (bindings.sequential)
        lines << line(*bindings.sequential, sequentialCommand);
    return lines.join(u'\n');
}

// Where keys cannot be grabbed by a program, the user binds the two commands in
// the desktop: the exact lines where the desktop reads a file, the commands and
// keys to enter where it has a settings page.
CapabilityStatus bindByHand(Compositor compositor, const Bindings& bindings)
{
    const auto settingsEntry = [](const KeyCombo& combo, const QString& command) {
        return QCoreApplication::translate("Capabilities", "%1（%2）", "a command and its keys")
            .arg(command, combo.display());
    };
    switch (compositor) {
    case Compositor::sway:
        return unavailable(Capability::hotKeys,
            QCoreApplication::translate("Capabilities", "sway ではアプリがキーを取れません。~/.config/sway/config に次の行を足して、swaymsg reload を実行してください。"),
            bindingLines(bindings, [](const KeyCombo& combo, const QString& command) {
                return QStringLiteral("bindsym %1 exec %2").arg(KeyNames::swayCombination(combo.code, combo.mods), command);
            }));
    case Compositor::hyprland:
        return unavailable(Capability::hotKeys,
            QCoreApplication::translate("Capabilities", "キーを取る GlobalShortcuts ポータルがありません。~/.config/hypr/hyprland.conf に次の行を足してください。"),
            bindingLines(bindings, [](const KeyCombo& combo, const QString& command) {
                return QStringLiteral("bind = %1, exec, %2").arg(KeyNames::hyprlandCombination(combo.code, combo.mods), command);
            }));
    case Compositor::mutter:
        return unavailable(Capability::hotKeys,
            QCoreApplication::translate("Capabilities", "この GNOME ではアプリがキーを取れません（GNOME 48 からはポータルで取れます）。"
                           "設定 → キーボード → キーボードショートカットの表示とカスタマイズ → カスタムショートカット で、"
                           "次のコマンドとキーを追加してください。"),
            bindingLines(bindings, settingsEntry));
    case Compositor::cosmic:
        return unavailable(Capability::hotKeys,
            QCoreApplication::translate("Capabilities", "COSMIC ではアプリがキーを取れません。設定 → キーボード → キーボードショートカット → "
                           "カスタムショートカット で、次のコマンドとキーを追加してください。"),
            bindingLines(bindings, settingsEntry));
    case Compositor::kwin:
        return unavailable(Capability::hotKeys,
            QCoreApplication::translate("Capabilities", "KDE のショートカットのサービス（kglobalaccel）が見つかりません。システム設定 → キーボード → "
                           "ショートカット で、次のコマンドとキーを追加してください。"),
            bindingLines(bindings, settingsEntry));
    default:
        return unavailable(Capability::hotKeys,
            QCoreApplication::translate("Capabilities", "このデスクトップではアプリがキーを取れません。デスクトップの設定で、次のコマンドとキーを追加してください。"),
            bindingLines(bindings, settingsEntry));
    }
}

}  // namespace

QList<CapabilityStatus> assess(const SessionFacts& facts, const Bindings& bindings, bool hotKeysGranted)
{
    const bool x11 = facts.session == Session::Kind::x11;
    const QString x11Means = QStringLiteral("X11");
    const QString pressCtrlV = QCoreApplication::translate("Capabilities", "クリップはクリップボードに置かれるので、Ctrl+V で貼ってください。");
    QList<CapabilityStatus> statuses;
    // Started outside any desktop (a text console, a remote shell): nothing can work.
    if (x11 && !facts.xDisplay) {
        for (const Capability capability : {Capability::recording, Capability::frontApp, Capability::pasteKeystroke,
                 Capability::hotKeys, Capability::sequentialPaste, Capability::panel})
            statuses << unavailable(capability,
                QCoreApplication::translate("Capabilities", "X11 のディスプレイにつながりません。デスクトップのセッションの中で起動してください。"));
        return statuses;
    }

    // The clipboard: the X11 one, data-control, or Xwayland, which GNOME hands Wayland copies to.
    const bool waylandClipboard = !x11 && facts.dataControl();
    bool recording = true;
    if (x11)
        statuses << working(Capability::recording, x11Means);
    else if (waylandClipboard)
        statuses << working(Capability::recording, QStringLiteral("data-control"));
    else if (facts.compositor == Compositor::mutter && facts.xDisplay)
        statuses << working(Capability::recording, QStringLiteral("Xwayland"));
    else {
        recording = false;
        statuses << unavailable(Capability::recording,
            facts.compositor == Compositor::cosmic
                ? QCoreApplication::translate("Capabilities", "COSMIC はクリップボードを見張る手段を、COSMIC_DATA_CONTROL_ENABLED=1 が設定されたときだけ出します。"
                                 "これを環境に設定して、ログインし直してください。")
                : QCoreApplication::translate("Capabilities", "このデスクトップはクリップボードを見張る手段（data-control）を出していません。"
                                 "Xwayland のアプリのコピーだけを記録します。"));
    }

    if (x11)
        statuses << working(Capability::frontApp, x11Means);
    else if (waylandClipboard && facts.offers("zwlr_foreign_toplevel_manager_v1"))
        statuses << working(Capability::frontApp, QStringLiteral("foreign-toplevel"));
    else
        statuses << unavailable(Capability::frontApp,
            QCoreApplication::translate("Capabilities", "このデスクトップはウィンドウの一覧を出していません。コピー元のアプリは Xwayland のアプリのときだけわかり、"
                           "「記録しないアプリ」もそれらにだけ効きます。"));

    bool typing = false;
    if (x11) {
        typing = facts.xtest;
        statuses << (typing ? working(Capability::pasteKeystroke, QStringLiteral("XTEST"))
                            : unavailable(Capability::pasteKeystroke,
                                  QCoreApplication::translate("Capabilities", "X サーバーに XTEST 拡張がなく、ほかのアプリにキーを送れません。%1").arg(pressCtrlV)));
    } else if (waylandClipboard && facts.offers("zwp_virtual_keyboard_manager_v1")) {
        typing = true;
        statuses << working(Capability::pasteKeystroke, QStringLiteral("virtual-keyboard"));
    } else {
        statuses << unavailable(Capability::pasteKeystroke,
            QCoreApplication::translate("Capabilities", "このデスクトップでは、ほかのアプリにキーを送れません（Xwayland のアプリは除きます）。%1").arg(pressCtrlV));
    }

    if (x11)
        statuses << working(Capability::hotKeys, x11Means);
    else if (facts.compositor == Compositor::kwin && facts.kglobalaccel)
        statuses << working(Capability::hotKeys, QStringLiteral("kglobalaccel"));
    else if (facts.shortcutsPortal && hotKeysGranted)
        statuses << working(Capability::hotKeys, QStringLiteral("GlobalShortcuts"));
    else if (facts.shortcutsPortal)
        statuses << CapabilityStatus{Capability::hotKeys, State::needsPermission, {},
            QCoreApplication::translate("Capabilities", "キーを使うには、デスクトップが出す確認で許可してください。"), {}};
    else
        statuses << bindByHand(facts.compositor, bindings);

    // It hands out the next clip as the paste key is pressed (X11) or the clipboard read (Wayland).
    if (recording && typing)
        statuses << working(Capability::sequentialPaste, x11 ? x11Means : QStringLiteral("data-control"));
    else
        statuses << unavailable(Capability::sequentialPaste,
            QCoreApplication::translate("Capabilities", "コピーの記録と直接貼るが、どちらも使えるデスクトップでだけ使えます。"));

    if (facts.xDisplay)
        statuses << working(Capability::panel, x11 ? x11Means : QStringLiteral("Xwayland"));
    else
        statuses << unavailable(Capability::panel,
            QCoreApplication::translate("Capabilities", "パネルと設定の窓は Xwayland で開きます。パッケージ xwayland を入れてください。"));
    return statuses;
}

void markDisconnected(QList<CapabilityStatus>& statuses)
{
    static const QStringList waylandMeans = {QStringLiteral("data-control"), QStringLiteral("foreign-toplevel"),
        QStringLiteral("virtual-keyboard")};
    for (CapabilityStatus& status : statuses) {
        if (status.state == State::working && waylandMeans.contains(status.means))
            status = unavailable(status.capability,
                QCoreApplication::translate("Capabilities", "デスクトップ（コンポジタ）がこのプログラムとの接続を切りました。つなぎ直しを続けています。"
                               "とても多くの種類を並べたコピーがクリップボードにあると、つなぎ直せません。"
                               "ほかのアプリで何かをコピーし直すと直ります。"));
    }
}

QByteArray key(Capability capability)
{
    switch (capability) {
    case Capability::recording: return "recording";
    case Capability::frontApp: return "front-app";
    case Capability::pasteKeystroke: return "paste-keystroke";
    case Capability::hotKeys: return "hot-keys";
    case Capability::sequentialPaste: return "sequential-paste";
    case Capability::panel: return "panel";
    }
    return {};
}

QByteArray word(CapabilityState state)
{
    switch (state) {
    case CapabilityState::working: return "working";
    case CapabilityState::needsPermission: return "needs-permission";
    case CapabilityState::unavailable: return "unavailable";
    }
    return {};
}

QByteArray report(const QList<CapabilityStatus>& statuses)
{
    QByteArray text;
    for (const CapabilityStatus& status : statuses)
        text += key(status.capability) + '=' + word(status.state) + '\n';
    return text;
}

QString title(Capability capability)
{
    switch (capability) {
    case Capability::recording: return QCoreApplication::translate("Capabilities", "コピーの記録");
    case Capability::frontApp: return QCoreApplication::translate("Capabilities", "コピー元のアプリ");
    case Capability::pasteKeystroke: return QCoreApplication::translate("Capabilities", "直接貼る");
    case Capability::hotKeys: return QCoreApplication::translate("Capabilities", "ホットキー");
    case Capability::sequentialPaste: return QCoreApplication::translate("Capabilities", "順番に貼る");
    case Capability::panel: return QCoreApplication::translate("Capabilities", "パネル");
    }
    return {};
}

QString missing(const QList<CapabilityStatus>& statuses)
{
    QStringList titles;
    for (const CapabilityStatus& status : statuses) {
        if (status.state != CapabilityState::working)
            titles << title(status.capability);
    }
    return Language::locale().createSeparatedList(titles);
}

}  // namespace Capabilities
