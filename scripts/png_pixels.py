"""A small RGBA canvas and a PNG writer for the build's picture tools.

Pixels are (red, green, blue, alpha) tuples; PNG files are written as
8-bit RGB or RGBA without interlacing.
"""
import struct
import zlib

MAGENTA = (255, 0, 255, 255)
CLEAR = (0, 0, 0, 0)


class Canvas:
    def __init__(self, width, height, fill=MAGENTA):
        self.width, self.height = width, height
        self.pixels = [list(fill) for _ in range(width * height)]

    def get(self, x, y):
        return tuple(self.pixels[y * self.width + x])

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            if len(colour) == 3:
                colour = (*colour, 255)
            self.pixels[y * self.width + x] = list(colour)

    def fill(self, left, top, width, height, colour):
        for y in range(top, top + height):
            for x in range(left, left + width):
                self.put(x, y, colour)

    def hline(self, x0, x1, y, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y, colour)

    def vline(self, x, y0, y1, colour):
        for y in range(y0, y1 + 1):
            self.put(x, y, colour)

    def frame(self, left, top, width, height, colour):
        self.hline(left, left + width - 1, top, colour)
        self.hline(left, left + width - 1, top + height - 1, colour)
        self.vline(left, top, top + height - 1, colour)
        self.vline(left + width - 1, top, top + height - 1, colour)

    def bevel(self, left, top, width, height, light, dark):
        """Light top and left edges, dark bottom and right edges."""
        self.hline(left, left + width - 2, top, light)
        self.vline(left, top, top + height - 2, light)
        self.hline(left, left + width - 1, top + height - 1, dark)
        self.vline(left + width - 1, top, top + height - 1, dark)

    def vgradient(self, left, top, width, height, first, last):
        for row in range(height):
            t = row / max(1, height - 1)
            colour = tuple(round(a + (b - a) * t) for a, b in zip(first[:3], last[:3]))
            self.hline(left, left + width - 1, top + row, colour)

    def hgradient(self, left, top, width, height, first, last):
        for col in range(width):
            t = col / max(1, width - 1)
            colour = tuple(round(a + (b - a) * t) for a, b in zip(first[:3], last[:3]))
            self.vline(left + col, top, top + height - 1, colour)

    def disc(self, cx, cy, radius, colour):
        """A filled disc centred at (cx, cy) in pixel-centre coordinates."""
        for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                    self.put(x, y, colour)

    def ring(self, cx, cy, radius, thickness, colour):
        for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if radius - thickness <= d <= radius:
                    self.put(x, y, colour)

    def triangle(self, cx, top, half, rows, colour, down=True):
        """Rows of a centred triangle, each row two pixels shorter."""
        for r in range(rows):
            w = half - r if down else half - (rows - 1 - r)
            if w < 0:
                continue
            self.hline(cx - w, cx + w, top + r, colour)

    def side_triangle(self, left, cy, half, columns, colour, right=True):
        for c in range(columns):
            h = half - c if right else half - (columns - 1 - c)
            if h < 0:
                continue
            self.vline(left + c, cy - h, cy + h, colour)

    def blit(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                self.put(left + x, top + y, other.get(x, y))


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(canvas, alpha=False):
    rows = bytearray()
    for y in range(canvas.height):
        rows.append(0)
        for x in range(canvas.width):
            p = canvas.pixels[y * canvas.width + x]
            rows += bytes(p[:4] if alpha else p[:3])
    colour_type = 6 if alpha else 2
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + _chunk(b"IEND", b""))


def write_png(path, canvas, alpha=False):
    data = png_bytes(canvas, alpha)
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def _unfilter(rows, stride, bpp):
    """Undoes the PNG row filters: a list of raw rows (filter byte first)."""
    out, previous = [], bytearray(stride)
    for raw in rows:
        kind, line = raw[0], bytearray(raw[1:])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif kind != 0:
                raise ValueError(f"unknown PNG row filter {kind}")
        out.append(line)
        previous = line
    return out


def read_png(path):
    """A Canvas from an 8-bit RGB or RGBA PNG without interlacing."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    at, header, packed = 8, None, bytearray()
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) != length:
            raise ValueError(f"{path}: a chunk runs past the file")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
        elif kind == b"IEND":
            break
        at += 12 + length
    if not header:
        raise ValueError(f"{path}: no header")
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA PNG without interlacing is read")
    bpp = 4 if colour_type == 6 else 3
    stride = width * bpp
    raw = zlib.decompress(bytes(packed))
    if len(raw) != height * (stride + 1):
        raise ValueError(f"{path}: the pixel data has the wrong size")
    rows = _unfilter([raw[y * (stride + 1):(y + 1) * (stride + 1)] for y in range(height)], stride, bpp)
    canvas = Canvas(width, height, CLEAR)
    for y, line in enumerate(rows):
        for x in range(width):
            p = line[x * bpp:(x + 1) * bpp]
            canvas.put(x, y, tuple(p) if bpp == 4 else (*p, 255))
    return canvas
