#!/usr/bin/env bash
# The soak: the real padshelf binary, headless, driven by the seeded monkey for APP_SECONDS of app
# time (default two hours) on a fresh data folder. Passes when the run ends without a crash, no error
# line other than the expected ones, resident memory flat within 10 % after warm-up, and the next start
# opens the stored state cleanly.
# Usage: scripts/soak.sh BUILD_DIR [APP_SECONDS] [SEED]
set -euo pipefail
build=${1:?build folder}
seconds=${2:-7200}
seed=${3:-1}
binary="$build/desktop/padshelf"
work=$(mktemp -d "${TMPDIR:-/tmp}/padshelf-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
# Links the monkey opens go to a stand-in opener, not to a browser.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

printf 'monkey %s %s\n' "$seconds" "$seed" >"$work/soak.script"
started=$(date +%s.%N)
"$binary" --headless --online --data-dir "$work/data" --script "$work/soak.script" >"$work/out.log" 2>&1 &
pid=$!
: >"$work/rss"
while kill -0 "$pid" 2>/dev/null; do
  awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null >>"$work/rss" || true
  sleep 0.2
done
status=0
wait "$pid" || status=$?
wall=$(echo "$(date +%s.%N) - $started" | bc)
grep '^monkey: ' "$work/out.log" | tail -1
echo "soak: $seconds s of app time (seed $seed) in ${wall%.*} s of wall time, exit status $status"
failed=0
[ "$status" -eq 0 ] || { echo "soak: the run failed:"; tail -20 "$work/out.log"; failed=1; }

# Error lines other than those the monkey's own doing or the sample catalogue explains:
# - the network lines: the monkey switches the network off;
# - "a consent form is already on screen" and "the reward has no button to go to": the monkey presses
#   any shown button, also one that a full-screen dialog covers: the privacy-options button under the
#   open privacy form, or a list's back button under the reward pop-up (which destroys the filter
#   button the pop-up was opened for, so the reward that follows has none). A user cannot: the
#   dialogs' full-screen images stop the pointer and the gamepad focus, and the back key presses only
#   the dialog's own close button (a monkey that presses only the button on top at its centre sees
#   neither line);
# - "the image link is empty": the sample's fifth cross-promotion game has no "urlIcon" on purpose
#   (the case of a game without an icon link; tests/e2e/VideosAndMoreGamesTest checks its entry).
expected='no network|not reachable|unreachable|offline|network is off|could not fetch|a consent form is already on screen|the reward has no button to go to|the image link is empty'
unexpected=$(grep '^ERROR: ' "$work/out.log" | grep -Ev "$expected" || true)
echo "soak: $(grep -c '^ERROR: ' "$work/out.log" || true) error lines, $(printf '%s' "$unexpected" | grep -c . || true) unexpected"
[ -z "$unexpected" ] || { printf '%s\n' "$unexpected" | sort | uniq -c | sort -rn | head -20; failed=1; }

# Resident memory: after the first quarter of the samples, no sample above 110 % of the first one.
read -r samples base peak < <(awk '{v[NR]=$1} END {w=int(NR/4)+1; b=v[w]; p=0; for (i=w;i<=NR;i++) if (v[i]>p) p=v[i]; print NR, b, p}' "$work/rss")
echo "soak: resident memory after warm-up $((base / 1024)) MiB, peak $((peak / 1024)) MiB ($samples samples)"
if [ "$samples" -lt 8 ] || [ $((peak * 100)) -gt $((base * 110)) ]; then
  echo "soak: resident memory is not flat within 10 % (or too few samples)"
  failed=1
fi

# The stored state: the next start opens every store without moving anything aside.
printf 'frames 30\nexpect pref POLITICA 1\n' >"$work/check.script"
if ! "$binary" --headless --offline --data-dir "$work/data" --script "$work/check.script" >"$work/check.log" 2>&1 ||
  grep -Eq 'could not be read|damaged|corrupt' "$work/check.log"; then
  echo "soak: the stored state is not valid:"
  tail -20 "$work/check.log"
  failed=1
fi
for f in "$work"/data/*.json; do
  [ -e "$f" ] && python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$f" || { echo "soak: $f is not JSON"; failed=1; }
done
[ "$failed" -eq 0 ] && echo "soak: passed"
exit "$failed"
