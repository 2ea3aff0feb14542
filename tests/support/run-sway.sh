#!/usr/bin/env bash
# Runs one test program inside its own headless sway session, so Wayland tests
# neither share a clipboard nor need a desktop: run-sway.sh TEST [HELPER...].
# sway refuses to run as root; as root (CI), the session and the test run as an
# ordinary user made for the tests, on copies of the programs in a folder of
# theirs. Each HELPER is copied beside the test, which finds it through
# HANEPO_TEST_BIN.
set -euo pipefail

work=$(mktemp -d /tmp/hanepo-sway.XXXXXX)
chmod 0755 "$work"
mkdir -p "$work/bin" "$work/home" "$work/runtime"
for program in "$@"; do
  cp "$program" "$work/bin/"
done
test_program="$work/bin/$(basename "$1")"

. "$(dirname "$0")/test-user.sh"

# Xwayland starts when its first client connects; the program's own windows are
# X11 ones. Its display and sway's control socket reach the test through files,
# as they reach the programs sway starts.
cat >"$work/sway.conf" <<CONF
xwayland enable
output * resolution 1280x800
exec printf %s "\$SWAYSOCK" >"$work/runtime/swaysock"
exec printf %s "\$DISPLAY" >"$work/runtime/display"
CONF

session_env=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
  LANG=C.UTF-8 LANGUAGE=ja XDG_SESSION_TYPE=wayland)
"${as_user[@]}" "${session_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
sway_pid=$!
cleanup() {
  kill "$sway_pid" 2>/dev/null || true
  wait "$sway_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

socket=
for _ in $(seq 1 500); do
  socket=$(find "$work/runtime" -maxdepth 1 -name 'wayland-*' -type s -printf '%f\n' 2>/dev/null | head -n 1)
  [ -n "$socket" ] && break
  if ! kill -0 "$sway_pid" 2>/dev/null; then
    echo "run-sway: sway did not start:" >&2
    cat "$work/sway.log" >&2
    exit 1
  fi
  sleep 0.02
done
[ -n "$socket" ] || { echo "run-sway: sway did not start" >&2; exit 1; }
for _ in $(seq 1 500); do
  [ -s "$work/runtime/display" ] && [ -s "$work/runtime/swaysock" ] && break
  sleep 0.02
done
display=$(cat "$work/runtime/display" 2>/dev/null || true)
swaysock=$(cat "$work/runtime/swaysock" 2>/dev/null || true)

"${as_user[@]}" "${session_env[@]}" WAYLAND_DISPLAY="$socket" DISPLAY="$display" SWAYSOCK="$swaysock" QT_QPA_PLATFORM=offscreen HANEPO_TEST_BIN="$work/bin" \
  TMPDIR="$work/home" "$test_program"
