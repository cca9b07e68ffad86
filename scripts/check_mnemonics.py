#!/usr/bin/env python3
"""Checks that no two visible controls of one window template of the
language sources underline the same letter: Alt with a letter shared by
two controls reaches only one of them. Prints each clash; exits 1 on any."""
import glob
import os
import re
import sys


def clashes(path):
    found, section, seen = [], None, {}

    def close():
        if section and section.startswith("[window"):
            for letter, texts in seen.items():
                if len(texts) > 1:
                    found.append(f"{os.path.basename(path)} {section}: '{letter}' in {texts}")

    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.rstrip("\n")
            if line.startswith("["):
                close()
                section, seen = line.strip(), {}
                continue
            if not (section and section.startswith("[window") and line.startswith("control")):
                continue
            if " visible" not in line or " = " not in line:
                continue
            text = line.split(" = ", 1)[1]
            mark = re.search(r"&([^&])", text.replace("&&", ""))
            if mark:
                seen.setdefault(mark.group(1).lower(), []).append(text)
    close()
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = []
    for path in sorted(glob.glob(os.path.join(root, "lang", "us", "*.txt"))):
        found += clashes(path)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
