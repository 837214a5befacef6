#!/usr/bin/env bash
# Runs one libFuzzer target for a while. Usage: bash scripts/fuzz.sh TARGET MINUTES
#   TARGET: csv, profile, template, map, input_script, sim_records or picture (fuzz/README.md says what each reads).
# Builds the fuzz preset (clang) if needed, seeds a working corpus in build/fuzz/corpus/TARGET
# from the shipped files, and runs on one core. Findings land in build/fuzz/findings/TARGET/;
# the last lines printed are the figures for docs/reliability.md.
# One input may take 60 s (SNOOZE_FUZZ_TIMEOUT) before it counts as a hang: the test command runs
# seven targets side by side, and on a loaded two-core machine a big picture's decode under the
# address sanitizer can take several seconds of wall clock without anything being wrong.
# SNOOZE_FUZZ_BIN runs the programs from another folder (a copy, so a rebuild cannot swap
# them mid-run); MINUTES 0 runs SNOOZE_FUZZ_SECONDS (30) seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz.sh TARGET MINUTES}
minutes=${2:?usage: fuzz.sh TARGET MINUTES}
case "$target" in
  csv) seeds=(assets/Config/*.csv tests/fixtures/numbergen/*.csv) ;;
  profile) seeds=(fuzz/seeds/profile/*) ;;
  template) seeds=(assets/Prefab/*.json assets/UiPrefab/*.json assets/UIPanel/*.json assets/Scene/*.json
                   tests/fixtures/engine/Prefab/*.json tests/fixtures/hostile/templates/Bad/*.json) ;;
  map) seeds=(assets/MapGrid/*.tmj fuzz/seeds/map/*.tmj tests/fixtures/world/maps/*.tmj tests/fixtures/hostile/maps/*.tmj) ;;
  input_script) seeds=(fuzz/seeds/input_script/*) ;;
  sim_records) seeds=(fuzz/seeds/sim_records/*) ;;
  picture) seeds=(fuzz/seeds/picture/* assets/Img/Door4.svg assets/Img/Other1.svg) ;;
  *) echo "fuzz.sh: unknown target '$target' (csv, profile, template, map, input_script, sim_records, picture)" >&2
     exit 2 ;;
esac
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed; the fuzz targets need it" >&2
  exit 2
fi
if [ "${SNOOZE_FUZZ_NO_BUILD:-0}" != "1" ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "${SNOOZE_FUZZ_JOBS:-6}" --target "${target}_fuzz" >/dev/null
fi
corpus=build/fuzz/corpus/$target
findings=build/fuzz/findings/$target
mkdir -p "$corpus" "$findings"
cp -n "${seeds[@]}" "$corpus"/ 2>/dev/null || true
# Earlier findings (now regression tests) go back in, so the fuzzer starts past them.
if [ -d "fuzz/regressions/$target" ]; then cp -n fuzz/regressions/"$target"/* "$corpus"/ 2>/dev/null || true; fi
# SDL and SDL_image keep a few bytes they make once (error text, decoder state) for the whole
# process; libFuzzer would take each for a leak of the input that made it.
extra=()
if [ "$target" = picture ]; then
  extra=(-detect_leaks=0)
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fi
seconds=$((minutes * 60))
[ "$seconds" -gt 0 ] || seconds=${SNOOZE_FUZZ_SECONDS:-30}
set +e
"${SNOOZE_FUZZ_BIN:-./build/fuzz/bin}/${target}_fuzz" "$corpus" -dict="fuzz/dict/$target.dict" -max_total_time="$seconds" \
  -timeout="${SNOOZE_FUZZ_TIMEOUT:-60}" -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 -artifact_prefix="$findings/" \
  "${extra[@]}" ${SNOOZE_FUZZ_ARGS:-} 2>&1 | grep -v '^#[0-9]*.*\(NEW\|REDUCE\|pulse\)' 
status=${PIPESTATUS[0]}
set -e
echo "fuzz.sh: $target: corpus $(ls "$corpus" | wc -l) inputs, findings $(ls "$findings" | wc -l), exit $status"
exit "$status"
