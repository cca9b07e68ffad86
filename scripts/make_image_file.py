#!/usr/bin/env python3
"""Packs the program's image file (".iwr") from its sources.

Usage: make_image_file.py OUTPUT STRIP_FOLDER IMAGE_FOLDER [ICON_MAP ICON_FOLDER]

STRIP_FOLDER holds the UI bitmap strips ui_strip_0.png ... ui_strip_5.png
(scripts/make_ui_strips.py draws them); they become further pictures 0 to 5.
IMAGE_FOLDER holds one source per button image, named by its image id
("6001.txt"), in this plain-text form:

  # comment
  palette
  <char> transparent          or   <char> <red> <green> <blue>
  pixels
  <one line per row, one palette character per pixel, at most 18 x 19>

ICON_MAP lists "<image id> <icon file>" lines (and # comments): those
images are taken from the 16 x 16 PNG icons under ICON_FOLDER (the icon
theme that scripts/setup.sh installs), drawn one pixel in from the cell's
top left, in place of a drawn source of the same id.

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
from png_pixels import CLEAR, Canvas, png_bytes, read_png  # noqa: E402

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


def read_icon_map(path):
    icons = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            words = raw.partition("#")[0].split()
            if not words:
                continue
            if len(words) != 2 or not words[0].isdigit():
                raise SourceError(f"{path}:{number}: expected '<image id> <icon file>'")
            icons[int(words[0])] = words[1]
    return icons


def read_icon(folder, name):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        raise SourceError(f"{path} is missing: scripts/setup.sh installs the icon theme")
    try:
        icon = read_png(path)
    except ValueError as error:
        raise SourceError(str(error))
    if icon.width > SMALL_W - 1 or icon.height > SMALL_H - 1:
        raise SourceError(f"{path}: an icon is at most {SMALL_W - 1} x {SMALL_H - 1} pixels")
    image = Canvas(SMALL_W, SMALL_H, CLEAR)
    image.blit(icon, 1, 1)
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


def build(strip_folder, image_folder, icon_map=None, icon_folder=None):
    icons = read_icon_map(icon_map) if icon_map else {}
    drawn = {int(name[:-4]) for name in os.listdir(image_folder) if name.endswith(".txt") and name[:-4].isdigit()}
    ids = sorted(drawn | set(icons))
    if any(i > 0xFFFF for i in ids):
        raise SourceError("image ids are 16-bit")
    images = [read_icon(icon_folder, icons[i]) if i in icons else read_image(os.path.join(image_folder, f"{i}.txt"))
              for i in ids]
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
    if len(argv) not in (4, 6):
        sys.exit(__doc__)
    try:
        data = build(*argv[2:])
    except (SourceError, OSError) as error:
        sys.exit(f"make_image_file: {error}")
    with open(argv[1], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv)
