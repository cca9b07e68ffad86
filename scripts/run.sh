#!/bin/bash
# The run command: sets everything up on a fresh Debian machine, builds the
# x86_64 program and opens the given file under Wine, on the user's display
# when there is one, else on a virtual display; without a file, the sample
# document written by the build.
#   scripts/run.sh [file]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"

scripts/setup.sh
scripts/deps.sh x86_64
scripts/configure.sh x86_64
cmake --build build/x86_64 -j "$(nproc)" --target qlv language_files image_file sample_document

source scripts/wine-env.sh
file="$ROOT/build/x86_64/sample.qld"
if [ $# -gt 0 ]; then
  file=$(realpath "$1")
fi
args=("$(winepath_of "$file")")
# A display with a window manager (it names itself on the root window).
window_manager_runs() {
  command -v xprop >/dev/null || return 0
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
if [ -n "${DISPLAY:-}" ]; then
  wine_warm_up
  if window_manager_runs; then
    exec "$WINE" "$ROOT/build/x86_64/qlv.exe" "${args[@]}"
  fi
  # No window manager sizes the maximised frame there: a Wine desktop as
  # large as the screen does.
  size=$(xdpyinfo 2>/dev/null | sed -n 's/^ *dimensions: *\([0-9]*x[0-9]*\).*/\1/p' | head -n 1)
  exec "$WINE" explorer "/desktop=qlv,${size:-1280x1024}" "$ROOT/build/x86_64/qlv.exe" "${args[@]}"
fi
# No display: a virtual one, whose wineserver must not outlive it. No
# window manager runs there to size a maximised window, so the program runs
# inside a Wine desktop as large as the screen, which does.
wine_stop
trap wine_stop EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c \
  'source scripts/wine-env.sh; wine_warm_up; "$WINE" explorer /desktop=qlv,1280x1024 "$1" "${@:2}"' \
  run "$ROOT/build/x86_64/qlv.exe" "${args[@]}"
