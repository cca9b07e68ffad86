#!/bin/bash
# CTest's emulator: runs one Windows program under the project's Wine prefix.
source "$(dirname "$0")/wine-env.sh"
[ -f "$WINEPREFIX/.qlv-warm" ] || wine_warm_up
exec "$WINE" "$@"
