#!/usr/bin/env bash
# Runs every fuzz target for a while: fuzz/run.sh BUILD_DIR SECONDS [PARALLEL] [TARGET...]
# Each target starts from its seed corpus (fuzz/corpus/<target>, read only) and keeps what it
# learns in BUILD_DIR/fuzz-corpus/<target>. A crash, leak or failed check leaves its input in
# BUILD_DIR/fuzz-findings/<target>/ and makes the script exit 1; logs go to BUILD_DIR/fuzz-logs/.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?build folder}
seconds=${2:-60}
parallel=${3:-2}
shift $(( $# < 3 ? $# : 3 ))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_json_strict fuzz_json_lenient fuzz_store_read fuzz_catalogue fuzz_skeleton fuzz_svg_sprite
           fuzz_outbox)
fi

run_one() {
  local build=$1 seconds=$2 t=$3
  local bin="$build/fuzz/$t" work="$build/fuzz-corpus/$t" found="$build/fuzz-findings/$t"
  mkdir -p "$work" "$found" "$build/fuzz-logs"
  local start=$SECONDS
  # SDL's rasteriser needs no display; the dummy drivers keep it from looking for one.
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$found/" "$work" "fuzz/corpus/$t" >"$build/fuzz-logs/$t.log" 2>&1
  local rc=$?
  local execs
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-logs/$t.log" | grep -o '[0-9]*$')
  if [ $rc -eq 0 ]; then
    echo "$t: no finding in $((SECONDS - start)) s (${execs:-?} runs)"
  else
    echo "$t: FINDING after $((SECONDS - start)) s, input in $found/ (log $build/fuzz-logs/$t.log)"
  fi
  return $rc
}
export -f run_one

printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ "$build" "$seconds" {}
