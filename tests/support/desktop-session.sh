# Sourced, with the script's arguments, by the scripts that run one program
# inside a whole headless desktop session on a session bus of its own
# (run-mutter.sh, run-kwin.sh). Sets work (a folder with bin/, home/ and
# runtime/, removed at exit), command (the program and its arguments, every
# executable file or Python module among them copied into bin/), as_user and
# session_env (see test-user.sh), and writes $work/inside.sh, which the
# compositor runs in the session; session_ended LOG then passes the program's
# output and status on.
# Needs: session_name, naming the compositor.
work=$(mktemp -d "/tmp/hanepo-$session_name.XXXXXX")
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

. "$(dirname "${BASH_SOURCE[0]}")/test-user.sh"
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

session_env=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
  LANG=C.UTF-8 LANGUAGE=ja XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=xcb HANEPO_TEST_BIN="$work/bin"
  TMPDIR="$work/home" HANEPO_OUTPUT_DIR="$work/runtime")

# Inside the session: the keyboard's autorepeat is off (a loaded machine would
# otherwise repeat a key held between two posted events), then the program.
# The compositor ends with it; its status and output come back through files.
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

session_ended() {
  cat "$work/runtime/stdout" 2>/dev/null || true
  cat "$work/runtime/stderr" >&2 2>/dev/null || true
  if [ ! -s "$work/runtime/status" ]; then
    echo "run-$session_name: the session ended before the program did:" >&2
    tail -n 20 "$1" >&2
    exit 1
  fi
  exit "$(cat "$work/runtime/status")"
}
