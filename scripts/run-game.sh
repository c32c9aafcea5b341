#!/usr/bin/env bash
# Builds and starts the game: windowed where there is a display, headless otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

echo "The game is not runnable yet: only the Kelvane engine and its tests exist so far." >&2
exit 1
