#!/usr/bin/env bash
# Installs the build into a throw-away prefix and checks what landed there.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
expect() { [ -e "$prefix/$1" ] || { echo "missing: $1"; fail=1; }; }
expect bin/hanepo-clip
expect share/applications/com.hanepo.clip.desktop
expect share/man/man1/hanepo-clip.1.gz
expect share/metainfo/com.hanepo.clip.metainfo.xml
for size in 16 32 64 128 256 512; do
  expect "share/icons/hicolor/${size}x${size}/apps/com.hanepo.clip.png"
done
expect share/man/ja/man1/hanepo-clip.1.gz
expect share/doc/hanepo-clip/changelog.gz
expect share/doc/hanepo-clip/copyright
# English first, with the Japanese translation.
# The installed program by its absolute path, which KWin requires before it hands
# over the protocols the entry lists.
for line in 'Name=Hanepo Clip' 'Name[ja]=はねぽクリップ' "Exec=$prefix/bin/hanepo-clip" "TryExec=$prefix/bin/hanepo-clip" \
    'X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management'; do
  grep -qxF "$line" "$prefix/share/applications/com.hanepo.clip.desktop" || { echo "desktop entry lacks $line"; fail=1; }
done
[ $fail -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
