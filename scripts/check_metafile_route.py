#!/usr/bin/env python3
"""The system's metafile player trusts what a metafile says of itself; the
program reaches it only through pictures/metafile_player.cpp, which checks
every metafile first. This fails (exit 1) with file:line on any call of the
system's metafile functions that play or parse records elsewhere in the
program's code (tests, which build their own fixtures, are left out).

Usage: check_metafile_route.py [CHECKOUT]
"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
allowed = {'pictures/metafile_player.cpp'}
skipped = {'tests', 'scripts', 'build', 'lang', 'resources', '.git', '.ci'}
names = ('SetEnhMetaFileBits SetWinMetaFileBits GetEnhMetaFile GetEnhMetaFileW GetEnhMetaFileA GetMetaFile '
         'GetMetaFileW GetMetaFileA PlayEnhMetaFile PlayEnhMetaFileRecord EnumEnhMetaFile PlayMetaFile '
         'PlayMetaFileRecord EnumMetaFile').split()
call = re.compile(r'\b(' + '|'.join(names) + r')\b')
# Comments and literals, kept as blanks of the same lines.
noise = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)

found = 0
for folder, dirs, files in os.walk(root):
    rel = os.path.relpath(folder, root)
    if rel != '.' and rel.split(os.sep)[0] in skipped:
        dirs[:] = []
        continue
    dirs.sort()
    for name in sorted(files):
        if not name.endswith(('.cpp', '.h', '.c', '.hpp')):
            continue
        path = os.path.normpath(os.path.join(rel, name))
        if path in allowed:
            continue
        with open(os.path.join(folder, name), errors='replace') as f:
            text = noise.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), f.read())
        for number, line in enumerate(text.split('\n'), 1):
            for m in call.finditer(line):
                found += 1
                print(f'{path}:{number}: {m.group(1)} reaches the system\'s metafile player unchecked: '
                      f'use pictures/metafile_player.h')
sys.exit(1 if found else 0)
