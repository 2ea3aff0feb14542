#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the application and the tests need.
# It installs what is missing, through sudo when not run as root; without sudo it
# prints the one command to run as root.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev qt6-image-formats-plugins qt6-qpa-plugins
  # translations: lupdate, lrelease and their CMake functions, and the toolkit's own texts
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libxcb1-dev libxcb-xtest0-dev libxcb-keysyms1-dev libxcb-xfixes0-dev libx11-dev libx11-xcb-dev libxtst-dev libxi-dev
  libxkbcommon-dev libwayland-dev libwayland-bin
  fonts-noto-cjk adwaita-icon-theme
  # the Debian package: its dependencies are computed by dpkg-shlibdeps
  dpkg-dev file lintian
  # tests, sanitizers, fuzzing and benchmarks
  clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox xclip xsel xdotool xterm x11-utils
  # the shells whose reading of pasted file paths the tests check
  zsh fish
  # a session bus of the tests' own, where desktop services are stood in for
  dbus-daemon
  # what a screen reader reads: the AT-SPI registry and its Python client
  at-spi2-core python3-pyatspi
  # Wayland sessions: the program's windows run on Xwayland
  xwayland
  # Wayland tests: a headless sway session, its clipboard and keyboard clients,
  # Qt on Wayland for the text field they paste into, a Wayland terminal, and
  # Chromium, whose pastes through Xwayland read the clipboard in a pattern of their own
  sway wl-clipboard wtype qt6-wayland foot chromium
  # GNOME tests and the stall bench: a headless Mutter session with Xwayland;
  # the desktop portal with GNOME's backend, whose remote-desktop question the
  # tests answer, started by the bus with the session's displays
  mutter xdg-desktop-portal xdg-desktop-portal-gnome dbus-bin
  # KDE Plasma tests: a headless KWin session with Xwayland
  kwin-wayland
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Some packages are missing. As root, install them with:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
