#!/bin/bash
# A Wine prefix of the uninstaller's tests alone, made fresh per test run
# and never the shared prefix of the build folder: the tests delete files,
# shortcuts and keys in it. It has its own home folder too, so that no shell
# folder links into the real one, and its own wineserver, stopped at the end.
#   scratch_prefix.sh create DIR [KEEPER]  a fresh prefix in DIR; KEEPER, a
#                                     program that holds the desktop, runs in
#                                     it until the server stops
#   scratch_prefix.sh run DIR PROG..  runs a Windows program in it
#   scratch_prefix.sh library DIR PROG  the library tests, with their links
#   scratch_prefix.sh stop DIR        stops its wineserver
set -euo pipefail
action=$1 dir=$2
shift 2
export WINEPREFIX="$dir/prefix" HOME="$dir/home" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree,mshtml="
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

case "$action" in
  create)
    [ -d "$WINEPREFIX" ] && "$WINESERVER" -k >/dev/null 2>&1 || true
    rm -rf "$dir"
    mkdir -p "$HOME"
    # Inside the test pool the project's prepared prefix stands still (its
    # server is stopped): a copy of it is ready at once. Elsewhere a new one.
    base=$(cd "$(dirname "$0")/../.." && pwd)/build/wineprefix
    if [ -n "${QLV_POOL:-}" ] && [ -f "$base/.qlv-ready" ]; then
      cp -a "$base" "$WINEPREFIX"
      rm -f "$WINEPREFIX"/.qlv-*
    else
      "$WINE" wineboot -i </dev/null >/dev/null 2>&1
      "$WINESERVER" -w
    fi
    # The user's shell folders are plain folders inside the prefix.
    for link in "$WINEPREFIX"/drive_c/users/*/*; do
      if [ -L "$link" ]; then rm "$link"; mkdir "$link"; fi
    done
    # One wineserver kept for the run, with Wine's background services
    # started now with no inherited output, so no test's output pipe stays
    # held open by them.
    "$WINESERVER" -p </dev/null >/dev/null 2>&1 &
    "$WINE" wineboot </dev/null >/dev/null 2>&1
    # Wine closes the desktop a second after the last program on it ends;
    # a program started just then finds no desktop and its message box
    # returns at once, unseen. The keeper stays on it between the runs.
    keeper=${1:-}
    if [ -n "$keeper" ]; then
      "$WINE" "$keeper" </dev/null >/dev/null 2>&1 &
    fi
    echo "scratch prefix ready: $WINEPREFIX"
    ;;
  run)
    [ -d "$WINEPREFIX" ] || { echo "no scratch prefix at $WINEPREFIX" >&2; exit 1; }
    exec "$WINE" "$@"
    ;;
  library)
    # Links as a user or a hostile installer may leave them: Unix symlinks,
    # which Windows programs under Wine can't make themselves.
    lib="$WINEPREFIX/drive_c/unqlv_lib"
    rm -rf "$lib"
    mkdir -p "$lib/outside/empty" "$lib/outside/app" "$lib/links/exe_link"
    printf 'keep me' > "$lib/outside/target.txt"
    printf 'viewer' > "$lib/outside/app/qlv.exe"
    ln -s "$lib/outside/target.txt" "$lib/links/file_link.txt"
    ln -s "$lib/outside/empty" "$lib/links/folder_link"
    ln -s "$lib/outside" "$lib/links/via"
    ln -s "$lib/outside/app" "$lib/links/app_link"
    ln -s "$lib/outside/app/qlv.exe" "$lib/links/exe_link/qlv.exe"
    "$WINE" "$@"
    ;;
  stop)
    "$WINESERVER" -k >/dev/null 2>&1 || true
    "$WINESERVER" -w >/dev/null 2>&1 || true
    ;;
  *) echo "unknown action $action" >&2; exit 2 ;;
esac
