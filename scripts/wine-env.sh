# Sourced by the scripts that run Windows programs: one Wine prefix inside
# the build folder, no crash debugger (a crash must fail its test), no
# Mono or Gecko prompts.
QLV_ROOT=${QLV_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX=${QLV_WINEPREFIX:-$QLV_ROOT/build/wineprefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree,mshtml="
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

# Creates the prefix once (fonts mapped to the metric-compatible
# substitutes), then keeps one wineserver alive so that every later program
# starts in a fraction of a second. Serialised by a lock; the background
# services are started with no inherited descriptors.
wine_warm_up() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.qlv-ready" ]; then
      rm -rf "$WINEPREFIX"
      "$WINE" wineboot -i </dev/null >/dev/null 2>&1 9>&-
      "$WINESERVER" -w 9>&-
      local reg
      reg=$(mktemp --suffix=.reg)
      cat > "$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Times New Roman"="Liberation Serif"
"Arial"="Liberation Sans"
"Courier New"="Liberation Mono"
"Helvetica"="Liberation Sans"
"Times"="Liberation Serif"
"Courier"="Liberation Mono"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
      "$WINE" regedit /S "$(winepath_of "$reg")" </dev/null >/dev/null 2>&1 9>&-
      rm -f "$reg"
      "$WINESERVER" -w 9>&-
      touch "$WINEPREFIX/.qlv-ready"
    fi
    # The tests' printers, installed once the installer has been built
    # (tests/support/printer_install.c); their jobs land in files of the
    # build folder.
    local installer="$QLV_ROOT/build/x86_64/tests/printer_install.exe"
    [ -f "$installer" ] || installer="$QLV_ROOT/build/i686/tests/printer_install.exe"
    if [ ! -f "$WINEPREFIX/.qlv-printers" ] && [ -f "$installer" ]; then
      if "$WINE" "$installer" "$(winepath_of "$QLV_ROOT/tests/data/printer_test.ppd")" \
           "$(winepath_of "$(dirname "$WINEPREFIX")")" </dev/null >/dev/null 2>&1 9>&-; then
        touch "$WINEPREFIX/.qlv-printers"
      fi
    fi
    if [ ! -f "$WINEPREFIX/.qlv-warm" ]; then
      "$WINESERVER" -p </dev/null >/dev/null 2>&1 9>&- &
      "$WINE" wineboot </dev/null >/dev/null 2>&1 9>&-
      touch "$WINEPREFIX/.qlv-warm"
    fi
  ) 9>"$WINEPREFIX.lock"
}

# A Unix path as Wine's Z: drive sees it.
winepath_of() { echo "Z:$(echo "$1" | sed 's#/#\\#g')"; }

wine_stop() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  rm -f "$WINEPREFIX/.qlv-warm"
}
