#!/usr/bin/env bash
# Builds everything and runs every test, headless. Usage: bash scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
jobs=$(nproc)
mkdir -p build
# The optional passes (sanitizers, fuzzing) each need a build tree of their own: on a machine
# short of disk they are skipped with a line saying so rather than failing half-way.
free_mb() { df -Pm build | awk 'NR == 2 { print $4 }'; }
room_for() {  # room_for PASS MEGABYTES
  local free
  free=$(free_mb)
  if [ "$free" -lt "$2" ]; then
    echo "test.sh: $1 skipped: $free MB free on disk, it needs about $2 MB"
    return 1
  fi
}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Line tables only (SNOOZE_DEBUG_INFO=full for a debugger's whole view): a fraction of the disk.
cmake --preset dev -DSNOOZE_DEBUG_INFO="${SNOOZE_DEBUG_INFO:-lines}" >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"
# CMake's default generator (Unix Makefiles), as a newcomer types it: configure and build the
# runtime data folder, whose generators live in other folders.
cmake -S . -B build/default >/dev/null
cmake --build build/default -j "$jobs" --target snooze_assets >/dev/null
# Every source follows .clang-format (bash scripts/format.sh rewrites those that do not).
bash scripts/format.sh --check
# The sanitizer passes double the build; they run where there are cores enough to stay
# quick (SNOOZE_SANITIZERS=1 forces them, 0 skips them).
sanitizers=${SNOOZE_SANITIZERS:-auto}
if [ "$sanitizers" = "auto" ]; then
  if [ "$jobs" -ge 6 ]; then sanitizers=1; else sanitizers=0; fi
fi
if [ "$sanitizers" != "1" ]; then
  echo "test.sh: sanitizer passes skipped on $jobs cores (SNOOZE_SANITIZERS=1 runs them)"
fi
if [ "$sanitizers" = "1" ] && room_for "the thread sanitizer pass" 1000; then
  # The timed actions run a tick thread: their tests also run under the thread sanitizer.
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan -j "$jobs" --target test_game_core snooze-tool
  TSAN_OPTIONS=halt_on_error=1 ./build/tsan/bin/test_game_core --gtest_brief=1
  # A short soak: whole simulated matches (tick thread, table reads, a match end to end).
  SOAK_RUNS="normal passive,endless passive" bash scripts/soak.sh tsan 2 "$jobs" build/tsan/soak
fi
if [ "$sanitizers" = "1" ] && room_for "the address sanitizer pass" 2500; then
  # The same suite under address + undefined behaviour sanitizers.
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j "$jobs"
  ctest --preset asan -j "$jobs"
  SOAK_RUNS="normal passive,endless passive,normal greedy" bash scripts/soak.sh asan 3 "$jobs" build/asan/soak
fi
# --- Hardening: shuffled order and the fuzz targets -----------------------------------------
# ctest runs each test in a process of its own, which hides tests that lean on each other's
# leftovers: every test program runs once more whole, in shuffled order. The seed is printed;
# SNOOZE_SHUFFLE_SEED=<seed> replays an order.
shuffle_seed=${SNOOZE_SHUFFLE_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
echo "test.sh: every test program in shuffled order, seed $shuffle_seed"
mkdir -p build/dev/shuffled
# Tests that only start other programs (the command-line tools, the whole game run as its own
# process) have no leftovers in theirs to lean on, so they are not run twice.
ls build/dev/bin/test_* | grep -v '/test_app_' | xargs -P "$jobs" -I{} sh -c \
  '{} --gtest_shuffle --gtest_random_seed='"$shuffle_seed"' --gtest_filter=-WholeGame.* --gtest_brief=1 > build/dev/shuffled/$(basename {}).log 2>&1 ||
   { echo "test.sh: {} failed in shuffled order (seed '"$shuffle_seed"'):"; grep -A8 "Failure\|FAILED" build/dev/shuffled/$(basename {}).log | head -40; exit 1; }'
# Each fuzz target for 30 s, side by side on one core each, where clang is installed
# (SNOOZE_FUZZ=0 skips them). Longer runs: scripts/fuzz.sh TARGET MINUTES.
if [ "${SNOOZE_FUZZ:-1}" != "0" ] && command -v clang++ >/dev/null &&
  room_for "the fuzz targets" 1500; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  mkdir -p build/fuzz
  fuzz_pids=()
  for target in csv profile template map input_script sim_records picture; do
    SNOOZE_FUZZ_NO_BUILD=1 bash scripts/fuzz.sh "$target" 0 > "build/fuzz/$target.last.log" 2>&1 &
    fuzz_pids+=("$!")
  done
  fuzz_failed=0
  for pid in "${fuzz_pids[@]}"; do wait "$pid" || fuzz_failed=1; done
  grep -h "^fuzz.sh:" build/fuzz/*.last.log
  if [ "$fuzz_failed" != "0" ]; then
    # What the fuzzer said of the finding (its kind and stack), and the input as hex, so a CI
    # log alone is enough to reproduce it.
    for log in build/fuzz/*.last.log; do
      grep -q "exit 0$" "$log" && continue
      echo "test.sh: $(basename "$log" .last.log):"
      grep -v "^#\|^INFO:\|^stat::" "$log" | tail -60 || true
      for f in build/fuzz/findings/"$(basename "$log" .last.log)"/*; do
        if [ -f "$f" ]; then echo "finding $f ($(stat -c %s "$f") bytes):"; od -An -tx1 "$f" || true; fi
      done
    done
    echo "test.sh: a fuzz target found something; see build/fuzz/*.last.log and build/fuzz/findings/" >&2
    exit 1
  fi
elif [ "${SNOOZE_FUZZ:-1}" != "0" ]; then
  echo "test.sh: fuzz targets skipped (clang++ is not installed)"
fi
# --- The browser game -----------------------------------------------------------------------
# The WebAssembly build and its tests in headless Chromium (scripts/web.sh test). The third-party
# libraries are built once per version into a cache outside the clone (bash scripts/web-deps.sh
# --where), so only a machine's first run builds them. SNOOZE_WEB=0 skips the pass.
if [ "${SNOOZE_WEB:-1}" != "0" ] && room_for "the browser build and tests" 1000; then
  # Frame times and the first frame's time depend on the machine and its load: here they are
  # printed and an overrun reported (SNOOZE_WEB_TIMING=strict fails on them, as web.sh test does).
  SNOOZE_WEB_TIMING=${SNOOZE_WEB_TIMING:-report} SNOOZE_WEB_JOBS=$jobs bash scripts/web.sh test
fi
