"""Checks pages the HTML export wrote, independently of the program.

Usage: html_check.py RESULT FILE...

Each file is decoded as strict UTF-8 and parsed with Python's html.parser;
every element must be closed in order (void elements and option excepted),
no script element may appear, and clipboard data ("Version:" first) must
have a header whose offsets point at the page and at the body. RESULT gets
"OK" or one line per fault.
"""
import os
import re
import sys
from html.parser import HTMLParser

VOID = {"br", "hr", "img", "input", "meta", "link", "basefont", "frame"}


class Checker(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.faults = []

    def handle_starttag(self, tag, attrs):
        if tag == "script":
            self.faults.append("script element")
        if tag in VOID:
            return
        if tag == "option" and self.stack and self.stack[-1] == "option":
            self.stack.pop()
        self.stack.append(tag)

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if tag == "select" and self.stack and self.stack[-1] == "option":
            self.stack.pop()
        if not self.stack or self.stack[-1] != tag:
            self.faults.append("</%s> closes <%s> at %s" % (tag, self.stack[-1] if self.stack else "", self.getpos()))
            if tag in self.stack:
                while self.stack and self.stack.pop() != tag:
                    pass
            return
        self.stack.pop()


def check_header(data, faults):
    head = data[:105].decode("ascii", "replace")
    numbers = dict(re.findall(r"(\w+):(-?\d{10})\r\n", head))
    for key in ("StartHTML", "EndHTML", "StartFragment", "EndFragment"):
        if key not in numbers:
            faults.append("header lacks " + key)
            return 0, len(data)
    start, end = int(numbers["StartHTML"]), int(numbers["EndHTML"])
    fstart, fend = int(numbers["StartFragment"]), int(numbers["EndFragment"])
    body = data.rstrip(b"\0")
    if start != 105 or not body[start:].startswith(b"<html"):
        faults.append("StartHTML %d does not point at the page" % start)
    if end != len(body):
        faults.append("EndHTML %d, page ends at %d" % (end, len(body)))
    if not body[fstart:].startswith(b"\r\n<body"):
        faults.append("StartFragment %d does not point at the body" % fstart)
    if body[fend - 7:fend] != b"</body>":
        faults.append("EndFragment %d does not end the body" % fend)
    return start, end


def main():
    result, files = sys.argv[1], sys.argv[2:]
    faults = []
    for name in files:
        try:
            with open(name, "rb") as f:
                data = f.read()
        except OSError as e:
            faults.append("%s: %s" % (name, e))
            continue
        own = []
        start, end = 0, len(data)
        if data.startswith(b"Version:"):
            start, end = check_header(data, own)
        try:
            text = data[start:end].rstrip(b"\0").decode("utf-8", "strict")
        except UnicodeDecodeError as e:
            own.append("not UTF-8: %s" % e)
            text = data[start:end].decode("utf-8", "replace")
        checker = Checker()
        checker.feed(text)
        checker.close()
        own += checker.faults
        if checker.stack:
            own.append("left open: " + " ".join(checker.stack))
        faults += ["%s: %s" % (name, f) for f in own]
    # Written whole under another name first: the caller waits for the file.
    with open(result + ".part", "w") as f:
        f.write("\n".join(faults) if faults else "OK")
    os.replace(result + ".part", result)


main()
