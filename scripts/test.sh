#!/usr/bin/env bash
# Builds everything and runs every test, headless. Usage: bash scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake --preset dev >/dev/null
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
if [ "$sanitizers" = "1" ]; then
  # The timed actions run a tick thread: their tests also run under the thread sanitizer.
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan -j "$jobs" --target test_game_core
  TSAN_OPTIONS=halt_on_error=1 ./build/tsan/bin/test_game_core --gtest_brief=1
  # The same suite under address + undefined behaviour sanitizers.
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j "$jobs"
  ctest --preset asan -j "$jobs"
fi
