#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and builds the game.
#   tools/dev.sh run [game args...]   install what is missing, build, start the game
#   tools/dev.sh test                 install what is missing, build, run every test
#   tools/dev.sh sanitize             the tests and a short game run under ASan and UBSan
#   tools/dev.sh fuzz [SECONDS]       build the fuzz targets with clang, run each a while
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
shift || true

packages=(cmake g++ make pkg-config dpkg-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libpugixml-dev libgtest-dev libgmock-dev libbenchmark-dev)
# libFuzzer and clang's sanitizer runtimes come with libclang-rt, only recommended by clang.
[ "$mode" = fuzz ] && packages+=(clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

# Box2D with its step timers off and our broad-phase and impact-search patches, built once
# into the cache (tools/box2d-native.sh); the system's libbox2d-dev, which plays the same
# games, when that cannot be fetched or built.
NV_BOX2D_PREFIX=$(tools/box2d-native.sh "$jobs") || NV_BOX2D_PREFIX=""
export NV_BOX2D_PREFIX

case "$mode" in
  sanitize)
    exec tools/sanitize.sh "$jobs" ;;
  fuzz)
    exec tools/fuzz.sh "$jobs" "${1:-20}" ;;
esac

build=build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNV_BOX2D_PREFIX="$NV_BOX2D_PREFIX" >/dev/null
cmake --build "$build" -j "$jobs"

case "$mode" in
  run)
    exec "$build/app/neon-volley" "$@" ;;
  test)
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    ctest --test-dir "$build" --output-on-failure -j "$jobs" ;;
  *)
    echo "usage: tools/dev.sh run|test|sanitize|fuzz" >&2; exit 2 ;;
esac
