#!/usr/bin/env python3
"""Draws the six UI bitmap strips of the window controls (810 x 128 pixels)
as PNG files: resources/ui/ui_strip_0.png ... ui_strip_5.png.

Usage: make_ui_strips.py OUTPUT_FOLDER

Strip 0 is the classic look (look 1), 1 the plain look (look 4), 2 to 4 the
themed look (look 16: the default, "HomeStead" and "Metallic" colour
schemes) and 5 the flat look (looks 2 and 8). Strips 0, 1 and 5 are drawn in
the key colours that the program replaces by the current system colours;
magenta is transparent everywhere. Every cell sits at the x, row and size at
which the control painters read it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import MAGENTA, Canvas, write_png  # noqa: E402

WIDTH, HEIGHT = 810, 128

# Key colours of the recoloured strips.
K_LIGHT = (222, 222, 222)   # button face (kept when the scroll bar shows the window colour)
K_TRACK = (0, 0, 128)       # button face, or highlight for the classic scroll-bar checker
K_TEXT = (0, 0, 0)          # button text
K_SHADOW = (128, 128, 128)  # button shadow
K_FACE = (192, 192, 192)    # button face
K_HIGH = (255, 255, 255)    # button highlight
K_WINDOW = (0, 255, 0)      # window background

# Rows of the common states, and of the scroll-bar thumbs.
NORMAL, PRESSED, HOT, DISABLED, DISABLED_HOT = 0, 24, 48, 72, 96
THUMB_PRESSED, THUMB_DISABLED = 32, 96
THUMB_ROWS = (NORMAL, THUMB_PRESSED, THUMB_DISABLED)

# Colour sets of the themed look; the keys of the recoloured looks are used
# as they stand by the other styles.
THEMES = {
    "blue": dict(face=(236, 233, 216), border=(0, 60, 116), top=(255, 255, 255), bottom=(226, 223, 210),
                 hot_a=(255, 240, 207), hot_b=(229, 151, 0), default_a=(206, 231, 255), default_b=(105, 130, 238),
                 pressed_a=(214, 208, 197), pressed_b=(246, 245, 240), disabled_border=(201, 199, 186),
                 disabled_face=(245, 244, 234), check_border=(28, 81, 128), check_mark=(33, 161, 33),
                 scroll_a=(225, 234, 254), scroll_b=(178, 200, 250), scroll_border=(180, 200, 246),
                 glyph=(77, 97, 133), thumb_a=(201, 216, 252), thumb_b=(169, 192, 247),
                 track=(243, 241, 236), track_pressed=(214, 210, 196), field=(127, 157, 185),
                 group=(208, 208, 191), text=(0, 0, 0), grey=(161, 161, 146), tool=(157, 157, 161),
                 tool_face=(225, 225, 219), alternate=(252, 252, 254)),
    "olive": dict(face=(236, 233, 216), border=(55, 98, 6), top=(255, 255, 255), bottom=(226, 223, 210),
                  hot_a=(255, 240, 207), hot_b=(229, 151, 0), default_a=(194, 209, 143), default_b=(177, 203, 128),
                  pressed_a=(214, 208, 197), pressed_b=(246, 245, 240), disabled_border=(201, 199, 186),
                  disabled_face=(245, 244, 234), check_border=(85, 107, 47), check_mark=(33, 161, 33),
                  scroll_a=(240, 245, 220), scroll_b=(199, 212, 158), scroll_border=(164, 185, 127),
                  glyph=(80, 98, 36), thumb_a=(221, 231, 189), thumb_b=(186, 204, 140),
                  track=(246, 246, 236), track_pressed=(216, 216, 196), field=(164, 185, 127),
                  group=(208, 208, 191), text=(0, 0, 0), grey=(161, 161, 146), tool=(147, 160, 112),
                  tool_face=(233, 233, 219), alternate=(252, 252, 248)),
    "silver": dict(face=(224, 223, 227), border=(21, 20, 27), top=(255, 255, 255), bottom=(214, 214, 222),
                   hot_a=(255, 240, 207), hot_b=(229, 151, 0), default_a=(222, 222, 236), default_b=(160, 160, 190),
                   pressed_a=(200, 200, 210), pressed_b=(242, 242, 246), disabled_border=(180, 180, 190),
                   disabled_face=(240, 240, 244), check_border=(118, 116, 151), check_mark=(33, 161, 33),
                   scroll_a=(248, 248, 252), scroll_b=(205, 205, 218), scroll_border=(164, 164, 177),
                   glyph=(73, 73, 73), thumb_a=(236, 236, 242), thumb_b=(202, 202, 216),
                   track=(244, 244, 247), track_pressed=(208, 208, 218), field=(164, 164, 177),
                   group=(198, 198, 206), text=(0, 0, 0), grey=(161, 161, 170), tool=(150, 150, 160),
                   tool_face=(232, 232, 238), alternate=(252, 252, 254)),
}


def checker(c, left, top, width, height, a, b):
    for y in range(top, top + height):
        for x in range(left, left + width):
            c.put(x, y, a if (x + y) % 2 == 0 else b)


def check_mark(c, left, top, colour):
    """A seven-pixel check mark with its lower-left corner near (left, top + 6)."""
    for i, (dx, dy) in enumerate([(0, 2), (1, 3), (2, 4), (3, 3), (4, 2), (5, 1), (6, 0)]):
        for k in range(3):
            c.put(left + dx, top + dy + k, colour)


def message_icons(c):
    x = 538
    red, white, yellow, blue, dark = (200, 24, 24), (254, 254, 254), (250, 214, 30), (16, 80, 200), (8, 8, 8)
    # Stop.
    c.disc(x + 16, 16, 14.5, (120, 12, 12))
    c.disc(x + 16, 16, 13.5, red)
    for i in range(-6, 7):
        for w in (0, 1):
            c.put(x + 16 + i, 16 + i + w - 1, white)
            c.put(x + 16 + i, 16 - i + w - 1, white)
    # Question and information: a bubble with a mark.
    for row, mark in ((32, "?"), (96, "i")):
        c.disc(x + 16, row + 16, 14.5, (90, 90, 110))
        c.disc(x + 16, row + 16, 13.5, white)
        if mark == "?":
            for dx, dy in [(-3, -6), (-3, -5), (-2, -7), (-1, -8), (0, -8), (1, -8), (2, -7), (3, -6), (3, -5),
                           (2, -4), (1, -3), (0, -2), (0, -1), (0, 0)]:
                c.fill(x + 15 + dx, row + 16 + dy, 2, 2, blue)
            c.fill(x + 15, row + 20, 3, 3, blue)
        else:
            c.fill(x + 15, row + 6, 3, 3, blue)
            c.fill(x + 15, row + 12, 3, 13, blue)
            c.fill(x + 13, row + 12, 3, 2, blue)
            c.fill(x + 13, row + 23, 7, 2, blue)
    # Exclamation: a yellow triangle.
    row = 64
    for r in range(28):
        half = r // 2 + 1
        c.hline(x + 16 - half, x + 15 + half, row + 2 + r, dark if r == 27 else yellow)
        c.put(x + 16 - half, row + 2 + r, dark)
        c.put(x + 15 + half, row + 2 + r, dark)
    c.fill(x + 15, row + 10, 3, 11, dark)
    c.fill(x + 15, row + 23, 3, 3, dark)


class Style:
    """Draws the cells of one strip. The themed look overrides most parts."""

    def __init__(self, c, flat=False, office=False):
        self.c, self.flat, self.office = c, flat, office

    # -- small helpers in key colours ------------------------------------
    def raised(self, x, y, w, h, pressed=False, face=K_FACE):
        c = self.c
        c.fill(x, y, w, h, face)
        if self.flat and pressed:
            # The plain look shows a pressed face dark, under a label in the window colour.
            c.fill(x, y, w, h, K_SHADOW)
            c.frame(x, y, w, h, K_TEXT)
            return
        if self.flat or self.office:
            c.frame(x, y, w, h, K_SHADOW if not pressed else K_TEXT)
            return
        if pressed:
            c.frame(x, y, w, h, K_SHADOW)
            return
        c.bevel(x, y, w, h, K_HIGH, K_TEXT)
        c.bevel(x + 1, y + 1, w - 2, h - 2, K_FACE, K_SHADOW)

    def sunken_box(self, x, y, w, h, interior):
        c = self.c
        c.fill(x, y, w, h, interior)
        if self.flat or self.office:
            c.frame(x, y, w, h, K_SHADOW if self.office else K_TEXT)
            return
        c.bevel(x, y, w, h, K_SHADOW, K_HIGH)
        c.bevel(x + 1, y + 1, w - 2, h - 2, K_TEXT, K_FACE)

    def glyph_colour(self, row):
        return K_SHADOW if row >= DISABLED else K_TEXT

    def textures(self):
        self.c.fill(0, 0, 16, 16, K_FACE)
        self.c.fill(0, 24, 16, 16, K_FACE)

    def check_boxes(self):
        for x, state in ((16, 0), (32, 1), (48, 2)):
            for row in (NORMAL, PRESSED, HOT, DISABLED, DISABLED_HOT):
                interior = K_FACE if row in (PRESSED, DISABLED, DISABLED_HOT) else K_WINDOW
                self.sunken_box(x, row, 13, 13, interior)
                if state == 1:
                    check_mark(self.c, x + 3, row + 3, self.glyph_colour(row))
                elif state == 2:
                    check_mark(self.c, x + 3, row + 3, K_SHADOW)

    def radios(self):
        c = self.c
        for x, state in ((64, 0), (80, 1), (96, 2)):
            for row in (NORMAL, PRESSED, HOT, DISABLED, DISABLED_HOT):
                interior = K_FACE if row in (PRESSED, DISABLED, DISABLED_HOT) else K_WINDOW
                cx, cy = x + 6.5, row + 6.5
                if self.flat or self.office:
                    c.disc(cx, cy, 6, K_SHADOW if self.office else K_TEXT)
                    c.disc(cx, cy, 5, interior)
                else:
                    for yy in range(row, row + 13):
                        for xx in range(x, x + 13):
                            d = ((xx + 0.5 - cx) ** 2 + (yy + 0.5 - cy) ** 2) ** 0.5
                            if d <= 6.5:
                                upper = (xx - x) + (yy - row) < 12
                                if d > 5.5:
                                    c.put(xx, yy, K_SHADOW if upper else K_HIGH)
                                elif d > 4.5:
                                    c.put(xx, yy, K_TEXT if upper else K_FACE)
                                else:
                                    c.put(xx, yy, interior)
                if state:
                    c.disc(cx, cy, 2.2, self.glyph_colour(row) if state == 1 else K_SHADOW)

    def drop_buttons(self):
        for row in (NORMAL, PRESSED, HOT, DISABLED, DISABLED_HOT):
            self.raised(112, row, 16, 17, pressed=(row == PRESSED))
            if self.office and row in (HOT, DISABLED_HOT):
                self.c.fill(112, row, 16, 17, K_LIGHT)
                self.c.frame(112, row, 16, 17, K_TEXT)

    def arrow_glyphs(self):
        for row in (NORMAL, PRESSED, HOT, DISABLED):
            shift = 1 if row == PRESSED else 0
            if row == DISABLED:
                self.c.triangle(8 + 160 + 1, 7 + row + 1, 3, 4, K_HIGH)
            self.c.triangle(160 + 8 + shift, 7 + row + shift, 3, 4, self.glyph_colour(row))

    def spins(self, half=9):
        for row in (NORMAL, PRESSED, HOT, DISABLED):
            for lower in (0, 1):
                top = row + lower * half
                self.raised(136, top, 16, half, pressed=(row == PRESSED))
                colour = self.glyph_colour(row)
                if lower:
                    self.c.triangle(144, top + half // 2 - 1, 2, 3, colour)
                else:
                    self.c.triangle(144, top + half // 2 - 2, 2, 3, colour, down=False)

    def field_frames(self):
        c = self.c
        c.fill(184, 0, 32, 64, MAGENTA)
        if self.flat:
            c.frame(184, 0, 32, 32, K_TEXT)
        elif self.office:
            c.frame(184, 0, 32, 32, K_SHADOW)
            c.frame(185, 1, 30, 30, K_WINDOW)
        else:
            c.bevel(184, 0, 32, 32, K_SHADOW, K_HIGH)
            c.bevel(185, 1, 30, 30, K_TEXT, K_FACE)
        c.frame(184, 32, 32, 32, K_SHADOW)
        c.frame(185, 33, 30, 30, K_WINDOW)

    def group_frame(self):
        c = self.c
        if self.flat or self.office:
            c.frame(184, 96, 32, 32, K_SHADOW)
            return
        c.frame(184, 96, 31, 31, K_SHADOW)
        c.hline(185, 214, 97, K_HIGH)
        c.vline(185, 97, 125, K_HIGH)
        c.hline(184, 215, 127, K_HIGH)
        c.vline(215, 96, 127, K_HIGH)

    def push_buttons(self):
        for x, default in ((216, False), (280, True)):
            for row in (NORMAL, PRESSED, HOT, DISABLED, DISABLED_HOT):
                h = 23 if self.office else 24
                if default and not (self.flat or self.office):
                    self.c.frame(x, row, 64, h, K_TEXT)
                    self.raised(x + 1, row + 1, 62, h - 2, pressed=(row == PRESSED))
                else:
                    self.raised(x, row, 64, h, pressed=(row == PRESSED))
                    if default:
                        self.c.frame(x, row, 64, h, K_TEXT)
                if self.office and row == HOT:
                    self.c.fill(x + 1, row + 1, 62, h - 2, K_LIGHT)

    def tool_buttons(self):
        c = self.c
        for x, checked in ((344, False), (408, True)):
            for row in (NORMAL, PRESSED, HOT, DISABLED):
                h = 23 if self.office else 24
                if row == PRESSED or checked:
                    if self.flat or self.office:
                        c.fill(x, row, 64, h, K_LIGHT)
                        c.frame(x, row, 64, h, K_SHADOW)
                    else:
                        checker(c, x, row, 64, h, K_FACE, K_HIGH) if checked and row != PRESSED else None
                        c.bevel(x, row, 64, h, K_SHADOW, K_HIGH)
                elif row == HOT:
                    c.bevel(x, row, 64, h, K_HIGH, K_SHADOW)

    def scroll_arrows(self):
        for x, direction in ((570, "up"), (594, "down"), (618, "left"), (642, "right")):
            w, h = (16, 17) if direction in ("up", "down") else (17, 16)
            for row in (NORMAL, PRESSED, DISABLED):
                if not self.office:
                    self.raised(x, row, w, h, pressed=(row == PRESSED))
                elif row == PRESSED:
                    self.c.frame(x, row, w, h, K_SHADOW)
                shift = 1 if row == PRESSED and not self.office else 0
                colour = self.glyph_colour(row)
                cx, cy = x + w // 2 - 1 + shift, row + h // 2 + shift
                if row == DISABLED and not self.office:
                    self.arrow(cx + 1, cy + 1, direction, K_HIGH)
                self.arrow(cx, cy, direction, colour)

    def arrow(self, cx, cy, direction, colour):
        if direction == "down":
            self.c.triangle(cx, cy - 2, 3, 4, colour)
        elif direction == "up":
            self.c.triangle(cx, cy - 2, 3, 4, colour, down=False)
        elif direction == "left":
            self.c.side_triangle(cx - 2, cy, 3, 4, colour, right=False)
        else:
            self.c.side_triangle(cx - 1, cy, 3, 4, colour)

    def grips(self, size):
        if not self.office:
            return
        for row in (NORMAL, PRESSED, DISABLED):
            colour = K_SHADOW
            for i in range(0, size, 2):
                self.c.hline(666 + 4, 666 + 11, row + i, colour)
                self.c.vline(690 + i, row + 5, row + 11, colour)

    def thumbs(self):
        for row in THUMB_ROWS:
            if self.office:
                # Drawn over a bevelled box: only the outline, the middle stays transparent.
                colour = K_TEXT if row == THUMB_PRESSED else K_SHADOW
                self.c.frame(714, row, 16, 32, colour)
                self.c.frame(778, row, 32, 17, colour)
                continue
            self.raised(714, row, 16, 32, pressed=False)
            self.raised(778, row, 32, 17, pressed=False)

    def tracks(self):
        # Vertical 17 x 16 at rows 64 and 96, horizontal 16 x 17 at rows 0 and 32.
        for row, pressed in ((64, False), (96, True)):
            if pressed:
                checker(self.c, 746, row, 17, 16, K_TEXT, K_SHADOW)
            else:
                checker(self.c, 746, row, 17, 16, K_FACE, K_TRACK)
        for row, pressed in ((0, False), (32, True)):
            if pressed:
                checker(self.c, 746, row, 16, 17, K_TEXT, K_SHADOW)
            else:
                checker(self.c, 746, row, 16, 17, K_FACE, K_TRACK)

    def draw(self, half=9, grip=16):
        self.textures()
        self.check_boxes()
        self.radios()
        self.drop_buttons()
        self.spins(half)
        self.arrow_glyphs()
        self.field_frames()
        self.group_frame()
        self.push_buttons()
        self.tool_buttons()
        message_icons(self.c)
        self.scroll_arrows()
        self.grips(grip)
        self.thumbs()
        self.tracks()


class ThemedStyle(Style):
    def __init__(self, c, colours):
        super().__init__(c)
        self.t = colours

    def rounded(self, x, y, w, h, border, top, bottom, inner=None, corner=MAGENTA):
        c = self.c
        c.vgradient(x + 1, y + 1, w - 2, h - 2, top, bottom)
        c.hline(x + 1, x + w - 2, y, border)
        c.hline(x + 1, x + w - 2, y + h - 1, border)
        c.vline(x, y + 1, y + h - 2, border)
        c.vline(x + w - 1, y + 1, y + h - 2, border)
        for px, py in ((x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1)):
            c.put(px, py, corner)
        if inner:
            a, b = inner
            c.hline(x + 2, x + w - 3, y + 1, a)
            c.hline(x + 2, x + w - 3, y + h - 2, b)
            c.vgradient(x + 1, y + 2, 1, h - 4, a, b)
            c.vgradient(x + w - 2, y + 2, 1, h - 4, a, b)

    def glyph_colour(self, row):
        return self.t["grey"] if row >= DISABLED else self.t["glyph"]

    def textures(self):
        self.c.fill(0, 0, 16, 16, self.t["face"])
        self.c.fill(0, 24, 16, 16, self.t["alternate"])

    def state_box(self, x, row, w, h):
        t = self.t
        if row in (DISABLED, DISABLED_HOT):
            self.c.fill(x, row, w, h, t["disabled_face"])
            self.c.frame(x, row, w, h, t["disabled_border"])
            return
        self.c.vgradient(x + 1, row + 1, w - 2, h - 2, (220, 220, 215) if row == PRESSED else (236, 236, 230),
                         (255, 255, 255))
        self.c.frame(x, row, w, h, t["check_border"])
        if row == HOT:
            self.c.frame(x + 1, row + 1, w - 2, h - 2, t["hot_a"])
            self.c.frame(x + 2, row + 2, w - 4, h - 4, t["hot_b"])

    def check_boxes(self):
        for x, state in ((16, 0), (32, 1), (48, 2)):
            for row in (NORMAL, PRESSED, HOT, DISABLED, DISABLED_HOT):
                self.state_box(x, row, 13, 13)
                colour = self.t["grey"] if row >= DISABLED else self.t["check_mark"]
                if state == 1:
                    check_mark(self.c, x + 3, row + 3, colour)
                elif state == 2:
                    self.c.fill(x + 3, row + 3, 7, 7, colour)

    def radios(self):
        t, c = self.t, self.c
        for x, state in ((64, 0), (80, 1), (96, 2)):
            for row in (NORMAL, PRESSED, HOT, DISABLED, DISABLED_HOT):
                cx, cy = x + 6.5, row + 6.5
                disabled = row >= DISABLED
                c.disc(cx, cy, 6.5, t["disabled_border"] if disabled else t["check_border"])
                c.disc(cx, cy, 5.5, t["disabled_face"] if disabled else (246, 246, 242))
                if row == HOT:
                    c.ring(cx, cy, 5.5, 2, t["hot_b"])
                if state:
                    c.disc(cx, cy, 2.6, t["grey"] if disabled else t["check_mark"])

    def drop_buttons(self):
        t = self.t
        for row in (NORMAL, PRESSED, HOT, DISABLED, DISABLED_HOT):
            if row in (DISABLED, DISABLED_HOT):
                self.rounded(112, row, 16, 17, t["disabled_border"], t["disabled_face"], t["disabled_face"])
            elif row == PRESSED:
                self.rounded(112, row, 16, 17, t["scroll_border"], t["scroll_b"], t["scroll_a"])
            elif row == HOT:
                self.rounded(112, row, 16, 17, t["scroll_border"], (240, 245, 255), t["scroll_a"])
            else:
                self.rounded(112, row, 16, 17, t["scroll_border"], t["scroll_a"], t["scroll_b"])

    def spins(self, half=9):
        t = self.t
        for row in (NORMAL, PRESSED, HOT, DISABLED):
            for lower in (0, 1):
                top = row + lower * half
                a, b = (t["scroll_b"], t["scroll_a"]) if row == PRESSED else (t["scroll_a"], t["scroll_b"])
                if row == DISABLED:
                    a = b = t["disabled_face"]
                self.rounded(136, top, 16, half, t["scroll_border"], a, b)
                colour = self.glyph_colour(row)
                if lower:
                    self.c.triangle(144, top + half // 2 - 1, 2, 3, colour)
                else:
                    self.c.triangle(144, top + half // 2 - 2, 2, 3, colour, down=False)

    def arrow_glyphs(self):
        for row in (NORMAL, PRESSED, HOT, DISABLED):
            self.c.triangle(160 + 8, 7 + row, 3, 4, self.glyph_colour(row))

    def field_frames(self):
        c, t = self.c, self.t
        c.frame(184, 0, 32, 32, t["field"])
        c.frame(185, 1, 30, 30, (255, 255, 255))
        c.frame(184, 32, 32, 32, t["field"])
        c.frame(185, 33, 30, 30, (255, 255, 255))

    def group_frame(self):
        c, t = self.c, self.t
        c.frame(184, 96, 32, 32, t["group"])
        for px, py in ((184, 96), (215, 96), (184, 127), (215, 127)):
            c.put(px, py, MAGENTA)
        c.put(185, 97, t["group"])
        c.put(214, 97, t["group"])
        c.put(185, 126, t["group"])
        c.put(214, 126, t["group"])

    def push_buttons(self):
        t = self.t
        for x, default in ((216, False), (280, True)):
            for row in (NORMAL, PRESSED, HOT, DISABLED, DISABLED_HOT):
                if row in (DISABLED, DISABLED_HOT):
                    self.rounded(x, row, 64, 24, t["disabled_border"], t["disabled_face"], t["disabled_face"])
                elif row == PRESSED:
                    self.rounded(x, row, 64, 24, t["border"], t["pressed_a"], t["pressed_b"])
                elif row == HOT:
                    self.rounded(x, row, 64, 24, t["border"], t["top"], t["bottom"], (t["hot_a"], t["hot_b"]))
                else:
                    inner = (t["default_a"], t["default_b"]) if default else None
                    self.rounded(x, row, 64, 24, t["border"], t["top"], t["bottom"], inner)

    def tool_buttons(self):
        t = self.t
        for x, checked in ((344, False), (408, True)):
            for row in (NORMAL, PRESSED, HOT, DISABLED):
                if row == PRESSED:
                    self.rounded(x, row, 64, 24, t["tool"], t["pressed_a"], t["tool_face"])
                elif checked and row == HOT:
                    self.rounded(x, row, 64, 24, t["tool"], t["tool_face"], (255, 255, 255))
                elif checked:
                    self.rounded(x, row, 64, 24, t["tool"], (252, 252, 249), (252, 252, 249))
                elif row == HOT:
                    self.rounded(x, row, 64, 24, t["tool"], (255, 255, 255), t["tool_face"])

    def scroll_arrows(self):
        t = self.t
        for x, direction in ((570, "up"), (594, "down"), (618, "left"), (642, "right")):
            w, h = (16, 17) if direction in ("up", "down") else (17, 17)
            for row in (NORMAL, PRESSED, DISABLED):
                k = t["track"]
                if row == DISABLED:
                    self.rounded(x, row, w, h, t["disabled_border"], t["disabled_face"], t["disabled_face"], corner=k)
                elif row == PRESSED:
                    self.rounded(x, row, w, h, t["scroll_border"], t["scroll_b"], t["scroll_a"], corner=k)
                else:
                    self.rounded(x, row, w, h, t["scroll_border"], t["scroll_a"], t["scroll_b"], corner=k)
                self.arrow(x + w // 2 - 1, row + h // 2, direction, self.glyph_colour(row))

    def grips(self, size):
        t = self.t
        for row in (NORMAL, PRESSED, DISABLED):
            colour = t["grey"] if row == DISABLED else t["glyph"]
            for i in range(4, size - 4, 2):
                self.c.hline(666 + 4, 666 + 10, row + i, colour)
                self.c.vline(690 + i, row + 5, row + 11, colour)

    def thumbs(self):
        t = self.t
        for row in THUMB_ROWS:
            if row == THUMB_DISABLED:
                a = b = t["disabled_face"]
            elif row == THUMB_PRESSED:
                a, b = t["thumb_b"], t["thumb_a"]
            else:
                a, b = t["thumb_a"], t["thumb_b"]
            self.rounded(714, row, 16, 32, t["scroll_border"], a, b, corner=t["track"])
            self.rounded(778, row, 32, 17, t["scroll_border"], a, b, corner=t["track"])

    def tracks(self):
        t = self.t
        self.c.fill(746, 64, 17, 16, t["track"])
        self.c.fill(746, 96, 17, 16, t["track_pressed"])
        self.c.fill(746, 0, 16, 17, t["track"])
        self.c.fill(746, 32, 16, 17, t["track_pressed"])


def draw_strip(index):
    c = Canvas(WIDTH, HEIGHT, MAGENTA)
    if index == 0:
        Style(c).draw(half=9, grip=16)
    elif index == 1:
        Style(c, flat=True).draw(half=9, grip=16)
    elif index == 5:
        Style(c, office=True).draw(half=10, grip=5)
    else:
        ThemedStyle(c, THEMES[{2: "blue", 3: "olive", 4: "silver"}[index]]).draw(half=9, grip=17)
    return c


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    os.makedirs(argv[1], exist_ok=True)
    for index in range(6):
        write_png(os.path.join(argv[1], f"ui_strip_{index}.png"), draw_strip(index))


if __name__ == "__main__":
    main(sys.argv)
