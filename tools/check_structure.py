#!/usr/bin/env python3
"""Checks that the folders of the tree stay layers.

Reads the manifest the build writes (one line a target: name, kind, folder, sources,
linked targets of ours, publicly linked targets of ours, the library's archive, the Qt
widget modules it links, the built file of a program or test program) and either every
source and header of ours, the built archives of the libraries or the built programs.

  check_structure.py MANIFEST SOURCE_ROOT     the sources, the links and the README
  check_structure.py --symbols MANIFEST --nm NM   the built libraries
  check_structure.py --programs MANIFEST --ldd LDD   the built programs
  check_structure.py --self-test [--cxx CXX --ar AR --nm NM --ldd LDD]

The sources pass reports:
  - an #include, in quotes or in angle brackets, of a header whose library the including
    target neither is nor links (directly, or through the public links of what it links).
    An include is found as the compiler finds it: in quotes beside the including file
    first, then from the include root; in angle brackets from the include root only;
  - a test-support header (<folder>/tests/...) included by a library;
  - a library that links a library of its own layer or of a higher one;
  - a folder that holds more than one library, or a library folder with no layer;
  - a public link that no public header needs;
  - a layer in the README's layout table that differs from the table below, or a library
    folder the README gives no layer;
  - a logic target (one of a folder that is neither a widgets/ folder nor a window folder
    below) that links Qt Widgets, or links a target that uses them (a library of such a
    folder, or one linking Qt Widgets, directly or through its own links).
The symbols pass reports a library that needs a symbol (undefined in its archive) that
only libraries it does not link define: a call upwards or sideways reached through a
declaration of its own, which no include shows. Only strong definitions count: a weak
one is an inline function or template instance that any user may carry.
The programs pass reports a program or test program of a logic folder that loads, as
the loader resolves it (ldd), a shared library of the window side of Qt: Widgets,
OpenGLWidgets, PrintSupport or Multimedia.
Exit status 0 when the tree is clean, 1 with one line a fault otherwise.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The layers of the folders; a library may link only libraries of lower layers. The
# README's layout table follows this one (the sources pass compares them).
LAYERS = {
    "platform": 0,
    "geometry": 1, "services": 1,
    "persistence": 2,
    "settings": 3, "kernel3d": 3,
    "projects": 4, "widgets": 4, "draft2d": 4,
    "furniture": 5, "draft2d/furniture2d": 5,
    "boxes": 6, "view3d": 6, "draft2d/widgets": 6,
    "fastenerlib": 7, "boxes/widgets": 7, "editors3d": 7, "draftcmds": 7, "pricebase": 7,
    # The library browser and its editors sit on the library tools' logic.
    "fastenerlib/widgets": 8, "draftcmds/widgets": 8, "pricebase/widgets": 8, "editors3d/widgets": 8,
    "drawings": 8,
    "drawings/widgets": 9,
    "app": 10,
}

# Folders besides the widgets/ folders whose targets may use Qt Widgets: the OpenGL
# view (a QOpenGLWidget with its command frame), the 3D editing tools, which run on
# that command frame, and the program.
WINDOW_FOLDERS = {"view3d", "editors3d", "app"}
QT_WIDGET_MODULES = ("Qt6::Widgets", "Qt6::OpenGLWidgets")
# The shared libraries of Qt's window side, by the start of their file names, that no
# built program of a logic folder loads.
WINDOW_SIDE_LOADS = ("libQt6Widgets.so", "libQt6OpenGLWidgets.so", "libQt6PrintSupport.so",
                     "libQt6Multimedia.so", "libQt6MultimediaWidgets.so")

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
# nm's letters of a defined symbol that is not weak.
STRONG = set("ABCDGIRST") | {"i"}
WEAK_OR_UNIQUE = set("VWu")


class Target:
    def __init__(self, name, kind, folder, sources, links, public, archive="", qt=(), file=""):
        self.name, self.kind, self.folder = name, kind, folder
        self.sources, self.links, self.public = sources, links, public
        self.archive = archive
        self.qt = list(qt)
        self.file = file


def read_manifest(path):
    targets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            cols = line.split("\t")
            cols += [""] * (9 - len(cols))
            name, kind, folder, sources, links, public, archive, qt, file = cols[:9]
            targets[name] = Target(name, kind, folder, sources.split(), links.split(),
                                   public.split(), archive, qt.split(), file)
    return targets


def reachable(start, targets, follow):
    """The targets of ours named in start and every one reached from them along follow
    ("links": every link, "public": the public ones)."""
    reached = set()
    todo = [n for n in start if n in targets]
    while todo:
        name = todo.pop()
        if name in reached:
            continue
        reached.add(name)
        todo.extend(l for l in getattr(targets[name], follow) if l in targets)
    return reached


def allowed_libraries(target, targets):
    """The libraries whose headers the target may include."""
    own = {target.name} if target.kind == "library" else set()
    return own | reachable(target.links, targets, "public")


def public_libraries(lib, targets):
    """The libraries whose headers a public header of lib may include."""
    return {lib.name} | reachable(lib.public, targets, "public")


def linked_libraries(lib, targets):
    """The library and every library its archive is linked with, public or private."""
    return {lib.name} | reachable(lib.links, targets, "links")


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


def resolve_include(root, includer, name, quoted, top_folders):
    """The tree file an #include of includer names, as a path from root, or None when it
    names none of ours. The include root is the tree's root (every library of ours
    publishes it); a quoted name is looked for beside the including file first."""
    candidates = []
    if quoted:
        candidates.append(os.path.normpath(os.path.join(os.path.dirname(includer), name)))
    candidates.append(os.path.normpath(name))
    for c in candidates:
        if not c.startswith("..") and os.path.isfile(os.path.join(root, c)):
            return c
    # Not in the tree (written by the build, or missing): judged by the folder it names.
    c = os.path.normpath(name)
    return c if c.split("/")[0] in top_folders else None


def layer_faults(libraries, layers):
    faults = []
    by_folder = {}
    for lib in libraries:
        by_folder.setdefault(lib.folder, []).append(lib.name)
    for folder, names in sorted(by_folder.items()):
        if len(names) > 1:
            faults.append(f"folder {folder}/ holds more than one library: {', '.join(sorted(names))}")
        if folder not in layers:
            faults.append(f"folder {folder}/ has no layer")
    return faults


def layer_folder(folder, layers):
    """The folder of the layer table that holds folder (the longest prefix), or None."""
    best = None
    for f in layers:
        if folder == f or folder.startswith(f + "/"):
            if best is None or len(f) > len(best):
                best = f
    return best


def is_window_folder(folder):
    return folder in WINDOW_FOLDERS or folder == "widgets" or folder.endswith("/widgets")


def widget_faults(targets, layers):
    """Logic targets kept off Qt Widgets: no link to a Qt widget module and none to a target
    that uses them (a library of a window folder, or any target linking a module). A logic
    target that reaches them only through another logic target is that one's fault."""
    def window_side(t):
        home = layer_folder(t.folder, layers)
        return bool(t.qt) or (home is not None and is_window_folder(home))

    faults = []
    for t in sorted(targets.values(), key=lambda t: t.name):
        home = layer_folder(t.folder, layers)
        if home is None or is_window_folder(home):
            continue
        for q in t.qt:
            if q in QT_WIDGET_MODULES:
                faults.append(f"{t.kind} {t.name} ({t.folder}/) links {q}: a logic target stays off Qt Widgets")
        for l in t.links:
            if l in targets and window_side(targets[l]):
                faults.append(f"{t.kind} {t.name} ({t.folder}/) links {l}, which uses Qt Widgets: "
                              f"a logic target stays off widget libraries")
    return faults


def check(targets, root, layers=LAYERS):
    libraries = [t for t in targets.values() if t.kind == "library"]
    faults = layer_faults(libraries, layers)
    for lib in libraries:
        own = layers.get(lib.folder)
        for dep in lib.links:
            other = targets.get(dep)
            if other is None or other.kind != "library" or own is None:
                continue
            theirs = layers.get(other.folder)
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
            quoted = m.group(1) is not None
            name = m.group(1) if quoted else m.group(2)
            written = f'"{name}"' if quoted else f"<{name}>"
            inc = resolve_include(root, rel, name, quoted, top_folders)
            if inc is None or inc.split("/")[0] not in top_folders:
                continue
            inc_dir = os.path.dirname(inc)
            parts = inc_dir.split("/")
            if "tests" in parts:
                base = "/".join(parts[:parts.index("tests")])
                lib = library_of_folder(libraries, base)
                if t.kind == "library":
                    faults.append(f"{rel}: library {t.name} includes test support {written}")
                    continue
            else:
                lib = library_of_folder(libraries, inc_dir)
            if lib is None:
                faults.append(f"{rel}: {written} belongs to no library")
            elif lib.name not in allowed:
                how = "publicly link" if t.kind == "library" and header else "link"
                faults.append(f"{rel}: {t.name} includes {written} of {lib.name}, "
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


LAYOUT_ROW = re.compile(r"^\|\s*`([^`]+?)/?`[^|]*\|\s*([^|]*?)\s*\|(.*)\|\s*$")
INLINE_LAYER = re.compile(r"in `([^`]+?)/?` \(layer (\d+)\)")


def readme_faults(root, libraries, layers):
    """The README's layout table against the layer table: every layer it gives (a row's
    layer, or "in `sub/` (layer N)" for a subfolder) is the check's, and every library
    folder has one."""
    path = os.path.join(root, "README.md")
    if not os.path.isfile(path):
        return ["README.md: missing, so the layout table cannot be compared with the layers"]
    given = {}
    faults = []
    in_layout = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                in_layout = line.strip() == "## Layout"
                continue
            m = LAYOUT_ROW.match(line) if in_layout else None
            if not m:
                continue
            folder, layer, rest = m.group(1), m.group(2), m.group(3)
            stated = [(folder, layer)] if layer else []
            stated += [(f"{folder}/{sub}", n) for sub, n in INLINE_LAYER.findall(rest)]
            for name, n in stated:
                if not n.isdigit():
                    faults.append(f"README.md: the layout table gives {name}/ layer '{n}', not a number")
                    continue
                given.setdefault(name, set()).add(int(n))
    if not given:
        return ["README.md: no layout table (a '## Layout' section with rows | `folder/` | layer | ... |)"]
    for name, ns in sorted(given.items()):
        want = layers.get(name)
        for n in sorted(ns):
            if want is None:
                faults.append(f"README.md: the layout table gives {name}/ layer {n}, "
                              f"but the structure check has no layer for it")
            elif n != want:
                faults.append(f"README.md: the layout table gives {name}/ layer {n}, "
                              f"the structure check {want}")
    for folder in sorted({lib.folder for lib in libraries}):
        if folder in layers and folder not in given:
            faults.append(f"README.md: the layout table gives no layer for {folder}/")
    return faults


def source_faults(targets, root, layers=LAYERS):
    libraries = [t for t in targets.values() if t.kind == "library"]
    return check(targets, root, layers) + readme_faults(root, libraries, layers) + widget_faults(targets, layers)


def archive_symbols(nm, archive, demangle=False):
    """The lines of nm's portable listing of the archive's external symbols ("name letter
    [value size]"), optionally with the names demangled."""
    args = [nm, "-g", "-P"] + (["-C"] if demangle else []) + [archive]
    try:
        out = subprocess.run(args, capture_output=True, text=True)
    except OSError as e:
        raise RuntimeError(f"cannot run {nm}: {e}")
    if out.returncode != 0:
        raise RuntimeError(f"{nm} cannot read {archive}: {out.stderr.strip()}")
    rows = []
    for line in out.stdout.splitlines():
        line = line.rstrip()
        # Member headers ("lib.a[x.o]:") and blank lines carry no symbol.
        if not line or line.endswith(":"):
            continue
        rows.append(line)
    return rows


def parse_symbol(line):
    fields = line.split(" ")
    return fields[0], fields[1] if len(fields) > 1 else ""


def demangled_names(nm, archive, wanted):
    """The readable names of the wanted symbols of an archive: nm lists the same lines in
    the same order with and without demangling, and a demangled name is the line less
    the fields that follow the mangled one."""
    names = {}
    try:
        plain, readable = archive_symbols(nm, archive), archive_symbols(nm, archive, True)
    except RuntimeError:
        return names
    if len(plain) != len(readable):
        return names
    for p, r in zip(plain, readable):
        name = parse_symbol(p)[0]
        if name in wanted and name not in names:
            tail = len(p.split(" ")) - 1
            names[name] = " ".join(r.split(" ")[:-tail]) if tail else r
    return names


def symbol_faults(targets, nm, layers=LAYERS):
    libraries = sorted((t for t in targets.values() if t.kind == "library"), key=lambda t: t.name)
    faults = []
    undefined, strong_by = {}, {}
    for lib in libraries:
        if not lib.archive or not os.path.isfile(lib.archive):
            faults.append(f"library {lib.name}: no archive at {lib.archive or '(none in the manifest)'}; "
                          f"build the libraries before this check")
            continue
        try:
            rows = archive_symbols(nm, lib.archive)
        except RuntimeError as e:
            faults.append(f"library {lib.name}: {e}")
            continue
        u, d = set(), set()
        for row in rows:
            name, letter = parse_symbol(row)
            if letter == "U":
                u.add(name)
            elif letter in STRONG:
                d.add(name)
                strong_by.setdefault(name, set()).add(lib.name)
            elif letter in WEAK_OR_UNIQUE:
                d.add(name)
        undefined[lib.name] = u - d
    for lib in libraries:
        if lib.name not in undefined:
            continue
        reached = linked_libraries(lib, targets)
        unlinked = {}
        for name in undefined[lib.name]:
            owners = strong_by.get(name)
            if owners and not owners & reached:
                unlinked.setdefault(tuple(sorted(owners)), []).append(name)
        if not unlinked:
            continue
        wanted = {n for names in unlinked.values() for n in names}
        readable = demangled_names(nm, lib.archive, wanted)
        for owners, names in sorted(unlinked.items()):
            shown = sorted(readable.get(n, n) for n in names)
            listed = ", ".join(shown[:3]) + (f" and {len(shown) - 3} more" if len(shown) > 3 else "")
            of = " or ".join(f"{o} ({targets[o].folder}/, layer {layers.get(targets[o].folder, '?')})"
                             for o in owners)
            faults.append(f"library {lib.name} ({lib.folder}/, layer {layers.get(lib.folder, '?')}) "
                          f"uses {listed} of {of}, which it does not link")
    return faults


def loaded_libraries(ldd, path):
    """The file names of the shared libraries the loader brings in for path, found or not."""
    try:
        out = subprocess.run([ldd, path], capture_output=True, text=True)
    except OSError as e:
        raise RuntimeError(f"cannot run {ldd}: {e}")
    if out.returncode != 0:
        raise RuntimeError(f"{ldd} cannot read {path}: {(out.stderr or out.stdout).strip()}")
    names = []
    for line in out.stdout.splitlines():
        first = line.strip().split(" ", 1)[0]
        if ".so" in first:
            names.append(os.path.basename(first))
    return names


def program_faults(targets, ldd, layers=LAYERS):
    """Programs and test programs of logic folders that load Qt's window side."""
    faults = []
    for t in sorted(targets.values(), key=lambda t: t.name):
        if t.kind not in ("program", "tests"):
            continue
        home = layer_folder(t.folder, layers)
        if home is None or is_window_folder(home):
            continue
        if not t.file or not os.path.isfile(t.file):
            faults.append(f"{t.kind} {t.name}: no file at {t.file or '(none in the manifest)'}; "
                          f"build the programs before this check")
            continue
        try:
            loaded = loaded_libraries(ldd, t.file)
        except RuntimeError as e:
            faults.append(f"{t.kind} {t.name}: {e}")
            continue
        for name in sorted(set(loaded)):
            if name.startswith(WINDOW_SIDE_LOADS):
                faults.append(f"{t.kind} {t.name} ({t.folder}/) loads {name}: "
                              f"a logic program stays off Qt's window side")
    return faults


def self_test(cxx, ar, nm, ldd):
    """The checker finds each kind of fault in a small tree made for it, and says which."""
    layers = {"platform": 0, "geometry": 1, "services": 1, "view3d": 1, "persistence": 2,
              "persistence/widgets": 3}
    readme = ("# T\n\n## Layout\n\n| folder | layer | what |\n|---|---|---|\n"
              "| `platform/` | 0 | base |\n| `geometry/` | 1 | records |\n"
              "| `services/` | 1 | texts |\n| `view3d/` | 1 | a window folder |\n"
              "| `persistence/` | 2 | streams; in `widgets/` (layer 3) its window |\n"
              "| `tools/` | | scripts |\n\n## Other\n\n| `geometry/` | 5 | not the layout |\n")
    files = {
        "README.md": readme,
        "platform/P.h": "",
        "platform/P.cpp": "int PlatformValue() { return 1; }\n",
        "geometry/G.h": '#include "platform/P.h"\n',
        "geometry/G.cpp": '#include "geometry/G.h"\n#include <vector>\n'
                          "int PlatformValue();\nint GeometryValue() { return PlatformValue() + 1; }\n",
        "services/V.h": '#include "platform/P.h"\n',
        "services/V.cpp": '#include "services/V.h"\nint ServicesValue() { return 4; }\n',
        "view3d/T.h": '#include "platform/P.h"\n',
        "view3d/T.cpp": '#include "view3d/T.h"\nint ViewValue() { return 6; }\n',
        "geometry/tools/Tool.cpp": "int main() { return 0; }\n",
        "persistence/S.h": '#include "geometry/G.h"\n',
        "persistence/S.cpp": '#include "persistence/S.h"\n'
                             "int GeometryValue();\nint PersistenceValue() { return GeometryValue() + 1; }\n",
        "persistence/widgets/W.h": '#include "persistence/S.h"\n',
        "persistence/widgets/W.cpp": '#include "W.h"\nint WindowValue() { return 5; }\n',
        "persistence/tests/Support.h": '#include "persistence/S.h"\n',
        "persistence/tests/STest.cpp": '#include "persistence/tests/Support.h"\n#include "geometry/G.h"\n',
        # A header of another include root (a system one) that bears a name of ours.
        "system/widgets/W.h": "",
    }
    cases = []
    build = None  # the folder of the archives, inside the tree once it is made

    def library(name, folder, links, public):
        return Target(name, "library", folder, [], links, public, os.path.join(build, f"lib{name}.a"))

    def case(name, want, edits=None, change=None, unbuilt=None):
        cases.append((name, want, edits or {}, change, unbuilt))

    case("clean tree", [])
    case("quoted include reaching up",
         ['geometry/G.h: geometry includes "persistence/S.h" of persistence, which it does not publicly link'],
         {"geometry/G.h": '#include "platform/P.h"\n#include "persistence/S.h"\n'})
    case("angle-bracket include reaching up",
         ["geometry/G.cpp: geometry includes <persistence/S.h> of persistence, which it does not link"],
         {"geometry/G.cpp": files["geometry/G.cpp"] + "#include <persistence/S.h>\n"})
    case("quoted include found beside the includer first",
         ['persistence/S.cpp: persistence includes "widgets/W.h" of persistence_widgets, '
          "which it does not link"],
         {"persistence/S.cpp": files["persistence/S.cpp"] + '#include "widgets/W.h"\n'})
    case("angle-bracket include not looked for beside the includer", [],
         {"persistence/S.cpp": files["persistence/S.cpp"] + "#include <widgets/W.h>\n"})
    case("relative quoted include reaching up",
         ['persistence/S.h: persistence includes "widgets/../widgets/W.h" of persistence_widgets, '
          "which it does not publicly link"],
         {"persistence/S.h": files["persistence/S.h"] + '#include "widgets/../widgets/W.h"\n'})

    def unlink_geometry(m):
        m["geometry"].links, m["geometry"].public = [], []
    case("include and symbols of an unlinked library",
         ['geometry/G.h: geometry includes "platform/P.h" of platform, which it does not publicly link',
          "library geometry (geometry/, layer 1) uses PlatformValue() of platform (platform/, layer 0), "
          "which it does not link"],
         change=unlink_geometry)

    def privatise(m):
        m["persistence"].public = []
    case("private link not seen by the tests",
         ['persistence/S.h: persistence includes "geometry/G.h" of geometry, which it does not publicly link',
          'persistence/tests/STest.cpp: persistence_tests includes "geometry/G.h" of geometry, '
          "which it does not link"],
         change=privatise)
    case("link to a higher layer",
         ["library geometry (geometry/, layer 1) links persistence (persistence/, layer 2)"],
         change=lambda m: m["geometry"].links.append("persistence"))
    case("link to a library of the same layer",
         ["library geometry (geometry/, layer 1) links services (services/, layer 1)"],
         change=lambda m: m["geometry"].links.append("services"))
    case("two libraries in a folder",
         ["folder geometry/ holds more than one library: extra, geometry"],
         change=lambda m: m.__setitem__("extra", library("extra", "geometry", [], [])))
    case("library folder without a layer",
         ["folder draft/ has no layer"],
         change=lambda m: m.__setitem__("draft", library("draft", "draft", [], [])))

    def needless_public(m):
        m["persistence"].links.append("platform")
        m["persistence"].public.append("platform")
    case("public link that no header needs",
         ["library persistence links platform publicly, but none of its headers includes it: make it private"],
         change=needless_public)
    case("library including test support",
         ['persistence/S.h: library persistence includes test support "persistence/tests/Support.h"'],
         {"persistence/S.h": files["persistence/S.h"] + '#include "persistence/tests/Support.h"\n'})
    case("symbol of a higher layer reached through a declaration",
         ["library geometry (geometry/, layer 1) uses PersistenceValue() of persistence "
          "(persistence/, layer 2), which it does not link"],
         {"geometry/G.cpp": '#include "geometry/G.h"\nint PlatformValue();\nint PersistenceValue();\n'
                            "int GeometryValue() { return PlatformValue() + PersistenceValue(); }\n"})
    case("symbols of a sibling it does not link, named readably",
         ["library geometry (geometry/, layer 1) uses ServicesValue(), Sum(int, int) of services "
          "(services/, layer 1), which it does not link"],
         {"geometry/G.cpp": files["geometry/G.cpp"] + "int ServicesValue();\nint Sum(int, int);\n"
                            "int Twice() { return ServicesValue() + Sum(1, 2); }\n",
          "services/V.cpp": files["services/V.cpp"] + "int Sum(int a, int b) { return a + b; }\n"})
    # An instance another library provides (as the C++ library does for std::string) that
    # a higher library happens to carry as a weak copy.
    template = "template <class T> int Whole(T v) { return int(v); }\n"
    case("weak copy of a template instance in a higher library", [],
         {"geometry/G.cpp": files["geometry/G.cpp"] + template + "extern template int Whole<int>(int);\n"
                            "int UseWhole() { return Whole(3); }\n",
          "persistence/S.cpp": files["persistence/S.cpp"] + template + "int UseWholeToo() { return Whole(4); }\n"})
    case("library not built",
         ["library services: no archive at {root}/build/libservices.a; build the libraries before this check"],
         unbuilt="services")
    case("layer of a folder in the README differs",
         ["README.md: the layout table gives persistence/ layer 3, the structure check 2"],
         {"README.md": readme.replace("| `persistence/` | 2 |", "| `persistence/` | 3 |")})
    case("layer of a subfolder in the README differs",
         ["README.md: the layout table gives persistence/widgets/ layer 4, the structure check 3"],
         {"README.md": readme.replace("(layer 3)", "(layer 4)")})
    case("library folder missing from the README",
         ["README.md: the layout table gives no layer for services/"],
         {"README.md": readme.replace("| `services/` | 1 | texts |\n", "")})
    def logic_on_widgets(m):
        m["persistence"].links.append("persistence_widgets")
    case("logic library linking a widget library",
         ["library persistence (persistence/, layer 2) links persistence_widgets (persistence/widgets/, layer 3)",
          "library persistence (persistence/) links persistence_widgets, which uses Qt Widgets: "
          "a logic target stays off widget libraries"],
         change=logic_on_widgets)

    def logic_on_qt_widgets(m):
        m["geometry"].qt.append("Qt6::Widgets")
    case("logic library linking Qt Widgets, and the library that links it",
         ["library geometry (geometry/) links Qt6::Widgets: a logic target stays off Qt Widgets",
          "library persistence (persistence/) links geometry, which uses Qt Widgets: "
          "a logic target stays off widget libraries"],
         change=logic_on_qt_widgets)

    def logic_on_window_folder(m):
        m["persistence"].links.append("view3d")
    case("logic library linking a library of a window folder",
         ["library persistence (persistence/) links view3d, which uses Qt Widgets: "
          "a logic target stays off widget libraries"],
         change=logic_on_window_folder)

    def loads(name, *libs):
        return lambda m: setattr(m[name], "loads", list(libs))
    case("logic program loading Qt Widgets",
         ["program geometry_tool (geometry/tools/) loads libQt6Widgets.so.6: "
          "a logic program stays off Qt's window side"],
         change=loads("geometry_tool", "Qt6Widgets"))
    case("logic test program loading Qt Multimedia and Qt Gui",
         ["tests persistence_tests (persistence/) loads libQt6Multimedia.so.6: "
          "a logic program stays off Qt's window side"],
         change=loads("persistence_tests", "Qt6Multimedia", "Qt6Gui"))
    case("logic program loading Qt Widgets through a library it loads",
         ["program geometry_tool (geometry/tools/) loads libQt6Widgets.so.6: "
          "a logic program stays off Qt's window side"],
         change=loads("geometry_tool", "helper"))
    case("logic program loading Qt Gui only", [], change=loads("geometry_tool", "Qt6Gui"))
    case("window-side program loading Qt Widgets", [], change=loads("persistence_widgets_tool", "Qt6Widgets"))
    case("program of a folder without a layer loading Qt Widgets", [], change=loads("tools_program", "Qt6Widgets"))
    case("program not built",
         ["program geometry_tool: no file at {root}/build/geometry_tool; build the programs before this check"],
         unbuilt="geometry_tool")

    def logic_test_on_widgets(m):
        m["persistence_tests"].links.append("persistence_widgets")
    case("logic test linking a widget library",
         ["tests persistence_tests (persistence/) links persistence_widgets, which uses Qt Widgets: "
          "a logic target stays off widget libraries"],
         change=logic_test_on_widgets)

    def widget_library_on_qt(m):
        m["persistence_widgets"].qt.append("Qt6::Widgets")
    case("widget library linking Qt Widgets", [], change=widget_library_on_qt)
    case("README layer of a folder the check does not know",
         ["README.md: the layout table gives tools/ layer 0, but the structure check has no layer for it"],
         {"README.md": readme.replace("| `tools/` | |", "| `tools/` | 0 |")})

    with tempfile.TemporaryDirectory() as root:
        build = os.path.join(root, "build")
        os.makedirs(build)

        def write(rel, text):
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)

        def program(name, kind, folder):
            t = Target(name, kind, folder, [], [], [], file=os.path.join(build, name))
            t.loads = []
            return t

        def manifest():
            lib = library
            tests = program("persistence_tests", "tests", "persistence")
            tests.sources, tests.links = ["persistence/tests/STest.cpp"], ["persistence"]
            return {
                "platform": lib("platform", "platform", [], []),
                "geometry": lib("geometry", "geometry", ["platform"], ["platform"]),
                "services": lib("services", "services", ["platform"], ["platform"]),
                "persistence": lib("persistence", "persistence", ["geometry"], ["geometry"]),
                "persistence_widgets": lib("persistence_widgets", "persistence/widgets",
                                           ["persistence"], ["persistence"]),
                "view3d": lib("view3d", "view3d", ["platform"], ["platform"]),
                "persistence_tests": tests,
                "geometry_tool": program("geometry_tool", "program", "geometry/tools"),
                "persistence_widgets_tool": program("persistence_widgets_tool", "program", "persistence/widgets"),
                "tools_program": program("tools_program", "program", "tools"),
            }

        # Shared libraries that stand in for Qt's (by their names), and one of ours that
        # loads the widgets in turn; the programs find them beside them.
        fake = os.path.join(build, "fake")
        os.makedirs(fake)

        def shared(name, needs=()):
            source = os.path.join(fake, f"{name}.cpp")
            with open(source, "w") as f:
                f.write(f"int {name}Value() {{ return 1; }}\n")
            subprocess.run([cxx, "-shared", "-fPIC", source, "-o", os.path.join(fake, f"lib{name}.so.6"),
                            f"-Wl,-soname,lib{name}.so.6", "-Wl,-rpath," + fake, "-Wl,--no-as-needed"]
                           + [os.path.join(fake, f"lib{n}.so.6") for n in needs], check=True)
        for name in ("Qt6Widgets", "Qt6Gui", "Qt6Multimedia"):
            shared(name)
        shared("helper", ["Qt6Widgets"])

        def build_programs(targets):
            for t in targets.values():
                if t.kind not in ("program", "tests"):
                    continue
                key = tuple(t.loads)
                if key not in linked:
                    out = os.path.join(fake, f"program{len(linked)}")
                    subprocess.run([cxx, os.path.join(root, "geometry/tools/Tool.cpp"), "-o", out,
                                    "-Wl,--no-as-needed", "-Wl,-rpath," + fake]
                                   + [os.path.join(fake, f"lib{n}.so.6") for n in t.loads], check=True)
                    linked[key] = out
                shutil.copyfile(linked[key], t.file)
                os.chmod(t.file, 0o755)
        linked = {}

        def build_archives(targets):
            for t in targets.values():
                if t.kind != "library":
                    continue
                objects = []
                for rel in sorted(files_under(root, t.folder)):
                    if not rel.endswith(".cpp") or library_of_folder(
                            [x for x in targets.values() if x.kind == "library"],
                            os.path.dirname(rel)) is not t or "/tests/" in rel:
                        continue
                    with open(os.path.join(root, rel)) as f:
                        key = (rel, f.read())
                    if key not in compiled:
                        obj = os.path.join(build, f"{len(compiled)}.o")
                        subprocess.run([cxx, "-std=c++17", "-O0", "-I", root,
                                        "-I", os.path.join(root, "system"), "-c",
                                        os.path.join(root, rel), "-o", obj], check=True)
                        compiled[key] = obj
                    objects.append(compiled[key])
                if os.path.exists(t.archive):
                    os.remove(t.archive)
                subprocess.run([ar, "rcs", t.archive] + objects, check=True)

        compiled = {}
        passed = failed = 0
        for name, want, edits, change, unbuilt in cases:
            for rel, text in files.items():
                write(rel, edits.get(rel, text))
            targets = manifest()
            if change:
                change(targets)
            build_archives(targets)
            build_programs(targets)
            if unbuilt:
                os.remove(targets[unbuilt].archive or targets[unbuilt].file)
            try:
                got = (source_faults(targets, root, layers) + symbol_faults(targets, nm, layers)
                       + program_faults(targets, ldd, layers))
            except (OSError, subprocess.CalledProcessError) as e:
                got = [f"the check failed: {e}"]
            want = sorted(w.replace("{root}", root) for w in want)
            if sorted(got) == want:
                passed += 1
                continue
            failed += 1
            print(f"self-test '{name}':")
            for line in sorted(set(want) - set(got)):
                print(f"  not found: {line}")
            for line in sorted(set(got) - set(want)):
                print(f"  not expected: {line}")
        print(f"{passed} passed, {failed} failed")
        return 1 if failed else 0


def main(argv):
    parser = argparse.ArgumentParser(description="Checks that the folders of the tree stay layers.")
    parser.add_argument("--self-test", action="store_true", help="check the checker on trees made for it")
    parser.add_argument("--symbols", action="store_true",
                        help="check the built libraries' symbols instead of the sources")
    parser.add_argument("--programs", action="store_true",
                        help="check the shared libraries the built programs load instead of the sources")
    parser.add_argument("--nm", default="nm", help="the nm of the toolchain")
    parser.add_argument("--ldd", default="ldd", help="the ldd that lists what a program loads")
    parser.add_argument("--cxx", default="c++", help="the compiler the self-test builds with")
    parser.add_argument("--ar", default="ar", help="the archiver the self-test builds with")
    parser.add_argument("manifest", nargs="?")
    parser.add_argument("source_root", nargs="?")
    args = parser.parse_args(argv[1:])
    if args.self_test:
        for tool in (args.cxx, args.ar, args.nm, args.ldd):
            if shutil.which(tool) is None:
                print(f"the self-test needs {tool}, which is not there", file=sys.stderr)
                return 2
        return self_test(args.cxx, args.ar, args.nm, args.ldd)
    built = args.symbols or args.programs
    if args.manifest is None or (args.symbols and args.programs) or built == (args.source_root is not None):
        parser.print_usage(sys.stderr)
        return 2
    try:
        targets = read_manifest(args.manifest)
    except OSError as e:
        print(f"{args.manifest}: cannot read the manifest: {e.strerror}", file=sys.stderr)
        return 2
    if args.symbols:
        faults = symbol_faults(targets, args.nm)
    elif args.programs:
        faults = program_faults(targets, args.ldd)
    else:
        faults = source_faults(targets, args.source_root)
    for fault in faults:
        print(fault)
    print(f"{len(faults)} structure faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
