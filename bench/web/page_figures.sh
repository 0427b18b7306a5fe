#!/usr/bin/env bash
# The web page's figures: its files' sizes (as served, and gzip-compressed), its time to the
# first frame, and its frames per second in headless Chromium, on the level screen aiming and
# with a volley in flight, at 540 x 960 and at a phone's 390 x 844 x 3 (the pixel ratio as the
# page adapts it to the frame rate, then fixed at 2 and at 3).
#   bench/web/page_figures.sh [PAGE.html]    (default build-web/app/neon-volley.html)
# Chromium draws with SwiftShader here, on the processor: a phone's graphics chip does better.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
page=${1:-$repo/build-web/app/neon-volley.html}
player=${NV_PLAY_IN_CHROMIUM:-$repo/../shared/tools/play-in-chromium}
dir=$(dirname "$page")
name=$(basename "$page" .html)

echo "file                            bytes   gzip -9"
for file in $name.html $name.js $name.wasm $name.data $name-levels.json.gz; do
  f=$dir/$file
  printf "%-26s %10d %9d\n" "$file" "$(stat -c %s "$f")" "$(gzip -9c "$f" | wc -c)"
done

# Frames counted over 4 s by an animation-frame callback of the page's own (actions split on
# semicolons, so the JavaScript has none).
count='(window.__frames = 0, window.__since = performance.now(), window.__tick || (window.__tick = () => (++window.__frames, requestAnimationFrame(window.__tick)), requestAnimationFrame(window.__tick)), 0)'
rate='"NVFPS:" + (window.__frames * 1000 / (performance.now() - window.__since)).toFixed(1)'
measure() {  # SIZE RATIO [PIXEL_RATIO_CAP]  (a new player: consent first, then the level screen)
  local w=${1%x*} h=${1#*x} out
  out=$(mktemp -d)
  local yes_x=$((w / 2)) yes_y=$((h * 642 / 1000)) aim_y=$((h * 663 / 1000))
  local cap=""
  [ -n "${3:-}" ] && cap="eval (Module.adaptPixelRatio = false, Module.maxPixelRatio = $3, dispatchEvent(new Event('resize')), 0); wait 1;"
  "$player" -s "$1" -r "$2" -o "$out" -e "wait 6; tap $yes_x $yes_y; wait 2; $cap eval $count; down $yes_x $aim_y; move $((w * 28 / 100)) $((h * 39 / 100)); wait 4; eval $rate; up; wait 0.3; eval $count; wait 4; eval $rate; eval \"NVCANVAS:\" + document.getElementById('canvas').width + \"x\" + document.getElementById('canvas').height" "$page" >"$out/log" 2>&1 || true
  local first fps
  first=$(grep -o "first frame [0-9]* ms" "$out/console.log" | head -1)
  fps=$(grep -o "NVFPS:[0-9.]\+" "$out/log" | cut -d: -f2 | paste -sd/)
  echo "$1 x $2${3:+ capped at $3} (canvas $(grep -o 'NVCANVAS:[0-9x]\+' "$out/log" | cut -d: -f2)): $first; fps aiming/volley $fps"
  rm -rf "$out"
}
measure 540x960 1
measure 390x844 3
measure 390x844 3 2  # the cap alone, not lowered for a slow screen, for comparison
measure 390x844 3 3  # the cap lifted
