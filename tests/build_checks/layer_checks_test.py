#!/usr/bin/env python3
"""The two layer checks fail on upward use with the file and line, and pass
without it, on a small tree of two layers: low/ below high/.

Usage: layer_checks_test.py SCRIPTS_DIR
"""
import os
import subprocess
import sys
import tempfile

scripts = sys.argv[1]
failures = []


def expect(what, condition):
    if not condition:
        failures.append(what)


def write(root, path, text):
    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
    with open(os.path.join(root, path), 'w') as f:
        f.write(text)


def run(*command):
    r = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return r.returncode, r.stdout


with tempfile.TemporaryDirectory() as root:
    write(root, 'layers.txt', '# bottom first\nlow\nhigh\n')
    write(root, 'low/a.h', 'int LowThing();\n')
    write(root, 'high/b.h', 'int HighThing();\n')
    write(root, 'high/b.cpp', '#include "low/a.h"\n#include "high/b.h"\nint HighThing() { return LowThing(); }\n')
    write(root, 'low/a.cpp', '#include "low/a.h"\n\nint HighThing();\nint LowThing() { return HighThing(); }\n')
    check = os.path.join(scripts, 'check_layers.py')

    status, out = run(sys.executable, check, root)
    expect('includes downward pass: ' + out, status == 0)

    write(root, 'low/sub/c.cpp', '// an upward include\n#include "high/b.h"\n')
    status, out = run(sys.executable, check, root)
    expect('an upward include fails with its file and line: ' + out,
           status == 1 and 'low/sub/c.cpp:2: low (layer 1) includes "high/b.h" of high (layer 2)' in out)

    # The link half judges the linker's words; a stand-in linker says them.
    link = os.path.join(scripts, 'layer_link.py')
    said = ("/usr/bin/ld: liblow.a(a.cpp.obj):a.cpp:(.text+0x9): undefined reference to `HighThing()'\n"
            'collect2: error: ld returned 1 exit status\n')
    linker = [sys.executable, '-c', 'import sys; sys.stdout.write(sys.argv[1]); sys.exit(1)', said]
    status, out = run(sys.executable, link, root, '--', *linker)
    expect('an upward symbol fails with the line that names it: ' + out,
           status == 1 and out.startswith('low/a.cpp:3: low (layer 1) uses a symbol'))
    status, out = run(sys.executable, link, root, 'liblow.a', '--', *linker)
    expect('a pending library\'s reference passes: ' + out, status == 0)
    status, out = run(sys.executable, link, root, '--', sys.executable, '-c', 'pass')
    expect('a clean link passes: ' + out, status == 0)

for f in failures:
    print('FAILED:', f)
sys.exit(1 if failures else 0)
