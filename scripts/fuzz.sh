#!/bin/bash
# The longer fuzz run: damaged copies of the corpus files through the
# viewer's readers, for as many cases or as long as asked; it stops by
# itself and prints the figures per reader. Failing cases are kept, with
# their reduced forms, in build/x86_64/test-output/fuzz-failures.
#
#   scripts/fuzz.sh [--cases N] [--minutes M] [--seed S] [--jobs J] [--readers a,b]
#                   [--counts a=N,b=M]   (the cases of single readers, e.g. render=500)
#
# Defaults: 20000 cases in all, no time limit, seed 1, 2 jobs. With both a
# count and a time, whichever comes first ends the run. Needs a built
# x86_64 tree (the README's test command builds it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cases=20000 minutes=0 seed=1 jobs=2 readers="" counts=""
while [ $# -gt 0 ]; do
  case "$1" in
    --cases) cases=$2; shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --readers) readers=$2; shift 2 ;;
    --counts) counts=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
driver="$root/build/x86_64/tests/fuzz/fuzz_driver.exe"
[ -f "$driver" ] || { echo "no $driver: build the x86_64 tree first" >&2; exit 2; }
args=(run --cases "$cases" --seed "$seed" --jobs "$jobs")
[ "$minutes" -gt 0 ] && args+=(--seconds $((minutes * 60)))
[ -n "$readers" ] && args+=(--readers "$readers")
[ -n "$counts" ] && args+=(--counts "$counts")
source "$root/scripts/wine-env.sh"
if [ -n "${DISPLAY:-}" ]; then
  "$root/scripts/wine-run.sh" "$driver" "${args[@]}"
else
  # The metafile reader draws with GDI: a virtual display of its own, and
  # no wineserver carried over from another display.
  wine_stop
  status=0
  xvfb-run -a -s "-screen 0 1280x1024x24" "$root/scripts/wine-run.sh" "$driver" "${args[@]}" || status=$?
  wine_stop
  exit $status
fi
