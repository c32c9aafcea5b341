#!/usr/bin/env bash
# Builds and starts the game: windowed where there is a display, headless otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

echo "The game is not playable yet: its program shell and gameplay screens are not built." >&2
exit 1
