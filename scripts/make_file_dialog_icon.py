#!/usr/bin/env python3
"""Draws icon 6031 of the file dialogs, the drop-down arrow on the quick-path
button, as a 16 x 16 icon file with a 32-bit colour image and a mask.

Usage: make_file_dialog_icon.py OUTPUT_FILE

'X' is black, anything else transparent.
"""
import struct
import sys

ARROW = [
    "",
    "",
    "",
    "",
    "",
    "",
    "XXXXXXX",
    " XXXXX",
    "  XXX",
    "   X",
    "",
    "",
    "",
    "",
    "",
    "",
]
SIZE = 16


def icon_bytes():
    rows = [(line + " " * SIZE)[:SIZE] for line in ARROW]
    colour = bytearray()
    mask = bytearray()
    # Both images are stored bottom row first; each mask row is padded to 32 bits.
    for line in reversed(rows):
        bits = 0
        for x, c in enumerate(line):
            if c == "X":
                colour += bytes((0, 0, 0, 255))
            else:
                colour += bytes((0, 0, 0, 0))
                bits |= 0x8000 >> x
        mask += struct.pack(">H", bits) + b"\0\0"
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = header + bytes(colour) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(icon_bytes())
