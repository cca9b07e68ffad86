#!/usr/bin/env python3
"""Draws the title pictures of the start-up window and the About dialog.

Usage: make_title_pictures.py OUTPUT_FOLDER...

qlv.bmp: 8 bits with a 256-colour palette (for palette screens);
qlvhi.bmp: 24 bits. Both 400 x 240: a light sky at the top (the version
line is painted there), a blue band at the bottom and a document page with
text lines under a magnifying glass on the right.
"""
import math
import os
import struct
import sys

WIDTH, HEIGHT = 400, 240


def pixel(x, y):
    """The colour (r, g, b) at a point of the picture."""
    # Page with a folded corner.
    left, top, right, bottom, fold = 250, 40, 350, 200, 22
    inside = left <= x <= right and top <= y <= bottom and not (x > right - fold and y < top + (x - (right - fold)))
    # Magnifying glass over the page.
    cx, cy, r = 318, 150, 34
    d = math.hypot(x - cx, y - cy)
    handle = abs((x - cx) - (y - cy)) < 7 and x > cx + 22 and x < cx + 62 and y > cy + 22
    if d < r - 4 and inside:
        base = (205, 228, 250)
        if (y - top - 22) % 12 < 3 and left + 12 <= x <= right - 12:
            return (40, 70, 150)
        return base
    if r - 4 <= d <= r + 2 or handle:
        return (120, 80, 30)
    if inside:
        edge = x in (left, right) or y in (top, bottom) or (x > right - fold and y == top + (x - (right - fold)))
        if edge:
            return (64, 64, 64)
        if (y - top - 22) % 12 < 3 and left + 12 <= x <= right - 12 and y < bottom - 10:
            return (150, 150, 150)
        return (255, 255, 255)
    if y > HEIGHT - 50:
        t = (y - (HEIGHT - 50)) / 50.0
        return (int(40 - 20 * t), int(80 - 30 * t), int(170 - 40 * t))
    t = y / float(HEIGHT - 50)
    return (int(235 - 40 * t), int(242 - 30 * t), 252)


def rows():
    return [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]


def bmp(bits, palette, data):
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, bits, 0, len(data), 2835, 2835,
                       len(palette) // 4, 0)
    offset = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + info + palette + data


def write_24(path, px):
    stride = (WIDTH * 3 + 3) & ~3
    data = bytearray()
    for y in range(HEIGHT - 1, -1, -1):
        row = bytearray()
        for r, g, b in px[y]:
            row += bytes((b, g, r))
        data += row + b"\0" * (stride - len(row))
    open(path, "wb").write(bmp(24, b"", bytes(data)))


def write_8(path, px):
    # A 6x7x6 colour cube (252 colours) and four greys.
    levels_r, levels_g, levels_b = 6, 7, 6
    palette = []
    for r in range(levels_r):
        for g in range(levels_g):
            for b in range(levels_b):
                palette.append((r * 255 // (levels_r - 1), g * 255 // (levels_g - 1), b * 255 // (levels_b - 1)))
    palette += [(64, 64, 64), (128, 128, 128), (150, 150, 150), (192, 192, 192)]
    cache = {}

    def index(c):
        if c not in cache:
            cache[c] = min(range(len(palette)), key=lambda i: sum((palette[i][k] - c[k]) ** 2 for k in range(3)))
        return cache[c]

    stride = (WIDTH + 3) & ~3
    data = bytearray()
    for y in range(HEIGHT - 1, -1, -1):
        row = bytes(index(c) for c in px[y])
        data += row + b"\0" * (stride - len(row))
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    open(path, "wb").write(bmp(8, table, bytes(data)))


def main():
    px = rows()
    for folder in sys.argv[1:]:
        os.makedirs(folder, exist_ok=True)
        write_8(os.path.join(folder, "qlv.bmp"), px)
        write_24(os.path.join(folder, "qlvhi.bmp"), px)


if __name__ == "__main__":
    main()
