#!/bin/bash
# scripts/compare.sh [--write-reference] [files or folders]
#
# Lays out documents with the page-dump tool and beside it with a reference
# renderer (LibreOffice's Writer converting to PDF, read with pdftotext and
# pdftoppm), and writes under build/compare/:
#   report.tsv          per file: opened ours/theirs, pages, words, first lines
#   files/<set>/<name>.txt  per file: words and first line of every page, both sides
#   sheets/<set>/<name>.png our page beside theirs, page by page
#   summary.txt         one line per set (folder) and one for all, then the
#                       reader faults seen in our model listings, by set
# Without arguments it compares the corpus's document folders. With
# --write-reference it also writes tests/data/reference/corpus.tsv, the
# reference figures the reference check keeps.
#
# The reference renderer and poppler's tools are installed with apt-get on
# first use. At most three programs run at once (COMPARE_JOBS, at most 3).
# For a comparison of two builds: COMPARE_OUT names another output folder,
# COMPARE_PAGEDUMP another page-dump tool (then nothing is built), and
# COMPARE_THEIRS the output folder of an earlier run over the same files,
# whose reference pages are taken instead of converting them again.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=${QLV_CORPUS:-/work/shared/corpus}
out=${COMPARE_OUT:-$root/build/compare}
build=$root/build/x86_64
pagedump=${COMPARE_PAGEDUMP:-}
theirs_from=${COMPARE_THEIRS:-}
dpi=${COMPARE_DPI:-50}
jobs=${COMPARE_JOBS:-3}
[ "$jobs" -ge 1 ] 2>/dev/null || jobs=3
[ "$jobs" -le 3 ] || jobs=3
ours_timeout=${COMPARE_TIMEOUT:-120}
write_reference=0
# Debian's own Python, which the picture library is installed for.
py=/usr/bin/python3
[ -x "$py" ] || py=python3

usage() { echo "usage: scripts/compare.sh [--write-reference] [files or folders]" >&2; exit 1; }

ensure_tools() {
  local missing=()
  command -v soffice >/dev/null || missing+=(libreoffice-writer-nogui)
  command -v pdftotext >/dev/null && command -v pdftoppm >/dev/null || missing+=(poppler-utils)
  "$py" -c "import PIL" 2>/dev/null || missing+=(python3-pil)
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "compare: installing ${missing[*]}" >&2
  [ "$(id -u)" -eq 0 ] || { echo "compare: run once as root to install ${missing[*]}" >&2; exit 1; }
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null ||
    { apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null; } ||
    { echo "compare: could not install ${missing[*]}" >&2; exit 1; }
}

args=()
for a in "$@"; do
  case "$a" in
    --write-reference) write_reference=1 ;;
    -*) usage ;;
    *) args+=("$a") ;;
  esac
done
if [ ${#args[@]} -eq 0 ]; then
  for set in doc doc95 dot rtf txt pwd; do args+=("$corpus/$set"); done
fi

# The documents, as "set<TAB>absolute path"; the set is the folder's name.
list=$(mktemp)
trap 'rm -f "$list"' EXIT
for a in "${args[@]}"; do
  if [ -d "$a" ]; then
    find "$(cd "$a" && pwd)" -maxdepth 1 -type f ! -name '*.tsv' | sort
  elif [ -f "$a" ]; then
    echo "$(cd "$(dirname "$a")" && pwd)/$(basename "$a")"
  else
    echo "compare: $a: no such file or folder" >&2
  fi
done | while read -r f; do printf '%s\t%s\n' "$(basename "$(dirname "$f")")" "$f"; done >"$list"
[ -s "$list" ] || { echo "compare: no documents" >&2; exit 1; }

ensure_tools
if [ -z "$pagedump" ] && [ -d "$build" ]; then
  # The printer installer too: the prefix gets the tests' printer, which
  # documents measure on as in the program and the test runs.
  cmake --build "$build" -j3 --target pagedump printer_install >/dev/null ||
    { echo "compare: the page-dump tool does not build" >&2; exit 1; }
fi
pagedump=${pagedump:-$build/tests/pagedump.exe}
[ -f "$pagedump" ] || { echo "compare: build the page-dump tool first (README)" >&2; exit 1; }

mkdir -p "$out"
rm -rf "$out/ours" "$out/theirs" "$out/stage" "$out/files" "$out/sheets"
mkdir -p "$out/ours" "$out/theirs" "$out/stage"

# Each document gets a staged name unique over all sets: set~name~ext.ext,
# so that the renderer's PDF (named after the stem) cannot collide.
while IFS=$'\t' read -r set f; do
  base=$(basename "$f")
  case "$base" in
    *.*) ext=${base##*.}; stem=${base%.*}; staged="$set~$stem~$ext.$ext" ;;
    *) staged="$set~$base" ;;
  esac
  if [ "$(head -c 5 "$f" | tr '\0' ' ')" = '{\pwd' ]; then
    # Pocket Word's text form is RTF under another header word, which the
    # reference renderer reads as plain text: it gets the RTF header.
    staged="${staged%.*}.rtf"
    sed '1s/^{\\pwd[0-9]*/{\\rtf1/' "$f" >"$out/stage/$staged"
  else
    ln -sf "$f" "$out/stage/$staged"
  fi
  printf '%s\t%s\t%s\n' "$set" "$f" "${staged%.*}"
done <"$list" >"$out/staged.tsv"

# Theirs: one conversion batch per job, each with a profile of its own;
# then ours, so that no more than the jobs run at once.
convert_batch() {
  local n=$1; shift
  local profile="$out/profile-$n"
  # One conversion a file, each bounded and ended for good, so that a file
  # the converter hangs on costs its own reference only (the profile stays
  # warm, so a start costs about a second).
  : >"$out/theirs-$n.log"
  for f in "$@"; do
    timeout -k 5 120 soffice -env:UserInstallation="file://$profile" --headless --norestore --nolockcheck \
      --convert-to pdf --outdir "$out/theirs" "$f" >>"$out/theirs-$n.log" 2>&1
  done
}
theirs_start=$(date +%s)
mapfile -t staged < <(find "$out/stage" -mindepth 1 | sort)
if [ -n "$theirs_from" ]; then
  # The earlier run's reference pages; a file it has none of is converted.
  left=()
  for f in "${staged[@]}"; do
    pdf="$theirs_from/theirs/$(basename "${f%.*}").pdf"
    # A rewritten copy is converted again: the earlier run may have had the file itself.
    if [ -L "$f" ] && [ -f "$pdf" ]; then cp "$pdf" "$out/theirs/"; else left+=("$f"); fi
  done
  staged=("${left[@]}")
fi
pids=()
for ((n = 0; n < jobs; ++n)); do
  part=()
  for ((i = n; i < ${#staged[@]}; i += jobs)); do part+=("${staged[$i]}"); done
  [ ${#part[@]} -gt 0 ] && { convert_batch "$n" "${part[@]}" & pids+=($!); }
done

for p in "${pids[@]}"; do wait "$p"; done
echo "compare: theirs in $(( $(date +%s) - theirs_start ))s" >&2

# Ours: the page-dump tool paints into memory and needs no display, so the
# runs share the project's prefix and its server.
ours_start=$(date +%s)
source "$root/scripts/wine-env.sh"
unset QLV_POOL
[ -f "$WINEPREFIX/.qlv-warm" ] && [ -f "$WINEPREFIX/.qlv-printers" ] || wine_warm_up >/dev/null 2>&1
[ -f "$WINEPREFIX/.qlv-printers" ] || echo "compare: no printer in the prefix; pages are measured on the screen" >&2
dump_ours() {  # <document> <name>
  local folder="$out/ours/$2"
  mkdir -p "$folder"
  QLV_PAGEDUMP_MODEL=1 timeout "$ours_timeout" "$root/scripts/wine-run.sh" "$pagedump" "Z:${1//\//\\}" \
    "Z:${folder//\//\\}" "$dpi" >"$folder/stdout.txt" 2>"$folder/stderr.txt" </dev/null
  echo $? >"$folder/rc"
}
export -f dump_ours
export out build dpi ours_timeout root pagedump
cut -f2,3 "$out/staged.tsv" | tr '\t' '\n' | xargs -d '\n' -n 2 -P "$jobs" bash -c 'dump_ours "$@"' bash
echo "compare: ours in $(( $(date +%s) - ours_start ))s" >&2

# Pages of theirs, as text and pictures.
while IFS=$'\t' read -r set f name; do
  pdf="$out/theirs/$name.pdf"
  [ -f "$pdf" ] || continue
  printf '%s\0' "$name"
done <"$out/staged.tsv" | xargs -0 -n 1 -P "$jobs" sh -c '
  mkdir -p "$out/theirs/$1"
  pdftotext -enc UTF-8 "$out/theirs/$1.pdf" "$out/theirs/$1/pages.txt" 2>/dev/null
  pdftoppm -r "$dpi" -png "$out/theirs/$1.pdf" "$out/theirs/$1/page" 2>/dev/null' sh

reference=()
[ "$write_reference" -eq 1 ] && reference=(--write-reference "$root/tests/data/reference/corpus.tsv" --corpus "$corpus")
"$py" "$root/scripts/compare_report.py" "$out" "${reference[@]}"
