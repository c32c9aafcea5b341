#!/usr/bin/env bash
# Builds Pondle with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test; the shipped levels, minutes
# of game time each, are played through in an optimised build of their own.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build/sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPONDLE_SANITIZE=ON
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE ShippedLevels

levels=build/levels
cmake -S . -B "$levels" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONDLE_BUILD_BENCH=OFF
cmake --build "$levels" -j "$(nproc)" --target PondleContent test_Pondle_ShippedLevels
ctest --test-dir "$levels" --output-on-failure -j "$(nproc)" -L ShippedLevels
