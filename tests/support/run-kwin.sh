#!/usr/bin/env bash
# Runs one program inside its own headless KDE Plasma compositor (KWin with
# Xwayland) on a session bus of its own: run-kwin.sh PROGRAM [ARGUMENT...].
# The program sees the session as a Plasma one does: DISPLAY (Xwayland),
# WAYLAND_DISPLAY, XDG_CURRENT_DESKTOP=KDE and KWin's D-Bus services. As
# root (CI), KWin and the program run as the ordinary user made for the tests,
# on a copy of the program in a folder of theirs; HANEPO_TEST_BIN names that
# folder, and every argument naming an executable file or a Python module is
# copied there too.
set -euo pipefail

session_name=kwin
. "$(dirname "$0")/desktop-session.sh"

# KWin's executable carries a file capability, which an ordinary user may not
# run under every kernel; a copy without it runs the same (it only cannot raise
# its own scheduling limits).
cp "$(command -v kwin_wayland)" "$work/bin/kwin_wayland"

# KWin runs the command given to --exit-with-session once its displays are up,
# with DISPLAY and WAYLAND_DISPLAY set. Without --no-lockscreen the screen locks
# after five idle minutes and takes every key.
"${as_user[@]}" "${session_env[@]}" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 \
  dbus-run-session -- "$work/bin/kwin_wayland" --virtual --xwayland --no-lockscreen --socket wayland-hanepo \
  --width 1280 --height 800 --exit-with-session "$work/inside.sh ${command[*]@Q}" >"$work/kwin.log" 2>&1 || true
session_ended "$work/kwin.log"
