#!/usr/bin/env bash
# Runs one program inside its own headless KDE Plasma compositor (KWin with
# Xwayland) on a session bus of its own: run-kwin.sh PROGRAM [ARGUMENT...].
# The program sees the session as a Plasma one does: DISPLAY (Xwayland),
# WAYLAND_DISPLAY, XDG_CURRENT_DESKTOP=KDE and KWin's D-Bus services. As
# root (CI), Mutter and the program run as the ordinary user made for the tests,
# on a copy of the program in a folder of theirs; HANEPO_TEST_BIN names that
# folder, and every argument naming an executable file is copied there too.
set -euo pipefail

work=$(mktemp -d /tmp/hanepo-kwin.XXXXXX)
chmod 0755 "$work"
mkdir -p "$work/bin" "$work/home" "$work/runtime"
command=()
for argument in "$@"; do
  if [ -f "$argument" ] && [ -x "$argument" ]; then
    cp "$argument" "$work/bin/"
    argument="$work/bin/$(basename "$argument")"
  fi
  command+=("$argument")
done

# KWin's executable carries a file capability, which an ordinary user may not
# run under every kernel; a copy without it runs the same (it only cannot raise
# its own scheduling limits).
cp "$(command -v kwin_wayland)" "$work/bin/kwin_wayland"

. "$(dirname "$0")/test-user.sh"
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

# Inside the session: the keyboard's autorepeat is off (a loaded machine would
# otherwise repeat a key held between two posted events), then the program.
cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
xset r off 2>/dev/null || true
status=0
"$@" >"$HANEPO_OUTPUT_DIR/stdout" 2>"$HANEPO_OUTPUT_DIR/stderr" || status=$?
echo "$status" >"$HANEPO_OUTPUT_DIR/status"
INSIDE
chmod 0755 "$work/inside.sh"

# KWin runs the command given to --exit-with-session once its displays are up,
# with DISPLAY and WAYLAND_DISPLAY set, and ends with it; the command's status
# comes back through a file, and its output through files too, once it has
# ended. Without --no-lockscreen the screen locks after five idle minutes and
# takes every key.
"${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
  LANG=C.UTF-8 LANGUAGE=ja XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 \
  QT_QPA_PLATFORM=xcb HANEPO_TEST_BIN="$work/bin" TMPDIR="$work/home" HANEPO_OUTPUT_DIR="$work/runtime" \
  dbus-run-session -- "$work/bin/kwin_wayland" --virtual --xwayland --no-lockscreen --socket wayland-hanepo \
  --width 1280 --height 800 --exit-with-session "$work/inside.sh ${command[*]@Q}" >"$work/kwin.log" 2>&1 || true
cat "$work/runtime/stdout" 2>/dev/null || true
cat "$work/runtime/stderr" >&2 2>/dev/null || true
if [ ! -s "$work/runtime/status" ]; then
  echo "run-mutter: the session ended before the program did:" >&2
  tail -n 20 "$work/kwin.log" >&2
  exit 1
fi
exit "$(cat "$work/runtime/status")"
