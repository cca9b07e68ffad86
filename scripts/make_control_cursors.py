#!/usr/bin/env python3
"""Draws the mouse cursors of the window controls as monochrome 32 x 32
cursor files (".cur"): the list-header dividers 8000-8003 and the list drag
and drop cursors 8173-8176.

Usage: make_control_cursors.py OUTPUT_FOLDER

Each cursor is drawn from a small picture: 'X' black, 'o' white, anything
else transparent. The hot spot is marked in the table below.
"""
import os
import struct
import sys

ARROW = [
    "X",
    "XX",
    "XoX",
    "XooX",
    "XoooX",
    "XooooX",
    "XoooooX",
    "XooooooX",
    "XoooooooX",
    "XooooooooX",
    "XoooooXXXXX",
    "XooXooX",
    "XoX XooX",
    "XX  XooX",
    "X    XooX",
    "     XooX",
    "      XX",
]


def divider(double, vertical):
    rows = [[" "] * 32 for _ in range(32)]

    def put(x, y, ch):
        if vertical:
            x, y = y, x
        if 0 <= x < 32 and 0 <= y < 32:
            rows[y][x] = ch

    # A bar across the middle with two arrow heads pointing away from it.
    bars = (14, 17) if double else (15,)
    for b in bars:
        for y in range(8, 24):
            put(b, y, "X")
            put(b - 1, y, "o") if rows[y][b - 1] == " " or vertical else None
    for i in range(6):
        for y in range(16 - i, 17 + i):
            put(4 + i, y, "X")
            put(27 - i, y, "X")
    for x in range(4, 28):
        put(x, 16, "X")
    return ["".join(r) for r in rows], (16, 16) if not vertical else (16, 16)


def drag_cursor(kind):
    rows = [[" "] * 32 for _ in range(32)]
    for y, line in enumerate(ARROW):
        for x, ch in enumerate(line):
            rows[y][x] = ch
    if kind == "forbidden":
        for y in range(18, 32):
            for x in range(14, 30):
                d = ((x - 21.5) ** 2 + (y - 24.5) ** 2) ** 0.5
                if 4.5 <= d <= 6.5 or (d < 6.5 and abs((x - 21.5) - (y - 24.5)) < 1.2):
                    rows[y][x] = "X"
        return ["".join(r) for r in rows], (0, 0)
    # A small page below the arrow, with a plus for copying or a bar for
    # dropping between items.
    for y in range(18, 28):
        for x in range(10, 22):
            rows[y][x] = "X" if y in (18, 27) or x in (10, 21) else "o"
    if kind == "copy":
        for i in range(24, 31):
            rows[i][27] = "X"
            rows[27][i] = "X"
    elif kind == "between":
        for x in range(8, 26):
            rows[30][x] = "X"
    return ["".join(r) for r in rows], (0, 0)


CURSORS = {
    8000: divider(False, False),
    8001: divider(True, False),
    8002: divider(False, True),
    8003: divider(True, True),
    8173: drag_cursor("move"),
    8174: drag_cursor("copy"),
    8175: drag_cursor("forbidden"),
    8176: drag_cursor("between"),
}


def cursor_file(picture, hotspot):
    xor_rows, and_rows = [], []
    for y in range(32):
        line = picture[y] if y < len(picture) else ""
        xor_bits = and_bits = 0
        for x in range(32):
            ch = line[x] if x < len(line) else " "
            bit = 1 << (31 - x)
            if ch == "X":
                pass  # black: AND 0, XOR 0
            elif ch == "o":
                xor_bits |= bit  # white: AND 0, XOR 1
            else:
                and_bits |= bit  # transparent: AND 1, XOR 0
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + b"".join(reversed(xor_rows)) + b"".join(reversed(and_rows))
    directory = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", 32, 32, 0, 0, hotspot[0], hotspot[1],
                                                           len(image), 22)
    return directory + image


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    os.makedirs(argv[1], exist_ok=True)
    for cid, (picture, hotspot) in CURSORS.items():
        data = cursor_file(picture, hotspot)
        path = os.path.join(argv[1], f"cursor_{cid}.cur")
        try:
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
        except OSError:
            pass
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv)
