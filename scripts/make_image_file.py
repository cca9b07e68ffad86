#!/usr/bin/env python3
"""Packs the program's image file (".iwr") from its sources.

Usage: make_image_file.py OUTPUT STRIP_FOLDER IMAGE_FOLDER

STRIP_FOLDER holds the UI bitmap strips ui_strip_0.png ... ui_strip_5.png
(scripts/make_ui_strips.py draws them); they become further pictures 0 to 5.
IMAGE_FOLDER holds one source per button image, named by its image id
("6001.txt"), in this plain-text form:

  # comment
  palette
  <char> transparent          or   <char> <red> <green> <blue>
  pixels
  <one line per row, one palette character per pixel, at most 18 x 19>

The images go into the standard sheets in the order of their ids: the small
sheet (20 x 20 cells, 32 per row, the image at the cell's top left) and the
large sheet (30 x 30 cells, the image scaled by 3/2). The 40-pixel sheet
holds no images yet.

The file (little-endian): u32 0, u32 0, u32 S, u32 L, u32 A, u32 B, u32 C,
u32 D; the small sheet (A bytes), the large sheet (B), a further block (C),
the 40-pixel sheet (D); the image table, S + L u32 entries (id | sheet << 16);
u32 N; N times {u32 index, u32 length, length bytes}.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import CLEAR, Canvas, png_bytes  # noqa: E402

SMALL_W, SMALL_H = 18, 19
PER_ROW = 32


class SourceError(Exception):
    pass


def read_image(path):
    palette, rows, section = {}, [], None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            where = f"{path}:{number}"
            if not line.strip() or line.startswith("#"):
                continue
            if line.strip() in ("palette", "pixels"):
                section = line.strip()
                continue
            if section == "palette":
                parts = line.split()
                if len(parts) == 2 and parts[1] == "transparent":
                    palette[parts[0]] = CLEAR
                elif len(parts) == 4 and all(p.isdigit() and int(p) < 256 for p in parts[1:]):
                    palette[parts[0]] = (int(parts[1]), int(parts[2]), int(parts[3]), 255)
                else:
                    raise SourceError(f"{where}: expected '<char> transparent' or '<char> r g b'")
            elif section == "pixels":
                if any(ch not in palette for ch in line):
                    raise SourceError(f"{where}: a character not in the palette")
                rows.append([palette[ch] for ch in line])
            else:
                raise SourceError(f"{where}: text before 'palette'")
    if not rows or len(rows) > SMALL_H or max(len(r) for r in rows) > SMALL_W:
        raise SourceError(f"{path}: an image has 1 to {SMALL_H} rows of at most {SMALL_W} pixels")
    image = Canvas(SMALL_W, SMALL_H, CLEAR)
    for y, row in enumerate(rows):
        for x, colour in enumerate(row):
            image.put(x, y, colour)
    return image


def scaled(image, num, den):
    out = Canvas(image.width * num // den, image.height * num // den, CLEAR)
    for y in range(out.height):
        for x in range(out.width):
            out.put(x, y, image.get(x * den // num, y * den // num))
    return out


def sheet(images, cell, scale):
    rows = max(1, (len(images) + PER_ROW - 1) // PER_ROW)
    canvas = Canvas(PER_ROW * cell, rows * cell, CLEAR)
    for i, image in enumerate(images):
        canvas.blit(scaled(image, *scale), (i % PER_ROW) * cell, (i // PER_ROW) * cell)
    return png_bytes(canvas, alpha=True)


def build(strip_folder, image_folder):
    ids = sorted(int(name[:-4]) for name in os.listdir(image_folder)
                 if name.endswith(".txt") and name[:-4].isdigit())
    if any(i > 0xFFFF for i in ids):
        raise SourceError("image ids are 16-bit")
    images = [read_image(os.path.join(image_folder, f"{i}.txt")) for i in ids]
    small = sheet(images, 20, (1, 1))
    large = sheet(images, 30, (3, 2))
    forty = png_bytes(Canvas(PER_ROW * 40, 40, CLEAR), alpha=True)
    strips = []
    for index in range(6):
        with open(os.path.join(strip_folder, f"ui_strip_{index}.png"), "rb") as f:
            strips.append(f.read())
    out = bytearray(struct.pack("<8I", 0, 0, len(ids), 0, len(small), len(large), 0, len(forty)))
    out += small + large + forty
    for i in ids:
        out += struct.pack("<I", i)
    out += struct.pack("<I", len(strips))
    for index, data in enumerate(strips):
        out += struct.pack("<II", index, len(data)) + data
    return bytes(out)


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    try:
        data = build(argv[2], argv[3])
    except (SourceError, OSError) as error:
        sys.exit(f"make_image_file: {error}")
    with open(argv[1], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv)
