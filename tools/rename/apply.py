#!/usr/bin/env python3
"""Apply the rename map to a checkout of Portalyx.

Run at the root of the checkout:  python3 tools/rename/apply.py [--map FILE] [--no-format]

The map (map.tsv next to this script) has three kinds of lines, tab-separated:
  old  new                 a whole identifier, everywhere
  file old/path new/path   a file to git mv (includes, CMake lists, moc includes follow)
  in   path  old  new      an identifier only in that file (path new or old)

1. git mv every `file` line whose old path exists and whose new one does not.
2. In C++ (*.cpp, *.h): replace whole identifiers in code, never inside string or
   char literals (raw strings included) so SQL and user texts cannot change; in
   comments only names with an upper-case letter or an underscore, or any name
   inside `backticks`, and never inside "quoted" texts; rewrite the paths of
   #include "..." (and "tst_x.moc"). The one string changed is the column name of
   QTest::addColumn<T>("name"), because QFETCH(T, name) declares a variable of
   that name: the two are renamed together.
3. Renamed source paths and identifiers in CMakeLists.txt / *.cmake; inside
   backtick spans of *.md; custom-widget class/header of *.ui; renamed source
   paths and test names (tst_*) in scripts (*.sh, *.py, .ci/).
4. clang-format-14 -i on the C++ files it changed.
5. Report the names of the map found nowhere, and the string literals that hold
   an old name (left as they are, for review).

Safe to run again, or on a tree that already has some of the new names: what is
already renamed is found nowhere and only reported. The map refuses a new name
that is also an old one, so no name is renamed twice.
"""
import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from cpplex import segments, IDENT  # noqa: E402

CPP_EXT = ('.cpp', '.h', '.hpp', '.cc')


def load_map(path):
    files, names, local = [], {}, {}
    for n, line in enumerate(open(path, encoding='utf-8'), 1):
        line = line.rstrip('\n')
        if not line.strip() or line.startswith('#'):
            continue
        parts = line.split('\t')
        if parts[0] == 'file' and len(parts) == 3:
            files.append((parts[1], parts[2]))
        elif parts[0] == 'in' and len(parts) == 4 and IDENT.fullmatch(parts[2]) and IDENT.fullmatch(parts[3]):
            local.setdefault(parts[1], {})[parts[2]] = parts[3]
        elif len(parts) == 2 and IDENT.fullmatch(parts[0]) and IDENT.fullmatch(parts[1]):
            if parts[0] in names and names[parts[0]] != parts[1]:
                sys.exit(f'map line {n}: {parts[0]} mapped twice')
            names[parts[0]] = parts[1]
        else:
            sys.exit(f'map line {n}: cannot read {line!r}')
    chains = [k for k, v in names.items() if v in names]
    for path, table in local.items():
        chains += [k for k, v in table.items() if v in names or v in table]
    if chains:
        sys.exit('map: new names that are also old names: ' + ', '.join(chains))
    # file-local names are given by the file's new path; accept the old one too
    renamed = dict(files)
    local = {renamed.get(p, p): t for p, t in local.items()}
    return files, names, local


def git(*args):
    return subprocess.run(['git', *args], check=True, capture_output=True, text=True).stdout


def move_files(files):
    moved = 0
    for old, new in files:
        if os.path.exists(old) and not os.path.exists(new):
            os.makedirs(os.path.dirname(new) or '.', exist_ok=True)
            git('mv', old, new)
            moved += 1
        elif os.path.exists(old) and os.path.exists(new):
            print(f'warning: both {old} and {new} exist; left as they are')
    return moved


def path_replacer(files):
    """Map a path as written (any trailing part of the repository path) to its new form."""
    table = []
    # a test's moc file is named after its source
    files = files + [(o[:-4] + '.moc', n[:-4] + '.moc') for o, n in files if o.endswith('.cpp')]
    for old, new in files:
        o, nw = old.split('/'), new.split('/')
        for k in range(1, min(len(o), len(nw)) + 1):
            table.append(('/'.join(o[-k:]), '/'.join(nw[-k:])))
    table.sort(key=lambda p: -len(p[0]))
    lookup = dict(table)

    def repl(path):
        return lookup.get(path, path)
    return repl


class Counter:
    def __init__(self, keys):
        self.hits = {k: 0 for k in keys}
        self.local = {}
        self.in_strings = []

    def hit(self, w):
        self.hits[self.local.get(w, w)] += 1


def replace_idents(text, names, counter, only=None):
    def sub(m):
        w = m.group(0)
        if w in names and (only is None or only(w)):
            counter.hit(w)
            return names[w]
        # a Qt Test slot's data function follows the slot
        if w.endswith('_data') and w[:-5] in names and (only is None or only(w)):
            counter.hit(w[:-5])
            return names[w[:-5]] + '_data'
        return w
    return IDENT.sub(sub, text)


def in_comment_ok(w):
    return any(c.isupper() for c in w) or '_' in w


def process_cpp(src, names, prepl, counter, fname):
    out = []
    for kind, text in segments(src):
        if kind == 'code':
            out.append(replace_idents(text, names, counter))
        elif kind == 'comment':
            # backtick spans in comments name code: replace all names there
            # quoted texts in comments are the user's: left alone
            parts = re.split(r'(`[^`\n]*`|"[^"\n]*")', text)
            out.append(''.join(p if p.startswith('"') else
                               replace_idents(p, names, counter, None if p.startswith('`') else in_comment_ok)
                               for p in parts))
        elif kind == 'include':
            out.append(re.sub(r'"([^"]+)"', lambda m: '"' + prepl(m.group(1)) + '"', text, count=1))
        elif kind == 'string' and out and re.search(r'addColumn\s*<.*>\s*\(\s*$', out[-1].split('\n')[-1]) \
                and re.fullmatch(r'"\w+"', text) and text[1:-1] in names:
            # a Qt Test column's name is the variable QFETCH declares: renamed with it
            counter.hit(text[1:-1])
            out.append('"' + names[text[1:-1]] + '"')
        else:
            for w in IDENT.findall(text):
                if w in names:
                    counter.in_strings.append((fname, w, text[:100]))
            out.append(text)
    return ''.join(out)


PATH_TOKEN = re.compile(r'[A-Za-z0-9_./-]+\.(?:cpp|h|ui|moc)\b')


def replace_paths(text, prepl):
    return PATH_TOKEN.sub(lambda m: prepl(m.group(0)), text)


def process_cmake(src, names, prepl, counter):
    return replace_idents(replace_paths(src, prepl), names, counter)


def process_md(src, names, prepl, counter):
    def span(m):
        return replace_idents(replace_paths(m.group(0), prepl), names, counter)
    return re.sub(r'`[^`\n]+`', span, src)


def process_ui(src, names, prepl, counter):
    def block(m):
        b = re.sub(r'<class>(\w+)</class>', lambda c: '<class>' + names.get(c.group(1), c.group(1)) + '</class>',
                   m.group(0))
        return re.sub(r'<header>([^<]+)</header>', lambda h: '<header>' + prepl(h.group(1)) + '</header>', b)
    return re.sub(r'<customwidget>.*?</customwidget>', block, src, flags=re.S)


def process_script(src, names, prepl, counter):
    src = replace_paths(src, prepl)
    tests = {k: v for k, v in names.items() if k.startswith('tst_')}
    return replace_idents(src, tests, counter)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--map', default=os.path.join(HERE, 'map.tsv'))
    ap.add_argument('--no-format', action='store_true')
    args = ap.parse_args()
    if not os.path.isdir('.git') and not os.path.isfile('.git'):
        sys.exit('run at the root of a checkout')
    files, names, local = load_map(args.map)
    moved = move_files(files)
    prepl = path_replacer(files)
    counter = Counter(list(names) + [(p, k) for p, t in local.items() for k in t])
    changed_cpp, changed = [], 0
    for f in git('ls-files').split('\n'):
        if not f or not os.path.isfile(f):
            continue
        base = os.path.basename(f)
        if f.endswith(CPP_EXT):
            here = dict(names)
            here.update(local.get(f, {}))
            counter.local = {k: (f, k) for k in local.get(f, {})}
            proc = lambda s: process_cpp(s, here, prepl, counter, f)  # noqa: E731
        elif base == 'CMakeLists.txt' or f.endswith('.cmake'):
            proc = lambda s: process_cmake(s, names, prepl, counter)  # noqa: E731
        elif f.endswith('.md'):
            proc = lambda s: process_md(s, names, prepl, counter)  # noqa: E731
        elif f.endswith('.ui'):
            proc = lambda s: process_ui(s, names, prepl, counter)  # noqa: E731
        elif f.endswith(('.sh', '.py')) or f.startswith('.ci/'):
            proc = lambda s: process_script(s, names, prepl, counter)  # noqa: E731
        else:
            continue
        if not f.endswith(CPP_EXT):
            counter.local = {}
        try:
            src = open(f, encoding='utf-8').read()
        except UnicodeDecodeError:
            continue
        new = proc(src)
        if new != src:
            open(f, 'w', encoding='utf-8').write(new)
            changed += 1
            if f.endswith(CPP_EXT):
                changed_cpp.append(f)
    if changed_cpp and not args.no_format:
        for i in range(0, len(changed_cpp), 50):
            subprocess.run(['clang-format-14', '-i', *changed_cpp[i:i + 50]], check=True)
    # the new names that already existed before this run (possible clashes) are
    # the reviewer's: the build shows them
    missing = sorted((k for k, v in counter.hits.items() if v == 0), key=str)
    print(f'files moved: {moved} of {len(files)}; files changed: {changed}; '
          f'names replaced: {sum(1 for v in counter.hits.values() if v)} of {len(counter.hits)}')
    if missing:
        print('names of the map found nowhere (already renamed, or gone):')
        for k in missing:
            if isinstance(k, tuple):
                print(f'  {k[1]} -> {local[k[0]][k[1]]} (in {k[0]})')
            else:
                print(f'  {k} -> {names[k]}')
    if counter.in_strings:
        print('string literals holding an old name (left unchanged; review):')
        for f, w, t in counter.in_strings:
            print(f'  {f}: {w}: {t}')


if __name__ == '__main__':
    main()
