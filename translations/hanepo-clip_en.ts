<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AppChooser</name>
    <message>
        <source>アプリを足す</source>
        <translation>Add an Application</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>足す</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>やめる</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>このデスクトップでは直接貼れません</source>
        <translation>Direct paste does not work on this desktop</translation>
    </message>
    <message>
        <source>履歴を読めませんでした</source>
        <translation>The history could not be read</translation>
    </message>
    <message>
        <source>壊れたファイルは clips.corrupt-…json として横に残しました。新しい履歴から始めます。</source>
        <translation>The damaged file was kept beside it as clips.corrupt-….json. A new history begins.</translation>
    </message>
    <message>
        <source>履歴を保存できません</source>
        <translation>The history cannot be saved</translation>
    </message>
    <message>
        <source>%1
コピーは記録しますが、終了すると消えます。</source>
        <translation>%1
Copies are still recorded, but they are lost when the program quits.</translation>
    </message>
    <message>
        <source>%1
コピーは記録し、変更のたびにもう一度保存を試みます。</source>
        <translation>%1
Copies are still recorded, and saving is tried again at every change.</translation>
    </message>
    <message>
        <source>履歴をまた保存しています</source>
        <translation>The history is saved again</translation>
    </message>
    <message>
        <source>履歴のフォルダ「%1」に保存できるようになりました。</source>
        <translation>The history folder “%1” can be written to again.</translation>
    </message>
    <message>
        <source>はねぽクリップ（一時停止中）</source>
        <translation>Hanepo Clip (paused)</translation>
    </message>
    <message>
        <source>履歴を保存していません</source>
        <translation>The history is not being saved</translation>
    </message>
    <message>
        <source>クリップボードにつながっていません</source>
        <translation>Not connected to the clipboard</translation>
    </message>
    <message>
        <source>コピーしました: Ctrl+V で貼り付けてください</source>
        <translation>Copied: press Ctrl+V to paste</translation>
    </message>
    <message>
        <source>前面のウィンドウにはキーを送れないため、クリップをクリップボードに置きました。</source>
        <translation>Keys cannot be sent to the window in front, so the clip was put on the clipboard.</translation>
    </message>
</context>
<context>
    <name>Capabilities</name>
    <message>
        <source>%1（%2）</source>
        <comment>a command and its keys</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>sway ではアプリがキーを取れません。~/.config/sway/config に次の行を足して、swaymsg reload を実行してください。</source>
        <translation>In sway, applications cannot take keys. Add these lines to ~/.config/sway/config, then run swaymsg reload.</translation>
    </message>
    <message>
        <source>キーを取る GlobalShortcuts ポータルがありません。~/.config/hypr/hyprland.conf に次の行を足してください。</source>
        <translation>There is no GlobalShortcuts portal to take keys. Add these lines to ~/.config/hypr/hyprland.conf.</translation>
    </message>
    <message>
        <source>この GNOME ではアプリがキーを取れません（GNOME 48 からはポータルで取れます）。設定 → キーボード → キーボードショートカットの表示とカスタマイズ → カスタムショートカット で、次のコマンドとキーを追加してください。</source>
        <translation>In this version of GNOME, applications cannot take keys (from GNOME 48 on, they can through the portal). In Settings → Keyboard → View and Customize Shortcuts → Custom Shortcuts, add these commands with their keys.</translation>
    </message>
    <message>
        <source>COSMIC ではアプリがキーを取れません。設定 → キーボード → キーボードショートカット → カスタムショートカット で、次のコマンドとキーを追加してください。</source>
        <translation>In COSMIC, applications cannot take keys. In Settings → Keyboard → Keyboard Shortcuts → Custom Shortcuts, add these commands with their keys.</translation>
    </message>
    <message>
        <source>KDE のショートカットのサービス（kglobalaccel）が見つかりません。システム設定 → キーボード → ショートカット で、次のコマンドとキーを追加してください。</source>
        <translation>KDE’s shortcut service (kglobalaccel) was not found. In System Settings → Keyboard → Shortcuts, add these commands with their keys.</translation>
    </message>
    <message>
        <source>このデスクトップではアプリがキーを取れません。デスクトップの設定で、次のコマンドとキーを追加してください。</source>
        <translation>On this desktop, applications cannot take keys. In the desktop’s settings, add these commands with their keys.</translation>
    </message>
    <message>
        <source>クリップはクリップボードに置かれるので、Ctrl+V で貼ってください。</source>
        <translation>The clip is put on the clipboard: paste it with Ctrl+V.</translation>
    </message>
    <message>
        <source>X11 のディスプレイにつながりません。デスクトップのセッションの中で起動してください。</source>
        <translation>Cannot connect to the X11 display. Start the program from within a desktop session.</translation>
    </message>
    <message>
        <source>COSMIC はクリップボードを見張る手段を、COSMIC_DATA_CONTROL_ENABLED=1 が設定されたときだけ出します。これを環境に設定して、ログインし直してください。</source>
        <translation>COSMIC offers a way to watch the clipboard only when COSMIC_DATA_CONTROL_ENABLED=1 is set. Set it in the environment and log in again.</translation>
    </message>
    <message>
        <source>このデスクトップはクリップボードを見張る手段（data-control）を出していません。Xwayland のアプリのコピーだけを記録します。</source>
        <translation>This desktop offers no way to watch the clipboard (data-control). Only copies from Xwayland applications are recorded.</translation>
    </message>
    <message>
        <source>このデスクトップはウィンドウの一覧を出していません。コピー元のアプリは Xwayland のアプリのときだけわかり、「記録しないアプリ」もそれらにだけ効きます。</source>
        <translation>This desktop does not list its windows. The application a copy comes from is known only for Xwayland applications, and “Apps Not Recorded” applies to those alone.</translation>
    </message>
    <message>
        <source>X サーバーに XTEST 拡張がなく、ほかのアプリにキーを送れません。%1</source>
        <translation>The X server has no XTEST extension, so keys cannot be sent to other applications. %1</translation>
    </message>
    <message>
        <source>キーを使うには、デスクトップが出す確認で許可してください。</source>
        <translation>To use the keys, allow them when the desktop asks.</translation>
    </message>
    <message>
        <source>コピーの記録と直接貼るが、どちらも使えるデスクトップでだけ使えます。</source>
        <translation>Works only on a desktop where both recording copies and direct paste work.</translation>
    </message>
    <message>
        <source>パネルと設定の窓は Xwayland で開きます。パッケージ xwayland を入れてください。</source>
        <translation>The panel and the settings window open through Xwayland. Install the xwayland package.</translation>
    </message>
    <message>
        <source>デスクトップ（コンポジタ）がこのプログラムとの接続を切りました。つなぎ直しを続けています。とても多くの種類を並べたコピーがクリップボードにあると、つなぎ直せません。ほかのアプリで何かをコピーし直すと直ります。</source>
        <translation>The desktop (compositor) closed its connection to this program. Reconnecting continues. While the clipboard holds a copy offered in a great many formats, reconnecting fails; copying something else in another application mends it.</translation>
    </message>
    <message>
        <source>コピーの記録</source>
        <translation>Recording copies</translation>
    </message>
    <message>
        <source>コピー元のアプリ</source>
        <translation>Source application</translation>
    </message>
    <message>
        <source>直接貼る</source>
        <translation>Direct paste</translation>
    </message>
    <message>
        <source>ホットキー</source>
        <translation>Hot keys</translation>
    </message>
    <message>
        <source>順番に貼る</source>
        <translation>Sequential paste</translation>
    </message>
    <message>
        <source>パネル</source>
        <translation>Panel</translation>
    </message>
    <message>
        <source>このデスクトップでキーを送れるのは、Xwayland のアプリにだけです。ほかのアプリには、クリップがクリップボードに置かれるので、Ctrl+V で貼ってください。</source>
        <translation>On this desktop, keys can be sent only to Xwayland applications. For other applications the clip is put on the clipboard: paste it with Ctrl+V.</translation>
    </message>
    <message>
        <source>%1 は、ほかのプログラムが使っています。設定の「キー」で別のキーを選んでください。</source>
        <translation>Another program uses %1. Choose a different key under “Keys” in the settings.</translation>
    </message>
    <message>
        <source>Xwayland のアプリに貼るときだけ、次のクリップに進みます。</source>
        <translation>Moves on to the next clip only when pasting into Xwayland applications.</translation>
    </message>
    <message>
        <source>このデスクトップでは、ほかのアプリにキーを送れません。%1</source>
        <translation>On this desktop, keys cannot be sent to other applications. %1</translation>
    </message>
    <message>
        <source>すべてのアプリにキーを送るには、デスクトップが出す確認（リモート操作の許可）で許可してください。確認は、「許可を求める」を押すか、Wayland のアプリに貼るときに出ます。それまでは Xwayland のアプリにだけ送ります。</source>
        <translation>To send keys to every application, allow it in the desktop&apos;s question (remote interaction). The question comes when you press “Ask for Permission” or when you paste into a Wayland application. Until then keys reach Xwayland applications only.</translation>
    </message>
    <message>
        <source>このデスクトップでキーを送れるのは、Xwayland のアプリにだけです。「リモートデスクトップのポータルでキーを送る」をオンにすると、デスクトップの確認のあと、ほかのアプリにも送れます。</source>
        <translation>On this desktop, keys reach Xwayland applications only. Turn on “Send keys through the remote desktop portal” to reach other applications too, after the desktop asks you.</translation>
    </message>
    <message>
        <source>パッケージか cmake --install で入れたものを起動するか、設定の「このデスクトップで」にある「このプログラムを KDE に登録」でこのプログラムのエントリーを書いて、起動し直してください。</source>
        <translation>Start the copy installed by the package or by cmake --install, or write an entry for this program with “Register this program with KDE” under “On This Desktop” in the settings and start it again. </translation>
    </message>
    <message>
        <source>KDE はウィンドウの一覧を、デスクトップエントリーに場所が書かれたプログラムにだけ渡します。</source>
        <translation>KDE hands its window list only to a program whose location a desktop entry names. </translation>
    </message>
    <message>
        <source>それまでは、コピー元のアプリは Xwayland のアプリのときだけわかり、「記録しないアプリ」もそれらにだけ効きます。</source>
        <translation>Until then, the application a copy comes from is known only for Xwayland applications, and “Apps Not Recorded” applies to those alone.</translation>
    </message>
    <message>
        <source>KDE はキーを送る手段（fake input）を、デスクトップエントリーに場所が書かれたプログラムにだけ渡します。</source>
        <translation>KDE hands its way of typing keys (fake input) only to a program whose location a desktop entry names. </translation>
    </message>
    <message>
        <source>それまでは、%1</source>
        <translation>Until then: %1</translation>
    </message>
</context>
<context>
    <name>CardFace</name>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>リンク</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>画像</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>今</source>
        <translation>Now</translation>
    </message>
    <message numerus="yes">
        <source>%n分前</source>
        <translation>
            <numerusform>%n min ago</numerusform>
            <numerusform>%n min ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n時間前</source>
        <translation>
            <numerusform>%n hour ago</numerusform>
            <numerusform>%n hours ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n日前</source>
        <translation>
            <numerusform>%n day ago</numerusform>
            <numerusform>%n days ago</numerusform>
        </translation>
    </message>
    <message>
        <source>M/d</source>
        <comment>month and day of a date</comment>
        <translation>MMM d</translation>
    </message>
    <message numerus="yes">
        <source>ほか %n</source>
        <comment>the number of further files</comment>
        <translation>
            <numerusform>%n more</numerusform>
            <numerusform>%n more</numerusform>
        </translation>
    </message>
    <message>
        <source>%1、%2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1、%2から、%3</source>
        <translation>%1, from %2, %3</translation>
    </message>
    <message>
        <source>%1「%2」、%3</source>
        <translation>%1 “%2”, %3</translation>
    </message>
    <message>
        <source>%1「%2」、%3から、%4</source>
        <translation>%1 “%2”, from %3, %4</translation>
    </message>
    <message>
        <source>選択した文字から記録</source>
        <translation>Recorded from selected text</translation>
    </message>
    <message>
        <source>選択した文字から記録</source>
        <comment>said after the rest of the card, mid-sentence</comment>
        <translation>recorded from selected text</translation>
    </message>
</context>
<context>
    <name>ClearAlert</name>
    <message>
        <source>履歴を全部消す</source>
        <translation>Clear the whole history?</translation>
    </message>
    <message>
        <source>ピンボードは残ります。元に戻せません。</source>
        <translation>Pinboards are kept. This cannot be undone.</translation>
    </message>
    <message>
        <source>消す</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>やめる</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ClipEditor</name>
    <message>
        <source>クリップを編集</source>
        <translation>Edit Clip</translation>
    </message>
    <message>
        <source>クリップの文字</source>
        <translation>Clip text</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>やめる</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ClipMenu</name>
    <message>
        <source>貼る</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>書式なしで貼る</source>
        <translation>Paste as Plain Text</translation>
    </message>
    <message>
        <source>整えて貼る</source>
        <translation>Paste Tidied</translation>
    </message>
    <message>
        <source>ピンボードへ</source>
        <translation>Pin to</translation>
    </message>
    <message>
        <source>新しいピンボード…</source>
        <translation>New Pinboard…</translation>
    </message>
    <message>
        <source>名前を付ける…</source>
        <translation>Name…</translation>
    </message>
    <message>
        <source>ピンボードから外す</source>
        <translation>Remove from Pinboard</translation>
    </message>
    <message>
        <source>消す</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>文字を編集…</source>
        <translation>Edit Text…</translation>
    </message>
</context>
<context>
    <name>HistoryArchive</name>
    <message>
        <source>壊れているか、履歴のアーカイブではありません。</source>
        <translation>The file is damaged or is not a history archive.</translation>
    </message>
    <message>
        <source>フォルダの外を指す名前「%1」が入っています。</source>
        <translation>It holds a name leading outside its folder: “%1”.</translation>
    </message>
    <message>
        <source>リンクや特殊なファイル「%1」が入っています。</source>
        <translation>It holds a link or special file: “%1”.</translation>
    </message>
    <message>
        <source>大きすぎるファイル「%1」が入っています。</source>
        <translation>It holds a file that is too large: “%1”.</translation>
    </message>
    <message>
        <source>入っているファイルが多すぎます。</source>
        <translation>It holds too many files.</translation>
    </message>
    <message>
        <source>同じ名前のファイル「%1」が二つ入っています。</source>
        <translation>It holds two files named “%1”.</translation>
    </message>
    <message>
        <source>「%1」に書き出せませんでした（%2）。</source>
        <translation>Could not write “%1” (%2).</translation>
    </message>
    <message>
        <source>開けません（%1）。</source>
        <translation>Cannot open it (%1).</translation>
    </message>
    <message>
        <source>普通のファイルではありません。</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <source>圧縮されたアーカイブは読めません。書き出したままのファイルを選んでください。</source>
        <translation>Compressed archives cannot be read. Choose the file as it was exported.</translation>
    </message>
    <message>
        <source>clips.json が入っていません。履歴のアーカイブではありません。</source>
        <translation>It holds no clips.json; it is not a history archive.</translation>
    </message>
    <message>
        <source>中の clips.json が壊れています。</source>
        <translation>The clips.json inside is damaged.</translation>
    </message>
    <message>
        <source>clips.json にある「%1」が入っていません。</source>
        <translation>“%1”, named in clips.json, is missing.</translation>
    </message>
    <message>
        <source>履歴のフォルダに書き込めませんでした（%1）。</source>
        <translation>Could not write to the history folder (%1).</translation>
    </message>
</context>
<context>
    <name>HistoryFolder</name>
    <message>
        <source>「%1」</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>履歴のフォルダ%1を開けません（%2）。</source>
        <translation>The history folder %1 cannot be opened (%2).</translation>
    </message>
    <message>
        <source>履歴のフォルダ%1はフォルダではありません。</source>
        <translation>The history folder %1 is not a folder.</translation>
    </message>
    <message>
        <source>履歴のフォルダ%1はほかのユーザーのものなので使いません。</source>
        <translation>The history folder %1 belongs to another user, so it is not used.</translation>
    </message>
    <message>
        <source>履歴のフォルダ%1はほかのユーザーも書き込めるので使いません。自分だけのものにするには chmod 700 を使ってください。</source>
        <translation>Other users can write to the history folder %1, so it is not used. To make it yours alone, use chmod 700.</translation>
    </message>
    <message>
        <source>%1はフォルダではないので、履歴に使いません。</source>
        <translation>%1 is not a folder, so it is not used for the history.</translation>
    </message>
    <message>
        <source>フォルダ%1には履歴ではないファイルがあるので、履歴に使いません。</source>
        <translation>The folder %1 holds files that are not a history, so it is not used for the history.</translation>
    </message>
</context>
<context>
    <name>HistoryTransfer</name>
    <message>
        <source>履歴を書き出す</source>
        <translation>Export History</translation>
    </message>
    <message>
        <source>履歴を読み込む</source>
        <translation>Import History</translation>
    </message>
    <message>
        <source>履歴のアーカイブ (*.tar)</source>
        <translation>History archives (*.tar)</translation>
    </message>
    <message>
        <source>履歴を書き出せませんでした</source>
        <translation>Could not export the history</translation>
    </message>
    <message>
        <source>履歴を書き出しました</source>
        <translation>History exported</translation>
    </message>
    <message>
        <source>履歴を読み込めませんでした</source>
        <translation>Could not import the history</translation>
    </message>
    <message>
        <source>今の履歴は変わっていません。</source>
        <translation>Your current history has not changed.</translation>
    </message>
    <message numerus="yes">
        <source>%n 件のクリップを加えました。</source>
        <translation>
            <numerusform>Added %n clip.</numerusform>
            <numerusform>Added %n clips.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 個のピンボードを加えました。</source>
        <translation>
            <numerusform>Added %n pinboard.</numerusform>
            <numerusform>Added %n pinboards.</numerusform>
        </translation>
    </message>
    <message>
        <source>履歴を読み込みました</source>
        <translation>History imported</translation>
    </message>
</context>
<context>
    <name>IgnoredApps</name>
    <message>
        <source>%1（このコンピューターに無い）</source>
        <translation>%1 (not on this computer)</translation>
    </message>
</context>
<context>
    <name>KWinFakeInput</name>
    <message>
        <source>はねぽクリップ</source>
        <translation>Hanepo Clip</translation>
    </message>
    <message>
        <source>選んだクリップを、前にいたアプリに貼るため</source>
        <translation>To paste the chosen clip into the application you came from</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>はねぽクリップ</source>
        <translation>Hanepo Clip</translation>
    </message>
</context>
<context>
    <name>NamePrompt</name>
    <message>
        <source>やめる</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PasteAlerts</name>
    <message>
        <source>直接貼るには X11 のセッションが要ります</source>
        <translation>Direct paste needs an X11 session</translation>
    </message>
    <message>
        <source>ほかのアプリにキー入力を送るには、XTEST 拡張のある X11 ディスプレイで動かす必要があります。それまでは、クリップはクリップボードに置くだけになるので、手で貼り付けてください。</source>
        <translation>Sending keystrokes to other applications needs an X11 display with the XTEST extension. Until then, clips are only put on the clipboard: paste them yourself.</translation>
    </message>
    <message>
        <source>順番に貼るを始められません</source>
        <translation>Sequential paste cannot start</translation>
    </message>
    <message>
        <source>ほかのアプリが Ctrl+V を押さえているため、キーを見張れません。そのアプリを閉じてから、もう一度お試しください。</source>
        <translation>Another application holds Ctrl+V, so the key cannot be watched. Close that application and try again.</translation>
    </message>
</context>
<context>
    <name>PermissionHelp</name>
    <message>
        <source>直接貼る・順番に貼るは、貼り付けのキーを前のアプリに送り、押された貼り付けのキーを見て動きます。Linux ではこのための許可や設定画面はなく、XTEST 拡張のある X11 のディスプレイで動いていれば使えます。</source>
        <translation>Direct paste and sequential paste send the paste key to the application you came from, and watch for the paste key being pressed. Linux has no permission or settings page for this: they work whenever the program runs on an X11 display with the XTEST extension.</translation>
    </message>
    <message>
        <source>%1ログインするときに X11（Xorg）のセッションを選んでください。</source>
        <translation>%1 When you log in, choose an X11 (Xorg) session.</translation>
    </message>
    <message>
        <source>アクセシビリティ</source>
        <translation>Accessibility</translation>
    </message>
    <message>
        <source>このセッションでは直接貼る・順番に貼るが使えます。</source>
        <translation>Direct paste and sequential paste work in this session.</translation>
    </message>
    <message>
        <source>このセッションでは直接貼る・順番に貼るが使えません。</source>
        <translation>Direct paste and sequential paste do not work in this session.</translation>
    </message>
    <message>
        <source>貼り付け</source>
        <translation>Clipboard</translation>
    </message>
    <message>
        <source>コピーを読む許可：常に許可</source>
        <translation>Permission to read copies: always allowed</translation>
    </message>
    <message>
        <source>X11 では、ほかのアプリがコピーしたものを読むのに許可は要りません。設定画面もありません。</source>
        <translation>On X11, reading what other applications copy needs no permission, and there is no settings page for it.</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message numerus="yes">
        <source>%n日</source>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
    <message>
        <source>1週間</source>
        <translation>1 week</translation>
    </message>
    <message>
        <source>1年</source>
        <translation>1 year</translation>
    </message>
    <message>
        <source>ずっと</source>
        <translation>Forever</translation>
    </message>
    <message numerus="yes">
        <source>%n件</source>
        <translation>
            <numerusform>%n clip</numerusform>
            <numerusform>%n clips</numerusform>
        </translation>
    </message>
    <message>
        <source>上限なし</source>
        <translation>No limit</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>キー</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>使用中</source>
        <translation>In use</translation>
    </message>
    <message>
        <source>他のアプリが使っているキー＝別のキーにしてください</source>
        <translation>Another application uses this key: choose a different one</translation>
    </message>
    <message>
        <source>残す</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>期間</source>
        <translation>For</translation>
    </message>
    <message>
        <source>件数</source>
        <translation>Up to</translation>
    </message>
    <message>
        <source>履歴を全部消す</source>
        <translation>Clear the Whole History</translation>
    </message>
    <message>
        <source>記録しないアプリ</source>
        <translation>Apps Not Recorded</translation>
    </message>
    <message>
        <source>アプリを足す</source>
        <translation>Add an application</translation>
    </message>
    <message>
        <source>外す</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>選んだアプリを外す</source>
        <translation>Remove the selected application</translation>
    </message>
    <message>
        <source>許可</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>直接貼る・順番に貼るに要る</source>
        <translation>Needed for direct paste and sequential paste</translation>
    </message>
    <message>
        <source>アクセシビリティ</source>
        <translation>Accessibility</translation>
    </message>
    <message>
        <source>コピーを読むのに要る</source>
        <translation>Needed to read copies</translation>
    </message>
    <message>
        <source>貼り付け</source>
        <translation>Clipboard</translation>
    </message>
    <message>
        <source>起動</source>
        <translation>Startup</translation>
    </message>
    <message>
        <source>ログイン時に起動</source>
        <translation>Start at login</translation>
    </message>
    <message>
        <source>パネルを開くキーは、下の「このデスクトップで」のとおりに割り当ててください。</source>
        <translation>Assign the key that opens the panel as “On This Desktop” below describes.</translation>
    </message>
    <message>
        <source>パネルは %1 で開きます。</source>
        <translation>%1 opens the panel.</translation>
    </message>
    <message>
        <source>パネルを開くキーは下で決められます。</source>
        <translation>The key that opens the panel can be chosen below.</translation>
    </message>
    <message>
        <source>システムトレイが見つからないので、トレイのメニューはこの「メニュー」ボタンにあります。%1</source>
        <translation>No system tray was found, so the tray’s menu is under this “Menu” button. %1</translation>
    </message>
    <message>
        <source>メニュー</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>このデスクトップでは、%1が使えません。どうすればよいかは、下の「このデスクトップで」にあります。</source>
        <translation>Not available on this desktop: %1. “On This Desktop” below says what to do.</translation>
    </message>
    <message>
        <source>このデスクトップで</source>
        <translation>On This Desktop</translation>
    </message>
    <message>
        <source>許可を求める</source>
        <translation>Ask for Permission</translation>
    </message>
    <message>
        <source>使える</source>
        <translation>Working</translation>
    </message>
    <message>
        <source>許可が要る</source>
        <translation>Needs permission</translation>
    </message>
    <message>
        <source>使えない</source>
        <translation>Not available</translation>
    </message>
    <message>
        <source>許可あり</source>
        <translation>Allowed</translation>
    </message>
    <message>
        <source>パネルを開く %1 は、ほかのプログラムが使っています。下の「キー」で別のキーを選んでください。</source>
        <translation>Another program uses %1, the key that opens the panel. Choose a different key under “Keys” below.</translation>
    </message>
    <message>
        <source>Xwayland のアプリでだけ使える</source>
        <translation>Works with Xwayland applications only</translation>
    </message>
    <message>
        <source>ほかのプログラムが使っている</source>
        <translation>In use by another program</translation>
    </message>
    <message>
        <source>出さない</source>
        <translation>None</translation>
    </message>
    <message>
        <source>3件</source>
        <translation>3</translation>
    </message>
    <message>
        <source>5件</source>
        <translation>5</translation>
    </message>
    <message>
        <source>10件</source>
        <translation>10</translation>
    </message>
    <message>
        <source>メニューに出す最近のクリップ</source>
        <translation>Recent clips in the menu</translation>
    </message>
    <message>
        <source>選択した文字も記録</source>
        <translation>Record selected text too</translation>
    </message>
    <message numerus="yes">
        <source>マウスで選んだ文字（%n文字以上）もコピーと同じように記録します。パネルで %1 と検索すると、それだけが出ます</source>
        <translation>
            <numerusform>Text selected with the mouse (%n character or more) is recorded like a copy. Search the panel for %1 to list only these</numerusform>
            <numerusform>Text selected with the mouse (%n characters or more) is recorded like a copy. Search the panel for %1 to list only these</numerusform>
        </translation>
    </message>
    <message>
        <source>このプログラムを KDE に登録</source>
        <translation>Register this program with KDE</translation>
    </message>
    <message>
        <source>%1 に、このプログラム（%2）を書きました。KDE がこれを読むのはプログラムが起動するときです。はねぽクリップを終了して、もう一度起動してください。</source>
        <translation>Wrote this program (%2) into %1. KDE reads it when the program starts: quit Hanepo Clip and start it again.</translation>
    </message>
    <message>
        <source>%1 を書けませんでした。</source>
        <translation>Could not write %1.</translation>
    </message>
    <message>
        <source>リモートデスクトップのポータルでキーを送る</source>
        <translation>Send keys through the remote desktop portal</translation>
    </message>
    <message>
        <source>Wayland のアプリにもキーを送れるようにします。オンにすると、デスクトップが「リモート操作を許可」するかを確認します。</source>
        <translation>Lets keys reach Wayland applications too. When you turn it on, the desktop asks whether to allow remote interaction.</translation>
    </message>
    <message>
        <source>このプログラムの場所を書いたデスクトップエントリーを作ります。KDE はそれを見て、キーを送る手段とウィンドウの一覧を渡します</source>
        <translation>Writes a desktop entry naming this program’s location; KDE reads it and hands over its way of typing keys and its window list</translation>
    </message>
</context>
<context>
    <name>ShortcutField</name>
    <message>
        <source>キーを押す</source>
        <translation>Press keys</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>押してからキーを押す（delete＝なし・esc＝やめる）</source>
        <translation>Click, then press the keys (Delete: none, Esc: cancel)</translation>
    </message>
    <message>
        <source>%1、%2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>Shortcuts</name>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>順番に貼る</source>
        <translation>Sequential paste</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>履歴のフォルダ「%1」に書き込めません（%2）。</source>
        <translation>The history folder “%1” cannot be written to (%2).</translation>
    </message>
    <message>
        <source>履歴を守るロック「%1」を取れません（%2）。</source>
        <translation>The lock “%1” that protects the history cannot be taken (%2).</translation>
    </message>
</context>
<context>
    <name>StackBadge</name>
    <message>
        <source>順番に貼る</source>
        <translation>Sequential paste</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>順番に貼るをやめる</source>
        <translation>Stop Sequential Paste</translation>
    </message>
    <message>
        <source>順番に貼る</source>
        <translation>Sequential Paste</translation>
    </message>
    <message>
        <source>記録を再開</source>
        <translation>Resume Recording</translation>
    </message>
    <message>
        <source>一時停止</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>直接貼るには許可が要る</source>
        <translation>Direct Paste Needs Permission</translation>
    </message>
    <message>
        <source>コピーを読む許可が要る</source>
        <translation>Reading Copies Needs Permission</translation>
    </message>
    <message>
        <source>設定…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>履歴を全部消す…</source>
        <translation>Clear the Whole History…</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>履歴を書き出す…</source>
        <translation>Export History…</translation>
    </message>
    <message>
        <source>履歴を読み込む…</source>
        <translation>Import History…</translation>
    </message>
</context>
<context>
    <name>Store</name>
    <message>
        <source>読めない履歴 clips.json を横に移せませんでした（%1）。上書きしないよう、この間の記録は保存しません。</source>
        <translation>The unreadable history clips.json could not be moved aside (%1). So that it is not overwritten, nothing recorded meanwhile is saved.</translation>
    </message>
    <message>
        <source>履歴のフォルダ「%1」に保存できません（%2）。</source>
        <translation>The history cannot be saved in the folder “%1” (%2).</translation>
    </message>
</context>
<context>
    <name>Strip</name>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>一時停止中</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>一時停止中（コピーを記録していない）</source>
        <translation>Paused (copies are not recorded)</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>Nothing here</translation>
    </message>
    <message>
        <source>履歴</source>
        <translation>History</translation>
    </message>
    <message>
        <source>ピンボードを作る</source>
        <translation>New pinboard</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>名前を変える…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>ピンボードの名前</source>
        <translation>Pinboard name</translation>
    </message>
    <message>
        <source>消す</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>ピンボード</source>
        <translation>Pinboards</translation>
    </message>
    <message>
        <source>クリップ</source>
        <translation>Clips</translation>
    </message>
</context>
<context>
    <name>Tidy</name>
    <message>
        <source>前後の空白を取る</source>
        <translation>Trim Surrounding Blanks</translation>
    </message>
    <message>
        <source>改行をつなぐ</source>
        <translation>Join Broken Lines</translation>
    </message>
    <message>
        <source>全角英数を半角に</source>
        <translation>Full-Width Letters and Digits to Half-Width</translation>
    </message>
</context>
</TS>
