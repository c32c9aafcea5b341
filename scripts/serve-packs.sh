#!/usr/bin/env bash
# Builds the content packs and serves them on 127.0.0.1 the way the asset server offers them. Start the game
# with PONDLE_ASSET_SERVER=http://127.0.0.1:${PORT:-8765}/vant/api/ and tap a content pack's card.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build/game
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPONDLE_BUILD_TESTS=OFF -DPONDLE_BUILD_BENCH=OFF
cmake --build "$build" -j3 --target PondleContent pondle_packserver

exec "$build/tools/packserver/pondle_packserver" --packs "$build/Packs" --port "${PORT:-8765}"
