#!/usr/bin/env python3
"""Checks which names of a list stand in the program's sources.

The list file holds entries of the form

    - KEY: Name1 Name2 Name3

one a line (other lines are ignored). For every entry the script prints the
names found in the source folders (C and C++ files outside tests/, build
folders, scripts/, lang/ and resources/) and the names missing there. A name
counts as found when it stands in the code as a whole word.

    python3 scripts/name_check.py LIST [--root DIR] [--only KEY ...] [--missing]

--only limits the output to the given keys; --missing prints only the
entries with missing names. The exit status is 0 in every case: the output
is a report, not a gate.
"""
import argparse
import os
import re
import sys

SKIPPED_FOLDERS = {"tests", "scripts", "lang", "resources", ".git", ".ci"}
SOURCE_ENDINGS = (".h", ".hpp", ".c", ".cc", ".cpp")
ENTRY = re.compile(r"^\s*-\s+([^:\s]+):\s*(.*)$")
WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# Comments, then string and character literals (L, u8 and the like before
# the quote are left as words of their own, which names never are).
COMMENTS_AND_LITERALS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def read_entries(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            match = ENTRY.match(line)
            if match:
                names = match.group(2).split()
                if names:
                    entries.append((match.group(1), names))
    return entries


def source_words(root):
    words = set()
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        top = relative.split(os.sep)[0]
        if top in SKIPPED_FOLDERS or top.startswith("build"):
            subfolders[:] = []
            continue
        for name in files:
            if not name.endswith(SOURCE_ENDINGS):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                words.update(WORD.findall(COMMENTS_AND_LITERALS.sub(" ", f.read())))
    return words


def main():
    parser = argparse.ArgumentParser(description="Which names of a list stand in the sources.")
    parser.add_argument("list", help="the file that lists the names")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir),
                        help="the source tree (default: this script's repository)")
    parser.add_argument("--only", nargs="*", default=None, help="the keys to report")
    parser.add_argument("--missing", action="store_true", help="only entries with missing names")
    args = parser.parse_args()

    entries = read_entries(args.list)
    if args.only:
        wanted = set(args.only)
        entries = [e for e in entries if e[0] in wanted]
    words = source_words(os.path.abspath(args.root))
    total_found = total = 0
    for key, names in entries:
        found = [n for n in names if n in words]
        missing = [n for n in names if n not in words]
        total_found += len(found)
        total += len(names)
        if args.missing and not missing:
            continue
        print(f"{key}: {len(found)} of {len(names)} found")
        print(f"  found:   {' '.join(found) if found else '-'}")
        print(f"  missing: {' '.join(missing) if missing else '-'}")
    print(f"all: {total_found} of {total} names found")
    return 0


if __name__ == "__main__":
    sys.exit(main())
