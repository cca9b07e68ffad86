#!/bin/bash
# scripts/compare_html_docs.sh [label]
#
# Compares HTML pages written by others with the reference renderer: the
# HTML manuals of Debian's documentation packages (installed here on first
# use) and the corpus's HTML pages. Forty manual pages are picked once,
# evenly spread over each package's sorted page list (a page that the
# reference renderer does not convert within a minute gives way to another),
# and kept in build/compare-html/pages.txt for later runs; the pages stay
# where the packages put them, beside their style sheets and pictures.
#
# Runs scripts/compare.sh on them and keeps its results under
# build/compare-html/<label>/ (label "latest" without one): report.tsv,
# summary.txt, the page sheets, and pages.txt with the picked pages.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=${QLV_CORPUS:-/work/shared/corpus}
label=${1:-latest}
out=$root/build/compare-html
packages=(postgresql-doc-15 git-doc libxml2-doc nginx-doc tcl8.6-doc)
wanted=40

missing=()
for p in "${packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  [ "$(id -u)" -eq 0 ] || { echo "compare_html_docs: run once as root to install ${missing[*]}" >&2; exit 1; }
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}" >/dev/null ||
    { apt-get -o DPkg::Lock::Timeout=600 update -q >/dev/null &&
      apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}" >/dev/null; } ||
    { echo "compare_html_docs: could not install ${missing[*]}" >&2; exit 1; }
fi

# Each package's pages reach compare.sh through a folder link named after
# the package and folder, so that the page's own folder (its style sheets,
# pictures) stays the folder it is read from and the report tells the sets
# apart.
links=$out/pages
mkdir -p "$links"
link_of() {  # <package> <page path>: the page's path through its folder link
  local dir name
  dir=$(dirname "$2")
  name=$1${dir//\//_}
  [ -e "$links/$name" ] || ln -s "$dir" "$links/$name"
  echo "$links/$name/$(basename "$2")"
}

# Whether the reference renderer converts a page in a minute: a few pages
# hang it, and one hung page would stop the conversion of all that follow.
renders() {  # <page>
  local scratch
  scratch=$(mktemp -d)
  timeout -k 5 60 soffice -env:UserInstallation="file://$scratch/profile" --headless --norestore --nolockcheck \
    --convert-to pdf --outdir "$scratch" "$1" >/dev/null 2>&1
  local ok=1
  ls "$scratch"/*.pdf >/dev/null 2>&1 && ok=0
  rm -rf "$scratch"
  return $ok
}

# The pages: picked once and kept in pages.txt, so that later runs compare
# the same pages. Candidates are spread evenly over each package's sorted
# list; one the reference renderer cannot convert gives way to the next.
list=$out/pages.txt
if [ ! -s "$list" ]; then
  command -v soffice >/dev/null || { echo "compare_html_docs: no reference renderer (run scripts/compare.sh once)" >&2; exit 1; }
  lists=()
  for p in "${packages[@]}"; do
    dpkg -L "$p" | grep -E '\.html?$' | sort >"$out/$p.all"
    [ -s "$out/$p.all" ] && lists+=("$p")
  done
  [ ${#lists[@]} -gt 0 ] || { echo "compare_html_docs: the packages hold no HTML pages" >&2; exit 1; }
  : >"$list.new"
  share=$(( (wanted + ${#lists[@]} - 1) / ${#lists[@]} ))
  left=$wanted
  for p in "${lists[@]}"; do
    n=$share
    [ "$n" -le "$left" ] || n=$left
    mapfile -t all <"$out/$p.all"
    total=${#all[@]}
    got=0
    for ((k = 0; k < 4 * n && got < n; ++k)); do
      # Evenly spread, then the pages halfway between them.
      if [ "$k" -lt "$n" ]; then i=$(( k * total / n + total / (2 * n) )); else i=$(( (k - n) * total / (3 * n) )); fi
      f=${all[$i]}
      grep -qxF "$p $f" "$list.new" && continue
      if renders "$f"; then
        echo "$p $f" >>"$list.new"
        got=$((got + 1))
      else
        echo "compare_html_docs: the reference renderer does not convert $f; skipped" >&2
      fi
    done
    left=$(( left - got ))
    rm -f "$out/$p.all"
  done
  mv "$list.new" "$list"
fi
picked=()
while read -r p f; do picked+=("$(link_of "$p" "$f")"); done <"$list"

corpus_pages=()
for d in "$corpus/html" "$corpus/html/pages"; do
  [ -d "$d" ] && corpus_pages+=("$d")
done

"$root/scripts/compare.sh" "${picked[@]}" "${corpus_pages[@]}" || exit 1
dest=$out/$label
rm -rf "$dest"
mkdir -p "$dest"
cp -r "$root/build/compare/report.tsv" "$root/build/compare/summary.txt" "$root/build/compare/sheets" "$dest/" 2>/dev/null
cp "$list" "$dest/pages.txt"
echo "compare_html_docs: results in $dest" >&2
