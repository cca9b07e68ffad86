#!/usr/bin/env python3
"""Draws the link marks of chained text frames as 16 x 16 icons:
6114 (a next frame follows: an arrow pointing down, drawn below the frame)
and 6115 (a previous frame leads here: an arrow pointing down into the
frame, drawn above it). The marks sit in the top-left 9 x 5 pixels; the
rest is transparent. Run from this folder; writes link_marks/icon_*.ico."""
import os
import struct

SIZE = 16
INK = (0x80, 0x00, 0x00)  # dark blue (BGR)

# 9 x 5 glyphs, '#' ink.
NEXT = [
    "#########",
    ".#######.",
    "..#####..",
    "...###...",
    "....#....",
]
PREVIOUS = [
    "..#####..",
    "..#####..",
    "#########",
    ".#######.",
    "...###...",
]


def icon(glyph):
    xor = bytearray()
    mask = bytearray()
    for row in range(SIZE - 1, -1, -1):  # bottom-up
        bits = 0
        for x in range(SIZE):
            on = row < len(glyph) and x < len(glyph[row]) and glyph[row][x] == "#"
            b, g, r = INK if on else (0, 0, 0)
            xor += bytes((b, g, r, 0xFF if on else 0))
            bits = (bits << 1) | (0 if on else 1)
        mask += struct.pack(">H", bits) + b"\0\0"  # rows padded to 32 bits
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 22) + image


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "link_marks")
    os.makedirs(out, exist_ok=True)
    for number, glyph in ((6114, NEXT), (6115, PREVIOUS)):
        with open(os.path.join(out, "icon_%d.ico" % number), "wb") as f:
            f.write(icon(glyph))


if __name__ == "__main__":
    main()
