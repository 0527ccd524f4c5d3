#!/usr/bin/env python3
"""List where a rename map's new names already stand unqualified in files that hold the old ones.

Run at the root of a checkout:  python3 tools/rename/check.py MAP
Each line printed is file:line: [old->new] and the code line; read each one before applying.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from apply import load_map  # noqa: E402
from cpplex import segments, IDENT  # noqa: E402


def main():
    _, names, local = load_map(sys.argv[1])
    for root in ['src', 'app', 'tests', 'bench', 'tools']:
        for d, _, fs in os.walk(root):
            for f in fs:
                if not f.endswith(('.cpp', '.h')):
                    continue
                path = os.path.join(d, f)
                table = {**names, **local.get(path, {})}
                code = ''.join(t if k == 'code' else ' ' * len(t)
                               for k, t in segments(open(path, encoding='utf-8').read()))
                lines = code.splitlines()
                for old in set(IDENT.findall(code)) & set(table):
                    new = table[old]
                    for m in re.finditer(r'(?<![\w.>:])' + re.escape(new) + r'\b', code):
                        n = code.count('\n', 0, m.start())
                        print(f'{path}:{n + 1}: [{old}->{new}] {lines[n].strip()[:110]}')


if __name__ == '__main__':
    main()
