#!/usr/bin/env python3
"""Runs the link of one library's layer-check DLL (the command after "--")
and judges its undefined references by where they stand: a reference from
an object of a library that layers_pending.txt still lists as "link
LIBRARY" is that library's known fault and is let pass (the empty outputs
are written so the build goes on); one from any other object fails, with
the object and function that use the symbol, and the source file and line
where the symbol's name stands first.

Usage: layer_link.py SOURCE_DIR PENDING_ARCHIVE... -- LINK COMMAND...
"""
import os
import re
import subprocess
import sys

split = sys.argv.index('--')
source_dir = sys.argv[1]
pending = set(sys.argv[2:split])
command = sys.argv[split + 1:]
run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors='replace')
if run.returncode == 0:
    sys.stdout.write(run.stdout)
    sys.exit(0)
undefined = re.compile(r"(?:^|[/ ])(lib[A-Za-z0-9_]+\.a)\(([^)]*)\):.*undefined reference to [`']([^']*)'")


def layer_of(library):
    """'LIBRARY (layer N)' by layers.txt."""
    number = 0
    with open(os.path.join(source_dir, 'layers.txt')) as f:
        for text in f:
            names = text.split('#')[0].split()
            if names:
                number += 1
                if library in names:
                    return '%s (layer %d)' % (library, number)
    return library


def source_line(archive, obj, symbol):
    """'path:line: library (layer N) ' of the first line of the object's source that names the
    symbol, or '' when the source is not found."""
    library = archive[3:-2]
    if not os.path.isdir(os.path.join(source_dir, library)):
        library = library.replace('_', '/')  # a sub-library's target
    source = obj[:-4] if obj.endswith('.obj') else obj
    name = re.sub(r'\(.*', '', symbol).split('::')[-1]
    for root, _, files in os.walk(os.path.join(source_dir, library)):
        if source in files:
            path = os.path.join(root, source)
            with open(path, errors='replace') as f:
                for number, text in enumerate(f, 1):
                    if re.search(r'\b' + re.escape(name) + r'\b', text):
                        return '%s:%d: %s ' % (os.path.relpath(path, source_dir), number, layer_of(library))
    return ''
    for root, _, files in os.walk(folder):
        if source in files:
            path = os.path.join(root, source)
            with open(path, errors='replace') as f:
                for number, text in enumerate(f, 1):
                    if re.search(r'\b' + re.escape(name) + r'\b', text):
                        return '%s:%d: ' % (os.path.relpath(path, source_dir), number)
    return ''


faults = []
for line in run.stdout.splitlines():
    if 'undefined reference to' in line:
        m = undefined.search(line)
        if not m or m.group(1) not in pending:
            where = source_line(*m.groups()) if m else ''
            faults.append(where + 'uses a symbol that no library of its layer or below defines: ' + line if where else line)
    elif line.startswith('collect2:') or 'more undefined references' in line or 'in function' in line:
        continue
    elif line.strip():
        faults.append(line)
if faults:
    print('\n'.join(faults))
    sys.exit(1)
# Only known faults: the outputs stand empty so that the build goes on.
outputs = [command[i + 1] for i, a in enumerate(command[:-1]) if a == '-o']
outputs += [a.split(',', 2)[2] for a in command if a.startswith('-Wl,--out-implib,')]
for path in outputs:
    open(path, 'wb').close()
sys.exit(0)
