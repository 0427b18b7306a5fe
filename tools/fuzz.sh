#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a while on its corpus
# and the reference files, all at once. New inputs go to a scratch folder, not the corpus;
# a finding is kept in the build folder's findings/ and fails the run. tools/dev.sh fuzz installs
# clang and its runtime first.
#   tools/fuzz.sh [JOBS] [SECONDS] (NV_BUILD_DIR: the build folder, build-fuzz by default)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-4}
seconds=${2:-20}
build=${NV_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNV_BUILD_BENCH=OFF >/dev/null
targets=(nrbf save savejson levelxml ballcountxml)
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/nv_fuzz_}"

declare -A seeds=([nrbf]=save [save]=save [savejson]=save [levelxml]=levels [ballcountxml]=levels)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/findings"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$scratch/$t"
  "$build/tests/fuzz/nv_fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/findings/$t-" "$scratch/$t" "tests/fuzz/corpus/$t" \
    "tests/fixtures/${seeds[$t]}" >"$scratch/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${targets[$i]}: $(grep -o 'Done [0-9]* runs' "$scratch/${targets[$i]}.log" || true)"
  else
    failed=1
    echo "fuzz ${targets[$i]}: FAILED" >&2
    tail -40 "$scratch/${targets[$i]}.log" >&2
  fi
done
exit $failed
