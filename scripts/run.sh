#!/usr/bin/env bash
# Installs what is missing, builds Hanepo Clip and starts it. Without an X display
# it starts a virtual one (Xvfb with openbox) and says which display to copy into.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target hanepo-clip

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  exec 3< <(Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null)
  read -r number <&3
  export DISPLAY=":$number"
  openbox >/dev/null 2>&1 &
  echo "No X display was reachable: started a virtual one (Xvfb) on $DISPLAY."
  echo "Copy into it with, for example:  echo hello | DISPLAY=$DISPLAY xclip -selection clipboard"
fi
exec build/hanepo-clip "$@"
