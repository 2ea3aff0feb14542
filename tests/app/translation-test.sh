#!/usr/bin/env bash
# Every text the code marks for translation has a finished English translation:
# lupdate, run over a copy of the translation file, adds nothing and leaves
# nothing unfinished (a text changed in the code shows as a new, unfinished one).
#   translation-test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/translations/hanepo-clip_en.ts" "$work/en.ts"
cd "$source_dir"
/usr/lib/qt6/bin/lupdate -I . -no-obsolete -locations none -extensions cpp,h \
  app panel settings keys paste capture store platform icon -ts "$work/en.ts" >"$work/lupdate.log" 2>&1 \
  || { cat "$work/lupdate.log"; exit 1; }
unfinished=$(grep -B3 'type="unfinished"' "$work/en.ts" | grep -o '<source>.*</source>' || true)
if [ -n "$unfinished" ]; then
  echo "Texts without an English translation (run the update_translations target, then translate them):"
  echo "$unfinished"
  exit 1
fi
echo "every text is translated"
