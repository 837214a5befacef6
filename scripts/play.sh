#!/usr/bin/env bash
# Builds the game and runs it: in a window when there is a display, else a headless demo.
# Usage: bash scripts/play.sh [game arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target snooze-siege snooze-tool
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # No display: start the game headless, then watch a whole match play itself (the player
  # walks to the nearest bed; the match's events print as they happen).
  SDL_AUDIODRIVER=dummy ./build/release/bin/snooze-siege --headless "$@"
  echo "--- a headless match on the normal map, the player on autopilot ---"
  exec env SDL_AUDIODRIVER=dummy ./build/release/bin/snooze-tool sandbox --headless --autopilot --seconds 150
fi
if [ ! -f assets/UIPanel/LoadPanel.json ]; then
  # The menu screens are not in yet: open a match straight away so there is a game to play
  # (WASD / arrows or the on-screen joystick to walk, lie down on a bed, hold the door).
  exec ./build/release/bin/snooze-tool sandbox "$@"
fi
exec ./build/release/bin/snooze-siege "$@"
