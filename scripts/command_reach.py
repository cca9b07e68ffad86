#!/usr/bin/env python3
"""Lists every command of the view's command table with what reaches it:
the menu items of the shipped menus (menu 2000, the document windows' bar,
and 900, the bar without a document), the buttons and boxes of the built-in
tool strips, and the keys of the two built-in shortcut sets.

Usage: command_reach.py [OUTPUT]   (default: build/command_reach.tsv)

Columns: command, handler, menu, strip, keys (standard set), keys (two-key
set); several entries in a column are separated by " | ". A command with
none of them is reached by nothing a user has.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STRIP_NAMES = {2001: "Standard", 2002: "Formatting", 2003: "Status", 2005: "View", 2007: "Tables",
               2019: "Review"}
# The edit fields' clipboard commands on strip buttons run the document's.
EDIT_AS_DOCUMENT = {3060: 5702, 3061: 5701, 3062: 5703, 3063: 5705}
# Commands the frame runs itself, before the view's table (5820 enters
# and leaves object mode, through the commands 7117 and 5821).
FRAME_COMMANDS = [(5600, "NewFromDefaultTemplate"), (5820, "ToggleEditMode")]


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def command_table():
    text = read("view/view_commands.cpp")
    body = text[text.index("const CommandTableEntry kTable["):]
    return [(int(m.group(1)), m.group(2)) for m in
            re.finditer(r"R\((\d+),\s*[^,]+,\s*[^,]+,\s*[^,]+,\s*(\w+)\)", body)]


def menus():
    """command -> ["Bar: File > Open...", ...] from the [menu N] sections."""
    reach = {}
    for name in sorted(os.listdir(os.path.join(ROOT, "lang/us"))):
        section, path = None, []
        for raw in read(os.path.join("lang/us", name)).splitlines():
            m = re.fullmatch(r"\[(\w+)(?:\s+(\d+))?\]\s*", raw)
            if m:
                section = int(m.group(2)) if m.group(1) == "menu" and m.group(2) else None
                path = []
                continue
            if section not in (900, 2000) or not raw.strip() or raw.lstrip().startswith("#"):
                continue
            depth = (len(raw) - len(raw.lstrip(" "))) // 2
            line = raw.strip()
            path = path[:depth]
            if line.startswith("popup "):
                path.append(line[6:].replace("&", ""))
            elif line != "separator":
                ident, _, label = line.partition("=")
                label = label.strip().split("\\t")[0].replace("&&", "\0").replace("&", "").replace("\0", "&")
                bar = "no document" if section == 900 else "document"
                reach.setdefault(int(ident), []).append(f"{bar}: " + " > ".join(path + [label]))
    return reach


def strips():
    """command -> ["Standard strip", ...]; rows and radio groups of n
    controls reach n commands in a row."""
    reach = {}
    strip = None
    for raw in read("lang/us/strips.txt").splitlines():
        m = re.fullmatch(r"\[(\w+)(?:\s+(\d+))?\]\s*", raw)
        if m:
            strip = int(m.group(2)) if m.group(1) == "strip" else None
            continue
        words = raw.split()
        if strip is None or len(words) < 2 or not words[1].isdigit() or words[0] in ("header", "separator"):
            continue
        count = 1
        for w in words[2:]:
            if w.startswith("count="):
                count = int(w[6:])
        if words[0] not in ("row", "radio"):
            count = 1
        for k in range(count):
            command = int(words[1]) + k
            reach.setdefault(EDIT_AS_DOCUMENT.get(command, command), []).append(f"{STRIP_NAMES.get(strip, strip)} strip")
    return reach


def keys():
    text = read("shell/shortcut_sets.cpp")
    sets = []
    for name in ("kBuiltInSet0", "kBuiltInSet1"):
        m = re.search(name + r"\[\] =\s*((?:\s*\"[^\"]*\")+);", text)
        joined = "".join(re.findall(r"\"([^\"]*)\"", m.group(1)))
        reach = {}
        for entry in joined.split(";"):
            entry = entry.strip()
            if entry:
                combo, _, command = entry.rpartition(" ")
                reach.setdefault(int(command), []).append(combo)
        sets.append(reach)
    return sets


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(ROOT, "build/command_reach.tsv")
    menu, strip = menus(), strips()
    standard, twoKey = keys()
    rows = ["command\thandler\tmenu\tstrip\tkeys (standard)\tkeys (two-key)"]
    unreached = []
    for command, handler in FRAME_COMMANDS + command_table():
        cells = [" | ".join(d.get(command, [])) for d in (menu, strip, standard, twoKey)]
        if not any(cells):
            unreached.append(command)
        rows.append("\t".join([str(command), handler] + cells))
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(rows) + "\n")
    print(f"{len(rows) - 1} commands, {len(unreached)} reached by nothing: {' '.join(map(str, unreached))}")


if __name__ == "__main__":
    main(sys.argv)
