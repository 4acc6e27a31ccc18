#!/usr/bin/env bash
# Soak: tools/soak.sh N plays N headless autoplay battles under the sanitizer
# build (build-asan/), over levels 1..SOAK_LEVELS (default 10) and seeds 1..N,
# SOAK_JOBS (default 2) at a time. Each lane keeps its own data folder from
# battle to battle, as a player's would. Fails on any sanitizer report, a
# non-zero exit, a run that does not end within SOAK_TIMEOUT seconds
# (default 120; a battle takes about a second), or a peak memory that
# grows: a run of a level using more than SOAK_GROWTH percent (default 15)
# over that level's first run.
set -euo pipefail
cd "$(dirname "$0")/.."

[ "$#" -eq 1 ] && [[ "$1" =~ ^[1-9][0-9]*$ ]] || { echo "usage: tools/soak.sh N" >&2; exit 2; }
runs=$1
levels=${SOAK_LEVELS:-10}
jobs=${SOAK_JOBS:-2}
timeout_s=${SOAK_TIMEOUT:-120}
growth=${SOAK_GROWTH:-15}

tools/build.sh --sanitize >/dev/null
exe=build-asan/grimfield
work=build-asan/soak
rm -rf "$work"
mkdir -p "$work"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1

# One battle: writes "<run> <level> <seed> <status> <peak KiB> <seconds>" to its result file.
battle() {
  local run=$1 lane=$2 level=$(( ($1 - 1) % levels + 1 ))
  local out=$work/run-$run.out
  local start=$SECONDS status=0
  # time outside timeout: its peak covers the game, and a hang still reports 124
  /usr/bin/time -f "peak %M" -o "$work/run-$run.time" timeout --kill-after=10 "$timeout_s" \
    "$exe" --headless --scene GamePlay --level "$level" --seed "$run" --autoplay \
    --data-dir "$work/lane-$lane" >"$out" 2>&1 || status=$?
  local peak
  peak=$(sed -n 's/^peak //p' "$work/run-$run.time" 2>/dev/null | tail -n 1)
  echo "$run $level $run $status ${peak:-0} $((SECONDS - start))" >"$work/run-$run.result"
}

lane_loop() {  # lane L plays runs L, L+jobs, L+2*jobs, ...
  local lane=$1
  for ((run = lane; run <= runs; run += jobs)); do battle "$run" "$lane"; done
}

started=$SECONDS
for ((lane = 1; lane <= jobs && lane <= runs; lane++)); do lane_loop "$lane" & done
wait

failed=0
fail() { echo "soak: $*" >&2; failed=1; }
declare -A first_peak
sort -n -k1,1 "$work"/run-*.result >"$work/results"
while read -r run level seed status peak seconds; do
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then fail "run $run (level $level, seed $seed) hung: stopped after ${timeout_s} s"
  elif [ "$status" -ne 0 ]; then fail "run $run (level $level, seed $seed) exited with status $status: see $work/run-$run.out"
  fi
  if grep -qE "runtime error:|ERROR: (Address|Leak)Sanitizer|SUMMARY: (Address|UndefinedBehavior|Leak)Sanitizer" "$work/run-$run.out"; then
    fail "run $run (level $level, seed $seed) drew a sanitizer report: see $work/run-$run.out"
  fi
  if [ -z "${first_peak[$level]:-}" ]; then first_peak[$level]=$peak
  elif [ "$peak" -gt $(( first_peak[$level] * (100 + growth) / 100 )) ]; then
    fail "run $run (level $level) peaked at $peak KiB, over ${growth}% above the level's first run (${first_peak[$level]} KiB)"
  fi
done <"$work/results"

won=$(grep -l "battle over: result won" "$work"/run-*.out | wc -l)
read -r min max mean < <(awk '{ if (min == "" || $5 < min) min = $5; if ($5 > max) max = $5; sum += $5 }
  END { printf "%d %d %d\n", min, max, sum / NR }' "$work/results")
echo "soak: $runs battles over $levels levels in $((SECONDS - started)) s ($jobs at a time), $won won;" \
  "peak memory $min..$max KiB (mean $mean)"
[ "$failed" -eq 0 ] && echo "soak: clean" || { echo "soak: FAILED" >&2; exit 1; }
