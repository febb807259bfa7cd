#!/usr/bin/env python3
"""Compiles what the libFuzzer build compiles with clang++, syntax only: the host library, every
module and the fuzz targets, each with the flags of the test build (from its compile database)
but clang's front end. The test build compiles with GCC, so code GCC takes and clang refuses
would otherwise only show when someone next builds the fuzz targets.

usage: clang_syntax_check.py <clang++> <build dir> [jobs]
"""
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# The objects of the libraries the fuzz targets load, and the targets themselves.
WANTED = ("cadhost_runtime.dir/", "_objects.dir/", "replay_dxf_reader.dir/", "replay_native_reader.dir/",
          "replay_modules_reader.dir/")
# GCC's own options, which clang does not know or which only concern code generation.
DROPPED_PREFIXES = ("-W", "-fsanitize", "-fno-sanitize", "-fno-semantic-interposition", "-g",
                    "-fno-omit-frame-pointer")


SOURCE_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Headers every unit of a flag set parses first are parsed once into a precompiled header:
# the host's module-facing and service headers and the base library's exported ones.
SHARED_HEADERS = ("host/include/", "host/services/", "base/include")


def clang_flags(entry):
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out = []
    skip = False
    for word in words[1:]:
        if skip:
            skip = False
            continue
        if word in ("-o", "-c"):
            skip = True
            continue
        if word.startswith(DROPPED_PREFIXES) or word == entry["file"]:
            continue
        out.append(word)
    return out


def shared_headers(flags):
    headers = []
    for flag in flags:
        folder = flag[2:] if flag.startswith("-I") else ""
        if any(os.path.join(SOURCE_ROOT, part) in folder for part in SHARED_HEADERS) and os.path.isdir(folder):
            headers += sorted(os.path.join(folder, name) for name in os.listdir(folder) if name.endswith(".h"))
    return headers


def precompile(clang, flags, directory, out):
    """The flag set's shared headers as a precompiled header; None when they do not compile so."""
    header = out + ".h"
    with open(header, "w") as f:
        f.writelines(f'#include "{h}"\n' for h in shared_headers(flags))
    run = subprocess.run([clang, "-x", "c++-header", "-w"] + flags + [header, "-o", out + ".pch"],
                         cwd=directory, capture_output=True, text=True)
    return out + ".pch" if run.returncode == 0 else None


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    clang, build = sys.argv[1], sys.argv[2]
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    chosen = [e for e in entries
              if any(w in e.get("output", e.get("command", "")) for w in WANTED)]
    if not chosen:
        sys.exit("no sources of the fuzz targets in " + build + "/compile_commands.json")
    scratch = os.path.join(os.path.abspath(build), "clang-syntax-check")
    os.makedirs(scratch, exist_ok=True)
    groups = {}
    for entry in chosen:
        groups.setdefault(tuple(clang_flags(entry)), []).append(entry)

    def syntax(entry, flags, pch):
        extra = ["-include-pch", pch] if pch else []
        run = subprocess.run([clang, "-fsyntax-only", "-w"] + extra + list(flags) + [entry["file"]],
                             cwd=entry["directory"], capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr

    def check(job):
        entry, flags, pch = job
        status, text = syntax(entry, flags, pch)
        # A unit that needs its own order of includes is taken again on its own.
        if status != 0 and pch:
            status, text = syntax(entry, flags, None)
        return entry["file"], status, text

    failed = 0
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        sets = list(groups.items())
        pchs = list(pool.map(lambda n: precompile(clang, list(sets[n][0]), sets[n][1][0]["directory"],
                                                  os.path.join(scratch, str(n))), range(len(sets))))
        jobs_list = [(entry, flags, pch) for (flags, members), pch in zip(sets, pchs) for entry in members]
        for source, status, text in pool.map(check, jobs_list):
            if status != 0:
                failed += 1
                print(f"clang++ refuses {source}:\n{text}")
    print(f"{len(chosen)} translation units in {len(groups)} flag sets checked with {clang}, {failed} refused")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
