#!/bin/bash
# CTest's emulator: runs one Windows program under the project's Wine
# prefix. Inside a test pool (QLV_POOL, made by pool_start of wine-env.sh)
# the program runs alone in a free slot: its own display and wineserver.
source "$(dirname "$0")/wine-env.sh"
if [ -z "${QLV_POOL:-}" ] || [ ! -d "$QLV_POOL" ]; then
  [ -f "$WINEPREFIX/.qlv-warm" ] || wine_warm_up
  exec "$WINE" "$@"
fi

# A program started from inside a slot stays in it.
if [ -z "${QLV_SLOT:-}" ]; then
  slots=()
  for s in "$QLV_POOL"/slot*; do [ -f "$s/ready" ] && slots+=("$s"); done
  [ ${#slots[@]} -gt 0 ] || { echo "wine-run: the test pool $QLV_POOL has no slot ready" >&2; exit 1; }
  for s in "${slots[@]}"; do
    exec 8>"$s/lock"
    if flock -n 8; then QLV_SLOT=$s; break; fi
    exec 8>&-
  done
  if [ -z "${QLV_SLOT:-}" ]; then
    # More programs than slots: wait for one.
    QLV_SLOT=${slots[$((RANDOM % ${#slots[@]}))]}
    exec 8>"$QLV_SLOT/lock"
    flock 8
  fi
fi
export QLV_SLOT WINEPREFIX=$QLV_SLOT/prefix DISPLAY
DISPLAY=$(cat "$QLV_SLOT/display")
# The lock stays with this shell, not with Wine's processes; a test ended by
# its timeout ends its program too. The program's output goes to ctest as it
# comes and is kept in the slot, so that a start that never reached the
# program can be recognised afterwards.
out=$QLV_SLOT/last.out
err=$QLV_SLOT/last.err
run_once() {
  started=$(date +%s.%N)
  "$WINE" "$@" 8>&- > >(tee "$out") 2> >(tee "$err" >&2) &
  child=$!
  status=0
  wait $child || status=$?
  # The copies through tee end with the program's streams; wait for them so
  # that the kept output is whole.
  wait
  elapsed=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
}
trap 'kill -TERM $child 2>/dev/null; wait $child; exit 143' TERM INT
run_once "$@"
# Under load Wine's loader has been seen to give up before the program ran:
# status 1 within a fraction of a second and not one byte printed (a test
# program prints its banner first thing). Only that start is made again,
# once, saying so with what the loader said.
if [ $status -eq 1 ] && [ ! -s "$out" ] && awk -v e="$elapsed" 'BEGIN { exit !(e < 1.0) }'; then
  echo "wine-run: $(basename "$1") did not start (status 1 after $elapsed s in $(basename "$QLV_SLOT"), nothing" \
    "printed; the loader said: $(tr '\n' ' ' < "$err" | cut -c1-400)); starting it again" >&2
  run_once "$@"
fi
# Listing a test program's tests (what ctest does before it runs them) has
# been seen to end with status 127 after the whole list was printed: glibc's
# loader asserting in Wine's own process at exit ("Inconsistency detected by
# ld.so: dl-fini.c"), after the program had returned. The list stands as
# printed; only that exit is taken as the success it was.
if [ $status -eq 127 ] && [[ " $* " == *" --gtest_list_tests "* ]] && [ -s "$out" ] \
   && grep -q "Inconsistency detected by ld.so: dl-fini.c" "$err"; then
  echo "wine-run: $(basename "$1") listed its tests and then Wine's loader failed at exit (status 127); the list stands" >&2
  status=0
fi
# The same failure of Wine's loader has been seen at the exit of a test
# program that had run its tests and printed the summary of them all
# passed: the verdict stands as printed. A run that printed any failure,
# or no summary, keeps its status.
if [ $status -eq 127 ] && grep -q "^\[  PASSED  \] [0-9]* test" "$out" && ! grep -q "^\[  FAILED  \]" "$out" \
   && grep -q "Inconsistency detected by ld.so: dl-fini.c" "$err"; then
  echo "wine-run: $(basename "$1") passed its tests and then Wine's loader failed at exit (status 127); the result stands" >&2
  status=0
fi
# A failing program's log names its slot and how long it ran.
if [ $status -ne 0 ]; then
  echo "wine-run: $(basename "$1") ended with status $status after $elapsed s in $(basename "$QLV_SLOT")" >&2
fi
exit $status
