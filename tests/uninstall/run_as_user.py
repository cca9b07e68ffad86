#!/usr/bin/env python3
"""Runs the real uninstaller as a user does, in the scratch prefix, on a
virtual display: a fake installation with decoys around it, the uninstaller
started from C:\\windows\\unQLV.exe, its question box answered with a mouse
click on No or Yes, the final box read and closed. Before and after every
run the file tree of drive C (names, sizes, hashes; links as links) and the
class, extension and uninstall keys are taken, and their difference must be
exactly the installation's items. Writes the tables to --report."""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys

ARGS = None
DRIVE = None
LINES = []
SHOTS = []


def say(line=""):
    print(line)
    LINES.append(line)


def wine(program, *args, lang="en_US.UTF-8"):
    env = dict(os.environ, LC_ALL=lang, LANG=lang)
    return subprocess.run([ARGS.prefix_tool, "run", ARGS.scratch, program, *args], env=env,
                          capture_output=True, timeout=120)


def unix(windows_path):
    """C:\\a\\b -> <drive_c>/a/b"""
    assert windows_path[:3].upper() == "C:\\"
    return os.path.join(DRIVE, *windows_path[3:].split("\\"))


def rel(path):
    return "C:\\" + os.path.relpath(path, DRIVE).replace("/", "\\")


# --- snapshots -------------------------------------------------------------

def file_tree():
    """{path: description}: links as their target, folders as folders, files
    by size and hash (files over 4 MB, none of them ours, by size and time)."""
    tree = {}
    for root, dirs, files in os.walk(DRIVE, followlinks=False):
        for name in dirs + files:
            path = os.path.join(root, name)
            st = os.lstat(path)
            key = rel(path)
            if os.path.islink(path):
                tree[key] = "link -> " + os.readlink(path)
            elif os.path.isdir(path):
                tree[key] = "folder"
            elif st.st_size > 4 << 20:
                tree[key] = "file %d bytes, time %d" % (st.st_size, st.st_mtime_ns)
            else:
                with open(path, "rb") as f:
                    tree[key] = "file %d bytes, sha1 %s" % (st.st_size, hashlib.sha1(f.read()).hexdigest())
    return tree


def registry():
    """{key or value: data} of the keys the uninstaller may touch."""
    out = os.path.join(ARGS.scratch, "regdump.txt")
    result = wine(ARGS.driver, "regdump", "Z:" + out.replace("/", "\\"))
    if result.returncode != 0:
        raise SystemExit("regdump failed: %r" % result)
    entries = {}
    with open(out, "rb") as f:
        for raw in f.read().decode("latin-1").splitlines():
            kind, rest = raw.split(" ", 1)
            if kind == "K":
                entries[rest.upper()] = "key"
            else:
                name, data = rest.rsplit(" ", 1)
                value_type, hexdata = data.split(":")
                text = bytes.fromhex(hexdata)
                if value_type in ("1", "2"):
                    text = text.rstrip(b"\0").decode("latin-1")
                entries[name.upper()] = "type %s %r" % (value_type, text)
    return entries


def diff(before, after):
    changes = {}
    for key in sorted(set(before) | set(after)):
        if before.get(key) != after.get(key):
            changes[key] = (before.get(key), after.get(key))
    return changes


# --- the fake installation -------------------------------------------------

def table():
    result = wine(ARGS.driver, "table")
    rows = [line.split(" ", 1) for line in result.stdout.decode().splitlines()]
    return [name for folder, name in rows if folder != "1"]


def user_folder():
    users = [u for u in os.listdir(os.path.join(DRIVE, "users")) if u != "Public"]
    return os.path.join(DRIVE, "users", users[0])


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def remove(path):
    if os.path.islink(path) or os.path.isfile(path):
        os.remove(path)
    elif os.path.isdir(path):
        shutil.rmtree(path)


TEXTS = {
    "en": ("Quillora Viewer", "Uninstall Quillora Viewer", "Dravinel Web site"),
    "de": ("Quillora Viewer", "Quillora Viewer deinstallieren", "Dravinel im Internet"),
}


def install(variant, lang):
    """Makes the installation; returns (expected file changes, expected key
    changes, items) where items are (item, expected) rows for the table."""
    user = user_folder()
    documents = os.path.join(user, "Documents")
    menu = os.path.join(user, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                        "Dravinel Viewer")
    windows = os.path.join(DRIVE, "windows")
    program_files = os.path.join(DRIVE, "Program Files")
    for path in (os.path.join(program_files, "Dravinel Viewer"), os.path.join(program_files, "Linked Viewer"),
                 os.path.join(DRIVE, "decoys"), os.path.join(documents, "dravinel"),
                 os.path.join(documents, "Dravinel"), menu,
                 os.path.join(windows, "unQLV.exe")):
        remove(path)
    names = table()
    items = []

    # Decoys every run has: shortcut targets, the word processor, table names
    # in the Windows folder.
    for target in ("viewer.exe", "uninstall.exe", "web.url", "other.exe"):
        write(os.path.join(DRIVE, "decoys", "targets", target), "decoy target " + target)
    write(os.path.join(DRIVE, "decoys", "quillora", "quill.exe"), "word processor")
    for name in ("qlv.exe", "qlv_us.dwr", "USENG.hyn", "pics.dll"):
        write(os.path.join(windows, name), "decoy in the Windows folder")
        items.append(("C:\\windows\\" + name + " (decoy)", "stays", "same", [os.path.join(windows, name)]))
    shutil.copy(ARGS.uninstaller, os.path.join(windows, "unQLV.exe"))

    gone = set()      # paths that must go
    program = None
    if variant in ("standard", "clean"):
        program = os.path.join(program_files, "Dravinel Viewer")
    elif variant == "linked":
        behind = os.path.join(DRIVE, "decoys", "linked_app")
        for name in names:
            write(os.path.join(behind, name), "behind a link: " + name)
        os.symlink(behind, os.path.join(program_files, "Linked Viewer"))
        items.append(("C:\\Program Files\\Linked Viewer (link to C:\\decoys\\linked_app)", "stays, and all behind it",
                      "same", [os.path.join(program_files, "Linked Viewer"), behind]))
    elif variant == "noviewer":
        for name in names:
            if name != "qlv.exe":
                write(os.path.join(DRIVE, "decoys", "noviewer", name), "no viewer here: " + name)
        items.append(("C:\\decoys\\noviewer\\ (named by the open command, no qlv.exe)", "stays, with its table names",
                      "same", [os.path.join(DRIVE, "decoys", "noviewer")]))
    if program is not None:
        for name in names:
            path = os.path.join(program, name)
            write(path, "installed " + name)
            gone.add(rel(path))
        table_files = [os.path.join(program, n) for n in names if n != "qlv_de.dwr" or variant != "standard"]
        items.append(("C:\\Program Files\\Dravinel Viewer\\ (%d table files)" % len(set(n.lower() for n in names)),
                      "removed", "gone", table_files))
        if variant == "standard":
            write(os.path.join(program, "my notes.txt"), "the user's own")
            write(os.path.join(program, "My Folder", "keep.txt"), "the user's own")
            items.append(("...\\Dravinel Viewer\\my notes.txt, My Folder\\keep.txt (user's)", "stay", "same",
                          [os.path.join(program, "my notes.txt"), os.path.join(program, "My Folder")]))
            items.append(("...\\Dravinel Viewer\\ (folder)", "stays: not empty", "there", [program]))
            outside = os.path.join(DRIVE, "decoys", "outside", "qlv_de.dwr")
            write(outside, "outside the installation")
            link = os.path.join(program, "qlv_de.dwr")
            os.remove(link)
            gone.discard(rel(link))
            os.symlink(outside, link)
            items.append(("...\\Dravinel Viewer\\qlv_de.dwr (link to C:\\decoys\\outside)", "stays, target too", "same",
                          [link, outside]))
        else:
            gone.add(rel(program))
            items.append(("C:\\Program Files\\Dravinel Viewer\\ (folder)", "removed", "gone", [program]))

    # The folders as the program spells them when it makes them; the
    # uninstaller names them in lower case, which Windows and Wine match.
    settings = os.path.join(documents, "Dravinel", "Settings")
    if variant == "noviewer":
        target = os.path.join(DRIVE, "decoys", "dravinel_target")
        write(os.path.join(target, "Settings", "qlvconfig.ini"), "decoy settings")
        os.symlink(target, os.path.join(documents, "Dravinel"))
        items.append(("Documents\\dravinel (link to C:\\decoys\\dravinel_target)", "stays, target too", "same",
                      [os.path.join(documents, "Dravinel"), target]))
    else:
        write(os.path.join(settings, "qlvconfig.ini"), "[settings]")
        gone.add(rel(os.path.join(settings, "qlvconfig.ini")))
        items.append(("Documents\\dravinel\\settings\\qlvconfig.ini", "removed", "gone",
                      [os.path.join(settings, "qlvconfig.ini")]))
        if variant == "standard":
            write(os.path.join(settings, "other.ini"), "someone else's")
            items.append(("Documents\\dravinel\\settings\\other.ini", "stays", "same", [os.path.join(settings, "other.ini")]))
            items.append(("Documents\\dravinel\\settings, \\dravinel (folders)", "stay: not empty", "there",
                          [settings, os.path.dirname(settings)]))
        else:
            gone.update({rel(settings), rel(os.path.dirname(settings))})
            items.append(("Documents\\dravinel\\settings, \\dravinel (folders)", "removed", "gone",
                          [settings, os.path.dirname(settings)]))

    result = wine(ARGS.driver, "install", variant, lang)
    if result.returncode != 0:
        raise SystemExit("install failed: %r" % result)
    # The shell verbs of the file type come from the viewer's own
    # registration, for the program the open command names.
    folders = {"noviewer": "C:\\decoys\\noviewer", "linked": "C:\\Program Files\\Linked Viewer"}
    result = wine(ARGS.register, folders.get(variant, "C:\\Program Files\\Dravinel Viewer"), "qlv")
    if result.returncode != 0:
        raise SystemExit("the viewer's registration failed: %r" % result)
    for shortcut in TEXTS[lang]:
        gone.add(rel(os.path.join(menu, shortcut + ".lnk")))
    items.append(("Start menu: the 3 shortcuts (%s)" % ", ".join(TEXTS[lang]), "removed", "gone",
                  [os.path.join(menu, s + ".lnk") for s in TEXTS[lang]]))
    items.append(("Start menu: the 4 shortcuts' decoy targets", "stay", "same", [os.path.join(DRIVE, "decoys", "targets")]))
    if variant == "standard":
        items.append(("Start menu: Other Tool.lnk (foreign), Dravinel Viewer folder", "stay", "there",
                      [menu, os.path.join(menu, "Other Tool.lnk")]))
    else:
        gone.add(rel(menu))
        items.append(("Start menu: Dravinel Viewer folder", "removed", "gone", [menu]))

    # Keys: the 20 class keys (a foreign verb keeps QLV\shell and QLV),
    # the uninstall entry; extensions of the viewer go back.
    classes = "HKLM\\SOFTWARE\\CLASSES\\"
    keys_gone = {"QLV\\SHELL\\%s%s" % (verb, sub) for verb in ("OPEN", "PRINT", "PRINTTO")
                 for sub in ("", "\\COMMAND", "\\DDEEXEC", "\\DDEEXEC\\APPLICATION", "\\DDEEXEC\\TOPIC")}
    keys_gone |= {"QLV\\SHELL\\PRINT\\DDEEXEC\\IFEXEC", "QLV\\SHELL\\PRINTTO\\DDEEXEC\\IFEXEC", "QLV\\DEFAULTICON"}
    if variant == "standard":
        items.append(("HKLM class keys: 18 of the 20", "removed", "keys gone", None))
        items.append(("QLV\\shell\\edit (foreign verb), so QLV\\shell and QLV", "stay", "keys kept",
                      [classes + k for k in ("QLV", "QLV\\SHELL", "QLV\\SHELL\\EDIT", "QLV\\SHELL\\EDIT\\COMMAND")]))
    else:
        keys_gone |= {"QLV\\SHELL", "QLV"}
        items.append(("HKLM class keys: all 20", "removed", "keys gone", None))
    keys_gone = {classes + k for k in keys_gone}
    keys_gone.add("HKLM\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\QUILLORA VIEWER")
    items.append(("Uninstall entry \"Quillora Viewer\"", "removed", "keys gone",
                  ["HKLM\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\QUILLORA VIEWER"]))
    word_processor = "" if variant == "clean" else "Quillora"
    new_defaults = {".QLD": "Other.Viewer", ".QLV": word_processor, ".ODT": word_processor}
    items.append((".qld = QLV with OpenWithList", ".qld = Other.Viewer", "value", [(classes + ".QLD\\[]", "Other.Viewer")]))
    items.append((".qlv, .odt = QLV, %s" % ("no word processor" if variant == "clean" else "word processor there"),
                  "= \"%s\"" % word_processor, "value",
                  [(classes + ".QLV\\[]", word_processor), (classes + ".ODT\\[]", word_processor)]))
    items.append((".doc = Word.Document.8; Quillora ProgID", "unchanged", "keys same",
                  [classes + ".DOC", classes + "QUILLORA"]))
    items = [(i, e, k, sorted(keys_gone - {u for u in keys_gone if "UNINSTALL" in u}) if p is None else p)
             for i, e, k, p in items]
    return gone, keys_gone, new_defaults, items


def under(tree, paths):
    """The entries of `tree` at or below any of the Unix paths."""
    names = [rel(p) for p in paths]
    return {k: v for k, v in tree.items()
            if any(k.upper() == n.upper() or k.upper().startswith(n.upper() + "\\") for n in names)}


def item_holds(kind, paths, files_before, files_after, keys_before, keys_after):
    if kind == "same":
        return bool(under(files_before, paths)) and under(files_before, paths) == under(files_after, paths)
    if kind == "gone":
        return all(rel(p) in files_before and rel(p) not in files_after for p in paths)
    if kind == "there":
        return all(rel(p) in files_after for p in paths)
    def subtree(keys, names):
        return {k: v for k, v in keys.items() if any(k == n or k.startswith(n + "\\") for n in names)}
    if kind == "keys same":
        return bool(subtree(keys_before, paths)) and subtree(keys_before, paths) == subtree(keys_after, paths)
    if kind == "keys kept":  # the keys and their own values, not what was below them
        def own(keys):
            return {k: v for k, v in keys.items() if k in paths or k.rsplit("\\[", 1)[0] in paths}
        return all(p in keys_after for p in paths) and own(keys_before) == own(keys_after)
    if kind == "keys gone":
        return all(p in keys_before and p not in keys_after for p in paths)
    if kind == "value":
        return all(keys_before.get(k) == "type 1 'QLV'" and keys_after.get(k) == "type 1 %r" % v for k, v in paths)
    raise ValueError(kind)


def check_files(changes, gone):
    """Every change must be an expected deletion; every expected deletion
    must have happened, but the running uninstaller's own file may stay."""
    problems = []
    for path, (before, after) in changes.items():
        if path not in gone or after is not None:
            problems.append("unexpected change %s: %s -> %s" % (path, before, after))
    own = "C:\\windows\\unQLV.exe"
    for path in gone - set(changes):
        problems.append("not removed: %s" % path)
    return problems, own in changes


def check_keys(changes, keys_gone, new_defaults):
    problems = []
    classes = "HKLM\\SOFTWARE\\CLASSES\\"
    for key, (before, after) in changes.items():
        owner = key.rsplit("\\[", 1)[0]
        if owner in keys_gone and after is None:
            continue
        ext = owner[len(classes):] if owner.startswith(classes) else None
        if key.endswith("\\[]") and ext in new_defaults and before == "type 1 'QLV'" \
                and after == "type 1 %r" % new_defaults[ext]:
            continue
        problems.append("unexpected key change %s: %s -> %s" % (key, before, after))
    present = set(k for k, v in changes.items() if v[1] is None)
    for key in keys_gone - present:
        problems.append("key not removed: %s" % key)
    for ext in new_defaults:
        if classes + ext + "\\[]" not in changes:
            problems.append("association of %s not reset" % ext)
    return problems


def bmp_to_png(bmp_path, png_path):
    """A 24-bit bottom-up BMP as a PNG (for looking at the boxes)."""
    import struct, zlib
    with open(bmp_path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height - 1, -1, -1):
        row = data[offset + y * stride: offset + y * stride + width * 3]
        rows.append(b"\0" + b"".join(
            bytes((row[x * 3 + 2], row[x * 3 + 1], row[x * 3])) for x in range(width)))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(png_path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


def run(answer, lang):
    result_file = os.path.join(ARGS.scratch, "boxes.txt")
    result = wine(ARGS.driver, "run", "C:\\windows\\unQLV.exe", answer,
                  "Z:" + result_file.replace("/", "\\"), lang=lang)
    boxes = {}
    if os.path.exists(result_file):
        with open(result_file, encoding="utf-8") as f:
            for line in f.read().splitlines():
                key, _, value = line.partition("=")
                boxes[key] = value
        os.remove(result_file)
    for role in ("question", "final"):
        bmp = result_file + "." + role + ".bmp"
        if os.path.exists(bmp):
            png = os.path.join(os.path.dirname(ARGS.report), "box_%d_%s.png" % (len(SHOTS) + 1, role))
            bmp_to_png(bmp, png)
            boxes[role + ".picture"] = png
            os.remove(bmp)
    SHOTS.append(1)
    return result.returncode, boxes


def scenario(title, variant, lang, locale, answer, expect_question, expect_final):
    say("== %s: %s installation, LC_ALL=%s, answer %s" % (title, variant, locale, answer))
    gone, keys_gone, new_defaults, items = install(variant, lang)
    files_before, keys_before = file_tree(), registry()
    status, boxes = run(answer, locale)
    files_after, keys_after = file_tree(), registry()
    file_changes, key_changes = diff(files_before, files_after), diff(keys_before, keys_after)
    problems = []
    if status != 0 or boxes.get("exit") != "0":
        problems.append("driver status %d, boxes %r" % (status, boxes))
    say("   language id under this locale: %s" % boxes.get("driver.language"))
    for role in ("caption", "text"):
        say("   question box %s: %s" % (role, boxes.get("question." + role)))
    if boxes.get("question.text") != expect_question:
        problems.append("question text %r" % boxes.get("question.text"))
    say("   clicked: %s; picture %s" % (boxes.get("question.button"), boxes.get("question.picture")))
    if answer == "no":
        if file_changes or key_changes:
            problems.append("No changed: %r %r" % (file_changes, key_changes))
        say("   after No: %d file changes, %d key changes" % (len(file_changes), len(key_changes)))
    else:
        for role in ("caption", "text"):
            say("   final box %s: %s" % (role, boxes.get("final." + role)))
        say("   clicked: %s; exit code %s; picture %s"
            % (boxes.get("final.button"), boxes.get("exit"), boxes.get("final.picture")))
        final = boxes.get("final.text", "")
        if not final.startswith(expect_final):
            problems.append("final text %r" % final)
        file_problems, own_removed = check_files(file_changes, gone | {"C:\\windows\\unQLV.exe"})
        if not own_removed:
            file_problems = [p for p in file_problems if "unQLV.exe" not in p]
        problems += file_problems + check_keys(key_changes, keys_gone, new_defaults)
        say("   diff: %d file entries removed, %d key entries changed, nothing else; C:\\windows\\unQLV.exe %s"
            % (len(file_changes), len(key_changes), "removed" if own_removed else "stayed (running)"))
        say("   %-78s | %-28s | %s" % ("item", "expected", "result"))
        for item, expected, kind, paths in items:
            holds = item_holds(kind, paths, files_before, files_after, keys_before, keys_after)
            if not holds:
                problems.append("item not as expected: " + item)
            say("   %-78s | %-28s | %s" % (item, expected, "as expected" if holds else "NOT AS EXPECTED"))
    for problem in problems:
        say("   PROBLEM: " + problem)
    return problems


def main():
    global ARGS, DRIVE
    parser = argparse.ArgumentParser()
    for name in ("--scratch", "--prefix-tool", "--uninstaller", "--driver", "--register", "--report"):
        parser.add_argument(name, required=True)
    ARGS = parser.parse_args()
    DRIVE = os.path.join(ARGS.scratch, "prefix", "drive_c")
    if not os.environ.get("DISPLAY"):
        print("needs an X display: run under xvfb-run")
        return 1
    en_q = "Do you really want to remove Quillora Viewer?"
    de_q = "M\u00f6chten Sie den Quillora Viewer wirklich entfernen?"
    problems = []
    problems += scenario("No", "standard", "en", "en_US.UTF-8", "no", en_q, None)
    problems += scenario("Yes", "standard", "en", "en_US.UTF-8", "yes", en_q,
                         "Quillora Viewer could not be removed completely. These items are still there:")
    problems += scenario("Yes, German", "clean", "de", "de_AT.UTF-8", "yes", de_q,
                         "Der Quillora Viewer wurde entfernt.")
    problems += scenario("No, German", "clean", "de", "de_DE.UTF-8", "no", de_q, None)
    problems += scenario("Yes, open command names a folder without the viewer", "noviewer", "en",
                         "en_US.UTF-8", "yes", en_q,
                         "Quillora Viewer could not be removed completely. These items are still there:")
    problems += scenario("Yes, program folder is a link", "linked", "en", "en_US.UTF-8", "yes", en_q,
                         "Quillora Viewer was successfully removed.")
    with open(ARGS.report, "w") as f:
        f.write("\n".join(LINES) + "\n")
    print("report: " + ARGS.report)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
