#!/usr/bin/env bash
# Builds and starts the game: windowed where there is a display, headless otherwise. Arguments go to the
# program (see build/game/pondle --help), e.g. --frames 300 or --script touches.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build/game
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPONDLE_BUILD_TESTS=OFF -DPONDLE_BUILD_BENCH=OFF
cmake --build "$build" --target pondle

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/pondle" "$@"
fi

picture="$build/pondle-last-frame.png"
"$build/pondle" --headless --png "$picture" "$@"
echo "No display: the game ran headless; its last frame is in $picture"
