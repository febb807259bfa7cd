#!/usr/bin/env python3
"""Checks that quoted includes follow the documented direction between folders.

Between top folders the direction is fixed: modules -> base -> host. The host includes
nothing of base or the modules, no module includes another module's files, and what another
top folder offers is only what it exports (its include/ folder; base's entry glue too).

An include is resolved as the compiler resolves it: the including file's folder first, then
the include path of its top folder, in order (the host: host/include/<area>, then
host/services/<area>; a module: its own area folders, its include/, base/include, base/glue,
then host/include/<area>). An include found nowhere on that path is reported, since a build
that compiles the file with another path would find something else or nothing.

Inside a top folder, <top>/layering.txt states the areas and what each may include:
  `<area>: <area> <area> ...`      the areas this one may include
  `headers <area>: <name> ...`     exported headers (include/) without a source of their own,
                                   counted to <area>
  `allow <file> -> <file>`          one include against the rules that is still allowed, paths
                                   relative to the top folder
'#' starts a comment. A file's area is the folder below its top folder (host: below src/ or include/), except:
host/services/<area> is the area `services/<area>`, ranked as <area> but never included from
host/include (modules see host/include only); an exported header of a module (include/X.h)
belongs to the area of its source (X.cpp or X_*.cpp), else to `include`. A file may always
include files of its own area. An `allow` line that matches no include fails too, so the
list of allowed back edges can only shrink.

Across the whole tree (tests, tools and the shell included) no two headers share a file name:
an include by name would reach one of them by the accident of the include path's order.

Usage: check_layering.py [ROOT]   (ROOT defaults to the repository above this script)
       check_layering.py --self-test  (the rules on a small made-up tree)
Prints one line per violation and exits 1 if any.
"""
import os
import re
import sys

HOST = "host"
BASE = "base"
# Top folders of code outside the layers; their headers count for the duplicate names only.
UNCHECKED = {"tests", "tools", "shell"}
# The folders of a top folder that other top folders may include from.
EXPORTED = {HOST: {"include"}, BASE: {"include", "glue"}}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")
HEADER_SUFFIXES = (".h", ".hpp")
INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')
SERVICES = "services"


class Rules:
    def __init__(self):
        self.allowed = {}  # area -> set of areas
        self.headers = {}  # exported header name -> area
        self.back_edges = {}  # (source, target) relative to the top folder -> line number


def read_rules(root, top):
    """Rules of <top>/layering.txt, or raises ValueError."""
    rules = Rules()
    path = os.path.join(top, "layering.txt")
    with open(os.path.join(root, path), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("allow "):
                source, arrow, target = line[len("allow "):].partition("->")
                if not arrow or not source.strip() or not target.strip():
                    raise ValueError(f"{path}:{number}: expected 'allow <file> -> <file>'")
                rules.back_edges[(source.strip(), target.strip())] = number
                continue
            head, colon, rest = line.partition(":")
            if not colon or not head.strip():
                raise ValueError(f"{path}:{number}: expected '<area>: <areas>'")
            words = head.split()
            if words[0] == "headers" and len(words) == 2:
                for name in rest.split():
                    rules.headers[name] = words[1]
            elif len(words) == 1:
                rules.allowed[words[0]] = set(rest.split())
            else:
                raise ValueError(f"{path}:{number}: expected '<area>: <areas>'")
    return rules


def code_folders(root):
    for name in sorted(os.listdir(root)):
        # A top folder of code is one that builds (build folders and data have no CMakeLists.txt).
        if os.path.exists(os.path.join(root, name, "CMakeLists.txt")):
            yield name


def sources_of(root, top):
    """Relative paths of the sources of one top folder."""
    found = []
    for folder, dirs, names in os.walk(os.path.join(root, top)):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        found += [os.path.relpath(os.path.join(folder, name), root)
                  for name in sorted(names) if name.endswith(SOURCE_SUFFIXES)]
    return found


def subfolders(root, folder):
    path = os.path.join(root, folder)
    if not os.path.isdir(path):
        return []
    return [os.path.join(folder, d) for d in sorted(os.listdir(path))
            if os.path.isdir(os.path.join(path, d)) and not d.startswith(".")]


def include_path(root, top):
    """The folders a file of `top` finds quoted includes in, after its own folder."""
    host_api = subfolders(root, os.path.join(HOST, "include"))
    if top == HOST:
        return host_api + subfolders(root, os.path.join(HOST, SERVICES))
    own = [d for d in subfolders(root, top) if os.path.basename(d) != "include"]
    exported = [os.path.join(top, "include")]
    if top != BASE:
        exported.append(os.path.join(BASE, "include"))
    return own + exported + [os.path.join(BASE, "glue")] + host_api


def resolve(root, source, name, path):
    for folder in [os.path.dirname(source)] + path:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def owner_areas(top, sources):
    """Exported headers of a module counted to the area of their source."""
    owners = {}
    for source in sources:
        parts = source.split(os.sep)
        if len(parts) == 3 and parts[1] != "include":
            stem = os.path.splitext(parts[2])[0]
            owners.setdefault(stem, set()).add(parts[1])
    return owners


def area_of(path, rules, owners):
    parts = path.split(os.sep)
    if parts[0] == HOST:
        return f"{SERVICES}/{parts[2]}" if parts[1] == SERVICES else parts[2]
    if parts[1] == "include" and len(parts) == 3:
        name = parts[2]
        if rules is not None and name in rules.headers:
            return rules.headers[name]
        stem = os.path.splitext(name)[0]
        areas = set(owners.get(stem, set()))
        for other, found in owners.items():
            if other.startswith(stem + "_"):
                areas |= found
        return areas.pop() if len(areas) == 1 else "include"
    return parts[1]


def ranked(area):
    """The area whose rules a services area follows."""
    return area[len(SERVICES) + 1:] if area.startswith(SERVICES + "/") else area


def duplicate_headers(root, folders):
    seen = {}
    for top in folders:
        for source in sources_of(root, top):
            if source.endswith(HEADER_SUFFIXES):
                seen.setdefault(os.path.basename(source), []).append(source)
    return [f"two headers named {name}: {', '.join(paths)}; rename one"
            for name, paths in sorted(seen.items()) if len(paths) > 1]


def check(root):
    folders = list(code_folders(root))
    problems = duplicate_headers(root, folders)
    for top in (t for t in folders if t not in UNCHECKED):
        rules = None
        if os.path.exists(os.path.join(root, top, "layering.txt")):
            try:
                rules = read_rules(root, top)
            except ValueError as error:
                problems.append(str(error))
                continue
        sources = sources_of(root, top)
        owners = owner_areas(top, sources)
        if rules is not None:
            areas = {ranked(area_of(s, rules, owners)) for s in sources}
            for area in sorted(areas - rules.allowed.keys()):
                problems.append(f"{top}/layering.txt: area '{area}' is missing")
        used = set()
        path = include_path(root, top)
        for source in sources:
            problems += check_file(root, top, source, path, rules, owners, used)
        if rules is not None:
            for edge, number in sorted(rules.back_edges.items(), key=lambda item: item[1]):
                if edge not in used:
                    problems.append(f"{top}/layering.txt:{number}: allow {edge[0]} -> {edge[1]}: "
                                    "no such include any more; remove the line")
    return problems


def check_file(root, top, source, path, rules, owners, used):
    problems = []
    area = area_of(source, rules, owners)
    with open(os.path.join(root, source), encoding="latin-1") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            where = f"{source}:{number}: {match.group(1)}"
            target = resolve(root, source, match.group(1), path)
            if target is None:
                problems.append(f"{where}: not found on {top}'s include path")
                continue
            target_top = target.split(os.sep)[0]
            if target_top != top:
                rule = allowed_across(top, target_top, target)
                if rule:
                    problems.append(f"{where}: {rule}")
                continue
            problem = check_inside(top, source, target, area, rules, owners, used)
            if problem:
                problems.append(f"{where}: {problem}")
    return problems


def check_inside(top, source, target, area, rules, owners, used):
    target_area = area_of(target, rules, owners)
    if top == HOST and target_area.startswith(SERVICES) and source.split(os.sep)[1] == "include":
        return "a module-facing header includes nothing of host/services"
    if rules is None or ranked(area) not in rules.allowed:
        return None  # no rules, or the area's absence is reported once
    if ranked(target_area) == ranked(area) or ranked(target_area) in rules.allowed[ranked(area)]:
        return None
    edge = (os.path.relpath(source, top), os.path.relpath(target, top))
    if edge in rules.back_edges:
        used.add(edge)
        return None
    allowed = " ".join(sorted(rules.allowed[ranked(area)])) or "nothing"
    return (f"area '{ranked(area)}' may include {allowed}, not '{ranked(target_area)}' "
            f"({top}/layering.txt)")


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


def self_test():
    """Each case: files of a made-up tree, and the problems expected (substrings, in order)."""
    import tempfile
    base_tree = {
        "host/CMakeLists.txt": "",
        "host/layering.txt": "runtime:\ndatabase: runtime\nfiles: database runtime\n",
        "host/include/database/Db.h": '#include "Rt.h"\n',
        "host/include/runtime/Rt.h": "",
        "host/src/database/Db.cpp": '#include "Db.h"\n#include "Private.h"\n#include "Report.h"\n',
        "host/src/database/Private.h": "",
        "host/services/database/Report.h": '#include "Db.h"\n',
        "base/CMakeLists.txt": "",
        "base/layering.txt": ("include: glue\nglue:\nutilities: include glue\n"
                              "regions: utilities include glue  # comment\n"
                              "headers utilities: Shared.h\n"),
        "base/include/Region.h": '#include "Db.h"\n#include "Shared.h"\n',
        "base/include/Util.h": "",
        "base/include/Shared.h": '#include "Util.h"\n',
        "base/glue/Glue.h": "",
        "base/regions/Region.cpp": '#include "Region.h"\n#include "Internal.h"\n#include <vector>\n',
        "base/regions/Internal.h": "",
        "base/utilities/Util.cpp": '#include "Util.h"\n',
        "rein/CMakeLists.txt": "",
        "rein/layering.txt": "module:\nsettings: module\nmeshes: module settings\n",
        "rein/module/api.h": "",
        "rein/settings/Style.h": '#include "api.h"\n#include "Region.h"\n#include "Glue.h"\n',
        "rein/meshes/Mesh.h": '#include "Style.h"\n#include "Db.h"\n',
        "tests/CMakeLists.txt": "",
        "tests/Test.cpp": '#include "Internal.h"\n#include "Private.h"\n',
    }
    allow = "allow settings/Bad.cpp -> meshes/Mesh.h\n"
    cases = [
        ("the tree as it is", {}, []),
        ("an area including a later one",
         {"rein/settings/Bad.cpp": '\n#include "Mesh.h"\n'},
         ["rein/settings/Bad.cpp:2: Mesh.h: area 'settings' may include module, not 'meshes'"]),
        ("a back edge listed for its file", {"rein/settings/Bad.cpp": '#include "Mesh.h"\n',
                                             "rein/layering.txt": base_tree["rein/layering.txt"] + allow},
         []),
        ("a listed back edge that is gone", {"rein/layering.txt": base_tree["rein/layering.txt"] + allow},
         ["rein/layering.txt:4: allow settings/Bad.cpp -> meshes/Mesh.h: no such include any more"]),
        ("an exported header counted to its source's area",
         {"base/utilities/Up.cpp": '#include "Region.h"\n'},
         ["base/utilities/Up.cpp:1: Region.h: area 'utilities' may include glue include, not 'regions'"]),
        ("two headers of one name", {"tests/sub/Db.h": ""},
         ["two headers named Db.h: host/include/database/Db.h, tests/sub/Db.h"]),
        ("an include by path, found beside the file",
         {"rein/meshes/sub/Inner.h": "", "rein/meshes/Mesh2.cpp": '#include "sub/Inner.h"\n'}, []),
        ("an include found nowhere", {"rein/meshes/Lost.cpp": '#include "Nowhere.h"\n'},
         ["rein/meshes/Lost.cpp:1: Nowhere.h: not found on rein's include path"]),
        ("an area missing from the rules",
         {"rein/views/View.cpp": '#include "Style.h"\n'},
         ["rein/layering.txt: area 'views' is missing"]),
        ("another module's files",
         {"base/regions/Up.cpp": '#include "../../rein/module/api.h"\n',
          "axis/CMakeLists.txt": "", "axis/grid/Axis.cpp": '#include "../../rein/meshes/Mesh.h"\n'},
         ["axis/grid/Axis.cpp:1: ../../rein/meshes/Mesh.h: no module includes another module's files (rein)",
          "base/regions/Up.cpp:1: ../../rein/module/api.h: base includes only the host"]),
        ("private headers of base and the host are not on a module's path",
         {"rein/meshes/Peek.cpp": '#include "Internal.h"\n#include "Report.h"\n'},
         ["rein/meshes/Peek.cpp:1: Internal.h: not found on rein's include path",
          "rein/meshes/Peek.cpp:2: Report.h: not found on rein's include path"]),
        ("a module-facing header including a service", {"host/include/runtime/Rt.h": '#include "Report.h"\n'},
         ["host/include/runtime/Rt.h:1: Report.h: a module-facing header includes nothing of host/services"]),
        ("a service following its area's rules", {"host/services/runtime/Up.h": '#include "Db.h"\n'},
         ["host/services/runtime/Up.h:1: Db.h: area 'runtime' may include nothing, not 'database'"]),
        ("the host including base", {"host/src/runtime/Rt.cpp": '#include "../../../base/include/Region.h"\n'},
         ["host/src/runtime/Rt.cpp:1: ../../../base/include/Region.h: the host includes nothing of base"]),
        ("a malformed rules line", {"base/layering.txt": "regions include\n"},
         ["base/layering.txt:1: expected '<area>: <areas>'"]),
    ]
    failures = 0
    for name, changes, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**base_tree, **changes}.items():
                if text is None:
                    continue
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
