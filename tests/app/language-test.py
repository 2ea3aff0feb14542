#!/usr/bin/python3
# The interface in the user's language, read as a screen reader reads it: every
# name and description (tool tips included) of the settings window and the
# panel, through the AT-SPI registry of a session bus of the test's own.
# English and German locales show English with no Japanese left outside clips;
# a Japanese locale shows the Japanese texts.
#
# Run by ctest under support/run-x11.sh and dbus-run-session:
#   language-test.py HANEPO_CLIP
import os
import re
import subprocess
import sys
import tempfile

from atspi_reader import application, check, clip, find_all, finish, states, wait_until, write_history

PROGRAM = sys.argv[1]
JAPANESE = re.compile("[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]")


# Clips of every kind and age, in ASCII: any Japanese the reader finds is the program's own.
def write_clips(folder):
    write_history(folder, [
        clip("text", "lunch at noon", 150, app="org.example.Editor", appName="Editor"),
        clip("link", "https://example.org/menu", 7300),
        clip("file", "/tmp/report.pdf\n/tmp/b.txt", 30),
        clip("image", "", 5, width=40, height=30),
        clip("text", "old note", 10 * 86400, title="Note"),
    ], ["Work"])


def texts():
    """Every name and description the program shows the reader now."""
    app = application()
    return {text for node in find_all(app) for text in (node.name, node.description) if text} if app else set()


def showing_window(name):
    app = application()
    return next((w for w in app if w is not None and w.name == name and "showing" in states(w)), None) if app else None


def run(locale, expected):
    """Everything the reader finds in the settings window and the panel."""
    home = tempfile.mkdtemp()
    history = os.path.join(home, "history")
    write_clips(history)
    env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
    env.update(LANG=locale, HANEPO_CLIP_DIR=history, XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data",
               XDG_RUNTIME_DIR=home, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([PROGRAM], env=env)
    seen = set()
    try:
        # Without a tray the settings window opens with the tray's menu behind a button.
        window = wait_until(lambda: showing_window(expected["settings"]), 60)
        check(window is not None, "%s: the settings window is titled %s" % (locale, expected["settings"]))
        if window is None:
            return
        seen |= texts()
        button = next((n for n in find_all(window) if n.getRoleName() == "push button" and n.name == expected["menu"]), None)
        check(button is not None, "%s: the tray's menu is under a button named %s" % (locale, expected["menu"]))
        subprocess.run([PROGRAM, "--toggle"], env=env, timeout=60)
        check(wait_until(lambda: expected["chip"] in texts()), "%s: the panel shows the chip %s" % (locale, expected["chip"]))
        seen |= texts()
    finally:
        program.terminate()
        program.wait(30)
    return seen


def main():
    for locale in ("en_US.UTF-8", "de_DE.UTF-8"):
        seen = run(locale, dict(settings="Settings", menu="Menu", chip="History"))
        japanese = sorted(text for text in seen or () if JAPANESE.search(text))
        check(seen and not japanese, "%s: no Japanese outside clips: %s" % (locale, japanese))
        check(seen and {"Search", "Start at login", "Keep"} <= seen, "%s: the English texts are shown" % locale)
    seen = run("ja_JP.UTF-8", dict(settings="設定", menu="メニュー", chip="履歴"))
    check(seen and {"検索", "ログイン時に起動", "残す", "30日", "1000件"} <= seen, "ja_JP: today's Japanese texts are shown")


main()
finish()
