#!/usr/bin/env python3
"""Checks that quoted includes follow the documented direction between folders.

Between top folders the direction is fixed: modules -> base -> host. The host includes
nothing of base or the modules, no module includes another module's files, and what another
top folder offers is only what it exports (its include/ folder; base's entry glue too).

Inside a top folder, <top>/layering.txt names for each area the areas it may include, one
line `<area>: <area> <area> ...`, '#' starting a comment. A file's area is the name of the
folder that directly contains it; a file may always include files of its own area. A top
folder without layering.txt has no area rules. An include is resolved by file name among
the files of the including file's top folder first, then among the other top folders.

Usage: check_layering.py [ROOT]   (ROOT defaults to the repository above this script)
       check_layering.py --self-test  (the rules on a small made-up tree)
Prints one line per violation (file:line: included file: rule) and exits 1 if any.
"""
import os
import re
import sys

HOST = "host"
BASE = "base"
# Top folders of code outside the layers.
UNCHECKED = {"tests", "tools", "shell"}
# The folders of a top folder that other top folders may include from.
EXPORTED = {HOST: {"include"}, BASE: {"include", "glue"}}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")
INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')


def read_rules(root, top):
    """Returns {area: set of areas it may include}, or raises ValueError."""
    rules = {}
    path = os.path.join(top, "layering.txt")
    with open(os.path.join(root, path), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            area, colon, allowed = line.partition(":")
            if not colon or not area.strip():
                raise ValueError(f"{path}:{number}: expected '<area>: <areas>'")
            rules[area.strip()] = set(allowed.split())
    return rules


def top_folders(root):
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        # A top folder of code is one that builds (build folders and data have no CMakeLists.txt).
        if name not in UNCHECKED and os.path.exists(os.path.join(path, "CMakeLists.txt")):
            yield name


def files_of(root, top):
    """{file name: [relative paths]} of the sources of one top folder."""
    found = {}
    for folder, dirs, names in os.walk(os.path.join(root, top)):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                found.setdefault(name, []).append(
                    os.path.relpath(os.path.join(folder, name), root))
    return found


def area_of(path):
    return os.path.basename(os.path.dirname(path))


def allowed_across(source_top, target_top, target):
    """The fixed direction between top folders, or None when the include is allowed."""
    if source_top == HOST:
        return f"the host includes nothing of {target_top}"
    if source_top == BASE and target_top != HOST:
        return "base includes only the host"
    if target_top not in (HOST, BASE):
        return f"no module includes another module's files ({target_top})"
    exported = target.split(os.sep)[1]
    if exported not in EXPORTED[target_top]:
        return (f"only {target_top}'s exported folders "
                f"({', '.join(sorted(EXPORTED[target_top]))}) may be included from {source_top}")
    return None


def check(root):
    tops = list(top_folders(root))
    files = {top: files_of(root, top) for top in tops}
    problems = []
    rules = {}
    for top in tops:
        if os.path.exists(os.path.join(root, top, "layering.txt")):
            try:
                rules[top] = read_rules(root, top)
            except ValueError as error:
                problems.append(str(error))
    for top in tops:
        top_rules = rules.get(top)
        sources = sorted(path for paths in files[top].values() for path in paths)
        if top_rules is not None:
            missing = sorted({area_of(source) for source in sources} - top_rules.keys())
            for area in missing:
                problems.append(f"{top}/layering.txt: area '{area}' is missing")
        for source in sources:
            problems += check_file(root, source, top, top_rules, files)
    return problems


def check_file(root, source, top, top_rules, files):
    problems = []
    area = area_of(source)
    if top_rules is not None and area not in top_rules:
        top_rules = None  # reported once for the area
    with open(os.path.join(root, source), encoding="latin-1") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = os.path.basename(match.group(1))
            where = f"{source}:{number}: {match.group(1)}"
            if name in files[top]:
                if top_rules is None:
                    continue
                target_area = area_of(files[top][name][0])
                if target_area != area and target_area not in top_rules[area]:
                    allowed = " ".join(sorted(top_rules[area])) or "nothing"
                    problems.append(f"{where}: area '{area}' may include {allowed}, "
                                    f"not '{target_area}' ({top}/layering.txt)")
                continue
            for other, other_files in files.items():
                if other != top and name in other_files:
                    rule = allowed_across(top, other, other_files[name][0])
                    if rule:
                        problems.append(f"{where}: {rule}")
                    break
    return problems


def self_test():
    """Each case: files of a made-up tree, and the problems expected (substrings, in order)."""
    import tempfile
    base_tree = {
        "host/CMakeLists.txt": "",
        "host/include/database/Db.h": "",
        "host/src/database/Db.cpp": '#include "Db.h"\n#include "Private.h"\n',
        "host/src/database/Private.h": "",
        "base/CMakeLists.txt": "",
        "base/layering.txt": "include: glue\nglue:\nregions: include glue  # comment\n",
        "base/include/Region.h": '#include "Db.h"\n',
        "base/glue/Glue.h": "",
        "base/regions/Region.cpp": '#include "Region.h"\n#include "Internal.h"\n#include <vector>\n',
        "base/regions/Internal.h": "",
        "rein/CMakeLists.txt": "",
        "rein/layering.txt": "module:\nsettings: module\nmeshes: module settings\n",
        "rein/module/api.h": "",
        "rein/settings/Style.cpp": '#include "api.h"\n#include "Region.h"\n#include "Glue.h"\n',
        "rein/meshes/Mesh.cpp": '#include "Style.cpp"\n#include "Db.h"\n',
        "tests/Test.cpp": '#include "Internal.h"\n#include "Private.h"\n',
    }
    cases = [
        ("the tree as it is", {}, []),
        ("an area including a later one",
         {"rein/settings/Bad.cpp": '\n#include "Mesh.cpp"\n'},
         ["rein/settings/Bad.cpp:2: Mesh.cpp: area 'settings' may include module, not 'meshes'"]),
        ("an area missing from the rules",
         {"rein/views/View.cpp": '#include "Style.cpp"\n'},
         ["rein/layering.txt: area 'views' is missing"]),
        ("another module's files",
         {"base/regions/Up.cpp": '#include "api.h"\n',
          "axis/CMakeLists.txt": "", "axis/grid/Axis.cpp": '#include "Mesh.cpp"\n'},
         ["axis/grid/Axis.cpp:1: Mesh.cpp: no module includes another module's files (rein)",
          "base/regions/Up.cpp:1: api.h: base includes only the host"]),
        ("private headers of base and the host",
         {"rein/meshes/Peek.cpp": '#include "Internal.h"\n#include "Private.h"\n'},
         ["rein/meshes/Peek.cpp:1: Internal.h: only base's exported folders (glue, include)",
          "rein/meshes/Peek.cpp:2: Private.h: only host's exported folders (include)"]),
        ("the host including base", {"host/src/runtime/Rt.cpp": '#include "Region.h"\n'},
         ["host/src/runtime/Rt.cpp:1: Region.h: the host includes nothing of base"]),
        ("a malformed rules line", {"base/layering.txt": "regions include\n"},
         ["base/layering.txt:1: expected '<area>: <areas>'"]),
    ]
    failures = 0
    for name, changes, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**base_tree, **changes}.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            problems = check(root)
        matched = len(problems) == len(expected) and all(
            want in got for want, got in zip(expected, problems))
        if not matched:
            failures += 1
            print(f"FAILED {name}: expected {expected}, got {problems}")
    print(f"{len(cases) - failures} passed, {failures} failed")
    return 1 if failures else 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the layering")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
