#!/usr/bin/env python3
"""Draws the uninstaller's icon: a document page with a folded corner and a
red removal mark, at 16, 32 and 48 pixels, written as a .ico of 32-bit
bitmaps (no compression, so any resource compiler takes it)."""
import struct
import sys


def draw(size):
    """Rows top to bottom of (b, g, r, a) pixels."""
    s = size / 32.0
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    left, right, top, bottom = round(5 * s), round(24 * s), round(2 * s), round(29 * s)
    fold = round(6 * s)
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x - (right - fold) > y - top:  # cut corner
                continue
            edge = x in (left, right) or y in (top, bottom) or x - (right - fold) == y - top
            pixels[y][x] = (90, 60, 40, 255) if edge else (255, 250, 245, 255)
    # text lines on the page
    for line in range(4):
        y = round((9 + 4 * line) * s)
        for x in range(left + round(3 * s), right - round(3 * s)):
            if y < bottom:
                pixels[y][x] = (170, 120, 60, 255)
    # the red disc with a white bar: "remove"
    cx, cy, radius = round(22 * s), round(22 * s), 8.5 * s
    for y in range(size):
        for x in range(size):
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            if d <= radius:
                bar = abs(y + 0.5 - cy) <= max(1.0, 1.6 * s) and abs(x + 0.5 - cx) <= radius - 2.5 * s
                pixels[y][x] = (255, 255, 255, 255) if bar else (30, 30, 200, 255)
            elif d <= radius + 1:
                pixels[y][x] = (20, 20, 120, 255)
    return pixels


def bitmap(size):
    pixels = draw(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(bytes(p) for row in reversed(pixels) for p in row)
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_row)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + xor + bytes(mask)


def main():
    sizes = (16, 32, 48)
    images = [bitmap(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(sys.argv[1], "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main()
