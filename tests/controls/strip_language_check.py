#!/usr/bin/env python3
"""The language file writer refuses built-in strips the strip loader would
not show right: run with the writer's path; exits non-zero on the first
surprise."""
import os
import struct
import subprocess
import sys
import tempfile

WRITER = sys.argv[1]
BASE = """[strings]
18445 = 454
[list 15602]
0 0 0 0 Black
"""
GOOD = """[strip 2001]
header 0 30 40
button 5600
separator gap=4
radio 5800 count=4 gap=6
list 7719 width=140 min=80 max=220 weight=1 style=0x800
edit 7720 width=60
"""
CASES = [
    ("an unknown kind", GOOD + "slider 5600\n", "unknown strip item kind"),
    ("an unknown key", GOOD + "button 5601 colour=3\n", "unknown key"),
    ("a button of two controls", GOOD + "button 5601 count=2\n", "makes 1 control"),
    ("a row of no buttons", GOOD + "row 5601 count=0\n", "count=1..255"),
    ("a list without a command", GOOD + "list width=40\n", "needs a command"),
    ("a command without a button number", GOOD + "button 9999\n", "not in the button table"),
    ("a row running past the table", GOOD + "row 5806 count=9\n", "not in the button table"),
    ("a header after the items", GOOD + "header 0 27 23\n", "comes first"),
]


def run(source):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "s.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(BASE + source)
        out = os.path.join(folder, "out.dwr")
        done = subprocess.run([sys.executable, WRITER, out, path], capture_output=True, text=True)
        data = open(out, "rb").read() if done.returncode == 0 else b""
        return done.returncode, done.stderr, data


def strip_resource(data, rid):
    directory = struct.unpack_from("<I", data, 88)[0]
    _, count, index = struct.unpack_from("<HhI", data, directory + 9 * 8)
    for i in range(count):
        entry, offset = struct.unpack_from("<HI", data, index + 6 * i)
        if entry == rid:
            return data[offset:]
    return None


def main():
    code, err, data = run(GOOD)
    if code != 0:
        sys.exit(f"a sound strip was refused: {err}")
    body = strip_resource(data, 2001)
    if body is None or struct.unpack_from("<H", body)[0] != 9:
        sys.exit("strip 2001 is missing or lacks its type-9 record header")
    state, first, second, count = struct.unpack_from("<IHHH", body, 8)
    if (state, first, second, count) != (0, 30, 40, 5):
        sys.exit(f"strip header {(state, first, second, count)}")
    command, style, _, kind, controls, _, _, gap, image, width, height = struct.unpack_from("<HHBBBbHhIhh", body, 20 + 28 * 2)
    if (command, kind, controls, gap, width, height) != (5800, 3, 4, 6, 24, 24) or image == 0:
        sys.exit(f"radio group item {(command, kind, controls, gap, image, width, height)}")
    for name, source, words in CASES:
        code, err, _ = run(source)
        if code == 0 or words not in err:
            sys.exit(f"{name}: expected a refusal mentioning '{words}', got {code}: {err.strip()}")
    print("strips written and refused as expected")


if __name__ == "__main__":
    main()
