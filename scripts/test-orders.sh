#!/usr/bin/env bash
# Runs the tests of a built tree in many orders and twice over, to find tests that lean on what another test
# left behind: once shuffled for each seed from FIRST to LAST, then once with every test repeated. Each run is
# logged to BUILD/test-orders/; the script prints the failed entries of each run and exits non-zero if any
# failed. The shipped levels, minutes of game time each, are left to CI's one run.
# Usage: scripts/test-orders.sh BUILD [FIRST [LAST]] (seeds 1 to 20 by default), e.g.
#   scripts/test-orders.sh build/dev
#   JOBS=2 scripts/test-orders.sh build/release 14 14
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: scripts/test-orders.sh BUILD [FIRST [LAST]]}
first=${2:-1}
last=${3:-20}
jobs=${JOBS:-3}
logs="$build/test-orders"
mkdir -p "$logs"
failed=0

run() {
  local name=$1
  shift
  if env "$@" ctest --test-dir "$build" -j "$jobs" --output-on-failure -LE ShippedLevels >"$logs/$name.log" 2>&1; then
    echo "$name: passed"
  else
    failed=1
    echo "$name: FAILED (log: $logs/$name.log)"
    sed -n '/The following tests FAILED/,$p' "$logs/$name.log" | grep -v 'The following tests FAILED' | grep -v '^Errors while' | sed 's/^/  /'
    grep -E '^\[  FAILED  \] [^ ]+\.[^ ]+ ' "$logs/$name.log" | sort -u | sed 's/^/  /'
  fi
}

for seed in $(seq "$first" "$last"); do
  run "seed-$seed" GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$seed"
done
run repeat-2 GTEST_REPEAT=2
exit "$failed"
