#!/usr/bin/env bash
# Builds Pondle with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test once, each program's tests
# in a shuffled order; the shipped levels, minutes of game time each, are played through in an optimised build of
# their own. The seed is printed before and, on a failure, after the run; GTEST_RANDOM_SEED=<seed>
# scripts/test.sh replays that order.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

seed=${GTEST_RANDOM_SEED:-$((RANDOM % 99999 + 1))}
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed
echo "Tests run shuffled with seed $seed (replay: GTEST_RANDOM_SEED=$seed scripts/test.sh)"
run_tests() {
  local log
  log=$(mktemp)
  if ctest "$@" 2>&1 | tee "$log"; then
    rm -f "$log"
    return
  fi
  # LeakSanitizer's own tracer can crash as a program exits on a loaded machine ("Tracer caught signal 11"), after
  # every test of it passed: the sanitizer failed, not the program, so the programs that failed run once more, in
  # the same order. A program that fails again fails the run.
  if grep -q "LeakSanitizer has encountered a fatal error" "$log" && ctest "$@" --rerun-failed; then
    echo "LeakSanitizer's tracer crashed in the first run; the programs it stopped passed when run again"
    rm -f "$log"
    return
  fi
  rm -f "$log"
  echo "Tests failed in the order of seed $seed (replay: GTEST_RANDOM_SEED=$seed scripts/test.sh)"
  exit 1
}

build=build/sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPONDLE_SANITIZE=ON
cmake --build "$build" -j "$(nproc)"
run_tests --test-dir "$build" --output-on-failure -j "$(nproc)" -LE ShippedLevels

levels=build/levels
cmake -S . -B "$levels" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONDLE_BUILD_BENCH=OFF
cmake --build "$levels" -j "$(nproc)" --target PondleContent test_Pondle_ShippedLevels
run_tests --test-dir "$levels" --output-on-failure -j "$(nproc)" -L ShippedLevels
