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
for line in 'Name=Hanepo Clip' 'Name[ja]=はねぽクリップ' 'TryExec=hanepo-clip'; do
  grep -qxF "$line" "$prefix/share/applications/com.hanepo.clip.desktop" || { echo "desktop entry lacks $line"; fail=1; }
done
grep -qx 'Exec=hanepo-clip' "$prefix/share/applications/com.hanepo.clip.desktop" || { echo "desktop entry has no Exec"; fail=1; }
[ $fail -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
