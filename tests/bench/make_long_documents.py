#!/usr/bin/env python3
"""Writes long documents for the opening benchmark: for each of 1, 10, 100
and 1000 pages an RTF file and an OpenDocument text file of numbered
sections, each section a heading with a bookmark and paragraphs of plain
text, and a contents list at the top whose page numbers are page
references to the headings (so the references change as pages are laid
out).  usage: make_long_documents.py FOLDER"""
import os
import sys
import zipfile

WORDS = ("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod "
         "tempor incididunt ut labore et dolore magna aliqua enim ad minim veniam "
         "quis nostrud exercitation ullamco laboris nisi aliquip ex ea commodo").split()
# About one page of 12-point text: a heading and five paragraphs.
PARAS_PER_SECTION = 5


def paragraph(n):
    return " ".join(WORDS[(n * 7 + i) % len(WORDS)] for i in range(95))


def rtf(pages):
    out = [r"{\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}}\paperw12240\paperh15840"
           r"\margl1440\margr1440\margt1440\margb1440\f0\fs24"]
    out.append(r"\pard\plain\f0\fs32\b Contents\par")
    for s in range(pages):
        out.append(r"\pard\plain\f0\fs24\tqr\tldot\tx9000 Section %d\tab "
                   r"{\field{\*\fldinst PAGEREF sec%d}{\fldrslt 1}}\par" % (s + 1, s + 1))
    for s in range(pages):
        out.append(r"\pard\plain\f0\fs32\b\sb240\sa120{\*\bkmkstart sec%d}Section %d"
                   r"{\*\bkmkend sec%d}\par" % (s + 1, s + 1, s + 1))
        for p in range(PARAS_PER_SECTION):
            out.append(r"\pard\plain\f0\fs24\sa120 " + paragraph(s * PARAS_PER_SECTION + p) + r"\par")
    out.append("}")
    return "\n".join(out)


def odt(path, pages):
    body = ['<text:p text:style-name="Title">Contents</text:p>']
    for s in range(pages):
        body.append('<text:p>Section %d<text:tab/><text:bookmark-ref text:reference-format="page" '
                    'text:ref-name="sec%d">1</text:bookmark-ref></text:p>' % (s + 1, s + 1))
    for s in range(pages):
        body.append('<text:h text:outline-level="1"><text:bookmark-start text:name="sec%d"/>Section %d'
                    '<text:bookmark-end text:name="sec%d"/></text:h>' % (s + 1, s + 1, s + 1))
        for p in range(PARAS_PER_SECTION):
            body.append("<text:p>%s</text:p>" % paragraph(s * PARAS_PER_SECTION + p))
    content = ('<?xml version="1.0" encoding="UTF-8"?>'
               '<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
               'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">'
               '<office:body><office:text>' + "".join(body) + '</office:text></office:body>'
               '</office:document-content>')
    manifest = ('<?xml version="1.0" encoding="UTF-8"?>'
                '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">'
                '<manifest:file-entry manifest:full-path="/" '
                'manifest:media-type="application/vnd.oasis.opendocument.text"/>'
                '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                '</manifest:manifest>')
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.text")
        z.writestr("content.xml", content, zipfile.ZIP_DEFLATED)
        z.writestr("META-INF/manifest.xml", manifest, zipfile.ZIP_DEFLATED)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for pages in (1, 10, 100, 1000):
        with open(os.path.join(folder, "long_%04d.rtf" % pages), "w", encoding="ascii") as f:
            f.write(rtf(pages))
        odt(os.path.join(folder, "long_%04d.odt" % pages), pages)


if __name__ == "__main__":
    main()
