# Sourced by the scripts that run Windows programs: one Wine prefix inside
# the build folder, no crash debugger (a crash must fail its test), no
# Mono or Gecko prompts.
QLV_ROOT=${QLV_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX=${QLV_WINEPREFIX:-$QLV_ROOT/build/wineprefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree,mshtml="
# On a display without a resource database (no RESOURCE_MANAGER property,
# no ~/.Xdefaults) Xlib looks for the resource files again at every font
# Wine selects, which doubles the time of painting a page; one harmless
# resource keeps the database from being empty.
export XENVIRONMENT=${XENVIRONMENT:-$QLV_ROOT/scripts/x_resources}
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

# Creates the prefix once (fonts mapped to the metric-compatible
# substitutes; for the other faces a document names and the machine lacks,
# the program picks faces of like kind and width), then keeps one
# wineserver alive so that every later program starts in a fraction of a
# second. Serialised by a lock; the background
# services are started with no inherited descriptors.
# A prefix made by an older recipe is made again: the version names the
# recipe (fonts, links, settings) below.
QLV_PREFIX_VERSION=6

wine_warm_up() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ "$(cat "$WINEPREFIX/.qlv-ready" 2>/dev/null)" != "$QLV_PREFIX_VERSION" ]; then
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
"Calibri"="Carlito"
"Cambria"="Caladea"
"Arial Narrow"="Liberation Sans Narrow"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
      # Text in a script that a face lacks (Japanese, Chinese, Korean) is
      # drawn with the CJK font the set-up installs, linked to the faces
      # documents name; the serif face that stands for Cambria has no
      # Cyrillic or Greek, which it takes from the serif face first.
      {
        echo
        echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]'
        local face style file link
        # A link is looked up by the full name of the face, style included
        # (some faces name their regular style: "Caladea Regular").
        for face in "Liberation Serif" "Liberation Sans" "Liberation Mono" "Times New Roman" "Arial" "Courier New" \
                    "DejaVu Sans" "DejaVu Serif" "DejaVu Sans Condensed" "DejaVu Serif Condensed" \
                    "Liberation Sans Narrow" "Arial Narrow" "Carlito" "Calibri" "Caladea" "Cambria"; do
          for style in "" " Regular" " Bold" " Italic" " Bold Italic"; do
            link='wqy-microhei.ttc,WenQuanYi Micro Hei\0\0'
            if [ "$face" = Caladea ] || [ "$face" = Cambria ]; then
              file=$(echo "${style:-Regular}" | tr -d ' ')
              link="LiberationSerif-$file.ttf,Liberation Serif\\0$link"
            fi
            echo "\"$face$style\"=hex(7):$(printf "$link" | od -An -v -tx1 | tr -s ' \n' ',' | sed 's/^,//; s/,$//')"
          done
        done
      } >> "$reg"
      "$WINE" regedit /S "$(winepath_of "$reg")" </dev/null >/dev/null 2>&1 9>&-
      rm -f "$reg"
      # The caption buttons' symbols: Wine does not find its own Marlett
      # unless it stands in the prefix's fonts.
      if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
        mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
        cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
      fi
      # The user's shell folders (Documents, Desktop, Pictures...) are plain
      # folders of the prefix, not links to the home folder: what a program
      # saves there goes with the prefix and its copies.
      local link
      for link in "$WINEPREFIX"/drive_c/users/*/*; do
        if [ -L "$link" ]; then rm "$link"; mkdir "$link"; fi
      done
      "$WINESERVER" -w 9>&-
      echo "$QLV_PREFIX_VERSION" > "$WINEPREFIX/.qlv-ready"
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

# The test pool: slots that each hold a virtual X display and a copy of the
# prepared prefix with its own wineserver. A test program runs alone in its
# slot (scripts/wine-run.sh takes a free one), so the focus, the active
# window, the pointer, the clipboard and the registry it sees are its own.
QLV_POOL_DIR=$QLV_ROOT/build/pool

# pool_start N: prepares the shared prefix once, then makes N fresh slots.
pool_start() {
  local n=$1 k keeper=$QLV_ROOT/build/x86_64/tests/test_slot_keeper.exe
  pool_stop
  wine_warm_up
  # The copies are taken from a prefix whose server has written everything
  # out and stopped.
  wine_stop
  "$WINESERVER" -w 2>/dev/null || true
  rm -rf "$QLV_POOL_DIR"
  mkdir -p "$QLV_POOL_DIR"
  for ((k = 0; k < n; k++)); do
    (
      local slot=$QLV_POOL_DIR/slot$k
      rm -rf "$slot"
      mkdir -p "$slot"
      # Wine's programs and libraries are shared as links; every other file
      # (registry, profiles, data that tests replace) gets a copy of its own.
      cp -al "$WINEPREFIX" "$slot/prefix"
      find "$slot/prefix" -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.nls' -o -iname '*.sys' \
        -o -iname '*.drv' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.tlb' \) \
        -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv "$f.copy" "$f"; done' _ {} +
      rm -f "$slot/prefix/.qlv-warm"
      # No window manager runs on the slot's display: Wine places, shows and
      # hides every window itself, instead of waiting two seconds for a
      # manager that never answers each time a dialog closes.
      printf '\n[Software\\\\Wine\\\\X11 Driver] 0\n"Managed"="N"\n' >> "$slot/prefix/user.reg"
      # Xvfb writes its display number once it listens.
      Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$slot/display.num" \
        </dev/null >/dev/null 2>&1 &
      echo $! > "$slot/xvfb.pid"
      local waited=0
      while [ ! -s "$slot/display.num" ] && [ $waited -lt 200 ]; do sleep 0.05; waited=$((waited + 1)); done
      [ -s "$slot/display.num" ] || { echo "pool: no display for slot $k" >&2; exit 1; }
      echo ":$(cat "$slot/display.num")" > "$slot/display"
      WINEPREFIX=$slot/prefix DISPLAY=$(cat "$slot/display") "$WINESERVER" -p </dev/null >/dev/null 2>&1 &
      WINEPREFIX=$slot/prefix DISPLAY=$(cat "$slot/display") "$WINE" wineboot </dev/null >/dev/null 2>&1
      if [ -f "$keeper" ]; then
        WINEPREFIX=$slot/prefix DISPLAY=$(cat "$slot/display") "$WINE" "$keeper" </dev/null >/dev/null 2>&1 &
      fi
      touch "$slot/ready"
    ) &
  done
  wait
  for ((k = 0; k < n; k++)); do
    [ -f "$QLV_POOL_DIR/slot$k/ready" ] || { echo "pool: slot $k did not start" >&2; return 1; }
  done
  export QLV_POOL=$QLV_POOL_DIR
}

# Stops every slot's wineserver and display.
pool_stop() {
  local slot
  for slot in "$QLV_POOL_DIR"/slot*; do
    [ -d "$slot" ] || continue
    WINEPREFIX=$slot/prefix "$WINESERVER" -k >/dev/null 2>&1 || true
    [ -f "$slot/xvfb.pid" ] && kill "$(cat "$slot/xvfb.pid")" 2>/dev/null || true
    rm -f "$slot/ready" "$slot/xvfb.pid"
  done
  unset QLV_POOL
}
