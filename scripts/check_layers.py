#!/usr/bin/env python3
"""The include half of the layer rule: every `#include "folder/..."` of a
library names a library of its own layer or of a layer below, by the layer
list in layers.txt. Each upward include is printed as file:line. The ones
that layers_pending.txt still lists are counted, not failed; every other
one fails, and so does a pending entry that no longer stands in the code
(the list only shrinks). Exit status 1 on a failure.

Usage: check_layers.py [CHECKOUT] [--all] [--summary] [--layers=FILE] [--pending=FILE]

--all prints the pending includes too; --summary adds the count of each library pair;
--prune removes the pending entries of includes that are gone.
"""
import collections
import os
import re
import sys

args = [a for a in sys.argv[1:] if not a.startswith('--')]
options = dict(a[2:].split('=', 1) for a in sys.argv[1:] if a.startswith('--') and '=' in a)
root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), '..'))
summary = '--summary' in sys.argv


def lines_of(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [t.split('#', 1)[0].split() for t in f if t.split('#', 1)[0].strip()]


layer_of = {}
for number, names in enumerate(lines_of(options.get('layers', os.path.join(root, 'layers.txt')))):
    for lib in names:
        layer_of[lib] = number
# "include FILE HEADER" entries; "link LIBRARY" entries are the link check's.
pending = {(e[1], e[2]) for e in lines_of(options.get('pending', os.path.join(root, 'layers_pending.txt')))
           if e[0] == 'include' and len(e) == 3}


def library_of(path):
    """The library a repository path belongs to, None outside them."""
    parts = path.split('/')
    if len(parts) >= 3 and parts[0] + '/' + parts[1] in layer_of:
        return parts[0] + '/' + parts[1]
    if len(parts) >= 2 and parts[0] in layer_of:
        return parts[0]
    return None


include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
upward = []
for top in sorted({lib.split('/')[0] for lib in layer_of}):
    for folder, dirs, files in os.walk(os.path.join(root, top)):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h', '.c', '.hpp', '.inc')):
                continue
            path = os.path.relpath(os.path.join(folder, name), root)
            lib = library_of(path)
            with open(os.path.join(root, path), errors='replace') as source:
                for number, line in enumerate(source, 1):
                    m = include.match(line)
                    if not m:
                        continue
                    target = library_of(m.group(1))
                    if target and layer_of[target] > layer_of[lib]:
                        upward.append((path, number, lib, target, m.group(1)))

failures = 0
for path, number, lib, target, header in upward:
    known = (path, header) in pending
    failures += not known
    if not known or '--all' in sys.argv:
        print(f'{path}:{number}: {"pending: " if known else ""}{lib} (layer {layer_of[lib] + 1}) includes '
              f'"{header}" of {target} (layer {layer_of[target] + 1})')
found = {(u[0], u[4]) for u in upward}
pending_file = options.get('pending', os.path.join(root, 'layers_pending.txt'))
if '--prune' in sys.argv and pending - found and os.path.exists(pending_file):
    # Drops the entries of includes that are gone.
    with open(pending_file) as f:
        kept = [t for t in f if not (t.split()[:1] == ['include'] and tuple(t.split()[1:3]) in pending - found)]
    with open(pending_file, 'w') as f:
        f.writelines(kept)
    pending &= found
for path, header in sorted(pending - found):
    failures += 1
    print(f'layers_pending.txt: "include {path} {header}" no longer stands in the code: remove the entry')
if summary:
    pairs = collections.Counter((lib, target) for _, _, lib, target, _ in upward)
    for (lib, target), n in pairs.most_common():
        print(f'  {lib} -> {target}: {n}')
listed = sum((u[0], u[4]) in pending for u in upward)
print(f'{len(upward)} upward includes in {len({u[0] for u in upward})} files ({listed} of them pending), '
      f'{failures} failures', file=sys.stderr)
sys.exit(1 if failures else 0)
