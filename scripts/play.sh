#!/usr/bin/env bash
# Builds the game and runs it: in a window when there is a display, else a headless demo.
# Usage: bash scripts/play.sh [game arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target snooze-siege snooze-tool
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/bin/snooze-siege --headless "$@"
fi
exec ./build/release/bin/snooze-siege "$@"
