#!/usr/bin/python3
# What a screen reader finds in the program, read as one does: through the
# AT-SPI registry of a session bus of the test's own. The panel's cards are
# list items with a spoken name, plain-text content and a selection that moves
# with the arrow keys (and says so); the chips are radio buttons with a checked
# state and a press action; the search field and the settings window's controls
# are named or labelled.
#
# Run by ctest under support/run-x11.sh and dbus-run-session:
#   accessibility-test.py HANEPO_CLIP
import os
import subprocess
import sys
import tempfile

import pyatspi

from atspi_reader import application, check, clip, find_all, finish, states, wait_until, write_history

PROGRAM = sys.argv[1]


def write_clips(folder):
    write_history(folder, [
        clip("text", "架空の文字\n二行目 <b>&amp;</b>", 150, app="org.example.Editor", appName="架空のエディタ"),
        clip("text", "こんにちは", 10, title="挨拶"),
        clip("link", " https://example.org/lunch?day=1\n", 7300),
        clip("file", "/tmp/架空の見積もり.pdf\n/tmp/b.txt", 30),
        clip("image", "", 5, width=40, height=30),
    ], ["仕事"])


def first(root, role, name=None):
    matches = find_all(root, role, name)
    return matches[0] if matches else None


def actions(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def showing_list():
    for found in find_all(application(), "list", "クリップ"):
        if "showing" in states(found):
            return found
    return None


def main():
    home = tempfile.mkdtemp()
    history = os.path.join(home, "history")
    write_clips(history)
    env = dict(os.environ, HANEPO_CLIP_DIR=history, XDG_CONFIG_HOME=home + "/config",
               XDG_DATA_HOME=home + "/data", XDG_RUNTIME_DIR=home, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([PROGRAM], env=env)
    try:
        if not wait_until(application):
            check(False, "the program appears in the AT-SPI registry")
            return
        subprocess.run([PROGRAM, "--toggle"], env=env, timeout=60)
        cards = wait_until(showing_list)
        check(cards is not None, "the panel shows a list named クリップ")
        if cards is None:
            return
        panel(cards)
        chips()
        settings(home + "/config")
    finally:
        program.terminate()
        program.wait(30)


def panel(cards):
    # The keys below go where the keyboard is: wait until the panel has it.
    def search_focused():
        search = first(application(), "text", "検索")
        return search is not None and "focused" in states(search)
    check(wait_until(search_focused), "the focused search field is named 検索")

    items = [child for child in cards if child is not None]
    expected = [
        ("文字「架空の文字 二行目 <b>&amp;</b>」、架空のエディタから、2分前", "架空の文字\n二行目 <b>&amp;</b>"),
        ("文字「挨拶」、今", "こんにちは"),
        ("リンク「example.org」、2時間前", "https://example.org/lunch?day=1"),
        ("ファイル「架空の見積もり.pdf ほか 1」、今", "/tmp/架空の見積もり.pdf\n/tmp/b.txt"),
        ("画像「40×30」、今", "40×30"),
    ]
    check([item.getRoleName() for item in items] == ["list item"] * len(expected),
          "every card is a list item: %s" % [item.getRoleName() for item in items])
    for item, (name, description) in zip(items, expected):
        check(item.name == name, "card name %r, expected %r" % (item.name, name))
        check(item.description == description, "card content %r, expected %r" % (item.description, description))
        check({"Press", "ShowMenu"} <= set(actions(item)), "card %r can be pressed and its menu shown" % name)
    check(["selected" in states(item) for item in items] == [True, False, False, False, False],
          "only the first card is selected when the panel opens")

    # The selection follows the arrow key, and the reader is told.
    heard = []
    def listen(event):
        heard.append((event.type, event.source.name if event.source else None, event.detail1))
    pyatspi.Registry.registerEventListener(listen, "object:state-changed:selected", "focus:")
    subprocess.run(["xdotool", "key", "Right"], check=True)
    second = items[1].name
    check(wait_until(lambda: ["selected" in states(item) for item in items] == [False, True, False, False, False]),
          "Right selects the second card")
    check(wait_until(lambda: ("object:state-changed:selected", second, 1) in heard),
          "the second card's selection is announced: %s" % heard)
    check(wait_until(lambda: any(kind.startswith("focus") and source == second for kind, source, _ in heard)),
          "the reader's focus follows to the second card: %s" % heard)
    # Tab to the row of cards lands the reader on the selected card.
    del heard[:]
    subprocess.run(["xdotool", "key", "Tab"], check=True)
    check(wait_until(lambda: any(kind.startswith("focus") and source == second for kind, source, _ in heard)),
          "Tab to the cards puts the reader on the selected card: %s" % heard)
    subprocess.run(["xdotool", "key", "ctrl+f"], check=True)
    pyatspi.Registry.deregisterEventListener(listen, "object:state-changed:selected", "focus:")


def chips():
    group = first(application(), "panel", "ピンボード")
    check(group is not None, "the chips sit in a group named ピンボード")
    history = first(group, "radio button", "履歴")
    board = first(group, "radio button", "仕事")
    check(history is not None and board is not None, "the history and the pinboard are radio buttons")
    if history is None or board is None:
        return
    check("checked" in states(history) and "checked" not in states(board), "the place shown is the checked chip")
    check(actions(history) == ["Press"], "the history chip can be pressed: %s" % actions(history))
    check(actions(board) == ["Press", "ShowMenu"], "a pinboard chip can be pressed and has a menu: %s" % actions(board))
    board.queryAction().doAction(0)
    def switched():
        now = first(first(application(), "panel", "ピンボード"), "radio button", "仕事")
        return now is not None and "checked" in states(now)
    check(wait_until(switched), "pressing the pinboard's chip checks it")


def settings(config):
    subprocess.run(["xdotool", "key", "ctrl+comma"], check=True)
    window = wait_until(lambda: next((w for w in application() if w is not None and w.name == "設定"
                                      and "showing" in states(w)), None))
    check(window is not None, "Ctrl+, opens the settings window")
    if window is None:
        return
    fields = [button for button in find_all(window, "push button") if labelled_by(button) == ["開く"]]
    check(len(fields) == 1 and fields[0].name.startswith("開く、Ctrl+"),
          "the panel's shortcut names its action and its keys: %s" % [f.name for f in fields])
    for label, value in (("期間", "30日"), ("件数", "1000件")):
        boxes = [box for box in find_all(window, "combo box") if labelled_by(box) == [label]]
        check(len(boxes) == 1 and boxes[0].name == value, "the combo box labelled %s shows %s" % (label, value))
    check(first(window, "list", "記録しないアプリ") is not None, "the ignored-apps list is named")
    unlabelled = [node.name or node.getRoleName() for node in find_all(window)
                  if node.getRoleName() in ("push button", "combo box", "check box", "list")
                  and "showing" in states(node) and not node.name]
    check(not unlabelled, "every control shown has a name: %s" % unlabelled)

    # A reader toggles a check box without clicking it: what it sets is kept all the same.
    def stored(path, line):
        try:
            with open(path, encoding="utf-8") as file:
                return line in file.read().splitlines()
        except OSError:
            return False
    for name, path, line in (("選択した文字も記録", config + "/com.hanepo.clip.conf", "recordPrimary=true"),
                             ("ログイン時に起動", config + "/autostart/com.hanepo.clip.desktop", "[Desktop Entry]")):
        box = first(window, "check box", name)
        check(box is not None and "Toggle" in actions(box), "the check box %s can be toggled" % name)
        if box is None or "Toggle" not in actions(box):
            continue
        box.queryAction().doAction(actions(box).index("Toggle"))
        check(wait_until(lambda: stored(path, line)), "toggling %s by its action is kept (%s)" % (name, line))


main()
finish()
