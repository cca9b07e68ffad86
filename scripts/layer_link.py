#!/usr/bin/env python3
"""Runs the link of one library's layer-check DLL (the command after "--")
and judges its undefined references by where they stand: a reference from
an object of a library that layers_pending.txt still lists as "link
LIBRARY" is that library's known fault and is let pass (the empty outputs
are written so the build goes on); one from any other object fails, with
the object and function that use the symbol.

Usage: layer_link.py PENDING_ARCHIVE... -- LINK COMMAND...
"""
import re
import subprocess
import sys

split = sys.argv.index('--')
pending = set(sys.argv[1:split])
command = sys.argv[split + 1:]
run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors='replace')
if run.returncode == 0:
    sys.stdout.write(run.stdout)
    sys.exit(0)
undefined = re.compile(r'(?:^|[/ ])(lib[A-Za-z0-9_]+\.a)\([^)]*\):.*undefined reference to')
faults = []
for line in run.stdout.splitlines():
    if 'undefined reference to' in line:
        m = undefined.search(line)
        if not m or m.group(1) not in pending:
            faults.append(line)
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
