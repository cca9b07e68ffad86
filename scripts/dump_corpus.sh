#!/bin/bash
# dump_corpus.sh OUT [CORPUS] [JOBS]: runs the page-dump tool on every
# document of the corpus (RTF, Word, OpenDocument, HTML, text, Pocket Word
# and the rest that the viewer opens) and keeps, per document, its page
# text, its model before and after layout and a digest of its page
# pictures at 48 dpi, in OUT/<folder>/<name>/. Two runs compared with
# `diff -r OUT1 OUT2` tell whether a change kept every page the same.
# Build the page-dump tool first (README).
set -u
out=${1:?usage: dump_corpus.sh OUT [CORPUS] [JOBS]}
corpus=${2:-/work/shared/corpus}
jobs=${3:-6}
root=$(cd "$(dirname "$0")/.." && pwd)
pagedump=${PAGEDUMP:-$root/build/x86_64/tests/pagedump.exe}
[ -f "$pagedump" ] || { echo "dump_corpus: no $pagedump" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

dump_one() {  # <document>
  local rel=${1#"$corpus"/}
  local folder="$out/${rel//\//_}"
  mkdir -p "$folder"
  QLV_PAGEDUMP_MODEL=1 timeout 300 "$root/scripts/wine-run.sh" "$pagedump" "Z:${1//\//\\}" \
    "Z:${folder//\//\\}" 48 >"$folder/stdout.txt" 2>/dev/null </dev/null
  echo $? >"$folder/rc"
  # The pictures' bytes as one digest each: the folder stays small.
  for png in "$folder"/page-*.png; do
    [ -f "$png" ] || continue
    md5sum <"$png" | cut -d' ' -f1 >"${png%.png}.md5"
    rm -f "$png"
  done
}
export -f dump_one
export out corpus root pagedump
find "$corpus" -mindepth 2 -type f ! -name '*.tsv' -print0 | sort -z |
  xargs -0 -n 1 -P "$jobs" bash -c 'dump_one "$1"' bash
echo "dump_corpus: $(find "$out" -mindepth 1 -maxdepth 1 -type d | wc -l) documents in $out" >&2
