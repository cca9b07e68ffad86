#!/usr/bin/env python3
"""Draws the program's window icons as .ico files (32 x 32 and 16 x 16,
32-bit with an AND mask).

Usage: make_program_icons.py OUTPUT_FOLDER

900 (qlv_900.ico): the program, a page with a blue corner band and text
lines behind a magnifying glass; 904 (qlv_904.ico): a document page.
"""
import os
import struct
import sys

WHITE, INK, BLUE, GREY, RIM, GLASS = (255, 255, 255), (64, 64, 64), (40, 80, 170), (150, 150, 150), \
    (120, 80, 30), (200, 225, 250)


def page(size, band):
    """The pixels (None = transparent) of a page with folded corner."""
    s = size / 32.0
    px = [[None] * size for _ in range(size)]
    left, right, top, bottom = int(5 * s), int(26 * s), int(2 * s), int(30 * s)
    fold = max(2, int(6 * s))
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x > right - fold and y < top + fold and (x - (right - fold)) > (y - top):
                continue
            edge = x in (left, right) or y in (top, bottom) or (x - (right - fold)) == (y - top)
            px[y][x] = INK if edge else WHITE
    if band:
        for y in range(top + 1, top + max(2, int(5 * s))):
            for x in range(left + 1, right - fold):
                px[y][x] = BLUE
    step = max(2, int(3 * s))
    for y in range(top + int(8 * s), bottom - 1, step):
        for x in range(left + max(2, int(3 * s)), right - max(2, int(3 * s))):
            px[y][x] = GREY
    return px


def glass(px, size):
    s = size / 32.0
    cx, cy, r = int(19 * s), int(17 * s), max(3, int(6 * s))
    for y in range(size):
        for x in range(size):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= r - 1:
                px[y][x] = GLASS
            elif d <= r + 0.6:
                px[y][x] = INK
    for i in range(max(3, int(8 * s))):
        for w in range(max(1, int(2 * s))):
            x, y = cx + r - 1 + i + w, cy + r - 1 + i
            if 0 <= x < size and 0 <= y < size:
                px[y][x] = RIM
    return px


def icon_image(px):
    size = len(px)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b""
    for y in reversed(range(size)):
        for x in range(size):
            p = px[y][x]
            colour += struct.pack("BBBB", p[2], p[1], p[0], 255) if p else b"\0\0\0\0"
    row_bytes = ((size + 31) // 32) * 4
    mask = b""
    for y in reversed(range(size)):
        bits = bytearray(row_bytes)
        for x in range(size):
            if px[y][x] is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + colour + mask


def write_icon(path, images):
    data = [icon_image(px) for px in images]
    out = struct.pack("<HHH", 0, 1, len(data))
    offset = 6 + 16 * len(data)
    for px, blob in zip(images, data):
        size = len(px)
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(out + b"".join(data))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    write_icon(os.path.join(folder, "qlv_900.ico"), [glass(page(32, True), 32), glass(page(16, True), 16)])
    write_icon(os.path.join(folder, "qlv_904.ico"), [page(32, False), page(16, False)])


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
