#!/usr/bin/env bash
# Runs every libFuzzer program of a fuzz build for a bounded time, each from its seed corpus under
# tests/fuzz/corpus/<Name>, JOBS programs at a time (each runs single-threaded, so one a core).
# New inputs go to <build>/corpus/<Name>, faults to <build>/findings/.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS [JOBS]
set -euo pipefail
build=${1:?build folder}
seconds=${2:-30}
jobs=${3:-1}
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$build/findings"

# Runs one program; its exit status is the fuzzer's.
fuzz_one() {
  local name=$1
  mkdir -p "$build/corpus/$name"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/tests/fuzz/fuzz_$name" "$build/corpus/$name" "$root/tests/fuzz/corpus/$name" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$name-" >"$build/findings/$name.log" 2>&1
}

names=()
for program in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$program" ] || continue
  names+=("${program##*/fuzz_}")
done
# Keeps at most `jobs` running: before starting one, waits for the one started `jobs` places earlier.
pids=()
codes=()
finish() { wait "${pids[$1]}" && codes[$1]=0 || codes[$1]=$?; }
for i in "${!names[@]}"; do
  if [ "$i" -ge "$jobs" ]; then finish $((i - jobs)); fi
  fuzz_one "${names[$i]}" &
  pids[i]=$!
done
for i in "${!names[@]}"; do
  [ -n "${codes[$i]:-}" ] || finish "$i"
done

status=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  log="$build/findings/$name.log"
  if [ "${codes[$i]}" -eq 0 ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz: $name: ${runs:-?} runs in ${seconds} s, no fault"
  else
    echo "fuzz: $name: FAULT (log: $log; the input is saved under $build/findings/)"
    tail -40 "$log"
    status=1
  fi
done
exit $status
