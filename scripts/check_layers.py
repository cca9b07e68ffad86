#!/usr/bin/env python3
"""The include half of the layer rule: every `#include "folder/..."` of a
library names a library of its own layer or of a layer below, by the layer
list in layers.txt. Prints each upward include as file:line and exits 1
when there is one.

Usage: check_layers.py [CHECKOUT] [--summary]
"""
import collections
import os
import re
import sys

args = [a for a in sys.argv[1:] if not a.startswith('--')]
root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), '..'))
summary = '--summary' in sys.argv

layer_of = {}
with open(os.path.join(root, 'layers.txt')) as f:
    for text in f:
        text = text.split('#', 1)[0].split()
        if text:
            number = len(set(layer_of.values()))
            for lib in text:
                layer_of[lib] = number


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

for path, number, lib, target, header in upward:
    if not summary:
        print(f'{path}:{number}: {lib} (layer {layer_of[lib] + 1}) includes "{header}" of {target} '
              f'(layer {layer_of[target] + 1})')
if summary:
    pairs = collections.Counter((lib, target) for _, _, lib, target, _ in upward)
    for (lib, target), n in pairs.most_common():
        print(f'  {lib} -> {target}: {n}')
print(f'{len(upward)} upward includes in {len({u[0] for u in upward})} files', file=sys.stderr)
sys.exit(1 if upward else 0)
