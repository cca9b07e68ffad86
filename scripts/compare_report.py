"""The report of scripts/compare.sh: reads the page-dump tool's pages and the
reference renderer's PDF text and pictures under build/compare and writes
report.tsv, files/, sheets/ and summary.txt there (and, when asked, the
reference figures the reference check keeps).

    python3 scripts/compare_report.py OUT [--write-reference FILE --corpus DIR]
"""
import glob
import os
import re
import sys
import unicodedata

KEY_CHARS = 24  # how many letters and digits of a first line are compared
SHEET_PAGES = 24  # pages per side-by-side sheet
SHEET_HEIGHT = 330  # pixels of a page on a sheet


def first_line_key(line):
    """A first line as compared: its letters and digits, lower case, the
    first KEY_CHARS of them (the reference check does the same)."""
    text = unicodedata.normalize("NFKC", line)
    return "".join(c.lower() for c in text if c.isalnum())[:KEY_CHARS]


def words(lines):
    return sum(len(re.findall(r"[^\s\ufffc]+", line)) for line in lines)


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return None


def our_pages(folder):
    """Our pages, each the lines from the top as (mark, text) and those
    lines by mark: header, body, note, footer."""
    text = read(os.path.join(folder, "pages.txt"))
    if text is None:
        return []
    pages = []
    for block in re.split(r"^=== page \d+\n", text, flags=re.M)[1:]:
        parts = {"header": [], "body": [], "note": [], "footer": [], "lines": []}
        for line in block.split("\n")[:-1] if block.endswith("\n") else block.split("\n"):
            m = re.match(r"^\[(header|footer|note)\] (.*)$", line)
            mark, line = (m.group(1), m.group(2)) if m else ("body", line)
            parts[mark].append(line)
            parts["lines"].append((mark, line))
        pages.append(parts)
    return pages


def their_pages(folder):
    text = read(os.path.join(folder, "pages.txt"))
    if text is None:
        return []
    pages = text.split("\f")
    if pages and not pages[-1].strip():
        pages.pop()
    return [p.split("\n") for p in pages]


def first_nonempty(lines):
    for line in lines:
        if line.strip() and line.strip() != "\ufffc":
            return line.strip()
    return ""


def our_first_lines(page):
    """The candidates for a page's first line: the header's first line and
    the first line that is not the header's (the reference check takes the
    same two)."""
    return [first_nonempty(page["header"]), first_nonempty([t for m, t in page["lines"] if m != "header"])]


def keys_alike(a, b):
    """Two first-line keys agree when one begins the other: a reader's line
    may be cut where the other's goes on (table cells, tabs, columns)."""
    if not a or not b:
        return a == b
    return a.startswith(b) or b.startswith(a)


def starts_alike(ours, theirs):
    key = first_line_key(theirs)
    return any(keys_alike(first_line_key(c), key) for c in ours) if key else not any(first_line_key(c) for c in ours)


# Reader faults that show in our model listing (model.txt, written with
# QLV_PAGEDUMP_MODEL), some with a look at the file itself: name -> test.
PARAGRAPH = re.compile(r"^(\d+): fl (\S+) sec (\d+) pf (\d+) \[fl (\S+) [^]]*\] size (\d+) font (\d+) runs \d+ \|(.*)$")


def model_paragraphs(model):
    """The body paragraphs of a model listing, the closing sentinel left out,
    each as (format flags, size, text)."""
    paras = [PARAGRAPH.match(line) for line in model.split("\n")]
    paras = [(int(m.group(5), 16), int(m.group(6)), m.group(8)) for m in paras if m]
    return paras[:-1]


def file_bytes(path, limit=4 << 20):
    try:
        with open(path, "rb") as f:
            return f.read(limit)
    except OSError:
        return b""


def rtf_trailing_empty(path, paras):
    """An empty last paragraph after a full one that the file does not ask
    for: a file ending in two paragraph marks has one of its own."""
    if not (path.lower().endswith(".rtf") and len(paras) >= 2 and paras[-1][2].strip(".") == "" and paras[-2][2] != ""):
        return False
    data = file_bytes(path)
    # Word's trailing tables (theme, colour map, data store) are no text.
    ends = [i for i in (data.find(w) for w in (b"{\\*\\themedata", b"{\\*\\colorschememapping",
                                                  b"{\\*\\datastore")) if i > 0]
    if ends:
        data = data[:min(ends)]
    tail = re.sub(rb"[\s{}]", b"", data[-4096:])
    return not re.search(rb"\\par(?![a-z])(\\[a-z]+-?\d*)*\\par(?![a-z])$", tail)


def rtf_widow_words_lost(path, paras):
    # The word in the body's paragraphs (from the first \pard on), not only
    # in the header's defaults and table styles or as \nowidctlpar.
    data = file_bytes(path)
    body = data[data.find(b"\\pard"):] if b"\\pard" in data else b""
    return (path.lower().endswith(".rtf") and re.search(rb"(?<!no)\\widctlpar(?![a-z])", body) and
            paras and not any(flags & 0x200 for flags, _, _ in paras))


def odf_ten_point(path, paras):
    # Paragraphs of text only: a table's or frame's anchor shows as dots.
    sized = [size for _, size, text in paras if text.strip(".")]
    return (os.path.splitext(path)[1].lower() in (".odt", ".ott", ".sxw", ".stw") and sized and
            file_bytes(path, 2) == b"PK" and sum(1 for size in sized if size == 167) * 2 > len(sized))


# A table cell's frame (a text form field's box) whose story holds a table.
FRAME_HOLDING_TABLE = re.compile(r"frame \d+x\d+ size flags \d+ limits -?\d+--?\d+ \{5: 2 0 [0-9a-f]+ 0 2 inner type 2 ")


def word_form_field_table(path, paras, model):
    return (os.path.splitext(path)[1].lower() in (".doc", ".dot") and
            any(line.startswith("table row") and FRAME_HOLDING_TABLE.search(line) for line in model.split("\n")))


MODEL_CLASSES = [
    ("RTF empty paragraph after the last mark", lambda path, paras, model: rtf_trailing_empty(path, paras)),
    ("RTF paragraph widow control lost", lambda path, paras, model: rtf_widow_words_lost(path, paras)),
    ("OpenDocument body text at 10 pt", lambda path, paras, model: odf_ten_point(path, paras)),
    ("Word text form field in a cell read as a table", word_form_field_table),
]


def model_classes(our_folder, path):
    model = read(os.path.join(our_folder, "model.txt"))
    if model is None:
        return []
    paras = model_paragraphs(model)
    return [name for name, test in MODEL_CLASSES if test(path, paras, model)]


def sheet(our_folder, their_folder, target, name):
    try:
        from PIL import Image, ImageDraw
    except ImportError:
        return
    ours = sorted(glob.glob(os.path.join(our_folder, "page-*.png")))
    theirs = sorted(glob.glob(os.path.join(their_folder, "page-*.png")), key=lambda p: int(re.findall(r"(\d+)\.png$", p)[0]))
    count = min(max(len(ours), len(theirs)), SHEET_PAGES)
    if count == 0:
        return
    def page(path):
        if not path:
            return None
        try:
            im = Image.open(path).convert("RGB")
        except OSError:
            return None
        w = max(1, im.width * SHEET_HEIGHT // max(1, im.height))
        return im.resize((w, SHEET_HEIGHT))
    global SHEET_HEIGHT
    SHEET_HEIGHT = 700 if count <= 2 else 330
    pairs = [(page(ours[i] if i < len(ours) else None), page(theirs[i] if i < len(theirs) else None)) for i in range(count)]
    cell = max([p.width for pair in pairs for p in pair if p] + [SHEET_HEIGHT * 3 // 4])
    columns = min(3, count)  # pairs per row
    rows = (count + columns - 1) // columns
    gap, label = 12, 16
    width = columns * (2 * cell + 3 * gap)
    height = label + rows * (SHEET_HEIGHT + label + gap)
    canvas = Image.new("RGB", (width, height), (150, 150, 150))
    draw = ImageDraw.Draw(canvas)
    draw.text((4, 2), f"{name}: ours (left) {len(ours)} pages, theirs (right) {len(theirs)} pages", fill=(0, 0, 0))
    for i, (a, b) in enumerate(pairs):
        x = (i % columns) * (2 * cell + 3 * gap) + gap
        y = label + (i // columns) * (SHEET_HEIGHT + label + gap)
        draw.text((x, y + 2), f"page {i + 1}", fill=(0, 0, 0))
        for k, im in enumerate((a, b)):
            left = x + k * (cell + gap)
            top = y + label
            if im:
                canvas.paste(im, (left, top))
            else:
                draw.rectangle([left, top, left + cell - 1, top + SHEET_HEIGHT - 1], fill=(110, 110, 110))
                draw.text((left + 8, top + 8), "no page", fill=(255, 255, 255))
    os.makedirs(os.path.dirname(target), exist_ok=True)
    canvas.save(target, optimize=False)


def main(argv):
    out = argv[1]
    reference_file = corpus = None
    if "--write-reference" in argv:
        reference_file = argv[argv.index("--write-reference") + 1]
        corpus = os.path.realpath(argv[argv.index("--corpus") + 1])
    rows = []
    with open(os.path.join(out, "staged.tsv"), encoding="utf-8") as f:
        for line in f:
            doc_set, path, name = line.rstrip("\n").split("\t")
            rows.append((doc_set, path, name))
    report = ["set\tfile\tours opened\ttheirs opened\tours pages\ttheirs pages\tours words\ttheirs words\t"
              "words within 10%\tpage 1 starts alike\tours first line\ttheirs first line\tours message"]
    sets = {}
    classes = {}  # model class -> set -> files
    reference = []
    differences = []
    hostile = set()
    if corpus:
        for row in open(os.path.join(corpus, "MANIFEST.tsv"), encoding="utf-8"):
            cells = row.rstrip("\n").split("\t")
            if len(cells) >= 7 and cells[6].startswith("HOSTILE"):
                hostile.add(cells[0])
    for doc_set, path, name in rows:
        our_folder = os.path.join(out, "ours", name)
        their_folder = os.path.join(out, "theirs", name)
        rc = (read(os.path.join(our_folder, "rc")) or "").strip()
        ours_open = rc == "0"
        theirs_open = os.path.isfile(os.path.join(out, "theirs", name + ".pdf"))
        ours = our_pages(our_folder) if ours_open else []
        theirs = their_pages(their_folder) if theirs_open else []
        if theirs_open:
            pngs = glob.glob(os.path.join(their_folder, "page-*.png"))
            while len(theirs) < len(pngs):
                theirs.append([])
        ow = sum(words(p["header"] + p["body"] + p["note"] + p["footer"]) for p in ours)
        tw = sum(words(p) for p in theirs)
        o1 = our_first_lines(ours[0]) if ours else ["", ""]
        t1 = first_nonempty(theirs[0]) if theirs else ""
        alike = ours_open and theirs_open and starts_alike(o1, t1)
        near = ours_open and theirs_open and abs(ow - tw) <= max(1, tw // 10)
        message = (read(os.path.join(our_folder, "stderr.txt")) or "").strip().replace("\n", " ").replace("\t", " ")
        s = sets.setdefault(doc_set, {"files": 0, "theirs": 0, "opened": 0, "equal": 0, "one": 0, "words": 0, "alike": 0})
        s["files"] += 1
        for name_of_class in (model_classes(our_folder, path) if ours_open else []):
            counts = classes.setdefault(name_of_class, {})
            counts[doc_set] = counts.get(doc_set, 0) + 1
        if theirs_open:
            s["theirs"] += 1
            s["opened"] += ours_open
            s["equal"] += ours_open and len(ours) == len(theirs)
            s["one"] += ours_open and abs(len(ours) - len(theirs)) <= 1
            s["words"] += near
            s["alike"] += alike
        first_ours = o1[1] or o1[0]
        report.append("\t".join(str(v) for v in (
            doc_set, os.path.basename(path), int(ours_open), int(theirs_open), len(ours), len(theirs), ow, tw,
            int(near), int(alike), first_ours[:60].replace("\t", " "), t1[:60].replace("\t", " "),
            "" if ours_open else message[:200])))
        lines = [f"{doc_set}/{os.path.basename(path)}: ours {len(ours) if ours_open else 'not opened'} pages,"
                 f" theirs {len(theirs) if theirs_open else 'not opened'} pages"]
        if not ours_open and message:
            lines.append("ours: " + message)
        for i in range(max(len(ours), len(theirs))):
            o = ours[i] if i < len(ours) else None
            t = theirs[i] if i < len(theirs) else None
            lines.append(f"page {i + 1}:")
            if o is not None:
                ol = our_first_lines(o)
                lines.append(f"  ours   {words(o['header'] + o['body'] + o['note'] + o['footer']):5d} words | "
                             f"{(ol[1] or ol[0])[:100]}")
            if t is not None:
                lines.append(f"  theirs {words(t):5d} words | {first_nonempty(t)[:100]}")
        target = os.path.join(out, "files", doc_set, os.path.basename(path) + ".txt")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        sheet(our_folder, their_folder, os.path.join(out, "sheets", doc_set, os.path.basename(path) + ".png"),
              f"{doc_set}/{os.path.basename(path)}")
        if reference_file and os.path.realpath(path).startswith(corpus + os.sep):
            relative = os.path.relpath(os.path.realpath(path), corpus)
            reference.append((relative, len(theirs) if theirs_open else 0, first_line_key(t1), t1[:80].replace("\t", " ")))
            if theirs_open:
                if not ours_open:
                    differences.append((relative, "opens", "no"))
                elif relative not in hostile:
                    if len(ours) != len(theirs):
                        differences.append((relative, "pages", str(len(ours))))
                    if not alike:
                        differences.append((relative, "first-line", first_line_key(o1[1])))
    with open(os.path.join(out, "report.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(report) + "\n")
    summary = ["set\tfiles\tthey open\twe open\tpages equal\twithin one page\twords within 10%\tpage 1 starts alike"]
    total = {k: 0 for k in ("files", "theirs", "opened", "equal", "one", "words", "alike")}
    def line(name, s):
        n = max(1, s["theirs"])
        pct = lambda k: f"{s[k]} ({100 * s[k] // n}%)"
        return "\t".join([name, str(s["files"]), str(s["theirs"]), pct("opened"), pct("equal"), pct("one"),
                          pct("words"), pct("alike")])
    for name in sorted(sets):
        summary.append(line(name, sets[name]))
        for k in total:
            total[k] += sets[name][k]
    summary.append(line("all", total))
    summary.append("")
    summary.append("reader faults seen in our model\tfiles by set")
    for name, _ in MODEL_CLASSES:
        counts = classes.get(name, {})
        summary.append(f"{name}\t{sum(counts.values())}" +
                       "".join(f"\t{s} {counts[s]}" for s in sorted(counts)))
    with open(os.path.join(out, "summary.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(summary) + "\n")
    print("\n".join(summary))
    if reference_file:
        os.makedirs(os.path.dirname(reference_file), exist_ok=True)
        old = {}
        if os.path.isfile(reference_file):
            for row in open(reference_file, encoding="utf-8"):
                if not row.startswith("#"):
                    old[row.split("\t")[0]] = row
        for relative, pages, key, first in reference:
            old[relative] = f"{relative}\t{pages}\t{key}\t{first}\n"
        with open(reference_file, "w", encoding="utf-8") as f:
            f.write("# The reference renderer's figures for corpus files: file, pages (0: it does not open it),\n"
                    "# the first line of page 1 as compared (letters and digits, lower case), that line as shown.\n"
                    "# Written by scripts/compare.sh --write-reference.\n")
            for relative in sorted(old):
                f.write(old[relative])
        # A draft of the known differences: the present ones, with the
        # reasons already given kept.
        known = os.path.join(os.path.dirname(reference_file), "known-differences.tsv")
        reasons = {}
        if os.path.isfile(known):
            for row in open(known, encoding="utf-8"):
                cells = row.rstrip("\n").split("\t")
                if not row.startswith("#") and len(cells) >= 4:
                    reasons[(cells[0], cells[1])] = cells[3]
        with open(os.path.join(out, "known-differences-draft.tsv"), "w", encoding="utf-8") as f:
            for relative, figure, ours_figure in differences:
                f.write(f"{relative}\t{figure}\t{ours_figure}\t{reasons.get((relative, figure), '?')}\n")


if __name__ == "__main__":
    main(sys.argv)
