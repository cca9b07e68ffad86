#!/bin/sh
# Writes every corpus picture as a reference PNM made by netpbm, an
# independent decoder, for the codec tests to compare with:
#   make_codec_references.sh CORPUS_FOLDER OUTPUT_FOLDER
# A format whose converter is missing (or a stand-in) gets no reference;
# a file the converter refuses gets none either. Never fails.
corpus="$1"
out="$2"
[ -f "$corpus/MANIFEST.tsv" ] || exit 0
mkdir -p "$out"
converter() {
    case "$1" in
    bmp) echo bmptopnm ;;
    gif) echo giftopnm ;;
    jpeg) echo jpegtopnm ;;
    png) echo pngtopnm ;;
    tiff) echo tifftopnm ;;
    pcx) echo pcxtoppm ;;
    tga) echo tgatoppm ;;
    pcd) echo hpcdtoppm ;;
    ras) echo rasttopnm ;;
    iff) echo ilbmtoppm ;;
    pnm) echo pnmtopnm ;;
    xbm) echo xbmtopbm ;;
    ximg) echo gemtopnm ;;
    esac
}
tail -n +2 "$corpus/MANIFEST.tsv" | cut -f1 | while read -r file; do
    folder="${file%%/*}"
    tool=$(converter "$folder")
    [ -n "$tool" ] || continue
    command -v ${tool%% *} >/dev/null 2>&1 || continue
    target="$out/$file.pnm"
    if [ "$folder" = png ]; then
        # The reader's own rules: transparency from tRNS composited onto the
        # key colour, and gamma correction for a screen of 2.2 where the
        # file states its gamma.
        grep -q tRNS "$corpus/$file" && tool="$tool -mix -background=rgb:fe/fd/fe"
        grep -q gAMA "$corpus/$file" && tool="$tool -gamma=2.2"
    fi
    mkdir -p "$(dirname "$target")"
    # Each converter gets a few seconds: a hostile file must not hold the set-up.
    if timeout 10 $tool "$corpus/$file" > "$target.tmp" 2>/dev/null && [ -s "$target.tmp" ] &&
       head -c 2 "$target.tmp" | grep -q '^P[1-6]'; then
        mv "$target.tmp" "$target"
    else
        rm -f "$target.tmp" "$target"
    fi
done
exit 0
