#!/usr/bin/env bash
# Runs one test program on its own virtual X server with the openbox window
# manager, so X11 tests neither share a clipboard nor need a desktop.
set -euo pipefail

exec 3< <(exec Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp -noreset 2>/dev/null)
xvfb_pid=$!
read -r -t 30 number <&3 || { echo "run-x11: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
unset WAYLAND_DISPLAY
export XDG_SESSION_TYPE=x11
export QT_QPA_PLATFORM=xcb
# The tests read the program's texts in Japanese, its own language.
export LANGUAGE=ja

openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
cleanup() { kill "$wm_pid" "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

# Wait until the window manager has announced itself on the root window.
for _ in $(seq 1 500); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.02
done

"$@"
