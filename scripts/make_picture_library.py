#!/usr/bin/env python3
"""Draws the pictures of the built-in picture library "pics.dll" as baseline
JPEG files and writes the resource script that names them.

usage: make_picture_library.py <output folder>

Each picture is drawn from a small description (gradients, stripes, discs)
and encoded by the baseline encoder below (8x8 DCT, the standard
quantisation and Huffman tables, 4:4:4, no restart markers).
"""
import math
import os
import struct
import sys

ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7,
          14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46,
          53, 60, 61, 54, 47, 55, 62, 63]
LUMA_Q = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22,
          29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78, 87, 103,
          121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
CHROMA_Q = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99,
            99, 99, 99, 99, 99] + [99] * 32
DC_LUMA = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
DC_CHROMA = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
AC_LUMA = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D], bytes.fromhex(
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738"
    "393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5"
    "a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9fa"))
AC_CHROMA = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], bytes.fromhex(
    "000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a262728292a353637"
    "38393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a92939495969798999aa2a3"
    "a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9fa"))


def huffman_codes(table):
    counts, symbols = table
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            codes[symbols[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def write(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc = self.n = 0

    def flush(self):
        while self.n:
            self.write(1, 1)


COS = [[math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)] for u in range(8)]


def fdct(block):
    out = [0.0] * 64
    for v in range(8):
        for u in range(8):
            s = 0.0
            for y in range(8):
                cy = COS[v][y]
                row = block[y * 8:(y + 1) * 8]
                for x in range(8):
                    s += row[x] * COS[u][x] * cy
            cu = 1 / math.sqrt(2) if u == 0 else 1.0
            cv = 1 / math.sqrt(2) if v == 0 else 1.0
            out[v * 8 + u] = 0.25 * cu * cv * s
    return out


def magnitude(v):
    a = abs(v)
    size = a.bit_length()
    return size, (v if v >= 0 else v + (1 << size) - 1)


def encode_block(bits, block, quant, dc_codes, ac_codes, previous):
    coefficients = fdct(block)
    q = [int(round(coefficients[ZIGZAG[i]] / quant[ZIGZAG[i]])) for i in range(64)]
    diff = q[0] - previous
    size, value = magnitude(diff)
    bits.write(*dc_codes[size])
    if size:
        bits.write(value, size)
    run = 0
    for i in range(1, 64):
        if q[i] == 0:
            run += 1
            continue
        while run > 15:
            bits.write(*ac_codes[0xF0])
            run -= 16
        size, value = magnitude(q[i])
        bits.write(*ac_codes[(run << 4) | size])
        bits.write(value, size)
        run = 0
    if run:
        bits.write(*ac_codes[0x00])
    return q[0]


def encode_jpeg(width, height, pixel):
    """pixel(x, y) -> (r, g, b)."""
    planes = [[0.0] * (width * height) for _ in range(3)]
    for y in range(height):
        for x in range(width):
            r, g, b = pixel(x, y)
            i = y * width + x
            planes[0][i] = 0.299 * r + 0.587 * g + 0.114 * b - 128
            planes[1][i] = -0.168736 * r - 0.331264 * g + 0.5 * b
            planes[2][i] = 0.5 * r - 0.418688 * g - 0.081312 * b
    out = bytearray(b"\xFF\xD8")
    out += b"\xFF\xE0" + struct.pack(">H5sBBBHHBB", 16, b"JFIF\0", 1, 1, 0, 1, 1, 0, 0)
    for index, table in ((0, LUMA_Q), (1, CHROMA_Q)):
        out += b"\xFF\xDB" + struct.pack(">HB", 67, index) + bytes(table[ZIGZAG[i]] for i in range(64))
    out += b"\xFF\xC0" + struct.pack(">HBHHB", 17, 8, height, width, 3)
    for component, table in ((1, 0), (2, 1), (3, 1)):
        out += struct.pack(">BBB", component, 0x11, table)
    for cls_id, table in ((0x00, DC_LUMA), (0x10, AC_LUMA), (0x01, DC_CHROMA), (0x11, AC_CHROMA)):
        counts, symbols = table
        out += b"\xFF\xC4" + struct.pack(">HB", 3 + 16 + len(symbols), cls_id) + bytes(counts) + bytes(symbols)
    out += b"\xFF\xDA" + struct.pack(">HB", 12, 3) + bytes([1, 0x00, 2, 0x11, 3, 0x11]) + bytes([0, 63, 0])
    codes = [(huffman_codes(DC_LUMA), huffman_codes(AC_LUMA), LUMA_Q),
             (huffman_codes(DC_CHROMA), huffman_codes(AC_CHROMA), CHROMA_Q),
             (huffman_codes(DC_CHROMA), huffman_codes(AC_CHROMA), CHROMA_Q)]
    bits = BitWriter()
    previous = [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            for c in range(3):
                block = []
                for y in range(8):
                    sy = min(by + y, height - 1)
                    for x in range(8):
                        block.append(planes[c][sy * width + min(bx + x, width - 1)])
                dc, ac, quant = codes[c]
                previous[c] = encode_block(bits, block, quant, dc, ac, previous[c])
    bits.flush()
    out += bits.out + b"\xFF\xD9"
    return bytes(out)


def clamp(v):
    return max(0, min(255, int(v)))


# The library's pictures: name, size, drawing.
PICTURES = [
    ("SKY", 48, 32, lambda x, y: (clamp(90 + y * 3), clamp(150 + y * 2), 235)),
    ("SUNSET", 48, 32, lambda x, y: (235, clamp(90 + y * 4), clamp(40 + y * 2))),
    ("MEADOW", 48, 32, lambda x, y: (clamp(60 + (x * 7 % 30)), clamp(140 + y * 2), 50)),
    ("STRIPES", 48, 32, lambda x, y: (200, 60, 60) if (x // 6) % 2 == 0 else (245, 240, 230)),
    ("DISC", 48, 48, lambda x, y: (40, 90, 200) if (x - 24) ** 2 + (y - 24) ** 2 < 400 else (250, 250, 250)),
    ("PAPER", 32, 32, lambda x, y: (clamp(238 + ((x * 13 + y * 7) % 11) - 5),) * 3),
]


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    lines = ["// Generated by scripts/make_picture_library.py: the pictures of pics.dll.\n"]
    for name, w, h, draw in PICTURES:
        file_name = "pics_%s.jpg" % name.lower()
        data = encode_jpeg(w, h, draw)
        with open(os.path.join(folder, file_name + ".tmp"), "wb") as f:
            f.write(data)
        os.replace(os.path.join(folder, file_name + ".tmp"), os.path.join(folder, file_name))
        lines.append('%s JPG "%s"\n' % (name, file_name))
    with open(os.path.join(folder, "pics.rc"), "w") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
