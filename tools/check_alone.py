#!/usr/bin/env python3
"""Checks that sources and headers compile on their own, as a file-by-file build compiles them.

The test build compiles in unity batches over precompiled headers, where a file that misses an
include still compiles on what the precompiled header or a neighbour of its batch brought in.
This check parses each file alone (`-fsyntax-only`, no precompiled header), with the flags its
target compiles it with, taken from a configured build folder's compile_commands.json (unity
or not). A header is parsed alone through a one-line source that includes it, with the flags
of a source that reaches it; a header that some checked source includes first of all is
checked by that source already.

Which files:
  --all          every source of the build and every header a source reaches;
  --since REV    the sources and headers that differ from commit REV (uncommitted changes
                 included), and every file that reaches a header which lost an include line
                 since REV (its users may have leaned on what that include brought);
  (neither)      --since the commit named in tools/check_alone.last, the last one that passed the
                 whole check; --all when it names none this clone knows.
  --record       with --all: once everything passes on a clean tree, writes HEAD's commit into
                 tools/check_alone.last (commit it, so that later runs check only what changes).

usage: check_alone.py [--build DIR] [--jobs N] [--all | --since REV] [--record]
Prints each file that does not compile alone with the compiler's errors, and exits 1 if any.
"""
import argparse
import concurrent.futures
import functools
import json
import os
import re
import shlex
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECORD = os.path.join(ROOT, "tools", "check_alone.last")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)
SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx")
HEADER_SUFFIXES = (".h", ".hpp")


def git(*args):
    return subprocess.run(["git", "-C", ROOT, *args], check=True, capture_output=True,
                          text=True).stdout


@functools.lru_cache(maxsize=None)
def is_file(path):
    return os.path.isfile(path)


@functools.lru_cache(maxsize=None)
def project_path(path):
    """The path relative to the repository, or None for a file outside it or in a build folder."""
    rel = os.path.relpath(os.path.realpath(path), os.path.realpath(ROOT))
    if rel.startswith("..") or rel.split(os.sep)[0].startswith("build"):
        return None
    return rel


def parse_command(entry):
    """The compiler's arguments for the entry's file, less its output and precompiled header."""
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    kept = []
    i = 0
    while i < len(args):
        a = args[i]
        if a in ("-o", "-MF", "-MT", "-MQ"):
            i += 2
            continue
        if a == "-Xclang" and i + 1 < len(args) and args[i + 1] in ("-include-pch", "-include"):
            i += 4  # -Xclang -include-pch -Xclang <file>
            continue
        if a in ("-include", "-include-pch") and i + 1 < len(args) and "cmake_pch" in args[i + 1]:
            i += 2
            continue
        if a in ("-c", "-MD", "-MMD", "-Winvalid-pch", "-fpch-instantiate-templates") \
                or a == entry["file"]:
            i += 1
            continue
        kept.append(a)
        i += 1
    return kept


def load_commands(build):
    """{source (repository path): (working folder, compiler arguments)} from the build's database.

    A unity batch stands for the sources it includes, each with the batch's flags."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    commands = {}
    for entry in entries:
        path = os.path.join(entry["directory"], entry["file"])
        if "cmake_pch" in path:
            continue
        command = (entry["directory"], parse_command(entry))
        rel = project_path(path)
        if rel is not None:
            commands.setdefault(rel, command)
            continue
        if "/Unity/unity_" in path:
            with open(path) as f:
                for _, name in INCLUDE.findall(f.read()):
                    rel = project_path(name)
                    if rel is not None:
                        commands.setdefault(rel, command)
    return commands


def include_dirs(args):
    dirs = []
    for i, a in enumerate(args):
        if a == "-I" and i + 1 < len(args):
            dirs.append(args[i + 1])
        elif a.startswith("-I"):
            dirs.append(a[2:])
    return INTERNED.setdefault(tuple(dirs), tuple(dirs))


INTERNED = {}


class Includes:
    """The project files a file reaches through its quoted includes (and the system ones it names)."""

    def __init__(self):
        self.lines = {}
        self.found = {}

    def of(self, rel):
        if rel not in self.lines:
            try:
                with open(os.path.join(ROOT, rel), encoding="utf-8", errors="replace") as f:
                    self.lines[rel] = INCLUDE.findall(f.read())
            except OSError:
                self.lines[rel] = []
        return self.lines[rel]

    def resolve(self, rel, name, dirs):
        for d in (os.path.join(ROOT, os.path.dirname(rel)),) + dirs:
            candidate = d + "/" + name
            if is_file(candidate):
                return project_path(candidate)
        return None

    def edges(self, rel, dirs):
        """The project files the file's own quoted includes name."""
        key = (rel, id(dirs))
        if key not in self.found:
            self.found[key] = [f for f in (self.resolve(rel, name, dirs)
                                           for kind, name in self.of(rel) if kind == '"')
                               if f is not None]
        return self.found[key]

    def reach(self, rel, dirs):
        """Every project file the file reaches, itself included, in the order first met."""
        seen = {rel: None}
        stack = [rel]
        while stack:
            for found in self.edges(stack.pop(), dirs):
                if found not in seen:
                    seen[found] = None
                    stack.append(found)
        return list(seen)

    def first(self, rel, dirs):
        """The file the source includes before anything else, if it is a project file."""
        lines = self.of(rel)
        if not lines or lines[0][0] != '"':
            return None
        return self.resolve(rel, lines[0][1], dirs)


def include_lines_at(rev, rel):
    try:
        text = git("show", f"{rev}:{rel}")
    except subprocess.CalledProcessError:
        return set()
    return {m.group(0).strip() for m in INCLUDE.finditer(text)}


def changed_since(rev):
    """Files (repository paths) that differ from rev, and the headers that lost an include line."""
    changed = {line for line in git("diff", "--name-only", rev, "--").splitlines() if line}
    shrunk = set()
    for rel in changed:
        if rel.endswith(HEADER_SUFFIXES) and os.path.isfile(os.path.join(ROOT, rel)):
            with open(os.path.join(ROOT, rel), encoding="utf-8", errors="replace") as f:
                now = {m.group(0).strip() for m in INCLUDE.finditer(f.read())}
            if include_lines_at(rev, rel) - now:
                shrunk.add(rel)
    return changed, shrunk


def select(commands, includes, since):
    """The sources and headers to check, each header with the source whose flags it takes."""
    if since is not None and not any(f.endswith(SOURCE_SUFFIXES + HEADER_SUFFIXES) for f in since[0]):
        return [], {}
    reaches = {src: includes.reach(src, include_dirs(args)) for src, (_, args) in commands.items()}
    headers = {}
    for src, reached in reaches.items():
        for rel in reached[1:]:
            if rel.endswith(HEADER_SUFFIXES):
                headers.setdefault(rel, src)
    if since is None:
        sources = set(commands)
        wanted = set(headers)
    else:
        changed, shrunk = since
        sources = {s for s in commands if s in changed or shrunk.intersection(reaches[s])}
        wanted = {h for h in changed if h in headers}
        for h, src in headers.items():
            if shrunk.intersection(includes.reach(h, include_dirs(commands[src][1]))):
                wanted.add(h)
    covered = {includes.first(s, include_dirs(commands[s][1])) for s in sources}
    return sorted(sources), {h: headers[h] for h in sorted(wanted) if h not in covered}


def compile_alone(job):
    """(file, None) when the file parses alone, else (file, the compiler's messages)."""
    rel, directory, args, stub = job
    # Errors only: warnings are the test build's business, and a unity batch sees another set of
    # them (an unused static function of a source it includes goes unreported there).
    extra = ["-fsyntax-only", "-Wno-error", "-Wno-unused-command-line-argument"]
    if stub:
        command = args + extra + ["-x", "c++", "-"]
        text = f'#include "{os.path.join(ROOT, rel)}"\n'
    else:
        command = args + extra + [os.path.join(ROOT, rel)]
        text = None
    r = subprocess.run(command, cwd=directory, input=text, capture_output=True, text=True)
    return rel, (r.stderr or r.stdout or f"exit {r.returncode}") if r.returncode else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"),
                        help="a configured build folder (default: build)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--since", metavar="REV")
    parser.add_argument("--record", action="store_true")
    opts = parser.parse_args()

    since = opts.since
    if since is None and not opts.all and os.path.isfile(RECORD):
        with open(RECORD) as f:
            recorded = f.read().split()
        if recorded and subprocess.run(["git", "-C", ROOT, "cat-file", "-e", recorded[0] + "^{commit}"],
                                       capture_output=True).returncode == 0:
            since = recorded[0]
    commands = load_commands(opts.build)
    includes = Includes()
    sources, headers = select(commands, includes, changed_since(since) if since else None)
    jobs = [(s, *commands[s], False) for s in sources]
    jobs += [(h, *commands[src], True) for h, src in headers.items()]
    scope = f"changed since {since[:12]}" if since else "all"
    print(f"check_alone ({scope}): {len(sources)} sources, {len(headers)} headers, {opts.jobs} jobs",
          flush=True)
    start = time.monotonic()
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max(1, opts.jobs)) as pool:
        for rel, errors in pool.map(compile_alone, jobs):
            if errors is not None:
                failed.append(rel)
                print(f"--- {rel} does not compile on its own:\n{errors}", flush=True)
    print(f"check_alone: {len(jobs) - len(failed)} of {len(jobs)} compile on their own "
          f"({time.monotonic() - start:.0f} s)")
    if failed:
        return 1
    if opts.record and since is None:
        if git("status", "--porcelain", "--untracked-files=no").strip():
            print("check_alone: uncommitted changes; tools/check_alone.last left as it was")
        else:
            with open(RECORD, "w") as f:
                f.write(git("rev-parse", "HEAD").strip() + "\n")
            print("check_alone: tools/check_alone.last now names HEAD; commit it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
