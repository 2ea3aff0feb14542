/*
 * Turns what the desktop offers into one row per capability: its state, the mechanism that serves
 * it, and what the user can do about it. assess() first copies the states over, then adds advice
 * from the most specific reason to the most general, and the first text given to a row stays.
 * Advice for hot keys depends on the compositor and on the current bindings, which
 * Bindings::current() collects beforehand. The functions after assess() only read the finished
 * list or name its values, as plain words for a report or as translated titles.
 */
#include "settings/Capabilities.h"

#include "keys/Shortcuts.h"
#include "platform/KeyNames.h"
#include "platform/Language.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace Capabilities {

namespace {

using State = CapabilityState;

// The mechanism stays empty, since nothing serves a capability that is unavailable.
CapabilityStatus unavailable(Capability capability, const QString& todo, const QString& lines = {})
{
    return {capability, State::unavailable, {}, todo, lines};
}

// Users copy these two commands into their desktop's own configuration, which a later change here
// does not reach.
const QString toggleCommand = QStringLiteral("hanepo-clip --toggle");
const QString sequentialCommand = QStringLiteral("hanepo-clip --sequential");

// One line per bound action, made by `line` from the combination and the command.
QString bindingLines(const Bindings& bindings, const std::function<QString(const KeyCombo&, const QString&)>& line)
{
    // An action without keys adds no line, so the result is empty when neither is bound.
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
    // For desktops with a settings page. With Ctrl+Alt+V bound to opening, the line reads
    // "hanepo-clip --toggle（Ctrl+Alt+V）".
    const auto settingsEntry = [](const KeyCombo& combo, const QString& command) {
        return QCoreApplication::translate("Capabilities", "%1（%2）", "a command and its keys")
            .arg(command, combo.display());
    };
    switch (compositor) {
    case Compositor::sway:
        return unavailable(Capability::hotKeys,
            QCoreApplication::translate("Capabilities", "sway ではアプリがキーを取れません。~/.config/sway/config に次の行を足して、swaymsg reload を実行してください。"),
            bindingLines(bindings, [](const KeyCombo& combo, const QString& command) {
                // sway reads its own key names, so the combination is spelled by KeyNames and not
                // by display(), which is meant for people.
                return QStringLiteral("bindsym %1 exec %2").arg(KeyNames::swayCombination(combo.code, combo.mods), command);
            }));
    case Compositor::hyprland:
        return unavailable(Capability::hotKeys,
            QCoreApplication::translate("Capabilities", "キーを取る GlobalShortcuts ポータルがありません。~/.config/hypr/hyprland.conf に次の行を足してください。"),
            bindingLines(bindings, [](const KeyCombo& combo, const QString& command) {
                // Hyprland separates modifiers, key, dispatcher and argument by commas. The
                // pattern supplies only the last two, so the combination has to bring modifiers
                // and key with their own comma.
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
    // A compositor without a text of its own still gets the commands and keys, only without the
    // way to the settings page.
    default:
        return unavailable(Capability::hotKeys,
            QCoreApplication::translate("Capabilities", "このデスクトップではアプリがキーを取れません。デスクトップの設定で、次のコマンドとキーを追加してください。"),
            bindingLines(bindings, settingsEntry));
    }
}

}  // namespace

Bindings Bindings::current(const QSet<quint32>& taken)
{
    // Opening the panel is taken to be the first entry of Shortcuts::actions(); the list must not
    // be empty, and reordering it changes which action is meant here.
    const quint32 open = Shortcuts::actions().at(0).id;
    const quint32 sequential = Shortcuts::stackAction().id;
    // The taken flags come from the ids alone, so an action without keys can carry one. Readers
    // have to test the combination as well, as assess() does.
    return {Shortcuts::combo(open), Shortcuts::combo(sequential), taken.contains(open), taken.contains(sequential)};
}

QString means(Mechanism mechanism)
{
    // There is no default branch, so a compiler that checks enum switches can point out a
    // mechanism added without a name. The names are technical terms and stay untranslated.
    switch (mechanism) {
    case Mechanism::none: return {};
    case Mechanism::x11: return QStringLiteral("X11");
    case Mechanism::xwayland: return QStringLiteral("Xwayland");
    case Mechanism::dataControl: return QStringLiteral("data-control");
    case Mechanism::foreignToplevel: return QStringLiteral("foreign-toplevel");
    case Mechanism::plasmaWindows: return QStringLiteral("plasma-window-management");
    case Mechanism::xtest: return QStringLiteral("XTEST");
    case Mechanism::virtualKeyboard: return QStringLiteral("virtual-keyboard");
    case Mechanism::kwinFakeInput: return QStringLiteral("fake-input");
    case Mechanism::kglobalaccel: return QStringLiteral("kglobalaccel");
    case Mechanism::shortcutsPortal: return QStringLiteral("GlobalShortcuts");
    case Mechanism::swayControl: return QStringLiteral("Xwayland, sway IPC");
    case Mechanism::remoteDesktopPortal: return QStringLiteral("RemoteDesktop");
    }
    return {};
}

QList<CapabilityStatus> assess(const DesktopCapabilities& capabilities, const Bindings& bindings)
{
    const SessionFacts& facts = capabilities.facts();
    const QString pressCtrlV = QCoreApplication::translate("Capabilities", "クリップはクリップボードに置かれるので、Ctrl+V で貼ってください。");
    // Rows are later looked up by the numeric value of their capability, so capabilities.all() has
    // to deliver them complete and in the order of the enum.
    QList<CapabilityStatus> statuses;
    for (const CapabilityChoice& choice : capabilities.all()) {
        CapabilityStatus status{choice.capability, choice.state, {}, {}, {}, choice.obstacle};
        // Taken keys still name their mechanism: it is there, and only the combination belongs to
        // another program.
        if (choice.serves() || choice.state == State::taken)
            status.means = means(choice.mechanism);
        statuses << status;
    }
    // While the portal's question waits, XTEST types into Xwayland applications.
    if (capabilities[Capability::pasteKeystroke].mechanism == Mechanism::remoteDesktopPortal && capabilities.canType()) {
        CapabilityStatus& typing = statuses[int(Capability::pasteKeystroke)];
        // Limited to the time the permission is open; in any other state the row keeps the
        // portal's own name. The name set here also tells missing() that typing already works in
        // part.
        if (typing.state == State::needsPermission)
            typing.means = means(Mechanism::xtest);
    }
    const auto todo = [&statuses](Capability capability, const QString& text, const QString& lines = {}) {
        CapabilityStatus& status = statuses[int(capability)];
        // Writes only to a row that is not working and has no text yet. Calls can therefore run
        // from the special case to the general one without excluding each other, but their order
        // decides which text the user sees.
        if (status.state != State::working && status.todo.isEmpty()) {
            status.todo = text;
            status.lines = lines;
        }
    };

    // Started outside any desktop (a text console, a remote shell): nothing can work.
    if (capabilities.noDisplay()) {
        // Assigned directly, so even a row marked as working gets this text. The early return
        // keeps advice about a particular desktop out of it.
        for (CapabilityStatus& status : statuses)
            status.todo = QCoreApplication::translate("Capabilities", "X11 のディスプレイにつながりません。デスクトップのセッションの中で起動してください。");
        return statuses;
    }
    if (capabilities.live().waylandLost) {
        // Placed before the general texts, so a row whose mechanism needs the lost Wayland
        // connection speaks of reconnecting and not of something the desktop does not offer. A row
        // that still serves is left alone, and so is one that goes through another mechanism such
        // as a portal.
        for (const CapabilityChoice& choice : capabilities.all()) {
            if (!choice.serves() && (choice.mechanism == Mechanism::dataControl
                    || choice.mechanism == Mechanism::foreignToplevel || choice.mechanism == Mechanism::virtualKeyboard
                    || choice.mechanism == Mechanism::kwinFakeInput || choice.mechanism == Mechanism::plasmaWindows))
                todo(choice.capability,
                    QCoreApplication::translate("Capabilities", "デスクトップ（コンポジタ）がこのプログラムとの接続を切りました。つなぎ直しを続けています。"
                                   "とても多くの種類を並べたコピーがクリップボードにあると、つなぎ直せません。"
                                   "ほかのアプリで何かをコピーし直すと直ります。"));
        }
    }

    // Applies to the Xwayland-only state too, because that is not the working state.
    todo(Capability::recording,
        facts.compositor == Compositor::cosmic
            ? QCoreApplication::translate("Capabilities", "COSMIC はクリップボードを見張る手段を、COSMIC_DATA_CONTROL_ENABLED=1 が設定されたときだけ出します。"
                             "これを環境に設定して、ログインし直してください。")
            : QCoreApplication::translate("Capabilities", "このデスクトップはクリップボードを見張る手段（data-control）を出していません。"
                             "Xwayland のアプリのコピーだけを記録します。"));
    // KWin keeps its window list and its fake input from a program no desktop entry names: one way to
    // get both, said alike in both rows.
    const QString registerProgram = QCoreApplication::translate("Capabilities",
        "パッケージか cmake --install で入れたものを起動するか、設定の「このデスクトップで」にある"
        "「このプログラムを KDE に登録」でこのプログラムのエントリーを書いて、起動し直してください。");
    // When this text is set, the general one for the same row just below finds it filled and
    // changes nothing.
    if (capabilities[Capability::frontApp].obstacle == Obstacle::desktopEntry)
        todo(Capability::frontApp,
            QCoreApplication::translate("Capabilities", "KDE はウィンドウの一覧を、デスクトップエントリーに場所が書かれたプログラムにだけ渡します。")
                + registerProgram
                + QCoreApplication::translate("Capabilities",
                    "それまでは、コピー元のアプリは Xwayland のアプリのときだけわかり、「記録しないアプリ」もそれらにだけ効きます。"));
    todo(Capability::frontApp,
        QCoreApplication::translate("Capabilities", "このデスクトップはウィンドウの一覧を出していません。コピー元のアプリは Xwayland のアプリのときだけわかり、"
                       "「記録しないアプリ」もそれらにだけ効きます。"));
    // Exactly one branch is chosen, so the order matters. The missing desktop entry comes first
    // because it can be put right whatever the state is. Xwayland-only with a portal is tested
    // before plain Xwayland-only, as it has a switch to offer. The last two branches are left for
    // rows with no way to type, told apart by whether the session is X11.
    if (capabilities[Capability::pasteKeystroke].obstacle == Obstacle::desktopEntry)
        todo(Capability::pasteKeystroke,
            QCoreApplication::translate("Capabilities",
                "KDE はキーを送る手段（fake input）を、デスクトップエントリーに場所が書かれたプログラムにだけ渡します。")
                + registerProgram + QCoreApplication::translate("Capabilities", "それまでは、%1").arg(pressCtrlV));
    else if (capabilities[Capability::pasteKeystroke].state == State::needsPermission)
        todo(Capability::pasteKeystroke,
            QCoreApplication::translate("Capabilities",
                "すべてのアプリにキーを送るには、デスクトップが出す確認（リモート操作の許可）で許可してください。"
                "確認は、「許可を求める」を押すか、Wayland のアプリに貼るときに出ます。それまでは Xwayland のアプリにだけ送ります。"));
    else if (capabilities[Capability::pasteKeystroke].state == State::xwaylandOnly && facts.remoteDesktopPortal)
        todo(Capability::pasteKeystroke,
            QCoreApplication::translate("Capabilities",
                "このデスクトップでキーを送れるのは、Xwayland のアプリにだけです。"
                "「リモートデスクトップのポータルでキーを送る」をオンにすると、デスクトップの確認のあと、ほかのアプリにも送れます。"));
    else if (capabilities[Capability::pasteKeystroke].state == State::xwaylandOnly)
        todo(Capability::pasteKeystroke,
            QCoreApplication::translate("Capabilities",
                "このデスクトップでキーを送れるのは、Xwayland のアプリにだけです。ほかのアプリには、"
                "クリップがクリップボードに置かれるので、Ctrl+V で貼ってください。"));
    else if (facts.session == Session::Kind::x11)
        todo(Capability::pasteKeystroke,
            QCoreApplication::translate("Capabilities", "X サーバーに XTEST 拡張がなく、ほかのアプリにキーを送れません。%1").arg(pressCtrlV));
    else
        todo(Capability::pasteKeystroke,
            QCoreApplication::translate("Capabilities", "このデスクトップでは、ほかのアプリにキーを送れません。%1").arg(pressCtrlV));

    switch (capabilities[Capability::hotKeys].state) {
    case State::needsPermission:
        todo(Capability::hotKeys, QCoreApplication::translate("Capabilities", "キーを使うには、デスクトップが出す確認で許可してください。"));
        break;
    case State::taken: {
        QStringList held;
        // Names only combinations that are both bound and held elsewhere. If just the opening keys
        // are taken and they are Ctrl+Alt+V, the text speaks of Ctrl+Alt+V alone.
        if (bindings.open && bindings.openTaken)
            held << bindings.open->display();
        if (bindings.sequential && bindings.sequentialTaken)
            held << bindings.sequential->display();
        todo(Capability::hotKeys,
            QCoreApplication::translate("Capabilities", "%1 は、ほかのプログラムが使っています。設定の「キー」で別のキーを選んでください。")
                .arg(Language::locale().createSeparatedList(held)));
        break;
    }
    case State::unavailable: {
        // Only the two texts are used from this status; the row keeps the state and obstacle it
        // was given above.
        const CapabilityStatus byHand = bindByHand(facts.compositor, bindings);
        todo(Capability::hotKeys, byHand.todo, byHand.lines);
        break;
    }
    // The other states have no advice here, so such a row goes without a text unless the lost
    // connection gave it one.
    default:
        break;
    }

    if (capabilities[Capability::sequentialPaste].state == State::xwaylandOnly)
        todo(Capability::sequentialPaste,
            QCoreApplication::translate("Capabilities", "Xwayland のアプリに貼るときだけ、次のクリップに進みます。"));
    else
        todo(Capability::sequentialPaste,
            QCoreApplication::translate("Capabilities", "コピーの記録と直接貼るが、どちらも使えるデスクトップでだけ使えます。"));
    // Likewise without effect while the panel works.
    todo(Capability::panel, QCoreApplication::translate("Capabilities", "パネルと設定の窓は Xwayland で開きます。パッケージ xwayland を入れてください。"));
    return statuses;
}

// Fixed, untranslated names for report(); title() has the ones shown to the user. A value outside
// the enum gives an empty name.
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

// The state's counterpart to key(), also independent of the language.
QByteArray word(CapabilityState state)
{
    switch (state) {
    case CapabilityState::working: return "working";
    case CapabilityState::xwaylandOnly: return "xwayland-only";
    case CapabilityState::needsPermission: return "needs-permission";
    case CapabilityState::taken: return "taken";
    case CapabilityState::unavailable: return "unavailable";
    }
    return {};
}

// One "key=word" line per row, with a second line where a desktop entry is lacking. An unavailable
// front application for that reason gives "front-app=unavailable" and then
// "front-app.needs=desktop-entry". Each line ends in a newline, and an empty list gives empty
// text.
QByteArray report(const QList<CapabilityStatus>& statuses)
{
    QByteArray text;
    for (const CapabilityStatus& status : statuses) {
        text += key(status.capability) + '=' + word(status.state) + '\n';
        if (status.obstacle == Obstacle::desktopEntry)
            text += key(status.capability) + ".needs=desktop-entry\n";
    }
    return text;
}

// Judged by the obstacle and not by the state, so one such row is enough; an empty list answers
// false.
bool needsDesktopEntry(const QList<CapabilityStatus>& statuses)
{
    return std::any_of(statuses.cbegin(), statuses.cend(),
        [](const CapabilityStatus& status) { return status.obstacle == Obstacle::desktopEntry; });
}

// Translated at each call, so the titles follow the translator installed at that moment.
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
        // What reaches Xwayland applications is not missing: its row says how far it goes.
        // Nor is what works in part while a permission waits (it names how).
        const bool partly = status.state == CapabilityState::needsPermission && !status.means.isEmpty();
        // Taken keys count as missing. A row waiting for permission counts only while it names no
        // mechanism: with XTEST filled in by assess() it is passed over, with nothing filled in it
        // is listed.
        if (status.state != CapabilityState::working && status.state != CapabilityState::xwaylandOnly && !partly)
            titles << title(status.capability);
    }
    // Joined the way the locale writes a list; the text is empty when nothing is missing.
    return Language::locale().createSeparatedList(titles);
}

}  // namespace Capabilities
