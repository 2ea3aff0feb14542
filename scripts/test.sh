#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit, widget,
# X11 tests (each on its own Xvfb with openbox) and Wayland tests (each in its own
# headless sway session, as a test user when run as root), then the unit tests
# again in an AddressSanitizer + UndefinedBehaviorSanitizer build, and a short
# fuzzing run of the history-document decoder.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)

echo "== build (g++, warnings are errors)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHANEPO_WERROR=ON >/dev/null
cmake --build build
echo "== tests"
# X11 and Wayland tests drive real windows, focus and keystrokes: one at a time,
# so that a loaded machine cannot reorder what they wait for.
(cd build && ctest --output-on-failure -j"$jobs" -LE 'x11|wayland' && ctest --output-on-failure -L 'x11|wayland')

echo "== build (clang, ASan + UBSan, fuzzers)"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHANEPO_WERROR=ON \
  -DHANEPO_SANITIZE=ON -DHANEPO_FUZZ=ON -DHANEPO_BENCH=OFF >/dev/null
cmake --build build-asan --target unit-tests fuzzers
echo "== unit tests under sanitizers"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest -L unit --output-on-failure -j"$jobs")

echo "== fuzzing smoke"
fuzz/smoke.sh build-asan 30
