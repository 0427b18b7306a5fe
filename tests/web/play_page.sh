#!/usr/bin/env bash
# The page played as a new player would on a phone, in headless Chromium with touch: answers
# the consent form, plays a volley, takes the gift's gold, plays level 1 to its end, reloads,
# and finds the consent answer, the gold and the next level kept in the browser's storage.
#   tests/web/play_page.sh PAGE.html [OUT_DIR]
# Needs the desktop save tool (tools/dev.sh builds it; NV_SAVE_TOOL names another) and
# play-in-chromium (NV_PLAY_IN_CHROMIUM, or ../shared/tools/ beside the repository).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
page=${1:?usage: tests/web/play_page.sh PAGE.html [OUT_DIR]}
out=${2:-$(dirname "$page")/play-test}
player=${NV_PLAY_IN_CHROMIUM:-$repo/../shared/tools/play-in-chromium}
save_tool=${NV_SAVE_TOOL:-$repo/build/app/neon-volley-save}

fail() {
  echo "play_page: $*" >&2
  exit 1
}
[ -x "$player" ] || fail "no play-in-chromium at $player (set NV_PLAY_IN_CHROMIUM)"
[ -x "$save_tool" ] || fail "no save tool at $save_tool (run tools/dev.sh test first, or set NV_SAVE_TOOL)"
rm -rf "$out"
mkdir -p "$out"

# Places are CSS pixels of a 390 x 844 phone screen; the waits are real time.
data=/libsdl/NeonVolley/NeonVolley
cat >"$out/actions" <<EOF
wait 6
shot 1-consent
tap 195 542
wait 1.5
drag 195 560 110 330 0.8
wait 0.5
shot 2-volley
wait 5
tap 205 30
wait 4.5
shot 3-advert
tap 195 592
wait 1.5
eval location.search = "?level=1&autoplay"
wait 75
shot 4-level-end
eval location.search = ""
wait 4
reload
wait 6
shot 5-after-reload
eval "NVCONSENT:" + FS.readFile("$data/AdConsent.txt", {encoding: "utf8"}).trim()
eval "NVSAVE:" + btoa(Array.from(FS.readFile("$data/GameData.obi"), (c) => String.fromCharCode(c)).join(""))
eval "NVSHOWN:" + document.getElementById("loading").className
EOF
"$player" -s 390x844 -r 3 -o "$out" -a "$out/actions" "$page" >"$out/player.log" 2>&1 ||
  fail "the page threw or aborted: $(tail -5 "$out/console.log")"

value() { grep -o "$1:[A-Za-z0-9+/=_-]\+" "$out/player.log" | tail -1 | cut -d: -f2-; }
grep -q "Level 1 won" "$out/console.log" || fail "level 1 did not end in a win (see $out/console.log)"
[ "$(value NVSHOWN)" = gone ] || fail "the page did not start after the reload"
[ "$(value NVCONSENT)" = personalised ] || fail "the consent answer was not kept: '$(value NVCONSENT)'"
value NVSAVE | base64 -d >"$out/GameData.obi" || fail "no save file in the page after the reload"
"$save_tool" show "$out/GameData.obi" >"$out/save.json" || fail "the kept save does not read"
python3 - "$out/save.json" <<'EOF'
import json, sys
save = json.load(open(sys.argv[1]))
gold, level = save["TotalGold"], save["LatestLevel"]
problems = []
if gold < 50: problems.append(f"gold {gold}, expected the gift's 50 and more")
if level < 2: problems.append(f"latest level {level}, expected level 2 opened")
if problems: sys.exit("play_page: after the reload: " + "; ".join(problems))
print(f"play_page: kept across the reload: consent, {gold} gold, level {level} open")
EOF
grep "first frame" "$out/console.log" | head -1
echo "play_page: passed (captures in $out)"
