#!/usr/bin/env python3
"""Checks the copies that another program got of whole documents.

Run by hand (not by CI: it needs LibreOffice). For each document it compares
the words a page dump shows of the body (pages.txt of the page-dump tool,
without headers, footers and notes) with the words of the text, RTF and HTML
copies written by the acceptance case AcceptanceCopy.DISABLED_Writes...:
the text as it is, the RTF and the HTML fragment as LibreOffice's Writer
reads them (converted to text; for the RTF also the whole text of the
OpenDocument LibreOffice makes of it, with the texts of its text boxes and
shapes, which the text filter leaves out), the HTML also through Python's
html.parser. It also converts the RTF and the HTML fragment to OpenDocument and counts the
tables, lists and drawings LibreOffice finds there, and the shapes the RTF
holds.

    scripts/check_copies.py COPIES DUMPS NAME...

COPIES holds NAME.txt (UTF-16), NAME.rtf and NAME.html; DUMPS holds
NAME/pages.txt. Prints one block per document and a summary table.
"""
import collections
import difflib
import html.parser
import os
import re
import subprocess
import sys
import tempfile
import zipfile
from xml.etree import ElementTree

CJK = "\u3000-\u9fff\uac00-\ud7af\uff00-\uffef"
WORD = re.compile("[" + CJK + "]|[^\\W" + CJK + "]+", re.UNICODE)


def words(text):
    return WORD.findall(text)


def body_of_pages(path):
    keep = []
    for line in open(path, encoding="utf-8", errors="replace"):
        if line.startswith(("=== page", "[header]", "[footer]", "[note]")):
            continue
        keep.append(line)
    # A word the layout hyphenated at a line's end is one word in the text.
    return re.sub(r"(\w)-\n(?=[^\W\d_])", r"\1", "".join(keep))


class Parsed(html.parser.HTMLParser):
    BLOCKS = ("p", "br", "td", "th", "li", "div", "tr", "h1", "h2", "h3", "h4", "h5", "h6")

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts, self.skip, self.tables, self.lists, self.items, self.images = [], 0, 0, 0, 0, 0

    def handle_starttag(self, tag, attrs):
        if tag in ("style", "script", "head", "title"):
            self.skip += 1
        self.tables += tag == "table"
        self.lists += tag in ("ul", "ol")
        self.items += tag == "li"
        self.images += tag == "img"
        if tag in self.BLOCKS:
            self.parts.append(" ")

    def handle_endtag(self, tag):
        if tag in ("style", "script", "head", "title"):
            self.skip -= 1

    def handle_data(self, data):
        if self.skip <= 0:
            self.parts.append(data)


def fragment_of(data):
    data = data.split(b"\0")[0]
    start = re.search(rb"StartFragment:(\d+)", data)
    end = re.search(rb"EndFragment:(\d+)", data)
    page = re.search(rb"StartHTML:(\d+)", data)
    whole = data[int(page.group(1)):] if page else data
    frag = data[int(start.group(1)):int(end.group(1))] if start and end else data
    return whole, frag


def convert(path, target, folder):
    subprocess.run(["soffice", "--headless", "--convert-to", target, "--outdir", folder, path],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    ext = target.split(":")[0]
    out = os.path.join(folder, os.path.splitext(os.path.basename(path))[0] + "." + ext)
    return out if os.path.exists(out) else None


def lo_text(path, folder):
    out = convert(path, "txt:Text (encoded):UTF8", folder)
    return open(out, encoding="utf-8-sig", errors="replace").read() if out else None


# The drawing elements LibreOffice makes of shapes, text boxes and pictures
# (a group counts once for itself and once for each member).
DRAWINGS = ("frame", "custom-shape", "rect", "ellipse", "line", "polyline", "polygon", "path", "connector", "g")


def odt_text(content):
    """Every text of the document body in document order, the texts of
    drawings (text boxes, shapes) among them, which the text filter leaves
    out."""
    parts = []

    def walk(element):
        tag = element.tag.rsplit("}", 1)[-1]
        if tag == "note-body":  # the pages' words leave the notes out
            return
        breaks = tag in ("p", "h", "tab", "line-break", "s", "table-cell")
        if breaks:
            parts.append(" ")
        if element.text:
            parts.append(element.text)
        for child in element:
            walk(child)
            if child.tail:
                parts.append(child.tail)
        if breaks:
            parts.append(" ")

    body = ElementTree.fromstring(content).find("{urn:oasis:names:tc:opendocument:xmlns:office:1.0}body")
    if body is not None:
        walk(body)
    return "".join(parts)


def lo_structure(path, folder):
    """Tables, lists, list items and drawings LibreOffice makes of the copy,
    and the whole text it holds."""
    out = convert(path, "odt", folder)
    if not out:
        return None, ""
    content = zipfile.ZipFile(out).read("content.xml").decode("utf-8", errors="replace")
    drawings = sum(content.count("<draw:" + kind + " ") for kind in DRAWINGS)
    return (content.count("<table:table "), content.count("<text:list ") + content.count("<text:list>"),
            content.count("<text:list-item"), drawings), odt_text(content)


def compare(reference, copy):
    sm = difflib.SequenceMatcher(None, reference, copy, autojunk=False)
    lost, added = [], []
    for tag, i1, i2, j1, j2 in sm.get_opcodes():
        if tag in ("delete", "replace"):
            lost += reference[i1:i2]
        if tag in ("insert", "replace"):
            added += copy[j1:j2]
    return lost, added


def main():
    copies, dumps, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    rows = []
    for name in names:
        ref = words(body_of_pages(os.path.join(dumps, name, "pages.txt")))
        stem = os.path.join(copies, name)
        text = open(stem + ".txt", "rb").read().decode("utf-16-le", errors="replace").split("\0")[0]
        with tempfile.TemporaryDirectory() as tmp:
            rtf = os.path.join(tmp, "copy.rtf")
            open(rtf, "wb").write(open(stem + ".rtf", "rb").read().split(b"\0")[0])
            whole, frag = fragment_of(open(stem + ".html", "rb").read())
            page = os.path.join(tmp, "fragment.html")
            open(page, "wb").write(b"<html><head><meta charset=\"utf-8\"></head><body>" + frag + b"</body></html>")
            parsed = Parsed()
            parsed.feed(frag.decode("utf-8", errors="replace"))
            (rtf_struct, rtf_all), (html_struct, _) = lo_structure(rtf, tmp), lo_structure(page, tmp)
            texts = {"text": text, "rtf (LibreOffice)": lo_text(rtf, tmp) or "",
                     "rtf (LibreOffice, with drawings)": rtf_all,
                     "html (html.parser)": "".join(parsed.parts), "html (LibreOffice)": lo_text(page, tmp) or ""}
            shapes = open(rtf, "rb").read().count(b"\\shpinst")
        print(f"== {name}: {len(ref)} words on the pages")
        row = [name]
        for kind, t in texts.items():
            lost, added = compare(ref, words(t))
            absent = list((collections.Counter(ref) - collections.Counter(words(t))).elements())
            print(f"  {kind}: {len(words(t))} words; not in the copy: {len(lost)} {' '.join(lost[:30])}")
            if added:
                print(f"      only in the copy: {len(added)} {' '.join(added[:30])}")
            if absent:
                print(f"      absent in any order: {len(absent)} {' '.join(absent[:30])}")
            row.append(f"{len(lost)}/{len(absent)}")
        print(f"  html.parser: tables {parsed.tables}, lists {parsed.lists}, items {parsed.items}, pictures {parsed.images}")
        print(f"  LibreOffice tables/lists/items/drawings: rtf {rtf_struct}, html {html_struct}")
        print(f"  shapes in the RTF: {shapes}")
        row += [str(rtf_struct), str(html_struct), f"{parsed.tables}/{parsed.lists}/{parsed.items}/{parsed.images}",
                str(shapes)]
        rows.append(row)
    print("\nWords lost: in order (a sequence diff against the pages) / absent in any order.")
    print("\n| document | words lost: text | rtf (LO) | rtf (LO, with drawings) | html (parser) | html (LO) | LO tables/lists/items/drawings rtf | html | parser tables/lists/items/pictures | RTF shapes |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
