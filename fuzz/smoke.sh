#!/usr/bin/env bash
# A short fuzzing run of every target: fuzz/smoke.sh BUILD_DIR SECONDS.
# New inputs go to a scratch corpus in the build folder, never into the repository.
set -euo pipefail
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)

for target in document; do
  scratch="$build/fuzz-corpus/$target"
  mkdir -p "$scratch"
  echo "fuzzing $target for ${seconds}s"
  if ! "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "$scratch" "$here/corpus/$target" >"$build/fuzz-$target.log" 2>&1; then
    tail -n 40 "$build/fuzz-$target.log"
    echo "fuzzing $target found a failure (crash input saved in $(pwd))" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$build/fuzz-$target.log" || true
done
