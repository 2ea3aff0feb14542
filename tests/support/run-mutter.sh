#!/usr/bin/env bash
# Runs one program inside its own headless GNOME compositor (Mutter with
# Xwayland) on a session bus of its own: run-mutter.sh PROGRAM [ARGUMENT...].
# The program sees the session as a GNOME one does: DISPLAY (Xwayland),
# WAYLAND_DISPLAY, XDG_CURRENT_DESKTOP=GNOME and Mutter's D-Bus services. As
# root (CI), Mutter and the program run as the ordinary user made for the tests,
# on a copy of the program in a folder of theirs; HANEPO_TEST_BIN names that
# folder, and every argument naming an executable file or a Python module is
# copied there too.
set -euo pipefail

session_name=mutter
. "$(dirname "$0")/desktop-session.sh"

# Mutter runs the command given after "--" once its displays are up, with
# DISPLAY and WAYLAND_DISPLAY set.
"${as_user[@]}" "${session_env[@]}" XDG_CURRENT_DESKTOP=GNOME \
  dbus-run-session -- mutter --wayland --headless --virtual-monitor 1280x800 --wayland-display=wayland-hanepo \
  -- "$work/inside.sh" "${command[@]}" 2>"$work/mutter.log" || true
session_ended "$work/mutter.log"
