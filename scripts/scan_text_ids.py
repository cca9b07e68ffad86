#!/usr/bin/env python3
"""Lists the language-file ids that the program's sources use.

Usage: scan_text_ids.py OUTPUT SOURCE_ROOT

An id counts as used where it is the literal first argument of a reader of
the language file or a settings name, or wrapped in TEXT_ID(n) / LIST_ID(n)
(shell/language_file.h) wherever else it is written, for instance in a
table or a constant. Each output line is "string N" or "list N" with the
file that uses it.
"""
import os
import re
import sys

FOLDERS = ["base", "docmodel", "docstruct", "nativefmt", "graphics", "layout", "controls", "dialogs", "shell",
           "view", "pictures", "drawing", "shapes", "officedrawing", "wordformat", "wordimport", "rtf", "htmlodf",
           "tools", "ole"]
STRING_CALLS = r"GetLanguageString|GetLanguageStringPart|SettingId|TEXT_ID"
LIST_CALLS = r"LoadLanguageStringList|LIST_ID"
PATTERN = re.compile(r"\b(%s|%s)\s*\(\s*(\d+)\s*[,)]" % (STRING_CALLS, LIST_CALLS))


def main(out_path, root):
    found = {}
    for folder in FOLDERS:
        base = os.path.join(root, folder)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h", ".c")):
                    continue
                path = os.path.join(dirpath, name)
                text = open(path, encoding="utf-8", errors="replace").read()
                text = re.sub(r"//[^\n]*", "", text)
                for m in PATTERN.finditer(text):
                    kind = "list" if re.fullmatch(LIST_CALLS, m.group(1)) else "string"
                    found.setdefault((kind, int(m.group(2))), os.path.relpath(path, root).replace(os.sep, "/"))
    lines = "".join(f"{kind} {rid} {where}\n" for (kind, rid), where in sorted(found.items()))
    try:
        if open(out_path, encoding="utf-8").read() == lines:
            return
    except OSError:
        pass
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(lines)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
