#!/usr/bin/env bash
# What a still screen costs the game: the CPU share of snooze-siege (release, windowed) under a
# virtual display (Xvfb) with SDL's software renderer, so no GPU and no vsync, on the main menu and
# on a match's opening seconds with nobody touching the phone. Each screen is measured twice in
# one run: as the game draws (a frame that looks like the one on the screen is not drawn again,
# a changed one only where it changed), with --draw-every-frame, and as the game drew before
# (every frame, and SDL's window frames through OpenGL), from /proc/PID/stat (user + system time over the measured seconds;
# 100 % is one core). The taps that reach each screen go by frame, at the game's 60 frames a second.
# Usage: bash scripts/idle-cpu.sh [SECONDS]   (default 20 measured seconds a figure)
#        SNOOZE_IDLE_SHOTS=DIR keeps a screenshot of each measured screen.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-20}
cmake --preset release >/dev/null
cmake --build --preset release -j 3 --target snooze-siege >/dev/null
bin=$PWD/build/release/bin/snooze-siege
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, 720 x 1280 like the phone.
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "idle-cpu: Xvfb did not start" >&2; exit 1; }
display=":$(cat "$work/display")"

# From the start: the loading screen's "知道了" once it shows, then the daily reward's "领取".
to_menu="660 tap 360 905
840 tap 210 1110"
# Then the menu's "开始游戏" and matchmaking's ready button.
to_match="$to_menu
1080 tap 360 1160
1500 tap 360 1160"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure NAME SCRIPT START_SECONDS FRAMEBUFFER [game options]: the share over `secs` from
# START_SECONDS on; FRAMEBUFFER 1 sends a software window's frames through OpenGL, as SDL does
# by itself.
measure() {
  local name=$1 script=$2 start=$3 framebuffer=$4
  shift 4
  local data="$work/data-$name"
  rm -rf "$data" && mkdir -p "$data"  # a fresh profile: the player's own is never touched
  printf '%s\n' "$script" >"$work/$name.script"
  local shot=()
  if [ -n "${SNOOZE_IDLE_SHOTS:-}" ]; then
    mkdir -p "$SNOOZE_IDLE_SHOTS"
    shot=(--screenshot-at "$(awk -v s="$start" -v d="$secs" 'BEGIN{print s + d}')" "$SNOOZE_IDLE_SHOTS/$name.png")
  fi
  DISPLAY=$display SDL_FRAMEBUFFER_ACCELERATION=$framebuffer XDG_DATA_HOME=$data HOME=$data SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
    "$bin" --script "$work/$name.script" --seconds $((start + secs + 2)) "${shot[@]}" "$@" >"$work/$name.log" 2>&1 &
  local pid=$!
  sleep "$start"
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$secs"
  after=$(cpu_ticks "$pid")
  wait "$pid" || { echo "idle-cpu: $name: the game failed (log: $(tail -3 "$work/$name.log"))" >&2; exit 1; }
  awk -v n="$name" -v a="$after" -v b="$before" -v t="$ticks" -v s="$secs" \
    'BEGIN{printf "%-22s %5.1f %% of a core\n", n, 100 * (a - b) / t / s}'
}

echo "CPU share over $secs s, release, windowed under Xvfb, software renderer"
measure menu "$to_menu" 18 0
measure menu-every-frame "$to_menu" 18 0 --draw-every-frame
measure menu-as-before "$to_menu" 18 1 --draw-every-frame
measure match "$to_match" 32 0
measure match-every-frame "$to_match" 32 0 --draw-every-frame
measure match-as-before "$to_match" 32 1 --draw-every-frame
