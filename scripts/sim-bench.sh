#!/usr/bin/env bash
# Measures the simulator: N normal matches with `snooze-tool sim`, first on 2 cores (the target:
# 1000 matches in under 3 minutes), then the scaling from 1 core to every core, each run pinned
# to its cores with taskset. Prints matches per core-second and the machine's load, which
# matters on a shared machine.
#   scripts/sim-bench.sh [TOOL] [MATCHES] [SCALING_MATCHES]
# TOOL defaults to the release build (cmake --preset release && cmake --build --preset release).
set -euo pipefail
tool=${1:-build/release/bin/snooze-tool}
matches=${2:-1000}
scaling=${3:-120}
cores=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run() {  # jobs matches
  local jobs=$1 n=$2 start end secs
  start=$(date +%s.%N)
  taskset -c "0-$((jobs - 1))" "$tool" sim --matches "$n" --mode normal --seed 1 --strategy planner \
    --jobs "$jobs" --out "$out/r.jsonl" > "$out/summary.txt"
  end=$(date +%s.%N)
  secs=$(echo "$end - $start" | bc -l)
  printf '%5d jobs %6d matches %8.1f s  %6.2f matches/s  %6.2f matches per core-second  load %s\n' \
    "$jobs" "$n" "$secs" "$(echo "$n / $secs" | bc -l)" "$(echo "$n / $secs / $jobs" | bc -l)" \
    "$(cut -d' ' -f1-3 /proc/loadavg)"
}

echo "machine: $cores cores, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "target: $matches matches on 2 cores"
run 2 "$matches"
tail -n 1 "$out/summary.txt"
echo "scaling ($scaling matches a run):"
for jobs in $(printf "%s\n" 1 2 4 8 "$cores" | awk -v c="$cores" '$1 <= c' | sort -un); do run "$jobs" "$scaling"; done
