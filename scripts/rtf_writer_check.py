#!/usr/bin/env python3
"""The RTF writer's files read by another program.

    python3 scripts/rtf_writer_check.py [--sample N]

The round-trip tests (test_rtf, RtfWriterCorpus.RoundTripTable and the
writer tests) leave the files they write in build/x86_64/test-output/rtf-writer/
as <source name>.rtf. This script has an independent reader (LibreOffice's
Writer, `soffice`, as scripts/compare.sh installs it) convert each written
file of a corpus source, and the source itself, to PDF, and prints per file
the pages and words of both (pdfinfo, pdftotext). A file passes when the
pages are equal and the words within 10 %. Without soffice or poppler's
tools, or without written files, the check says it skipped. Exit status 1
when a file does not pass.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir))
WRITTEN = os.path.join(ROOT, "build", "x86_64", "test-output", "rtf-writer")
CORPUS = os.environ.get("QLV_CORPUS", "/work/shared/corpus")


def source_of(name):
    """The corpus file a written file came from (None for fixtures)."""
    base = name[:-4]  # the added .rtf
    for folder in ("rtf", "doc", "doc95", "dot", "pwd"):
        path = os.path.join(CORPUS, folder, base)
        if os.path.isfile(path):
            return path
    return None


def convert(path, out, profile):
    subprocess.run(["timeout", "300", "soffice", "-env:UserInstallation=file://" + profile, "--headless",
                    "--norestore", "--nolockcheck", "--convert-to", "pdf", "--outdir", out, path],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pdf = os.path.join(out, os.path.splitext(os.path.basename(path))[0] + ".pdf")
    if not os.path.isfile(pdf):
        return None
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    match = re.search(r"^Pages:\s+(\d+)", info, re.M)
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True).stdout
    os.remove(pdf)
    return (int(match.group(1)) if match else 0, len(text.split()))


def main():
    parser = argparse.ArgumentParser(description="The RTF writer's files read by another program.")
    parser.add_argument("--sample", type=int, default=0, help="at most this many files (0: all)")
    args = parser.parse_args()
    missing = [t for t in ("soffice", "pdfinfo", "pdftotext") if not shutil.which(t)]
    if missing:
        print("skipped: %s not installed (scripts/compare.sh installs them)" % ", ".join(missing))
        return 0
    names = sorted(n for n in os.listdir(WRITTEN) if n.endswith(".rtf")) if os.path.isdir(WRITTEN) else []
    pairs = [(n, source_of(n)) for n in names]
    pairs = [(n, s) for n, s in pairs if s]
    if args.sample > 0:
        pairs = pairs[:args.sample]
    if not pairs:
        print("skipped: no written files of corpus sources (run test_rtf first)")
        return 0
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        profile = os.path.join(work, "profile")
        print("%-40s %11s %11s %s" % ("written file", "pages", "words", "result"))
        for name, source in pairs:
            theirs = convert(source, os.path.join(work, "source"), profile)
            ours = convert(os.path.join(WRITTEN, name), os.path.join(work, "written"), profile)
            if not theirs or not ours:
                print("%-40s %11s %11s %s" % (name[:40], "-", "-", "not converted"))
                failed += 1
                continue
            same = theirs[0] == ours[0] and abs(theirs[1] - ours[1]) <= max(1, theirs[1] // 10)
            failed += not same
            print("%-40s %5d/%-5d %5d/%-5d %s" % (name[:40], theirs[0], ours[0], theirs[1], ours[1],
                                                  "same" if same else "DIFF"))
    print("source/written; %d of %d alike" % (len(pairs) - failed, len(pairs)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
