#!/usr/bin/env python3
"""List where a rename map's new names already stand unqualified in files that hold the old ones.

Run at the root of a checkout:  python3 tools/rename/check.py MAP
Each line printed is file:line: [old->new] and the code line; read each one before applying.
"""
import os, re, sys, collections
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpplex import segments
m = {}
for l in open(sys.argv[1]):
    p = l.rstrip('\n').split('\t')
    if len(p) == 2: m[p[0]] = p[1]
for root in ['src', 'app', 'tests', 'bench', 'tools']:
    for d, _, fs in os.walk(root):
        for f in fs:
            if not f.endswith(('.cpp', '.h')): continue
            p = os.path.join(d, f)
            code = ''.join(t if k == 'code' else ' ' * len(t) for k, t in segments(open(p, encoding='utf-8').read()))
            olds = set(re.findall(r'\b[A-Za-z_]\w*\b', code)) & set(m)
            for o in olds:
                n = m[o]
                for mm in re.finditer(r'(?<![\w.>:])' + re.escape(n) + r'\b', code):
                    ln = code.count('\n', 0, mm.start()) + 1
                    line = code.splitlines()[ln - 1].strip()
                    print(f'{p}:{ln}: [{o}->{n}] {line[:110]}')
