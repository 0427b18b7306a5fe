#!/usr/bin/env bash
# The game as a web page, built with Debian's emscripten.
#   tools/web.sh build          install what is missing, build the page into build-web/app/
#   tools/web.sh serve [PORT] [ADDRESS]  build, then serve the page on ADDRESS:PORT
#                               (127.0.0.1:8000; 0.0.0.0 serves a phone on the same network)
#   tools/web.sh test           build, then play the page in headless Chromium (tests/web/)
# The libraries (SDL2 family, FreeType, Box2D, pugixml) are built once from Debian's source
# packages and kept in ${XDG_CACHE_HOME:-~/.cache}/neon-volley/; a change of their recipe
# below or of the compiler builds them again.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-build}
shift || true
case "$mode" in
  build | serve | test) ;;
  *) echo "usage: tools/web.sh build|serve [PORT] [ADDRESS]|test" >&2; exit 2 ;;
esac

packages=(emscripten cmake make dpkg-dev python3 xz-utils gzip)
[ "$mode" = test ] && packages+=(chromium)

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
install_missing "${packages[@]}"

# Debian's emscripten finds its JavaScript helpers among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4  # the machines are shared

cache=${XDG_CACHE_HOME:-$HOME/.cache}/neon-volley

# Debian source packages (fetch_sources), kept apart from the system's own package lists.
source tools/debian-sources.sh

# Builds one CMake project of the dependencies into the prefix.
build_one() {
  local src=$1
  shift
  emcmake cmake -S "$src" -B "$src/build-wasm" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$src/configure.log"
  cmake --build "$src/build-wasm" -j "$jobs" >"$src/build.log"
  cmake --install "$src/build-wasm" >"$src/install.log"
}

# Box2D takes the patches of the native build (tools/box2d-native.sh; its timer stays): the
# same simulation with less work in the broad phase, the time-of-impact search and the walks
# over every body.
patch_box2d() {
  local p
  for p in pair-bits toi-scan toi-apart body-array rot-zero tree-balance aabb-margin; do
    patch -d "$1" -p1 --batch --forward --fuzz=0 --silent <"tools/box2d-patches/$p.diff"
  done
}

build_deps() {
  local work=$deps/src
  rm -rf "$deps"
  mkdir -p "$work"
  echo "Building the libraries for WebAssembly into $deps (once, a few minutes)"
  fetch_sources "$work" libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d pugixml
  build_one "$work"/libsdl2-2.* -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  build_one "$work"/freetype-2.* -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build_one "$work"/libsdl2-ttf-2.* -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
  # Only what the game ships: SVG art and PNG through stb_image.
  # "Vendored" keeps its CMake package from asking for libpng, which stb_image stands in for.
  build_one "$work"/libsdl2-image-2.* -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  # WAV is built in; the rest off.
  build_one "$work"/libsdl2-mixer-2.* -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
  patch_box2d "$work"/box2d-2.*
  build_one "$work"/box2d-2.* -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
  build_one "$work"/pugixml-1.* -DPUGIXML_BUILD_TESTS=OFF
  rm -rf "$work"
  touch "$deps/done"
}

# The recipe and the compiler name the cache, so either changing builds afresh. (sed, not
# head: the compiler must not be left writing its version into a closed pipe, which
# emcc reports as a failure.)
recipe=$( (declare -f fetch_sources build_one patch_box2d build_deps; cat tools/box2d-patches/*.diff
  emcc --version | sed -n 1p) | sha1sum)
deps=$cache/web-deps-${recipe:0:12}
prefix=$deps/prefix
if [ ! -e "$deps/done" ]; then
  started=$SECONDS
  trap '[ -e "$deps/done" ] || echo "The library build failed; its logs are under $deps/src" >&2' EXIT
  build_deps
  trap - EXIT
  echo "Libraries built in $((SECONDS - started)) s"
fi

build=build-web
# emscripten's own SDL2 package (its download-on-demand port) would win over ours unnamed.
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DCMAKE_PREFIX_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" >/dev/null
cmake --build "$build" -j "$jobs" --target neon-volley
page=$build/app
echo "The page: $page/neon-volley.html"

case "$mode" in
  build) ;;
  serve)
    port=${1:-8000}
    address=${2:-127.0.0.1}  # 0.0.0.0 lets a phone on the same network in
    echo "Serving on http://$address:$port/neon-volley.html (Ctrl+C stops)"
    exec python3 -m http.server --bind "$address" --directory "$page" "$port" ;;
  test)
    exec tests/web/play_page.sh "$page/neon-volley.html" "$build/play-test" ;;
esac
