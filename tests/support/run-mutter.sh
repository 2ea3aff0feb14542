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

work=$(mktemp -d /tmp/hanepo-mutter.XXXXXX)
chmod 0755 "$work"
mkdir -p "$work/bin" "$work/home" "$work/runtime"
command=()
for argument in "$@"; do
  if [ -f "$argument" ] && { [ -x "$argument" ] || [[ "$argument" == *.py ]]; }; then
    cp "$argument" "$work/bin/"
    argument="$work/bin/$(basename "$argument")"
  fi
  command+=("$argument")
done

. "$(dirname "$0")/test-user.sh"
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

# Inside the session: the keyboard's autorepeat is off (a loaded machine would
# otherwise repeat a key held between two posted events), then the program.
cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
xset r off 2>/dev/null || true
# The desktop portal's backends (their questions are Wayland windows) are
# started by the bus, with the session's displays.
dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE
status=0
"$@" >"$HANEPO_OUTPUT_DIR/stdout" 2>"$HANEPO_OUTPUT_DIR/stderr" || status=$?
echo "$status" >"$HANEPO_OUTPUT_DIR/status"
INSIDE
chmod 0755 "$work/inside.sh"

# Mutter runs the command given after "--" once its displays are up, with
# DISPLAY and WAYLAND_DISPLAY set, and ends with it; the command's status comes
# back through a file, since Mutter's own does not carry it, and its output
# through files too, once it has ended.
"${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
  LANG=C.UTF-8 LANGUAGE=ja XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORM=xcb \
  HANEPO_TEST_BIN="$work/bin" TMPDIR="$work/home" HANEPO_OUTPUT_DIR="$work/runtime" \
  dbus-run-session -- mutter --wayland --headless --virtual-monitor 1280x800 --wayland-display=wayland-hanepo \
  -- "$work/inside.sh" "${command[@]}" 2>"$work/mutter.log" || true
cat "$work/runtime/stdout" 2>/dev/null || true
cat "$work/runtime/stderr" >&2 2>/dev/null || true
if [ ! -s "$work/runtime/status" ]; then
  echo "run-mutter: the session ended before the program did:" >&2
  tail -n 20 "$work/mutter.log" >&2
  exit 1
fi
exit "$(cat "$work/runtime/status")"
