#!/usr/bin/env python3
"""Writes a drawing holding a sample's custom objects copied until there are about N of them.

    copy_objects.py SAMPLE.dxf N OUT.dxf

The custom entities (records of a class the CLASSES section declares) and the objects they own
are copied in place as often as it takes, each copy under handles of its own: a pointer to an
object of the same copy is turned to that copy's object, any other pointer is kept. The copies
leave out the proxy graphics (92 and its 310 chunks in the entity part), which the host draws
anew when it writes DXF and which would make a drawing of many large objects gigabytes long.
The handle seed follows. Plain text work on the tags, so that it needs nothing but python3.
"""
import sys

POINTER_CODES = set(range(320, 370)) | set(range(390, 400)) | {480, 481, 1005}


def read_tags(path):
    with open(path, encoding="latin-1", newline="") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [(lines[i], lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def records(tags, start, end):
    """The records between two tag indices, as (first, past) index pairs."""
    out, at = [], start
    while at < end:
        past = at + 1
        while past < end and tags[past][0].strip() != "0":
            past += 1
        out.append((at, past))
        at = past
    return out


def section(tags, name):
    for i in range(len(tags) - 1):
        if tags[i] == ("  0", "SECTION") and tags[i + 1][0].strip() == "2" and tags[i + 1][1] == name:
            end = i + 2
            while tags[end] != ("  0", "ENDSEC"):
                end += 1
            return i + 2, end
    return None


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, wanted, target = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    tags = read_tags(source)
    custom = set()
    classes = section(tags, "CLASSES")
    if classes:
        for first, past in records(tags, *classes):
            custom.update(v for c, v in tags[first:past] if c.strip() == "1")
    handle_of = lambda first, past: next((v for c, v in tags[first:past] if c.strip() == "5"), None)
    owner_of = lambda first, past: next((v for c, v in tags[first:past] if c.strip() == "330"), None)

    entities = section(tags, "ENTITIES")
    chosen = [r for r in records(tags, *entities) if tags[r[0]][1] in custom]
    taken = {handle_of(*r) for r in chosen}
    objects = section(tags, "OBJECTS")
    owned = []
    if objects:
        # What the copied entities own (extension dictionaries and their entries) goes along.
        rest = records(tags, *objects)
        grew = True
        while grew:
            grew = False
            for r in rest:
                if r not in owned and owner_of(*r) in taken:
                    owned.append(r)
                    taken.add(handle_of(*r))
                    grew = True
        owned.sort()
    if not chosen:
        sys.exit(f"{source}: no custom entities")

    seed_at = next(i + 1 for i, t in enumerate(tags) if t == ("  9", "$HANDSEED"))
    seed = int(tags[seed_at][1], 16)
    copies = max(0, -(-wanted // len(chosen)) - 1)

    def copied(group, mapping):
        out = []
        for first, past in group:
            subclass, graphics = None, False
            for code, value in tags[first:past]:
                number = int(code)
                if number == 100:
                    subclass = value
                graphics = subclass == "AcDbEntity" and (number == 92 or (graphics and number == 310))
                if graphics:
                    continue
                if (number == 5 or number in POINTER_CODES) and value in mapping:
                    value = mapping[value]
                out.append((code, value))
        return out

    new_entities, new_objects = [], []
    for _ in range(copies):
        mapping = {}
        for handle in sorted(taken, key=lambda h: int(h, 16)):
            mapping[handle] = format(seed, "X")
            seed += 1
        new_entities += copied(chosen, mapping)
        new_objects += copied(owned, mapping)

    out = list(tags)
    out[seed_at] = (out[seed_at][0], format(seed, "X"))
    if objects:
        out[objects[1]:objects[1]] = new_objects
    out[entities[1]:entities[1]] = new_entities
    with open(target, "w", encoding="latin-1", newline="") as f:
        f.write("".join(f"{c}\n{v}\n" for c, v in out))
    print(f"{target}: {len(chosen) * (copies + 1)} custom entities ({len(chosen)} x {copies + 1})")


if __name__ == "__main__":
    main()
