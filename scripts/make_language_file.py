#!/usr/bin/env python3
"""Builds a language resource file (".dwr") from its plain-text sources.

Usage: make_language_file.py OUTPUT SOURCE...

Source syntax (UTF-8, '#' starts a comment line, blank lines are ignored):

  [strings]            texts by id:      18464 = File not found.
  [names]              texts that are settings section or key names: at most
                       39 characters, no '=' or ']'
  [list N]             string list N, one entry per line, in order
  [blob N]             binary resource N, hexadecimal bytes
  [menu N]             menu N: one item per line, indented by two blanks per
                       level of nesting:
                         popup <label>     a popup; its items follow, indented
                         <id> = <label>    a command
                         separator

Texts are taken from after the first '=' with blanks around it trimmed;
escapes: \\n line feed, \\r carriage return, \\t tab, \\s blank, \\\\ backslash.
Menu labels take the same escapes ("&" before the mnemonic letter, "&&" for
an ampersand, \\t before a key name). Dialog templates, item tables and tool
strips get sections of their own as their readers arrive.

The file: a 92-byte header ("jklm" at 82, the directory offset at 88), a
directory of 11 entries {u16 0, i16 count, u32 index offset}, per type an
index of {u16 id, u32 offset} entries, then the resources; little-endian.
"""
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lang_list_checks import check_rtf_keyword_list  # noqa: E402

TYPE_BLOB, TYPE_LIST, TYPE_MENU, TYPE_STRING = 2, 3, 5, 8
MF_SEPARATOR, MF_POPUP = 0x0800, 0x0010
BUILD_CHECK_ID, BUILD_CHECK_TEXT = 18445, "454"
COLOUR_LIST_ID = 15602
RTF_KEYWORD_LIST_ID = 15015
MAX_INDEX_ENTRIES = 10922


class SourceError(Exception):
    pass


def unescape(text, where):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            if i + 1 >= len(text):
                raise SourceError(f"{where}: backslash at the end of the line")
            e = text[i + 1]
            mapped = {"n": "\n", "r": "\r", "t": "\t", "s": " ", "\\": "\\"}.get(e)
            if mapped is None:
                raise SourceError(f"{where}: unknown escape \\{e}")
            out.append(mapped)
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def parse_sources(paths):
    resources = {TYPE_BLOB: {}, TYPE_LIST: {}, TYPE_MENU: {}, TYPE_STRING: {}}
    names = set()
    for path in paths:
        section, current = None, None
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                where = f"{path}:{number}"
                line = raw.rstrip("\r\n")
                if line.startswith("\ufeff"):
                    line = line[1:]
                if not line.strip() or line.lstrip().startswith("#"):
                    continue
                m = re.fullmatch(r"\[(strings|names|list|blob|menu)(?:\s+(\d+))?\]\s*", line)
                if m:
                    section = m.group(1)
                    if section in ("list", "blob", "menu"):
                        if m.group(2) is None:
                            raise SourceError(f"{where}: [{section}] needs an id")
                        rid = int(m.group(2))
                        kind = {"list": TYPE_LIST, "blob": TYPE_BLOB, "menu": TYPE_MENU}[section]
                        check_id(rid, where)
                        if rid in resources[kind]:
                            raise SourceError(f"{where}: {section} {rid} defined twice")
                        current = bytearray() if kind == TYPE_BLOB else []
                        resources[kind][rid] = current
                    elif m.group(2) is not None:
                        raise SourceError(f"{where}: [{section}] takes no id")
                    continue
                if line.startswith("["):
                    raise SourceError(f"{where}: unknown section {line.strip()}")
                if section in ("strings", "names"):
                    m = re.fullmatch(r"\s*(\d+)\s*=\s?(.*?)\s*", line)
                    if not m:
                        raise SourceError(f"{where}: expected 'id = text'")
                    rid = int(m.group(1))
                    check_id(rid, where)
                    text = unescape(m.group(2), where)
                    if rid in resources[TYPE_STRING]:
                        raise SourceError(f"{where}: text {rid} defined twice")
                    if section == "names":
                        if not text or len(text) > 39 or "=" in text or "]" in text:
                            raise SourceError(f"{where}: name {rid} must have 1 to 39 characters "
                                              f"without '=' or ']'")
                        names.add(rid)
                    resources[TYPE_STRING][rid] = text
                elif section == "list":
                    current.append(unescape(line.strip(), where))
                elif section == "menu":
                    current.append(parse_menu_line(line, where))
                elif section == "blob":
                    try:
                        current.extend(bytes.fromhex(line))
                    except ValueError:
                        raise SourceError(f"{where}: blob lines hold hexadecimal bytes")
                else:
                    raise SourceError(f"{where}: text outside a section")
    return resources, names


def parse_menu_line(line, where):
    """(depth, kind, id, label) of one menu line."""
    stripped = line.lstrip(" ")
    indent = len(line) - len(stripped)
    if indent % 2:
        raise SourceError(f"{where}: menu lines are indented by two blanks per level")
    stripped = stripped.rstrip()
    if stripped == "separator":
        return indent // 2, "separator", 0, "", where
    m = re.fullmatch(r"popup\s+(.+)", stripped)
    if m:
        return indent // 2, "popup", 0, unescape(m.group(1), where), where
    m = re.fullmatch(r"(\d+)\s*=\s*(.+)", stripped)
    if not m:
        raise SourceError(f"{where}: expected 'popup <label>', '<id> = <label>' or 'separator'")
    cid = int(m.group(1))
    check_id(cid, where)
    return indent // 2, "command", cid, unescape(m.group(2), where), where


def encode_menu_body(lines, start, depth):
    """The body of the items at `depth` from lines[start]; (bytes, next index)."""
    items, count, i = bytearray(), 0, start
    while i < len(lines):
        level, kind, cid, label, where = lines[i]
        if level < depth:
            break
        if level > depth:
            raise SourceError(f"{where}: an item indented deeper than its popup")
        i += 1
        count += 1
        if kind == "separator":
            items += struct.pack("<HH", 0, MF_SEPARATOR)
            continue
        text = label.encode("utf-8")
        if len(text) > 255:
            raise SourceError(f"{where}: a menu label is longer than 255 bytes")
        flags = MF_POPUP if kind == "popup" else 0
        items += struct.pack("<HH", cid, flags) + text + b"\0" + b"\0"
        if kind == "popup":
            nested, i = encode_menu_body(lines, i, depth + 1)
            items += nested
    if count > 0xFFFF:
        raise SourceError("a menu has more than 65535 items")
    return struct.pack("<H", count) + bytes(items), i


def encode_menu(lines):
    if not lines:
        raise SourceError("a menu has no items")
    body, end = encode_menu_body(lines, 0, 0)
    if end != len(lines):
        raise SourceError(f"{lines[end][4]}: an item outside the menu")
    return struct.pack("<HHI", TYPE_MENU, 0, len(body)) + body


def check_id(rid, where):
    if not 0 <= rid <= 0xFFFF:
        raise SourceError(f"{where}: id {rid} is not a 16-bit number")


def check_contents(resources):
    strings, lists = resources[TYPE_STRING], resources[TYPE_LIST]
    if strings.get(BUILD_CHECK_ID) != BUILD_CHECK_TEXT:
        raise SourceError(f"text {BUILD_CHECK_ID} must be the build number \"{BUILD_CHECK_TEXT}\"")
    colours = lists.get(COLOUR_LIST_ID)
    if not colours:
        raise SourceError(f"string list {COLOUR_LIST_ID} (the built-in colours) is missing")
    for n, line in enumerate(colours):
        m = re.fullmatch(r"(\d+) (\d+) (\d+) (\d+) (.+)", line)
        if not m:
            if re.match(r"[23]\b", line):
                continue
            raise SourceError(f"colour {n}: expected 'model red green blue name'")
        if any(int(v) > 255 for v in m.groups()[1:4]) or len(m.group(5)) > 19:
            raise SourceError(f"colour {n}: values above 255 or a name longer than 19 characters")
        if n == 0 and m.groups()[1:4] != ("0", "0", "0"):
            raise SourceError("the first built-in colour must be black")
    rtf_words = lists.get(RTF_KEYWORD_LIST_ID)
    if rtf_words is not None:
        problem = check_rtf_keyword_list(rtf_words)
        if problem:
            raise SourceError(problem)
    for kind, table in resources.items():
        if len(table) > MAX_INDEX_ENTRIES:
            raise SourceError(f"type {kind} has more than {MAX_INDEX_ENTRIES} entries")


def encode_string(text):
    data = text.encode("utf-8")
    if len(data) > 0xFFFF:
        raise SourceError("a text is longer than 65535 bytes")
    return struct.pack("<H", len(data)) + data


def encode_list(lines):
    # Each entry's area holds its UTF-8 text and room for the UTF-16 form
    # the reader converts it to in place.
    data, offsets = bytearray(), []
    for line in lines:
        utf8 = line.encode("utf-8")
        offsets.append(len(data))
        area = 2 * (len(utf8) + 1)
        data += utf8 + bytes(area - len(utf8))
    if len(data) > 0xFFFF or len(lines) > 0x7FFF:
        raise SourceError("a string list is too large")
    body = struct.pack("<hH", len(lines), len(data)) + bytes(data) + b"".join(struct.pack("<I", o) for o in offsets)
    return struct.pack("<HHI", TYPE_LIST, 0, len(body)) + body


def encode_blob(data):
    return struct.pack("<HHI", TYPE_BLOB, 0, len(data)) + bytes(data)


def build(resources):
    encoded = {}
    for rid, text in resources[TYPE_STRING].items():
        encoded.setdefault(TYPE_STRING, []).append((rid, encode_string(text)))
    for rid, lines in resources[TYPE_LIST].items():
        encoded.setdefault(TYPE_LIST, []).append((rid, encode_list(lines)))
    for rid, data in resources[TYPE_BLOB].items():
        encoded.setdefault(TYPE_BLOB, []).append((rid, encode_blob(data)))
    for rid, lines in resources[TYPE_MENU].items():
        encoded.setdefault(TYPE_MENU, []).append((rid, encode_menu(lines)))
    for items in encoded.values():
        items.sort()
    header = bytearray(b"Language resource file\r\n".ljust(82, b"\0"))
    header += b"jklm" + bytes(2) + struct.pack("<I", 92)
    index_start = 92 + 11 * 8
    index_size = sum(6 * len(items) for items in encoded.values())
    directory, indexes, body = bytearray(), bytearray(), bytearray()
    data_at = index_start + index_size
    for kind in range(11):
        items = encoded.get(kind, [])
        directory += struct.pack("<HhI", 0, len(items), index_start + len(indexes) if items else 0)
        for rid, blob in items:
            indexes += struct.pack("<HI", rid, data_at + len(body))
            body += blob
    return bytes(header + directory + indexes + body)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    try:
        resources, _ = parse_sources(argv[2:])
        check_contents(resources)
        image = build(resources)
    except SourceError as error:
        sys.exit(f"make_language_file: {error}")
    with open(argv[1], "wb") as f:
        f.write(image)


if __name__ == "__main__":
    main(sys.argv)
