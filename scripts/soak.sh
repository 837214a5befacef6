#!/usr/bin/env bash
# Soak: simulated matches under the sanitizers, through `snooze-tool sim` (every match its own
# worker process; a sanitizer report ends that worker with an error, so it counts as "crashed"
# with the report's last line in its record's "error").
#   scripts/soak.sh PRESET MATCHES [JOBS] [OUT_DIR]     (SOAK_SEED=N: seeds from N, default 1)
# PRESET is asan (address + undefined behaviour) or tsan (threads: the timed actions' tick
# thread and the table reader); build it first: cmake --preset P && cmake --build --preset P.
# The matches are split over the strategies and both modes (SOAK_RUNS="normal passive,endless
# passive" picks others: short matches for the test command). Exit status 1 when any match
# crashed or hung.
set -euo pipefail
preset=${1:?preset: asan or tsan}
matches=${2:?number of matches}
jobs=${3:-4}
out=${4:-build/$preset/soak}
tool=build/$preset/bin/snooze-tool
[ -x "$tool" ] || { echo "soak: $tool is not built (cmake --build --preset $preset)" >&2; exit 2; }
mkdir -p "$out"
rm -f "$out"/*.jsonl
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
# Share of the matches by mode and strategy (as even as can be, the rest to the first).
IFS=',' read -r -a runs <<< "${SOAK_RUNS:-normal planner,normal greedy,normal passive,endless planner,endless builder}"
each=$((matches / ${#runs[@]}))
first=$((matches - each * (${#runs[@]} - 1)))
seed=${SOAK_SEED:-1}  # SOAK_SEED: the first seed (a study continued on other seeds)
for i in "${!runs[@]}"; do
  read -r mode strategy <<< "${runs[$i]}"
  n=$each
  [ "$i" -eq 0 ] && n=$first
  [ "$n" -gt 0 ] || continue
  "$tool" sim --matches "$n" --seed "$seed" --mode "$mode" --strategy "$strategy" --jobs "$jobs" \
    --timeout 600 --out "$out/$mode-$strategy.jsonl" > /dev/null
  seed=$((seed + n))
done
build/$preset/bin/snooze-tool sim-report "$out"/*.jsonl --no-plots
# A crash or a hang carries an "error"; a "timeout" without one is a match still going at the
# game-time limit, which is the game's business, not the soak's.
! grep -h '"result":"\(crashed\|timeout\)".*"error"' "$out"/*.jsonl
