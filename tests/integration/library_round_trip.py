"""Drawings of a library, written by the host through DXF and through its native format,
checked against their originals by the independent reader, all in one process: reading one
drawing with ezdxf costs milliseconds, starting Python a good part of a second.

usage: library_round_trip.py MANIFEST

MANIFEST holds one line per copy: the original, the copy and its route (DXF or .cdw), separated
by tabs. Every record of the original must come back in the copy, of its type, under its handle
(header variables by name). Groups are not compared here: other writers put down groups at
their defaults, 2D points and no owners, which the host writes in its own form (the table of
foreign constructs compares group by group). The class list is a writer's own (the classes of
the records it writes), and $HANDSEED the next free handle of the file written.
Prints one line per record a copy lost, and exits 1 if there is any.
"""
import sys

from samples_round_trip import records


def kinds(path):
    """Record key -> record type (header variables: HEADER)."""
    return {key: groups[0][1] if groups and groups[0][0] == 0 else "HEADER"
            for key, groups in records(path).items()
            if not key.startswith("CLASSES:") and key != "$HANDSEED"}


def lost(original, copy):
    problems = []
    # A record the copy holds under another handle: the first of its type the original lacks.
    renumbered = [key for key in copy if key not in original]
    for key, kind in original.items():
        if copy.get(key) == kind:
            continue
        other = next((k for k in renumbered if copy[k] == kind), None)
        if other is None:
            problems.append("%s %s: lost" % (kind, key))
        else:
            renumbered.remove(other)
    return problems


def main(manifest):
    problems = 0
    copies = 0
    original_path, original = None, None
    with open(manifest, encoding="utf-8") as lines:
        for line in lines:
            path, copy, route = line.rstrip("\n").split("\t")
            if path != original_path:
                original_path, original = path, kinds(path)
            for problem in lost(original, kinds(copy)):
                print("%s (%s): %s" % (path, route, problem))
                problems += 1
            copies += 1
    print("%d copies checked, %d records lost" % (copies, problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
