#!/usr/bin/env python3
"""Draws a plain picture for every button of resources/button_commands.txt
(and for the user buttons and their fallback) that has none yet, into resources/button_images/<image id>.txt: a tile in
its category's colour with a short label taken from the command's name.
Pictures drawn by hand replace these; existing files are never touched.

Usage: button_pictures.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "button_commands.txt")
FOLDER = os.path.join(HERE, "button_images")
WIDTH, HEIGHT = 18, 19

# 3 x 5 letters and digits.
FONT = {
    "A": "010101111101101", "B": "110101110101110", "C": "011100100100011", "D": "110101101101110",
    "E": "111100110100111", "F": "111100110100100", "G": "011100101101011", "H": "101101111101101",
    "I": "111010010010111", "J": "001001001101010", "K": "101101110101101", "L": "100100100100111",
    "M": "101111111101101", "N": "110101101101101", "O": "010101101101010", "P": "110101110100100",
    "Q": "010101101110011", "R": "110101110101101", "S": "011100010001110", "T": "111010010010010",
    "U": "101101101101111", "V": "101101101101010", "W": "101101111111101", "X": "101101010101101",
    "Y": "101101010010010", "Z": "111001010100111", "0": "111101101101111", "1": "010110010010111",
    "2": "110001010100111", "3": "110001010001110", "4": "101101111001001", "5": "111100110001110",
    "6": "011100111101111", "7": "111001010010010", "8": "111101111101111", "9": "111101111001110",
    "%": "101001010100101", "+": "000010111010000",
}
COLOURS = [(64, 112, 192), (192, 96, 48), (48, 144, 96), (144, 80, 160), (176, 64, 64), (96, 96, 96),
           (32, 128, 144), (128, 112, 48), (80, 80, 176), (176, 48, 112), (64, 128, 64), (160, 96, 32),
           (48, 96, 128), (112, 112, 112)]


def label_of(name):
    words = [w for w in name.replace("-", " ").split() if w]
    if words and words[-1].isdigit():
        return words[-1][-3:]
    if len(words) >= 2:
        return "".join(w[0] for w in words[:3]).upper()
    return (words[0][:2] if words else "?").upper()


def picture(label, colour):
    rows = [["." for _ in range(WIDTH)] for _ in range(HEIGHT)]
    for y in range(2, 17):
        for x in range(1, 17):
            edge = y in (2, 16) or x in (1, 16)
            corner = (y in (2, 16)) and (x in (1, 16))
            if not corner:
                rows[y][x] = "k" if edge else "f"
    label = [c for c in label if c in FONT][:3]
    left = (WIDTH - (4 * len(label) - 1)) // 2
    for n, c in enumerate(label):
        bits = FONT[c]
        for i, bit in enumerate(bits):
            if bit == "1":
                rows[7 + i // 3][left + 4 * n + i % 3] = "w"
    r, g, b = colour
    return ("palette\n. transparent\nk %d %d %d\nf %d %d %d\nw 255 255 255\npixels\n" %
            (r // 2, g // 2, b // 2, r, g, b)) + "\n".join("".join(row) for row in rows) + "\n"


# Pictures that belong to no command: the user buttons and the fallback
# shown for a user button whose picture is missing.
EXTRA = [(10191 + n, str(n + 1), f"user button {n + 1}", 13) for n in range(19)] + [(10006, "X", "fallback", 5)]


def write(path, name, label, category):
    with open(path, "w", encoding="utf-8") as out:
        out.write(f"# Button picture: {name}.\n" + picture(label, COLOURS[category % 14]))


def main():
    drawn = 0
    for image, label, name, category in EXTRA:
        path = os.path.join(FOLDER, f"{image}.txt")
        if not os.path.exists(path):
            write(path, name, label, category)
            drawn += 1
    with open(TABLE, encoding="utf-8") as f:
        for raw in f:
            text, _, comment = raw.partition("#")
            words = text.split()
            if not words or words[0] != "button":
                continue
            category, image = int(words[2]), int(words[5])
            path = os.path.join(FOLDER, f"{image}.txt")
            if not image or os.path.exists(path):
                continue
            name = comment.strip()
            write(path, name, label_of(name), category)
            drawn += 1
    print(f"{drawn} pictures drawn")


if __name__ == "__main__":
    main()
