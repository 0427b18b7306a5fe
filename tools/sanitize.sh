#!/usr/bin/env bash
# Every test, and the game as a player starts it, built with AddressSanitizer and UBSan; the
# first report fails the run. tools/dev.sh sanitize installs what the build needs first.
#   tools/sanitize.sh [JOBS]       (NV_BUILD_DIR: the build folder, build-asan by default;
#                                   NV_BOX2D_PREFIX: a Box2D install, the system's if empty)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-4}
build=${NV_BUILD_DIR:-build-asan}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNV_SANITIZE=ON -DNV_BUILD_BENCH=OFF \
  -DNV_BOX2D_PREFIX="${NV_BOX2D_PREFIX:-}" >/dev/null
cmake --build "$build" -j "$jobs"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs"

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Ten seconds of game time end long before the advert service's default delay of one real
# second, so the run quits while the advert worker still waits: the path of the exit.
"$build/app/neon-volley" --headless --frames 600 --data-dir "$data"
"$build/app/neon-volley" --headless --autoplay --level 1 --data-dir "$data"
echo "sanitize: clean"
