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


def clang_command(clang, entry):
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out = [clang, "-fsyntax-only", "-w"]
    skip = False
    for word in words[1:]:
        if skip:
            skip = False
            continue
        if word in ("-o", "-c"):
            skip = True
            continue
        if word.startswith(DROPPED_PREFIXES):
            continue
        out.append(word)
    out.append(entry["file"])
    return out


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

    def check(entry):
        run = subprocess.run(clang_command(clang, entry), cwd=entry["directory"], capture_output=True, text=True)
        return entry["file"], run.returncode, run.stdout + run.stderr

    failed = 0
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for source, status, text in pool.map(check, chosen):
            if status != 0:
                failed += 1
                print(f"clang++ refuses {source}:\n{text}")
    print(f"{len(chosen)} translation units checked with {clang}, {failed} refused")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
