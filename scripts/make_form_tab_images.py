#!/usr/bin/env python3
"""Draws the four move buttons of the tab-order dialog into
resources/button_images/<image id>.txt: 6092 to the top, 6090 one up, 6091
one down, 6093 to the bottom. Each is a 7 x 7 glyph (the size the owner-drawn
icon buttons centre), black on transparent: a filled arrow head, and for the
two moves to an end a bar at the arrow's point.

Usage: make_form_tab_images.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = os.path.join(HERE, "..", "resources", "button_images")
SIZE = 7


def arrow(up, bar):
    rows = []
    # The head: widths 1, 3, 5, 7 from the point, then a 3-wide shaft.
    head = [1, 3, 5, 7]
    shaft_rows = SIZE - len(head) - (1 if bar else 0)
    shape = (["bar"] if bar else []) + head + [3] * shaft_rows
    for item in shape:
        if item == "bar":
            rows.append("k" * SIZE)
        else:
            pad = (SIZE - item) // 2
            rows.append("." * pad + "k" * item + "." * pad)
    return rows if up else rows[::-1]


IMAGES = {
    6092: ("Tab-order dialog: move the entry to the top.", True, True),
    6090: ("Tab-order dialog: move the entry one up.", True, False),
    6091: ("Tab-order dialog: move the entry one down.", False, False),
    6093: ("Tab-order dialog: move the entry to the bottom.", False, True),
}


def main():
    for image_id, (comment, up, bar) in IMAGES.items():
        lines = ["# " + comment + " (scripts/make_form_tab_images.py)", "palette", ". transparent", "k 0 0 0",
                 "pixels"] + arrow(up, bar)
        with open(os.path.join(FOLDER, f"{image_id}.txt"), "w", newline="\n") as out:
            out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
