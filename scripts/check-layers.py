#!/usr/bin/env python3
"""Lists the includes between the source folders (layers) and fails on any
that goes up a floor or across to a neighbour on the same floor.

The floors, from the bottom, are described in docs/architecture.md. A file may
include its own folder's headers and those of any lower floor; nothing else.
Since no include goes up or sideways, no cycle between folders can form.

It also holds the build to the includes: each folder's portalyx_layer(...)
line in src/CMakeLists.txt links exactly the folders its files include (no
more, no fewer), and every source file under src/ is listed in its folder's
CMakeLists.txt.

Usage: scripts/check-layers.py [--quiet] [source root, default: src]
"""
import os
import re
import sys
from collections import defaultdict

# Floor of each folder under src/; folders on one floor do not include each other.
FLOORS = {
    "common": 0,
    "platform": 1,
    "db": 2,
    "components": 3,
    "gui": 4,
    "upkeep": 4,
    "migration": 4,
    "import": 4,
    "help": 5,
    "login": 6,
    "menu": 6,
    "startup": 7,
}

# Parts of a floor that other parts of the same folder must not include.
APART = {
    # The fakes stand alone: tests must never depend on the real system.
    "platform/fake": ["platform/linux"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LAYER = re.compile(r"^\s*portalyx_layer\(([^)]*)\)", re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".cpp", ".ui", ".qrc")


def declared_links(root):
    """The folders each portalyx_layer(...) line of src/CMakeLists.txt links."""
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as cmake:
        text = cmake.read()
    links = {}
    for match in LAYER.finditer(text):
        words = match.group(1).split()
        folder, rest = words[0], words[1:]
        links[folder] = set(rest[rest.index("LINKS") + 1:]) if "LINKS" in rest else set()
    return links


def unlisted_files(root, folder):
    """The source files of a folder that its CMakeLists.txt does not name."""
    base = os.path.join(root, folder)
    listing = os.path.join(base, "CMakeLists.txt")
    if not os.path.exists(listing):
        return ["CMakeLists.txt"]
    with open(listing, encoding="utf-8") as cmake:
        named = set(re.findall(r"[\w./-]+", re.sub(r"#.*", "", cmake.read())))
    missing = []
    for dirpath, _, files in os.walk(base):
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                rel = os.path.relpath(os.path.join(dirpath, name), base).replace(os.sep, "/")
                if rel not in named:
                    missing.append(rel)
    return missing


def folder_of(path, root):
    rel = os.path.relpath(path, root)
    return rel.split(os.sep)[0], rel.replace(os.sep, "/")


def main(argv):
    quiet = "--quiet" in argv
    args = [a for a in argv if not a.startswith("--")]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "src")
    edges = defaultdict(lambda: defaultdict(int))
    faults = []
    unknown = set()
    for dirpath, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            folder, rel = folder_of(path, root)
            if folder not in FLOORS:
                unknown.add(folder)
                continue
            with open(path, encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match or "/" not in match.group(1):
                        continue
                    target = match.group(1)
                    other = target.split("/")[0]
                    if other not in FLOORS:
                        continue
                    for part, forbidden in APART.items():
                        if rel.startswith(part + "/") and any(target.startswith(f + "/") for f in forbidden):
                            faults.append(f"{rel}:{number}: {target} (the fakes stand alone)")
                    if other == folder:
                        continue
                    edges[folder][other] += 1
                    if FLOORS[other] > FLOORS[folder]:
                        faults.append(f"{rel}:{number}: {target} (up from {folder} to {other})")
                    elif FLOORS[other] == FLOORS[folder]:
                        faults.append(f"{rel}:{number}: {target} (across from {folder} to {other})")
    if not quiet:
        print("Includes between layers (floor: folder -> folder: number of includes):")
        for folder in sorted(edges, key=lambda f: (FLOORS[f], f)):
            targets = ", ".join(f"{t} {n}" for t, n in sorted(edges[folder].items(), key=lambda i: FLOORS[i[0]]))
            print(f"  {FLOORS[folder]}: {folder} -> {targets}")
    links = declared_links(root)
    for folder in sorted(FLOORS, key=lambda f: (FLOORS[f], f)):
        if folder not in links:
            faults.append(f"{folder}/: no portalyx_layer({folder} ...) line in src/CMakeLists.txt")
            continue
        included = set(edges[folder])
        for other in sorted(links[folder] - included):
            faults.append(f"{folder}/: links {other} but includes none of its headers "
                          "(drop it from its portalyx_layer line)")
        for other in sorted(included - links[folder]):
            faults.append(f"{folder}/: includes {other} but does not link it (add it to its portalyx_layer line)")
        for rel in unlisted_files(root, folder):
            faults.append(f"{folder}/{rel}: not listed in {folder}/CMakeLists.txt")
    for folder in sorted(set(links) - set(FLOORS)):
        unknown.add(folder)
    for folder in sorted(unknown):
        faults.append(f"{folder}/: a folder without a floor (add it to {os.path.basename(__file__)} and "
                      "docs/architecture.md)")
    if faults:
        print("Includes that break the layers:", file=sys.stderr)
        for fault in faults:
            print("  " + fault, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
