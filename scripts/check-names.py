#!/usr/bin/env python3
"""Fails on a C++ identifier made of Spanish words that docs/kept-names.txt does
not list, and on an entry of that list that the code no longer uses.

The suite's names stay as the suite spells them (CONTRIBUTING.md, "Names");
everything else is English. The list says which Spanish names are the suite's,
so that a name of ours that a rename missed stands out.

An identifier counts as Spanish when one of its words (split at capitals,
digits and "_") is a Spanish word: a word of a name the renames translated
(the left column of tools/rename/*.tsv, less the English words of their right
column), or one of EXTRA_SPANISH below. A listed name
also covers the same name with its first letter in the other case: a local
that holds one of the suite's variables (`tipoPrograma`), a test slot named
after the suite procedure it tests (`cargarOpciones`).

Only code is read: comments, string and character literals and included file
names never count.

Usage: scripts/check-names.py [--list]   (--list prints every Spanish
identifier found, with its first place, for writing the list)
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "rename"))
from cpplex import IDENT, segments  # noqa: E402

KEPT = os.path.join(ROOT, "docs", "kept-names.txt")
FOLDERS = ["src", "app", "tests", "tools", "bench"]

# Spanish words that no rename translated but that names of ours may still
# pick up.
EXTRA_SPANISH = {
    "marco", "sonda", "sondas", "vista", "fija", "dibujar", "tienda", "clic",
}
# Words the two languages share, or English words that a Spanish name of the
# renames also held: never a sign of Spanish on their own.
SHARED = {
    "a", "no", "total", "error", "color", "panel", "base", "final", "local", "normal", "central", "general",
    "id", "ok", "x", "y", "i", "n", "s", "e", "o", "t", "pc", "kmo", "sql", "db", "pg", "exe", "bat", "ini",
    "pw", "ui", "mdb", "odbc", "png", "jpg", "bmp", "svg", "url", "sms", "iva", "nif", "cif", "h", "v", "w",
    "frm", "cmd", "lbl", "txt", "img", "fr", "pic", "chk", "opt", "cbo", "lst", "tmr", "shp", "lin", "cmb",
    "portal", "menu", "control", "format", "idea", "media", "radio", "hotel", "real", "taxi", "terminal",
    "la", "sale",
}
# Names of the system's and Qt's interfaces.
FOREIGN = {"sin_addr", "sin_family", "sin_port", "DataSizeSIFormat"}

WORD = re.compile(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+|[0-9]+")


def words(identifier):
    return [w.lower() for w in WORD.findall(identifier)]


def spanish_vocabulary():
    spanish, english = set(EXTRA_SPANISH), set()
    for name in ("map.tsv", "map-locals.tsv"):
        with open(os.path.join(ROOT, "tools", "rename", name), encoding="utf-8") as table:
            for line in table:
                fields = line.rstrip("\n").split("\t")
                if line.startswith("#") or fields[0] in ("file", "in"):
                    fields = fields[-2:] if fields[0] == "in" and len(fields) == 4 else []
                if len(fields) != 2:
                    continue
                spanish.update(words(fields[0]))
                english.update(words(fields[1]))
    return {w for w in spanish - english - SHARED if not w.isdigit() and len(w) > 1}


def read_kept():
    kept = {}
    with open(KEPT, encoding="utf-8") as listing:
        for number, line in enumerate(listing, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            name, _, where = line.partition("\t")
            kept[name.strip()] = (number, where.strip())
    return kept


def identifiers():
    """Each identifier in the C++ code, with its first place."""
    found = {}
    for folder in FOLDERS:
        for dirpath, dirs, files in os.walk(os.path.join(ROOT, folder)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8") as source:
                    text = source.read()
                offset = 0
                for kind, piece in segments(text):
                    if kind == "code":
                        for match in IDENT.finditer(piece):
                            ident = match.group(0)
                            if ident not in found:
                                line = text.count("\n", 0, offset + match.start()) + 1
                                found[ident] = f"{os.path.relpath(path, ROOT)}:{line}"
                    offset += len(piece)
    return found


def flip(name):
    return name[:1].swapcase() + name[1:]


def covered(ident, kept):
    """Whether the list covers an identifier: by itself, with its first letter
    in the other case, or as the data function of a test slot it covers."""
    base = ident[: -len("_data")] if ident.endswith("_data") else ident
    return base in kept or flip(base) in kept


def main(argv):
    kept = read_kept()
    vocabulary = spanish_vocabulary()
    found = identifiers()
    spanish = {i: p for i, p in found.items() if i not in FOREIGN and any(w in vocabulary for w in words(i))}
    if "--list" in argv:
        for ident in sorted(spanish, key=str.lower):
            print(f"{ident}\t{spanish[ident]}")
        return 0
    faults = []
    for ident, place in sorted(spanish.items(), key=lambda i: i[1]):
        if not covered(ident, kept):
            faults.append(f"{place}: {ident} is made of Spanish words and is not in docs/kept-names.txt "
                          "(rename it, or list it if it is the suite's)")
    for name, (number, _) in sorted(kept.items(), key=lambda k: k[1][0]):
        if name not in found and flip(name) not in found:
            faults.append(f"docs/kept-names.txt:{number}: {name} is no longer used (drop it from the list)")
    if faults:
        print("Names that break the naming rule:", file=sys.stderr)
        for fault in faults:
            print("  " + fault, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
