# Counts the include pairs between top folders (tests, scripts, build, resources,
# lang, .git, .ci and docs left out) and the pairs that include each other.
# Usage: python3 top_folder_pairs.py CHECKOUT
import collections, os, re, sys
root = sys.argv[1]
skip = {'tests', 'scripts', 'build', 'resources', 'lang', '.git', '.ci', 'docs'}
inc = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_/.]+)"', re.M)
edges = collections.Counter()
for folder, _, files in os.walk(root):
    rel = os.path.relpath(folder, root)
    if rel == '.' or rel.split('/')[0] in skip: continue
    for name in files:
        if not name.endswith(('.cpp', '.h', '.c')): continue
        a = rel.split('/')[0]
        for m in inc.finditer(open(os.path.join(folder, name), errors='replace').read()):
            p = m.group(1).split('/')
            if len(p) < 2 or p[0] in skip or not os.path.isdir(os.path.join(root, p[0])): continue
            if p[0] != a: edges[(a, p[0])] += 1
mutual = sorted({tuple(sorted(e)) for e in edges if (e[1], e[0]) in edges})
print('top-folder pairs with includes', len(edges), '; mutual top-folder pairs', len(mutual))
print('mutual top:', ' '.join('%s<->%s(%d/%d)' % (a, b, edges[(a, b)], edges[(b, a)]) for a, b in mutual))
