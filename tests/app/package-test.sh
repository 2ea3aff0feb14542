#!/usr/bin/env bash
# Builds the Debian package and checks what it holds and what it depends on.
set -euo pipefail
build=$1
cmake --build "$build" --target package >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/hanepo-clip_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "no package at $deb"; echo "0 passed, 1 failed"; exit 1; }

fail=0
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
expect() { grep -qx "./$1" <<<"$contents" || { echo "missing: $1"; fail=1; }; }
expect usr/bin/hanepo-clip
expect usr/share/applications/com.hanepo.clip.desktop
expect usr/share/metainfo/com.hanepo.clip.metainfo.xml
expect usr/share/man/man1/hanepo-clip.1.gz
for size in 16 32 64 128 256 512; do
  expect "usr/share/icons/hicolor/${size}x${size}/apps/com.hanepo.clip.png"
done
# Nothing but the program's own files, all under /usr.
stray=$(grep -v -e '/$' <<<"$contents" | grep -v -e '^\./usr/' || true)
[ -z "$stray" ] || { echo "files outside /usr: $stray"; fail=1; }
grep -q -e 'paste_target' -e '_tests$' -e '_bench$' <<<"$contents" && { echo "test helpers packaged"; fail=1; }

info=$(dpkg-deb -I "$deb")
grep -qx ' Package: hanepo-clip' <<<"$info" || { echo "wrong package name"; fail=1; }
grep -qx " Version: $version" <<<"$info" || { echo "wrong version"; fail=1; }
grep -q 'X11 desktop' <<<"$info" && { echo "the description still says X11 desktop"; fail=1; }
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
# Computed from the binary: the C library and the toolkit's widgets, with versions.
for library in libc6 libqt6widgets6 libqt6gui6 libxcb1 qt6-image-formats-plugins; do
  grep -q "\b$library\b" <<<"$depends" || { echo "Depends lacks $library: $depends"; fail=1; }
done
grep -q 'libqt6core6 (>= ' <<<"$depends" || { echo "Depends has no versions: $depends"; fail=1; }

# The man page reads, and the desktop entry names the installed program by its
# absolute path and asks KWin for the protocols it types and finds windows with.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
zcat "$unpacked/usr/share/man/man1/hanepo-clip.1.gz" | grep -q '^\.TH HANEPO-CLIP 1' || { echo "man page unreadable"; fail=1; }
grep -qx 'Exec=/usr/bin/hanepo-clip' "$unpacked/usr/share/applications/com.hanepo.clip.desktop" || { echo "desktop entry Exec"; fail=1; }
grep -qx 'X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management' \
  "$unpacked/usr/share/applications/com.hanepo.clip.desktop" || { echo "desktop entry lacks the KWin interfaces"; fail=1; }
grep -q '<launchable type="desktop-id">com.hanepo.clip.desktop</launchable>' "$unpacked/usr/share/metainfo/com.hanepo.clip.metainfo.xml" \
  || { echo "metainfo does not name the desktop entry"; fail=1; }
# Found by name and keywords in English and Japanese.
entry="$unpacked/usr/share/applications/com.hanepo.clip.desktop"
for key in Name GenericName Comment Keywords; do
  grep -q "^$key=[ -~]" "$entry" || { echo "desktop entry lacks an English $key"; fail=1; }
  grep -q "^$key\[ja\]=" "$entry" || { echo "desktop entry lacks a Japanese $key"; fail=1; }
done
grep -q '<name>Hanepo Clip</name>' "$unpacked/usr/share/metainfo/com.hanepo.clip.metainfo.xml" \
  && grep -q '<name xml:lang="ja">はねぽクリップ</name>' "$unpacked/usr/share/metainfo/com.hanepo.clip.metainfo.xml" \
  || { echo "metainfo is not English first with a Japanese name"; fail=1; }
zcat "$unpacked/usr/share/man/ja/man1/hanepo-clip.1.gz" | grep -q '^\.TH HANEPO-CLIP 1' || { echo "Japanese man page unreadable"; fail=1; }
# Debian's own checks: no errors (a changelog and a copyright file among them).
lintian --fail-on error "$deb" || { echo "lintian reports errors"; fail=1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$unpacked/usr/share/applications/com.hanepo.clip.desktop" || fail=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$unpacked/usr/share/metainfo/com.hanepo.clip.metainfo.xml" >/dev/null || fail=1
fi

[ $fail -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
