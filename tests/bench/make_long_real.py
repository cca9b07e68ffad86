#!/usr/bin/env python3
"""Long documents made from a real one, for open_pages_bench.

make_long_real.py [--pages N] [--source FILE.rtf] [OUT_FOLDER]

Takes the body of an RTF document written by another word processor (by
default the corpus's longest: tables in its sections, fields, notes, a
header, a shape, many styles and fonts), repeats it, one copy a section,
until the reference renderer counts about N pages (1,000 by default), and
writes long_real.rtf, then the same converted by the reference renderer to
Word 97 (long_real.doc) and OpenDocument (long_real.odt), into OUT_FOLDER
(build/x86_64/test-output/open_pages by default). Files already made from
the same source and page count are kept. Needs soffice and pdfinfo.
"""
import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_SOURCE = "/work/shared/corpus/rtf/tika_testRTFVarious.rtf"
WORD = re.compile(rb"\\([a-z]+)(-?\d+)? ?")


def body_span(rtf):
    """Where the body starts (the first paragraph or section word outside
    any group but the outermost) and ends (before the closing brace)."""
    depth = 0
    i = 0
    while i < len(rtf):
        c = rtf[i]
        if c == 0x5C:  # backslash
            m = WORD.match(rtf, i)
            if m:
                if depth == 1 and m.group(1) in (b"pard", b"sectd"):
                    return i, rtf.rfind(b"}")
                i = m.end()
                continue
            i += 2
            continue
        if c == 0x7B:
            depth += 1
        elif c == 0x7D:
            depth -= 1
        i += 1
    raise SystemExit("make_long_real: no body found")


def convert(source, kind, folder, profile):
    """The reference renderer's conversion of source into folder; the path made."""
    filters = {"doc": "doc:MS Word 97", "odt": "odt", "pdf": "pdf"}
    subprocess.run(
        ["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--convert-to", filters[kind],
         "--outdir", folder, source],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=1800)
    made = os.path.join(folder, os.path.splitext(os.path.basename(source))[0] + "." + kind)
    if not os.path.exists(made):
        raise SystemExit("make_long_real: the conversion to %s made nothing" % kind)
    return made


def pages_of(pdf):
    info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
    return int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pages", type=int, default=1000)
    parser.add_argument("--source", default=DEFAULT_SOURCE)
    parser.add_argument("out", nargs="?", default=os.path.join(ROOT, "build/x86_64/test-output/open_pages"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    stamp = os.path.join(args.out, "long_real.source.txt")
    wanted = "%s %d\n" % (os.path.abspath(args.source), args.pages)
    names = [os.path.join(args.out, "long_real." + k) for k in ("rtf", "doc", "odt")]
    if all(os.path.exists(n) for n in names) and os.path.exists(stamp) and open(stamp).read() == wanted:
        print("make_long_real: kept the documents in", args.out)
        return 0
    rtf = open(args.source, "rb").read()
    start, end = body_span(rtf)
    head, body = rtf[:start], rtf[start:end]
    with tempfile.TemporaryDirectory() as work:
        profile = os.path.join(work, "profile")
        # Pages of one copy, as the reference renderer breaks them.
        one = os.path.join(work, "long_real.rtf")
        open(one, "wb").write(head + body + b"}")
        copies = max(1, math.ceil(args.pages / pages_of(convert(one, "pdf", work, profile))))
        text = head + b"\\sect\n".join([body] * copies) + b"}"
        open(one, "wb").write(text)
        made = [convert(one, kind, work, profile) for kind in ("doc", "odt")]
        shutil.copy(one, names[0])
        for path, name in zip(made, names[1:]):
            shutil.copy(path, name)
    open(stamp, "w").write(wanted)
    for n in names:
        print("%-40s %6.2f MB" % (n, os.path.getsize(n) / 1048576.0))
    print("make_long_real: %d copies of the body of %s" % (copies, args.source))
    return 0


if __name__ == "__main__":
    sys.exit(main())
