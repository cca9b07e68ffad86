#!/usr/bin/env python3
"""Writes the shading pattern bitmaps of the program (resources/patterns).

Twelve patterns, each for the screen (8 by 8, ids 4011-4022) and for print
(32 by 32, ids 4024-4035), in the order of the shading patterns 2 to 13
that index them: light up diagonal (backward, ///), down diagonal (forward,
\\\\\\), diagonal cross, vertical, horizontal and cross, then the same dark.
Line pixels are 0 bits (drawn in the shading's first colour), the rest 1
bits (its second colour)."""
import os
import struct
import sys

KINDS = ["up", "down", "diagcross", "vertical", "horizontal", "cross"]


def line_at(kind, x, y, size, width):
    pitch = size // 2 if size == 8 else size // 2
    h = (y % pitch) < width
    v = (x % pitch) < width
    d = ((x - y) % pitch) < width
    u = ((x + y) % pitch) < width
    return {"horizontal": h, "vertical": v, "down": d, "up": u, "cross": h or v, "diagcross": d or u}[kind]


def bitmap(kind, dark, size):
    scale = size // 8
    width = (2 if dark else 1) * scale
    rows = []
    for y in range(size):
        bits = 0
        for x in range(size):
            if not line_at(kind, x, y, size, width):
                bits |= 1 << (size - 1 - x)
        rows.append(bits)
    return rows


def bmp_bytes(rows, size):
    stride = ((size + 31) // 32) * 4
    pixels = b""
    for bits in reversed(rows):  # bottom-up
        row = bits.to_bytes(size // 8, "big")
        pixels += row + b"\0" * (stride - len(row))
    palette = b"\0\0\0\0" + b"\xff\xff\xff\0"
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 1, 0, len(pixels), 2835, 2835, 2, 2)
    offset = 14 + len(info) + len(palette)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + palette + pixels


def main(folder):
    os.makedirs(folder, exist_ok=True)
    rc = ["// Shading pattern bitmaps: screen 4011-4022, print 4024-4035 (scripts/make_pattern_bitmaps.py)."]
    for table, (first, size) in enumerate([(4011, 8), (4024, 32)]):
        n = 0
        for dark in (False, True):
            for kind in KINDS:
                name = "pattern_%d.bmp" % (first + n)
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(bmp_bytes(bitmap(kind, dark, size), size))
                rc.append('%d BITMAP "patterns/%s"' % (first + n, name))
                n += 1
    with open(os.path.join(folder, "..", "patterns.rc"), "w") as f:
        f.write("\n".join(rc) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "patterns"))
