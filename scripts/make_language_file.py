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
an ampersand, \\t before a key name).

  [strip N]            built-in tool strip N, one item a line:
                         header <state> <first size> <second size>   optional;
                                           default 0 27 23
                         <kind> [<command id>] [<key>=<value>...]
                       Kinds: button row radio list list2 text edit, or
                       separator (an item without a control). Keys: count
                       gap width height fixed min max weight style check.
                       Every command of a button, row or radio group must
                       be in resources/button_commands.txt, with a picture
                       in resources/button_images; a row's pictures follow
                       each other.

  [window N]           dialog window template N, one statement a line:
                         style <name or 0xhex>...   window style (names below)
                         rect <x> <y> <width> <height>   in dialog units
                         class <name>      a window class other than the dialog's
                         caption <text>
                         control <CLASS> <id> <x> <y> <w> <h> [<style>...] [= <text>]
                       CLASS is DVBUTTON, DVSTATIC, DVEDIT, DVSPIN, DVCOMBOBOX,
                       DVLISTBOX, DVSCROLLBAR, DVLISTHEAD, DVRTFCONTROL or another
                       window class; at most 255 controls.
  [items N]            dialog item table N (the window template N must exist):
                         <kind> <id> [<key>=<value>...] [<flag>...] [= <text>]
                       one item a line; lines indented below it and starting
                       with "- " are its strings (lists, combos) or numbers
                       (number lists). Keys: count value low min max limit
                       divisor decimals capacity step message flags (0xhex).

Window style names: popup child caption sysmenu border dlgframe thickframe
minimizebox maximizebox visible page tabbed nobackground. Control style names:
visible disabled tabstop group push default check frame radio three owner plain
nofocus multiline. Item kinds: text number options options3 stringlist
numberlist stringcombo numbercombo fixed command plain plain12 mixed label
fixedcombo fixedlist orientation paper orientationpaper measure numberspin
fixedspin measurespin measurelist measurecombo multilist network long longspin
records scrollbar, or the number. Item flags: confirms signed colour inch cm
point pica mm portrait printer sendlimit checkrange disabled hidden expandpart
quiet readall undetermined allowundetermined notify.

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

TYPE_ITEMS, TYPE_BLOB, TYPE_LIST, TYPE_WINDOW, TYPE_MENU, TYPE_STRING, TYPE_STRIP = 1, 2, 3, 4, 5, 8, 9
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
    resources = {TYPE_ITEMS: {}, TYPE_BLOB: {}, TYPE_LIST: {}, TYPE_WINDOW: {}, TYPE_MENU: {}, TYPE_STRING: {},
                 TYPE_STRIP: {}}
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
                m = re.fullmatch(r"\[(strings|names|list|blob|menu|window|items|strip)(?:\s+(\d+))?\]\s*", line)
                if m:
                    section = m.group(1)
                    if section in ("list", "blob", "menu", "window", "items", "strip"):
                        if m.group(2) is None:
                            raise SourceError(f"{where}: [{section}] needs an id")
                        rid = int(m.group(2))
                        kind = {"list": TYPE_LIST, "blob": TYPE_BLOB, "menu": TYPE_MENU, "window": TYPE_WINDOW,
                                "items": TYPE_ITEMS, "strip": TYPE_STRIP}[section]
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
                elif section == "window":
                    current.append((line.strip(), where))
                elif section in ("items", "strip"):
                    current.append((line, where))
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


# ------------------------------------------------------ dialog templates

WINDOW_STYLES = {"popup": 0x80000000, "child": 0x40000000, "caption": 0x00C00000, "sysmenu": 0x00080000,
                 "border": 0x00800000, "dlgframe": 0x00400000, "thickframe": 0x00040000,
                 "minimizebox": 0x00020000, "maximizebox": 0x00010000, "visible": 0x10000000,
                 "page": 0x2, "tabbed": 0x4, "nobackground": 0x1}
CONTROL_STYLES = {"visible": 0x10000000, "disabled": 0x08000000, "tabstop": 0x00010000, "group": 0x00020000,
                  "push": 0, "default": 1, "check": 2, "frame": 3, "radio": 4, "three": 5, "owner": 6,
                  "plain": 7, "nofocus": 0x80, "multiline": 0x100}
ITEM_KINDS = {"text": 1, "number": 2, "options": 3, "options3": 4, "stringlist": 5, "numberlist": 6,
              "stringcombo": 7, "numbercombo": 8, "fixed": 9, "command": 10, "plain": 11, "plain12": 12,
              "mixed": 13, "label": 14, "fixedcombo": 15, "fixedlist": 16, "orientation": 17, "paper": 18,
              "orientationpaper": 19, "measure": 20, "numberspin": 21, "fixedspin": 22, "measurespin": 23,
              "measurelist": 24, "measurecombo": 25, "multilist": 26, "network": 27, "long": 31,
              "longspin": 32, "records": 34, "scrollbar": 38}
ITEM_FLAGS = {"confirms": 0x1, "signed": 0x1, "colour": 0x2, "inch": 0x2, "cm": 0x4, "point": 0x8, "pica": 0x10,
              "mm": 0x80, "portrait": 0x20, "printer": 0x40, "sendlimit": 0x40000, "checkrange": 0x80000,
              "disabled": 0x100000, "hidden": 0x200000, "expandpart": 0x400000, "quiet": 0x800000,
              "readall": 0x8000000, "undetermined": 0x30000000, "allowundetermined": 0x20000000,
              "notify": 0x40000000}
ITEM_HAS_STRINGS = 0x80000000
RANGE_KINDS = {3, 4, 13, 17, 18, 19, 21, 22, 23}
NUMERIC_FIELD_KINDS = {2, 20, 21, 22, 23, 31, 32}
NUMBER_LIST_KINDS = {6, 8, 15, 16, 24, 25}
TEXT_BUFFER_KINDS = {1, 5, 7}
MAX_CONTROLS = 255
CONTROL_TEXT_UNITS, CAPTION_UNITS = 512, 128


def utf16_units(text):
    return len(text.encode("utf-16-le")) // 2


def style_value(tokens, names, where):
    value = 0
    for token in tokens:
        if token in names:
            value |= names[token]
        elif re.fullmatch(r"0x[0-9a-fA-F]+", token):
            value |= int(token, 16)
        else:
            raise SourceError(f"{where}: unknown style '{token}'")
    return value


def split_text(rest):
    """(tokens, text or None): the text follows the first ' = '."""
    m = re.match(r"(.*?)\s=\s?(.*)$", " " + rest)
    if m:
        return m.group(1).split(), m.group(2).strip()
    return rest.split(), None


def parse_window(lines):
    window = {"style": 0, "rect": None, "class": "", "caption": "", "controls": []}
    for line, where in lines:
        word, _, rest = line.partition(" ")
        if word == "style":
            window["style"] = style_value(rest.split(), WINDOW_STYLES, where)
        elif word == "rect":
            values = rest.split()
            if len(values) != 4:
                raise SourceError(f"{where}: rect takes x, y, width and height")
            window["rect"] = [int(v) for v in values]
        elif word == "class":
            if len(rest.strip()) > 19:
                raise SourceError(f"{where}: a window class name is longer than 19 characters")
            window["class"] = rest.strip()
        elif word == "caption":
            text = unescape(rest.strip(), where)
            if utf16_units(text) > CAPTION_UNITS:
                raise SourceError(f"{where}: a caption is longer than {CAPTION_UNITS} characters")
            window["caption"] = text
        elif word == "control":
            tokens, text = split_text(rest)
            if len(tokens) < 6:
                raise SourceError(f"{where}: control takes a class, an id and x, y, width and height")
            cls = tokens[0]
            if len(cls) > 15 or not cls.isascii():
                raise SourceError(f"{where}: a control class name is longer than 15 characters")
            try:
                cid, x, y, w, h = (int(v) for v in tokens[1:6])
            except ValueError:
                raise SourceError(f"{where}: control id and rectangle are numbers")
            check_id(cid, where)
            text = unescape(text, where) if text is not None else ""
            if utf16_units(text) > CONTROL_TEXT_UNITS:
                raise SourceError(f"{where}: a control text is longer than {CONTROL_TEXT_UNITS} characters")
            window["controls"].append((cls, cid, x, y, w, h, style_value(tokens[6:], CONTROL_STYLES, where),
                                       text, where))
        else:
            raise SourceError(f"{where}: expected style, rect, class, caption or control")
    if window["rect"] is None:
        raise SourceError(f"{lines[0][1] if lines else 'window'}: a window template needs a rect")
    if len(window["controls"]) > MAX_CONTROLS:
        raise SourceError(f"{window['controls'][MAX_CONTROLS][8]}: more than {MAX_CONTROLS} controls")
    seen = {}
    for control in window["controls"]:
        cid, where = control[1], control[8]
        if cid and cid in seen:
            raise SourceError(f"{where}: control id {cid} used twice (first at {seen[cid]})")
        seen[cid] = where
    return window


def encode_window(window):
    x, y, w, h = window["rect"]
    body = struct.pack("<IBBhhhhH", window["style"], len(window["controls"]), 0, x, y, w, h, 0)
    body += b"\0" + window["class"].encode("ascii") + b"\0" + window["caption"].encode("utf-8") + b"\0"
    for cls, cid, cx, cy, cw, ch, style, text, _ in window["controls"]:
        body += struct.pack("<hhhhHI", cx, cy, cw, ch, cid, style)
        body += cls.encode("ascii") + b"\0" + text.encode("utf-8") + b"\0" + b"\0"
    return struct.pack("<HHI", TYPE_WINDOW, 0, len(body)) + body


def parse_items(lines):
    items = []
    for line, where in lines:
        stripped = line.strip()
        if line.startswith((" ", "\t")) and stripped.startswith("- "):
            if not items:
                raise SourceError(f"{where}: a string before any item")
            items[-1]["strings"].append(unescape(stripped[2:].strip(), where))
            continue
        tokens, text = split_text(stripped)
        if len(tokens) < 2:
            raise SourceError(f"{where}: an item needs a kind and a control id")
        kind = ITEM_KINDS.get(tokens[0])
        if kind is None:
            if not tokens[0].isdigit():
                raise SourceError(f"{where}: unknown item kind '{tokens[0]}'")
            kind = int(tokens[0])
        if not tokens[1].isdigit():
            raise SourceError(f"{where}: an item's control id is a number")
        item = {"kind": kind, "id": int(tokens[1]), "flags": 0, "strings": [], "where": where,
                "text": unescape(text, where) if text is not None else None}
        for token in tokens[2:]:
            if "=" in token:
                key, value = token.split("=", 1)
                if key not in ("count", "value", "low", "min", "max", "limit", "divisor", "decimals", "capacity",
                               "step", "message", "flags"):
                    raise SourceError(f"{where}: unknown item key '{key}'")
                try:
                    number = int(value, 0)
                except ValueError:
                    raise SourceError(f"{where}: {key} takes a number")
                if key == "flags":
                    item["flags"] |= number
                else:
                    item[key] = number
            elif token in ITEM_FLAGS:
                item["flags"] |= ITEM_FLAGS[token]
            else:
                raise SourceError(f"{where}: unknown item flag '{token}'")
        check_id(item["id"], where)
        items.append(item)
    return items


def check_items(rid, items, windows):
    window = windows.get(rid)
    if window is None:
        raise SourceError(f"items {rid}: there is no window template {rid}")
    ids = {c[1] for c in window["controls"]}
    seen = {}
    for item in items:
        first = item["id"]
        count = item.get("count", len(item["strings"]) if item["strings"] else 1)
        span = range(first, first + max(count, 1)) if item["kind"] in RANGE_KINDS else [first]
        for cid in span:
            if cid not in ids:
                raise SourceError(f"{item['where']}: the item names control {cid}, which template {rid} lacks")
        if first in seen:
            raise SourceError(f"{item['where']}: a second item for control {first} (first at {seen[first]})")
        seen[first] = item["where"]


def encode_items(items):
    """The 8-byte header, the item count and the item block."""
    records = bytearray(40 * len(items))
    data = bytearray()
    block_start = 40 * len(items)

    def place(blob):
        offset = block_start + len(data)
        data.extend(blob)
        if len(data) % 2:
            data.append(0)
        return offset

    def area(text, capacity):
        utf8 = text.encode("utf-8")
        size = max(2 * (len(utf8) + 1), 2 * capacity)
        return utf8 + bytes(size - len(utf8))

    for n, item in enumerate(items):
        kind, where = item["kind"], item["where"]
        flags = item["flags"]
        strings = item["strings"]
        count = item.get("count", len(strings) if strings else (1 if kind in RANGE_KINDS else 0))
        capacity = item.get("capacity", item.get("decimals", 0))
        table, field32 = 0, 0
        if strings and kind in NUMBER_LIST_KINDS:
            try:
                numbers = [int(s, 0) for s in strings]
            except ValueError:
                raise SourceError(f"{where}: a number list holds numbers")
            table = place(b"".join(struct.pack("<h", v) for v in numbers))
        elif strings:
            flags |= ITEM_HAS_STRINGS
            offsets = [place(area(s, 0)) for s in strings]
            table = place(b"".join(struct.pack("<I", o) for o in offsets))
        if kind in NUMERIC_FIELD_KINDS:
            field32 = (item.get("step", 0) & 0xFFFF) | ((item.get("message", 0) & 0xFFFF) << 16)
        elif item["text"] is not None or (kind in TEXT_BUFFER_KINDS and capacity):
            text = item["text"] or ""
            if capacity and utf16_units(text) >= capacity:
                raise SourceError(f"{where}: the text does not fit the item's capacity of {capacity}")
            field32 = place(area(text, capacity))
        if kind in (31, 32):
            low = struct.pack("<i", item.get("value", 0))
            value16 = struct.unpack("<HH", low)
            minmax = struct.pack("<i", item.get("min", 0))
            maximum32 = item.get("max", 0)
        else:
            value16 = (item.get("low", 0) & 0xFFFF, item.get("value", 0) & 0xFFFF)
            minmax = struct.pack("<hh", item.get("min", 0), item.get("max", 0))
            maximum32 = 0
        if table:
            minmax = struct.pack("<HH", table, 0)
        decimals = capacity if kind in TEXT_BUFFER_KINDS else item.get("decimals", 0)
        records[40 * n:40 * n + 40] = (struct.pack("<HHIHHi", kind, 0, flags, item["id"], count, maximum32)
                                       + struct.pack("<HH", *value16) + minmax
                                       + struct.pack("<HHHH", item.get("limit", 0), item.get("divisor", 0),
                                                     decimals, 0)
                                       + struct.pack("<II", field32, 0))
    block = bytes(records) + bytes(data)
    if len(block) > 0xFFFF:
        raise SourceError("an item table is larger than 64 KB")
    body = struct.pack("<H", len(items)) + block
    return struct.pack("<HHI", TYPE_ITEMS, 0, len(body)) + body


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


STRIP_KINDS = {"button": 1, "row": 2, "radio": 3, "separator": 4, "list": 7, "list2": 12, "text": 18, "edit": 19}
STRIP_KEYS = ("count", "gap", "width", "height", "fixed", "min", "max", "weight", "style", "check")
SOURCE_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUTTON_TABLE = os.path.join(SOURCE_ROOT, "resources", "button_commands.txt")
BUTTON_PICTURES = os.path.join(SOURCE_ROOT, "resources", "button_images")


def read_button_table():
    """The button table's image id by command, and the picture ids drawn."""
    commands = {}
    with open(BUTTON_TABLE, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].split()
            if line and line[0] == "button":
                if len(line) != 6:
                    raise SourceError(f"{BUTTON_TABLE}:{number}: expected 'button number category flags command image'")
                commands[int(line[4])] = int(line[5])
    pictures = {int(name[:-4]) for name in os.listdir(BUTTON_PICTURES)
                if name.endswith(".txt") and name[:-4].isdigit()}
    return commands, pictures


def parse_number(text, where):
    try:
        return int(text, 0)
    except ValueError:
        raise SourceError(f"{where}: '{text}' is not a number")


def encode_strip(rid, lines, commands, pictures):
    header, items = (0, 27, 23), []
    for line, where in lines:
        words = line.split()
        if words[0] == "header":
            if len(words) != 4 or items:
                raise SourceError(f"{where}: 'header state first second' comes first")
            header = tuple(parse_number(w, where) for w in words[1:])
            continue
        if words[0] not in STRIP_KINDS:
            raise SourceError(f"{where}: unknown strip item kind '{words[0]}'")
        kind, command, values = STRIP_KINDS[words[0]], 0, {}
        for word in words[1:]:
            if "=" in word:
                key, _, value = word.partition("=")
                if key not in STRIP_KEYS:
                    raise SourceError(f"{where}: unknown key '{key}'")
                values[key] = parse_number(value, where)
            else:
                command = parse_number(word, where)
        buttons = kind in (1, 2, 3)
        controls = 0 if kind == 4 else 1
        count = values.get("count", controls)
        if kind in (2, 3):
            if not 1 <= count <= 255:
                raise SourceError(f"{where}: a row or radio group needs count=1..255")
        elif count != controls:
            raise SourceError(f"{where}: a {words[0]} makes {controls} control(s), not {count}")
        if controls and not 0 < command <= 0xFFFF:
            raise SourceError(f"{where}: a {words[0]} needs a command id")
        image = 0
        if buttons:
            for k in range(count):
                if command + k not in commands:
                    raise SourceError(f"{where}: command {command + k} is not in the button table")
                picture = commands[command + k]
                if picture not in pictures:
                    raise SourceError(f"{where}: command {command + k} has no picture {picture}")
                if k and picture != commands[command] + k:
                    raise SourceError(f"{where}: the row's pictures do not follow each other at {command + k}")
            image = commands[command]
        width = values.get("width", 24 if buttons else 0)
        height = values.get("height", 24 if buttons else 0)
        fixed = values.get("fixed", 0)
        minimum = values.get("min", (fixed or width) if kind in (7, 12) else width)
        items.append(struct.pack("<HHBBBbHhIhhhhhh", command, values.get("style", 0), 0, kind, count,
                                 values.get("check", 0), 0, values.get("gap", -1), image, width, height,
                                 fixed, minimum, values.get("max", width), values.get("weight", 0)))
    if len(items) > 0xFFFF:
        raise SourceError(f"strip {rid} has too many items")
    return (struct.pack("<HHI", TYPE_STRIP, 0, 12 + 28 * len(items)) +
            struct.pack("<IHHHH", header[0], header[1], header[2], len(items), 0) + b"".join(items))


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
    windows = {rid: parse_window(lines) for rid, lines in resources[TYPE_WINDOW].items()}
    for rid, window in windows.items():
        encoded.setdefault(TYPE_WINDOW, []).append((rid, encode_window(window)))
    for rid, lines in resources[TYPE_ITEMS].items():
        items = parse_items(lines)
        check_items(rid, items, windows)
        encoded.setdefault(TYPE_ITEMS, []).append((rid, encode_items(items)))
    if resources[TYPE_STRIP]:
        commands, pictures = read_button_table()
        for rid, lines in resources[TYPE_STRIP].items():
            encoded.setdefault(TYPE_STRIP, []).append((rid, encode_strip(rid, lines, commands, pictures)))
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
