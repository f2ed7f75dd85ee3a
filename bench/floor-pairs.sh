#!/usr/bin/env bash
# floor-pairs.sh [BUILD] — every row of the README's performance table against its floor program,
# side by side in one run: the match and frame rows (bench_floor, cache folder on tmpfs, then on
# the disk), the window's first frame, the screenshots and the simulator (bench_startup, under
# Xvfb), then the simulator again with everything pinned to the cores in HR_PIN_CORES (default
# 10-14: one worker per core there, and four), so its efficiency can be read apart from whatever
# runs on the other cores. Each program prints floor, game, ratio and CPU times as its last lines.
# The machine's load is printed before and after: on a shared machine the ratios move with it.
set -euo pipefail
build=${1:-build}
for program in bench_floor bench_startup; do
  [ -x "$build/bench/$program" ] || { echo "no $build/bench/$program: build first" >&2; exit 1; }
done
echo "load before: $(uptime)"
TMPDIR=/dev/shm "$build/bench/bench_floor" --benchmark_filter='^(Match|Frame)/'
"$build/bench/bench_floor" --benchmark_filter=MatchCacheOnDisk
if command -v xvfb-run >/dev/null; then
  xvfb-run -a "$build/bench/bench_startup"
else
  echo "no xvfb-run (apt-get install xvfb): the window row is skipped" >&2
  "$build/bench/bench_startup" --benchmark_filter='^(Screenshot|Sim)'
fi
pin=${HR_PIN_CORES:-10-14}
echo "simulator pinned to cores $pin:"
taskset -c "$pin" "$build/bench/bench_startup" --benchmark_filter='^Sim/'
echo "load after: $(uptime)"
