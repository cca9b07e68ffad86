#!/usr/bin/env python3
"""The language file writer refuses dialog templates the readers would not
take: run with the writer's path; exits non-zero on the first surprise."""
import os
import subprocess
import sys
import tempfile

WRITER = sys.argv[1]
BASE = """[strings]
18445 = 454
[list 15602]
0 0 0 0 Black
"""
GOOD = """[window 500]
style popup caption
rect 0 0 100 40
caption Fine
control DVBUTTON 1 8 8 50 14 visible tabstop = OK
control DVEDIT 2 8 24 50 12 visible
[items 500]
plain 1
text 2 capacity=20 = start
"""
CASES = [
    ("a duplicate control id", GOOD.replace("control DVEDIT 2", "control DVEDIT 1"), "used twice"),
    ("an item naming no control", GOOD + "number 7\n", "lacks"),
    ("a second item for a control", GOOD + "text 2\n", "second item"),
    ("items without a window", BASE + "[items 501]\nplain 1\n", "no window template"),
    ("an overlong caption", GOOD.replace("caption Fine", "caption " + "x" * 129), "caption"),
    ("an overlong control text", GOOD.replace("= OK", "= " + "y" * 513), "control text"),
    ("a text beyond its capacity", GOOD.replace("= start", "= " + "z" * 20), "capacity"),
    ("too many controls", GOOD.replace("control DVEDIT 2 8 24 50 12 visible\n", "".join(
        f"control DVSTATIC {100 + i} 0 0 1 1\n" for i in range(255))), "more than 255"),
]


def run(source):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "s.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(source if source.startswith("[strings]") else BASE + source)
        out = os.path.join(folder, "out.dwr")
        done = subprocess.run([sys.executable, WRITER, out, path], capture_output=True, text=True)
        return done.returncode, done.stderr, out


def main():
    code, err, out = run(GOOD)
    if code != 0:
        sys.exit(f"a sound template was refused: {err}")
    for name, source, words in CASES:
        code, err, _ = run(source)
        if code == 0 or words not in err:
            sys.exit(f"{name}: expected a refusal mentioning '{words}', got {code}: {err.strip()}")
    print("all refusals as expected")


if __name__ == "__main__":
    main()
