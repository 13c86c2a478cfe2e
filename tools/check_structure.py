#!/usr/bin/env python3
"""Checks that the folders of the tree stay layers.

Reads the manifest the build writes (one line a target: name, kind, folder, sources,
linked targets of ours, publicly linked targets of ours) and every source and header
of ours, and reports:
  - an #include of a header whose library the including target neither is nor links
    (directly, or through the public links of what it links);
  - a test-support header (<folder>/tests/...) included by a library;
  - a library that links a library of its own layer or of a higher one;
  - a folder that holds more than one library, or a library folder with no layer.
Exit status 0 when the tree is clean, 1 with one line a fault otherwise.
"""
import os
import re
import sys
import tempfile

# The layers of the folders; a library may link only libraries of lower layers.
LAYERS = {
    "platform": 0,
    "geometry": 1, "services": 1,
    "persistence": 2,
    "settings": 3, "kernel3d": 3,
    "projects": 4, "widgets": 4, "draft2d": 4,
    "furniture": 5,
    "boxes": 6, "view3d": 6,
    "fastenerlib": 7, "boxes/widgets": 7, "editors3d": 7, "draftcmds": 7,
    "drawings": 7, "pricebase": 7,
    # The library browser and its editors sit on the library tools' logic.
    "fastenerlib/widgets": 8,
    "app": 9,
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


class Target:
    def __init__(self, name, kind, folder, sources, links, public):
        self.name, self.kind, self.folder = name, kind, folder
        self.sources, self.links, self.public = sources, links, public


def read_manifest(path):
    targets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            cols = line.split("\t")
            cols += [""] * (6 - len(cols))
            name, kind, folder, sources, links, public = cols[:6]
            targets[name] = Target(name, kind, folder, sources.split(), links.split(),
                                   public.split())
    return targets


def allowed_libraries(target, targets):
    """The libraries whose headers the target may include."""
    allowed = set()
    if target.kind == "library":
        allowed.add(target.name)
    todo = [l for l in target.links if l in targets]
    while todo:
        lib = todo.pop()
        if lib in allowed and lib != target.name:
            continue
        allowed.add(lib)
        todo.extend(l for l in targets[lib].public if l in targets and l not in allowed)
    return allowed


def public_libraries(lib, targets):
    """The libraries whose headers a public header of lib may include."""
    allowed = {lib.name}
    todo = [l for l in lib.public if l in targets]
    while todo:
        dep = todo.pop()
        if dep in allowed:
            continue
        allowed.add(dep)
        todo.extend(l for l in targets[dep].public if l in targets)
    return allowed


def library_of_folder(libraries, path_dir):
    """The library whose folder is the longest prefix of path_dir, or None."""
    best = None
    for lib in libraries:
        folder = lib.folder
        if path_dir == folder or path_dir.startswith(folder + "/"):
            if best is None or len(folder) > len(best.folder):
                best = lib
    return best


def files_under(root, folder):
    top = os.path.join(root, folder)
    for dirpath, dirnames, filenames in os.walk(top):
        dirnames[:] = [d for d in dirnames if not d.startswith(".") and d != "build"]
        for fn in filenames:
            if fn.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(dirpath, fn), root)


def check(targets, root):
    faults = []
    libraries = [t for t in targets.values() if t.kind == "library"]
    by_folder = {}
    for lib in libraries:
        by_folder.setdefault(lib.folder, []).append(lib.name)
    for folder, names in sorted(by_folder.items()):
        if len(names) > 1:
            faults.append(f"folder {folder}/ holds more than one library: {', '.join(sorted(names))}")
        if folder not in LAYERS:
            faults.append(f"folder {folder}/ has no layer")
    for lib in libraries:
        own = LAYERS.get(lib.folder)
        for dep in lib.links:
            other = targets.get(dep)
            if other is None or other.kind != "library" or own is None:
                continue
            theirs = LAYERS.get(other.folder)
            if theirs is not None and theirs >= own:
                faults.append(f"library {lib.name} ({lib.folder}/, layer {own}) links "
                              f"{other.name} ({other.folder}/, layer {theirs})")

    # Which target each file of ours is checked as. A library owns the files of its
    # folder outside the folders of other libraries and outside tests/; a test or
    # program target owns its listed sources and the headers beside them.
    owner = {}
    for t in targets.values():
        if t.kind != "library":
            for s in t.sources:
                owner.setdefault(s, t)
    for t in targets.values():
        if t.kind != "library":
            for d in {os.path.dirname(s) for s in t.sources}:
                for f in os.listdir(os.path.join(root, d)) if os.path.isdir(os.path.join(root, d)) else []:
                    rel = os.path.join(d, f)
                    if f.endswith((".h", ".hpp")) and d.split("/")[-1] == "tests":
                        owner.setdefault(rel, t)
    for lib in libraries:
        for s in lib.sources:
            owner.setdefault(s, lib)
    for lib in libraries:
        for rel in files_under(root, lib.folder):
            if rel in owner or "/tests/" in "/" + rel:
                continue
            if library_of_folder(libraries, os.path.dirname(rel)) is lib:
                owner[rel] = lib

    top_folders = {lib.folder.split("/")[0] for lib in libraries}
    needed_publicly = {lib.name: set() for lib in libraries}
    for rel, t in sorted(owner.items()):
        path = os.path.join(root, rel)
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        header = rel.endswith((".h", ".hpp"))
        if t.kind == "library" and header:
            allowed = public_libraries(t, targets)
        else:
            allowed = allowed_libraries(t, targets)
        for m in INCLUDE.finditer(text):
            inc = m.group(1)
            if "/" not in inc or inc.startswith("."):
                inc = os.path.normpath(os.path.join(os.path.dirname(rel), inc))
            if inc.split("/")[0] not in top_folders:
                continue
            inc_dir = os.path.dirname(inc)
            parts = inc_dir.split("/")
            if "tests" in parts:
                base = "/".join(parts[:parts.index("tests")])
                lib = library_of_folder(libraries, base)
                if t.kind == "library":
                    faults.append(f"{rel}: library {t.name} includes test support \"{m.group(1)}\"")
                    continue
            else:
                lib = library_of_folder(libraries, inc_dir)
            if lib is None:
                faults.append(f"{rel}: \"{m.group(1)}\" belongs to no library")
            elif lib.name not in allowed:
                how = "publicly link" if t.kind == "library" and header else "link"
                faults.append(f"{rel}: {t.name} includes \"{m.group(1)}\" of {lib.name}, "
                              f"which it does not {how}")
            elif t.kind == "library" and header:
                needed_publicly[t.name].add(lib.name)
    # A public link is one that a public header needs; others are private.
    for lib in libraries:
        for dep in lib.public:
            if dep in targets and dep not in needed_publicly[lib.name]:
                faults.append(f"library {lib.name} links {dep} publicly, but none of its "
                              f"headers includes it: make it private")
    return faults


def self_test():
    """The checker finds each kind of fault in a small tree made for it."""
    with tempfile.TemporaryDirectory() as root:
        files = {
            "platform/P.h": "",
            "geometry/G.h": '#include "platform/P.h"\n',
            "persistence/S.h": '#include "geometry/G.h"\n',
            "persistence/tests/Support.h": '#include "persistence/S.h"\n',
            "persistence/tests/STest.cpp": '#include "persistence/tests/Support.h"\n#include "geometry/G.h"\n',
        }
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)

        def manifest():
            return {
                "platform": Target("platform", "library", "platform", [], [], []),
                "geometry": Target("geometry", "library", "geometry", [], ["platform"], ["platform"]),
                "persistence": Target("persistence", "library", "persistence", [],
                                      ["geometry"], ["geometry"]),
                "persistence_tests": Target("persistence_tests", "tests", "persistence",
                                            ["persistence/tests/STest.cpp"], ["persistence"], []),
            }

        cases = []
        cases.append(("clean tree", manifest(), None, 0))
        m = manifest()
        cases.append(("include reaching up", m, ("geometry/G.h", '#include "persistence/S.h"\n'), 1))
        m = manifest()
        m["geometry"].links, m["geometry"].public = [], []
        cases.append(("include of an unlinked library", m, None, 1))
        m = manifest()
        m["persistence"].public = []
        cases.append(("private link not seen by the tests", m, None, 1))
        m = manifest()
        m["geometry"].links.append("persistence")
        cases.append(("link to a higher layer", m, None, 1))
        m = manifest()
        m["extra"] = Target("extra", "library", "geometry", [], [], [])
        cases.append(("two libraries in a folder", m, None, 1))
        m = manifest()
        m["persistence"].links.append("platform")
        m["persistence"].public.append("platform")
        cases.append(("public link that no header needs", m, None, 1))
        m = manifest()
        cases.append(("library including test support", m,
                      ("persistence/S.h", '#include "persistence/tests/Support.h"\n'), 1))
        failed = False
        for name, targets, edit, want in cases:
            saved = None
            if edit:
                path = os.path.join(root, edit[0])
                saved = open(path).read()
                with open(path, "w") as f:
                    f.write(edit[1])
            got = len(check(targets, root))
            if edit:
                with open(os.path.join(root, edit[0]), "w") as f:
                    f.write(saved)
            if (got == 0) != (want == 0):
                print(f"self-test '{name}': {got} faults, expected {'some' if want else 'none'}")
                failed = True
        print("1 passed, 0 failed" if not failed else "0 passed, 1 failed")
        return 1 if failed else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 3:
        print("usage: check_structure.py MANIFEST SOURCE_ROOT | --self-test", file=sys.stderr)
        return 2
    faults = check(read_manifest(argv[1]), argv[2])
    for fault in faults:
        print(fault)
    print(f"{len(faults)} structure faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
