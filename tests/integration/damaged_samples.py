"""Damaged variants of the sample drawings lose nothing but the damaged record: a table head,
a block record, a dictionary entry that names a table, a byte of the native class table.
`cadhost convert --force` names the damage and exits non-zero, and every other record of the
sample comes back (compared with the independent reader, as samples_round_trip does).
"""
import pathlib
import struct
import subprocess

from samples_round_trip import after_native_reading, records


def dxf_records(lines):
    """(type, index of its 0 line, {code: first value}) of every record of the text."""
    found = []
    for i in range(0, len(lines) - 1, 2):
        if lines[i].strip() == "0":
            found.append([lines[i + 1].strip(), i, {}])
        elif found:
            found[-1][2].setdefault(lines[i].strip(), lines[i + 1].strip())
    return found


def group_line(lines, start, code):
    """The index of the code line of the record's first group of the code."""
    i = start + 2
    while lines[i].strip() != "0":
        if lines[i].strip() == code:
            return i
        i += 2
    raise LookupError(code)


def damage_table_head(lines):
    """The LAYER table's head gets a group code that is no number."""
    head = next(i for t, i, g in dxf_records(lines) if t == "TABLE" and g.get("2") == "LAYER")
    lines[head + 2] = "x5"
    return head, lines[head + 5].strip()


def damage_block_record(lines):
    """Model space's block record loses its name."""
    start, handle = next((i, g["5"]) for t, i, g in dxf_records(lines)
                         if t == "BLOCK_RECORD" and g.get("2") == "*Model_Space")
    at = group_line(lines, start, "2")
    del lines[at:at + 2]
    return start, handle


def damage_dictionary_entry(lines):
    """The named-objects dictionary's ACAD_LAYOUT entry names the linetype table."""
    recs = dxf_records(lines)
    linetypes = next(g["5"] for t, i, g in recs if t == "TABLE" and g.get("2") == "LTYPE")
    start = next(i for t, i, g in recs if t == "DICTIONARY")
    at = group_line(lines, start, "3")
    while lines[at + 1].strip() != "ACAD_LAYOUT":
        at += 2
    lines[at + 3] = linetypes
    return start, None  # the entry is dropped and found again: nothing is lost


def damage_class_table(data):
    """One byte of the native class table (the first of its two copies) flipped."""
    at = 20
    while data[at:at + 4] != b"CLAS":
        at += 12 + struct.unpack_from("<I", data, at + 4)[0]
    data[at + 12 + 40] ^= 0x5A


DXF_DAMAGES = (
    ("table head", damage_table_head),
    ("block record", damage_block_record),
    ("dictionary entry", damage_dictionary_entry),
)


def kept_records(original, copy, lost, damaged):
    """What is missing or changed in the copy beyond the damaged record. Header variables and
    classes are left to samples_round_trip; the records the host keeps no object for (BLOCK,
    ENDBLK, the VIEW and UCS tables) get handles anew on writing, and records that named the
    damaged record name what took its place."""
    problems = []
    for key, groups in original.items():
        if (key.startswith(("$", "CLASSES:")) or groups[0][1] in ("BLOCK", "ENDBLK") or key == lost
                or groups[0][1] == "TABLE" and groups[1][1] in ("VIEW", "UCS")):
            continue
        if key not in copy:
            problems.append(f"{key} {groups[:1]} is lost")
        elif copy[key] != groups and not any(code in (330, 340, 350, 360) and value == damaged
                                              for code, value in groups):
            problems.append(f"{key} {groups[:1]} differs: lost {[g for g in groups if g not in copy[key]][:4]}")
    return problems


def convert(cadhost, source, target):
    run = subprocess.run([cadhost, "convert", "--force", str(source), str(target)], capture_output=True,
                         text=True)
    return run.returncode, run.stderr


def check(cadhost, examples, work):
    problems = []
    for sample in sorted(examples.glob("*.dxf")):
        original = records(sample)
        text = sample.read_text(encoding="cp1252").split("\n")
        for name, damage in DXF_DAMAGES:
            lines = list(text)
            start, lost = damage(lines)
            source = work / f"{sample.stem}-{name.replace(' ', '-')}.dxf"
            source.write_text("\n".join(lines), encoding="cp1252")
            target = work / (source.stem + "-read.dxf")
            code, err = convert(cadhost, source, target)
            label = f"{sample.name} with a damaged {name}"
            if code == 0 or f"line {start + 1} " not in err:
                problems.append(f"{label}: exit {code}, the damage at line {start + 1} not named: {err.strip()!r}")
            problems += [f"{label}: {p}" for p in kept_records(original, records(target), lost, lost)]

        native = work / (sample.stem + ".cdw")
        code, err = convert(cadhost, sample, native)
        data = bytearray(native.read_bytes())
        damage_class_table(data)
        source = work / (sample.stem + "-class-table.cdw")
        source.write_bytes(bytes(data))
        target = work / (sample.stem + "-class-table-read.dxf")
        code, err = convert(cadhost, source, target)
        label = f"{sample.name} through .cdw with a damaged class table"
        if code == 0 or "(CLAS)" not in err:
            problems.append(f"{label}: exit {code}, the damage not named: {err.strip()!r}")
        problems += [f"{label}: {p}" for p in kept_records(after_native_reading(original), records(target), None, None)]
    return problems
