#!/usr/bin/env bash
# Box2D 2.4.1 for the native build: Debian's own source package, built static and Release
# with its step timer made a no-op and the patches of tools/box2d-patches/, kept in
# ${XDG_CACHE_HOME:-~/.cache}/neon-volley/.
#   tools/box2d-native.sh [JOBS]   build it once, then print the install prefix on stdout
# Exits non-zero (after one line on stderr) when the source cannot be fetched or built; the
# caller then uses the system's libbox2d-dev, which plays the shipped games to the same ends.
#
# Why the timer goes: b2World::Step and every b2Island::Solve read the clock
# (gettimeofday) only to fill b2Profile, which the game never reads. With a couple of
# hundred one-ball islands a step that is about a tenth of the physics time. Box2D's own
# fallback for unknown platforms (Reset does nothing, GetMilliseconds returns 0) replaces
# the body of b2_timer.cpp; nothing else in the library changes, so every step gives the
# same numbers as the system package.
#
# The others only make the same work cheaper (docs/design-notes.md): pair-bits.diff lets the
# broad phase skip parts of its tree whose filter bits cannot meet the moved proxy's, which
# the contact filter would turn down anyway; toi-scan.diff has SolveTOI look for the earliest
# impact in a flat array of the cached times rather than by walking the contact list;
# toi-apart.diff spares it the time-of-impact search for a circle whose path stays too far
# from a static shape for that search to find anything; body-array.diff has the step walk
# its enabled bodies through an array in the body list's order rather than the whole list;
# rot-zero.diff turns by a zero angle without calling sinf and cosf; tree-balance.diff has the
# tree's walks up call Balance only where it would rotate.
#
# One patch changes what is simulated, by design: aabb-margin.diff fattens the tree's boxes by
# 0.3 m rather than 0.1 m, so a flying ball is reinserted every few steps rather than every
# step. Pairs are then found earlier, which moves the low bits of a game but, checked on every
# shipped solution and autoplay, none of its ends; the system package (0.1 m) plays them to
# the same ends too (docs/design-notes.md).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-4}

cache=${XDG_CACHE_HOME:-$HOME/.cache}/neon-volley

# Debian source packages (fetch_sources), kept apart from the system's own package lists.
source tools/debian-sources.sh

# The no-op timer: Box2D's own branch for platforms it has no clock for.
patch_timer() {
  local src=$1/src/common/b2_timer.cpp
  grep -q "b2Timer::GetMilliseconds" "$src"
  cat >"$src" <<'EOF'
// Neon Volley: the timers only feed b2Profile, which the game never reads, so they are
// Box2D's no-op variant on every platform (no gettimeofday in each island solve).
#include "box2d/b2_timer.h"

b2Timer::b2Timer()
{
}

void b2Timer::Reset()
{
}

float b2Timer::GetMilliseconds() const
{
	return 0.0f;
}
EOF
}

# One of tools/box2d-patches/ onto the source; any hunk that does not apply exactly fails.
apply_patch() {
  patch -d "$1" -p1 --batch --forward --fuzz=0 --silent <"tools/box2d-patches/$2.diff"
}

build_box2d() {
  local work=$deps/src
  rm -rf "$deps"
  mkdir -p "$work"
  fetch_sources "$work" box2d >"$work/fetch.log" 2>&1
  local src
  src=$(echo "$work"/box2d-2.4.1)
  patch_timer "$src"
  apply_patch "$src" pair-bits
  apply_patch "$src" toi-scan
  apply_patch "$src" toi-apart
  apply_patch "$src" body-array
  apply_patch "$src" rot-zero
  apply_patch "$src" tree-balance
  apply_patch "$src" aabb-margin
  # -O2 as Debian builds it; -fPIC so the static library may go into shared objects too.
  cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF \
    >"$work/configure.log" 2>&1
  cmake --build "$src/build" -j "$jobs" >"$work/build.log" 2>&1
  cmake --install "$src/build" >"$work/install.log" 2>&1
  rm -rf "$work"
  touch "$deps/done"
}

# The recipe and the compiler name the cache, so either changing builds afresh. (sed, not
# head: the compiler must not be left writing its version into a closed pipe, which
# emcc reports as a failure.)
recipe=$( (declare -f fetch_sources patch_timer apply_patch build_box2d; cat tools/box2d-patches/*.diff
  c++ --version | sed -n 1p) | sha1sum)
deps=$cache/box2d-native-${recipe:0:12}
prefix=$deps/prefix
if [ ! -e "$deps/done" ]; then
  started=$SECONDS
  # In a subshell of its own: errexit stops the recipe at its first failure, which it would
  # not inside an if.
  set +e
  (set -e; build_box2d)
  built=$?
  set -e
  if [ $built -ne 0 ]; then
    echo "Box2D could not be fetched or built (logs under $deps/src); using the system's libbox2d-dev" >&2
    exit 1
  fi
  echo "Box2D without its timers, with its patches, built in $((SECONDS - started)) s into $prefix" >&2
fi
echo "$prefix"
