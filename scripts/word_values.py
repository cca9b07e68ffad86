#!/usr/bin/env python3
"""Writes the table of values that the Word format tests compare with.

Usage: word_values.py OUTPUT CORPUS_DIR FILE...

For every FILE (a path below CORPUS_DIR) it walks the compound file and the
file information block with its own code and writes tab-separated lines
"file key value": the version, the pieces (cp, stream offset, width), the
text end, every style (sti, kind, base, stored name), and the first
paragraph and character pages (their run offsets, and the istds of the
paragraph runs). A missing corpus gives an empty table.
"""
import os
import struct
import sys


class Compound:
    def __init__(self, data):
        if data[:8] != b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1":
            raise ValueError("not a compound file")
        self.data = data
        self.sector = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        self.mini = 1 << struct.unpack_from("<H", data, 0x20)[0]
        nfat, first_dir = struct.unpack_from("<II", data, 0x2C)
        self.cutoff, first_minifat, nminifat, first_difat, ndifat = struct.unpack_from("<IIIII", data, 0x38)
        difat = list(struct.unpack_from("<109I", data, 0x4C))
        sec = first_difat
        while sec < 0xFFFFFFFA and ndifat > 0:
            block = self.read_sector(sec)
            n = self.sector // 4
            vals = struct.unpack_from("<%dI" % n, block)
            difat.extend(vals[:-1])
            sec = vals[-1]
            ndifat -= 1
        self.fat = []
        for s in difat[:nfat]:
            block = self.read_sector(s)
            self.fat.extend(struct.unpack_from("<%dI" % (self.sector // 4), block))
        directory = self.chain_bytes(first_dir)
        self.entries = []
        for i in range(len(directory) // 128):
            e = directory[i * 128:(i + 1) * 128]
            nlen = struct.unpack_from("<H", e, 0x40)[0]
            name = e[:max(0, nlen - 2)].decode("utf-16-le", "replace")
            etype = e[0x42]
            start, size = struct.unpack_from("<II", e, 0x74)
            self.entries.append((name, etype, start, size))
        root = self.entries[0]
        self.ministream = self.chain_bytes(root[2])
        self.minifat = []
        if nminifat:
            mf = self.chain_bytes(first_minifat)
            self.minifat = list(struct.unpack_from("<%dI" % (len(mf) // 4), mf))

    def read_sector(self, s):
        at = (s + 1) * self.sector
        return self.data[at:at + self.sector]

    def chain_bytes(self, first):
        out, s, seen = [], first, set()
        while s < 0xFFFFFFFA and s not in seen and s < len(self.fat) + 1:
            seen.add(s)
            out.append(self.read_sector(s))
            if s >= len(self.fat):
                break
            s = self.fat[s]
        return b"".join(out)

    def stream(self, name):
        for ename, etype, start, size in self.entries:
            if etype == 2 and ename == name:
                if size < self.cutoff:
                    out, s, seen = [], start, set()
                    while s < 0xFFFFFFFA and s not in seen and s < len(self.minifat):
                        seen.add(s)
                        out.append(self.ministream[s * self.mini:(s + 1) * self.mini])
                        s = self.minifat[s]
                    return b"".join(out)[:size]
                return self.chain_bytes(start)[:size]
        return None


def u16(b, at):
    return struct.unpack_from("<H", b, at)[0]


def u32(b, at):
    return struct.unpack_from("<I", b, at)[0]


class Fib:
    def __init__(self, doc):
        self.ident, self.nfib, self.product = u16(doc, 0), u16(doc, 2), u16(doc, 4)
        self.flags = u16(doc, 10)
        self.fcmin = u32(doc, 24)
        self.counts = [0] * 22
        self.pairs = [(0, 0)] * 108
        v = self.version()
        if v in (6, 7):
            self.counts[0] = u32(doc, 32)
            for i in range(3, 11):
                self.counts[i] = u32(doc, 52 + 4 * (i - 3))
            at = 88
            for i in range(73):
                if i in (40, 41, 50, 55):
                    continue
                self.pairs[i] = (u32(doc, at), u32(doc, at + 4))
                at += 8 + {37: 10, 39: 16, 49: 8, 54: 8}.get(i, 0)
        elif v >= 8:
            csw = u16(doc, 32)
            at = 34 + 2 * csw
            cslw = u16(doc, at)
            at += 2
            for i in range(min(cslw, 22)):
                self.counts[i] = u32(doc, at + 4 * i)
            at += 4 * cslw
            npairs = u16(doc, at)
            at += 2
            for i in range(min(npairs, 108)):
                self.pairs[i] = (u32(doc, at + 8 * i), u32(doc, at + 8 * i + 4))

    def version(self):
        if self.ident == 0x37FE:
            return 5
        if self.nfib < 101:
            return 2
        if self.nfib <= 103:
            return 6
        if self.nfib <= 105:
            return 7
        return min(8 + (self.product >> 13), 11)


def pieces(fib, table):
    v = fib.version()
    fc, lcb = fib.pairs[33]
    clx = table[fc:fc + lcb] if lcb else b""
    pos = 0
    while pos < len(clx):
        t = clx[pos]
        pos += 1
        if t == 1:
            cb = u16(clx, pos)
            pos += 2 + cb
        elif t == 2:
            plen = u32(clx, pos)
            pos += 4
            plex = clx[pos:pos + plen]
            n = (plen - 4) // 12
            cps = [u32(plex, 4 * i) for i in range(n + 1)]
            out = []
            for i in range(n):
                f = u32(plex, 4 * (n + 1) + 8 * i + 2)
                if v < 8 and not (fib.flags & 0x1000):
                    f = f * 2 | 0x40000000
                if f & 0x40000000:
                    out.append((cps[i], (f & ~0x40000000) // 2, 1))
                else:
                    out.append((cps[i], f, 2))
            return out, cps[-1]
        # any other byte is skipped
    # No piece table: one piece over the whole text.
    end = sum(fib.counts[3:11]) + 1
    if (fib.flags & 0x1000) and v >= 8:
        return [(0, fib.fcmin, 2)], end
    return [(0, fib.fcmin, 1)], end


def styles(fib, table):
    v = fib.version()
    fc, lcb = fib.pairs[1]
    st = table[fc:fc + lcb]
    cbshi = u16(st, 0)
    cstd, cbbase = u16(st, 2), u16(st, 4)
    at = 2 + cbshi
    out = []
    for istd in range(cstd):
        cb = u16(st, at)
        at += 2
        std = st[at:at + cb]
        at += cb
        if cb == 0:
            out.append((istd, None))
            continue
        sti = u16(std, 0) & 0xFFF
        w1 = u16(std, 2)
        kind, base = w1 & 15, w1 >> 4
        if kind > 2:
            out.append((istd, (sti, kind, base, "")))
            continue
        p = cbbase + (cbbase & 1)
        if v >= 8:
            n = u16(std, p)
            name = std[p + 2:p + 2 + 2 * n].decode("utf-16-le", "replace")
        else:
            n = std[p]
            name = std[p + 1:p + 1 + n].decode("cp1252", "replace")
        out.append((istd, (sti, kind, base, "".join(c if 32 <= ord(c) < 127 else "?" for c in name))))
    return out


def first_pages(fib, doc):
    v = fib.version()
    out = {}
    for key, pair, bx in (("papx", 13, 13 if v >= 8 else 7), ("chpx", 12, 1)):
        fc, lcb = fib.pairs[pair]
        out[key] = None
        if lcb < 8:
            continue
        out[key + "pair"] = (fc, lcb)
    return out


def walk(path, name, emit):
    data = open(path, "rb").read()
    cf = Compound(data)
    doc = cf.stream("WordDocument")
    fib = Fib(doc)
    v = fib.version()
    emit(name, "version", v)
    if fib.flags & 0x100:
        emit(name, "encrypted", 1)
        return
    table = doc if v < 8 else cf.stream("1Table" if fib.flags & 0x200 else "0Table")
    ps, end = pieces(fib, table)
    emit(name, "pieces", " ".join("%d:%d:%d" % p for p in ps))
    emit(name, "textend", end)
    for istd, s in styles(fib, table):
        if s:
            emit(name, "style%d" % istd, "%d %d %d %s" % s)
    fc, lcb = fib.pairs[31]
    if lcb >= 12:
        emit(name, "dxatab", u16(table, fc + 10))
    fc, lcb = fib.pairs[73]
    if v >= 8 and lcb >= 2:
        count = u16(table, fc)
        emit(name, "lists", " ".join(str(struct.unpack_from("<i", table, fc + 2 + 28 * i)[0]) for i in range(count)))
    bte = 4 if v >= 8 else 2
    for key, pair in (("papx", 13), ("chpx", 12)):
        fc, lcb = fib.pairs[pair]
        if lcb < 4 + 4 + bte:
            continue
        n = (lcb - 4) // (4 + bte)
        entry = table[fc + 4 * (n + 1):fc + 4 * (n + 1) + bte]
        pn = (u32(entry, 0) & 0x3FFFFF) if bte == 4 else u16(entry, 0)
        page = doc[pn * 512:pn * 512 + 512]
        crun = page[511]
        rgfc = [u32(page, 4 * i) for i in range(crun + 1)]
        emit(name, key + "page", "%d %s" % (pn, " ".join(str(x) for x in rgfc)))
        if key == "papx":
            size = 13 if v >= 8 else 7
            istds = []
            for i in range(crun):
                b = page[4 * (crun + 1) + size * i]
                if b == 0:
                    istds.append(0)
                    continue
                off = 2 * b
                cb = page[off]
                if v >= 8 and cb == 0:
                    off += 1
                istds.append(u16(page, off + 1))
            emit(name, "papxistds", " ".join(str(x) for x in istds))


def main():
    out, corpus, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    lines = []

    def emit(name, key, value):
        lines.append("%s\t%s\t%s" % (name, key, value))

    if os.path.isdir(corpus):
        for name in files:
            try:
                walk(os.path.join(corpus, name), name, emit)
            except Exception as e:  # a file the walk cannot read stays out
                emit(name, "error", str(e).replace("\t", " "))
    text = "\n".join(lines) + "\n"
    if not os.path.exists(out) or open(out, encoding="utf-8").read() != text:
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
