#!/usr/bin/env bash
# Builds the game and runs it: in a window when there is a display, else the headless demo, which
# plays from the loading screen through a match and back to the main menu by itself and prints
# what happens ("<t> screen <PanelName>" and the match's event lines).
# Usage: bash scripts/play.sh [game arguments]   (build/release/bin/snooze-siege --help lists them)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target snooze-siege snooze-tool
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec env SDL_AUDIODRIVER=dummy ./build/release/bin/snooze-siege --headless --demo "$@"
fi
exec ./build/release/bin/snooze-siege "$@"
