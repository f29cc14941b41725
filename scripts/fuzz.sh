#!/usr/bin/env bash
# Runs every libFuzzer program of a fuzz build for a bounded time, each from its seed corpus under
# tests/fuzz/corpus/<Name>. New inputs go to <build>/corpus/<Name>, faults to <build>/findings/.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
build=${1:?build folder}
seconds=${2:-30}
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$build/findings"
status=0
for program in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$program" ] || continue
  name=${program##*/fuzz_}
  work="$build/corpus/$name"
  mkdir -p "$work"
  log="$build/findings/$name.log"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$program" "$work" "$root/tests/fuzz/corpus/$name" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/$name-" \
      >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz: $name: ${runs:-?} runs in ${seconds} s, no fault"
  else
    echo "fuzz: $name: FAULT (log: $log; the input is saved under $build/findings/)"
    tail -40 "$log"
    status=1
  fi
done
exit $status
