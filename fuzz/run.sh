#!/usr/bin/env bash
# Runs every fuzz target for a while: fuzz/run.sh BUILD_DIR SECONDS [PARALLEL] [TARGET...]
# Each target starts from its seed corpus (fuzz/corpus/<target>, read only) with the tokens of its
# format (fuzz/dict/<target>.dict) and an input length that fits its files, and keeps what it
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
           fuzz_outbox fuzz_game_load fuzz_command_line fuzz_settings fuzz_sim_result fuzz_picture
           fuzz_wav_header fuzz_preferences fuzz_xml fuzz_nicknames fuzz_http_response fuzz_replay_read
           fuzz_live_message)
fi

# The longest input worth trying for each target: a little past the largest real file of its kind
# (libFuzzer's default of 4096 bytes would never reach a whole catalogue, store or sprite).
max_len_of() {
  case $1 in
    fuzz_svg_sprite) echo 65536 ;;             # sprites are up to 37 KB
    fuzz_skeleton) echo 32768 ;;               # skeletons up to 24 KB
    fuzz_catalogue | fuzz_game_load) echo 16384 ;;  # the card catalogue is 5.5 KB
    fuzz_replay_read | fuzz_store_read | fuzz_outbox | fuzz_json_strict | fuzz_json_lenient | fuzz_xml | fuzz_picture) echo 32768 ;;
    fuzz_preferences | fuzz_nicknames | fuzz_settings) echo 8192 ;;
    fuzz_sim_result | fuzz_wav_header) echo 4096 ;;
    fuzz_command_line) echo 1024 ;;
    fuzz_http_response) echo 8192 ;;            # an answer with a small body
    fuzz_live_message) echo 4096 ;;             # room messages are at most 2 KB, pairing ones 1 KB
    *) echo 4096 ;;
  esac
}
export -f max_len_of

run_one() {
  local build=$1 seconds=$2 t=$3
  local bin="$build/fuzz/$t" work="$build/fuzz-corpus/$t" found="$build/fuzz-findings/$t"
  mkdir -p "$work" "$found" "$build/fuzz-logs"
  local start=$SECONDS
  # SDL's rasteriser needs no display; the dummy drivers keep it from looking for one.
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -max_len="$(max_len_of "$t")" -dict="fuzz/dict/$t.dict" \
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
