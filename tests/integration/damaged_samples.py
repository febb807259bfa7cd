"""Damaged variants of the sample drawings lose nothing but the damaged record: a table head,
a block record, a dictionary entry that names a table, a byte of the native class table; a
custom record that its reader refuses (no subclass marker, a value wider than its item) or
whose groups the tag layer refuses (a real of -inf) is named and kept whole as a proxy.
`cadhost convert --force` names the damage and exits non-zero, and every other record of the
sample comes back (compared with the independent reader, as samples_round_trip does).
"""
import pathlib
import re
import struct
import subprocess
import zlib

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


def marked_record(lines, marker):
    """(index of the 0 line, handle, index of the marker's code line) of the first record with
    the subclass marker."""
    for _, start, groups in dxf_records(lines):
        i = start + 2
        while lines[i].strip() != "0":
            if lines[i].strip() == "100" and lines[i + 1].strip() == marker:
                return start, groups["5"], i
            i += 2
    raise LookupError(marker)


def without_marker(marker):
    def damage(lines):
        start, handle, at = marked_record(lines, marker)
        del lines[at:at + 2]
        return start, handle
    return damage


def renamed_marker(marker, name):
    def damage(lines):
        start, handle, at = marked_record(lines, marker)
        lines[at + 1] = name
        return start, handle
    return damage


def group_value(marker, code, value, nth=0, part=None):
    """The nth group of the code after the record's marker (or after its `part` marker) gets
    the value."""
    def damage(lines):
        start, handle, at = marked_record(lines, marker)
        if part is not None:
            at = start + 2
            while not (lines[at].strip() == "100" and lines[at + 1].strip() == part):
                at += 2
        seen = 0
        while True:
            at += 2
            if lines[at].strip() == "0":
                raise LookupError(f"group {code} after {marker}")
            if lines[at].strip() == code:
                if seen == nth:
                    lines[at + 1] = value
                    return start, handle
                seen += 1
    return damage


def code_line(marker, code, text):
    """The code line of the first group of the code after the record's marker is the text (no
    group code)."""
    def damage(lines):
        start, handle, at = marked_record(lines, marker)
        while lines[at].strip() != code:
            at += 2
        lines[at] = text
        return start, handle
    return damage


def owner_value(marker, value):
    """The owner group (the record's first 330) of the first record with the marker gets the value."""
    def damage(lines):
        start, handle, _ = marked_record(lines, marker)
        lines[group_line(lines, start, "330") + 1] = value
        return start, handle
    return damage


def with_groups(marker, groups):
    """The first record with the marker gets the groups at its end (extended data)."""
    def damage(lines):
        start, handle, at = marked_record(lines, marker)
        while lines[at].strip() != "0":
            at += 2
        lines[at:at] = groups
        return start, handle
    return damage


def with_xrecord(groups):
    """An XRECORD of the groups after the named-objects dictionary, which owns it."""
    def damage(lines):
        start, owner = next((i, g["5"]) for t, i, g in dxf_records(lines) if t == "DICTIONARY")
        at = start + 2
        while lines[at].strip() != "0":
            at += 2
        lines[at:at] = ["  0", "XRECORD", "  5", "FFFE0", "330", owner, "100", "AcDbXrecord", "280", "1"] + groups
        return at, "FFFE0"
    return damage


# Damaged custom records: each is refused, named with its class, and kept whole as a proxy
# (sample, what, damage, the class named).
RECORD_DAMAGES = (
    ("detailing-rectangles.dxf", "hatch-curve reactor without its marker",
     without_marker("TRVIhatchCurveReactor"), "TRVIhatchCurveReactor"),
    ("regions.dxf", "secondary scale without its marker", without_marker("TRV_CSecondaryScale"),
     "TRV_CSecondaryScale"),
    ("regions.dxf", "multiplier area without its marker", without_marker("TRV_CMultiplArea"), "TRV_CMultiplArea"),
    ("regions-newer-record.dxf", "newer secondary scale without its marker", without_marker("TRV_CSecondaryScale"),
     "TRV_CSecondaryScale"),
    ("reinforcement-settings.dxf", "reinforcement parameters of another class",
     renamed_marker("TRV_CDictRcParam", "TRV_CDictRcParamX"), "TRV_CDictRcParam"),
    ("regions.dxf", "multiplier 71 = 1000000", group_value("TRV_CMultiplArea", "71", "1000000"), "TRV_CMultiplArea"),
    ("regions.dxf", "multiplier 71 = 65536", group_value("TRV_CMultiplArea", "71", "65536"), "TRV_CMultiplArea"),
    ("regions.dxf", "multiplier 71 = -32769", group_value("TRV_CMultiplArea", "71", "-32769"), "TRV_CMultiplArea"),
    ("regions.dxf", "secondary scale's region 71 = 1000000",
     group_value("TRV_CSecondaryScale", "71", "1000000", part="TRV_CRegion"), "TRV_CSecondaryScale"),
    ("reinforcement-settings.dxf", "mesh style 90 = 4294967295",
     group_value("TRV_CMeshStyle", "90", "4294967295", nth=1), "TRV_CMeshStyle"),
    ("reinforcement-settings.dxf", "reinforcement parameters 90 = 4294967295",
     group_value("TRV_CDictRcParam", "90", "4294967295", nth=1), "TRV_CDictRcParam"),
    ("reinforcement-barmarks.dxf", "bar-mark view 90 = 4294967295",
     group_value("TRV_CRcBMView", "90", "4294967295", nth=1), "TRV_CRcBMView"),
    ("reinforcement-barmarks.dxf", "bar-mark variable table 90 = 4294967295",
     group_value("TRV_CRcBMStVar", "90", "4294967295", nth=1), "TRV_CRcBMStVar"),
    # No writer files more ids than the list's length: the id would be dropped unseen.
    ("reinforcement-barmarks.dxf", "laying line's list length 0 below its one id",
     group_value("TRV_CRcSLView", "90", "0", nth=5), "TRV_CRcSLView"),
)


# Custom records whose groups the DXF tag layer cannot turn into items (a real group that is no
# finite number, an integer group of a real or of 33 bits, a code line that is no group code, an
# owner that is no handle): each is named and kept whole as a proxy, through DXF and the native
# format, and every record that names it keeps its link (sample, what, damage, the record named).
TAG_DAMAGES = (
    ("reinforcement-layings.dxf", "bar mark 40 = -inf", group_value("TRV_CBarMark", "40", "-inf"),
     "TRV_B_CADSRC_BARMARK"),
    ("reinforcement-barmarks.dxf", "state-variant table 40 = nan", group_value("TRV_CRcBMStVar", "40", "nan"),
     "TRV_B_CADSRC_BARMARK_STVAR"),
    ("road-profile.dxf", "gradient 70 = 1e3", group_value("TRV_CVGrad", "70", "1e3"), "TRV_V_GRADIENT"),
    ("axes.dxf", "axis 71 = 8589934592", group_value("TRV_AXIS", "71", "8589934592"), "TRV_AXIS"),
    # Its set of bars, which cannot ask it for the laying type, files its list as it came.
    ("reinforcement-barmarks.dxf", "laying line 50 = -inf", group_value("TRV_CRcSLView", "50", "-inf"),
     "TRV_B_CADSRC_SETLIST_VIEW"),
    ("reinforcement-layings.dxf", "bar mark's code 90 = 99999999999", code_line("TRV_CBarMark", "90", "99999999999"),
     "TRV_B_CADSRC_BARMARK"),
    # Its views keep their link to it.
    ("reinforcement-layings.dxf", "bar mark's owner ZZ", owner_value("TRV_CBarMark", "ZZ"), "TRV_B_CADSRC_BARMARK"),
)


# A link that names a handle no record has (a custom record's owning link, a handle of extended
# data or of XRECORD data) is named with the record that holds it, and the record kept (sample,
# what, damage, the record named, the exit status: 1 for damage, 0 where the handle is another
# application's data, which goes back as written in a notice; what is said, whether the native copy
# names it again: it keeps the missing handle, which its reader takes; what reading the DXF written
# says where the record's own rule erases it there: that copy links it to nothing).
LINK_DAMAGES = (
    ("reinforcement-barmarks.dxf", "state-variant table of a missing bar mark",
     group_value("TRV_CRcBMStVar", "330", "FFFF0"), "TRV_B_CADSRC_BARMARK_STVAR", 1,
     "(handle FFFF0): handle referred to by TRV_B_CADSRC_BARMARK_STVAR", False,
     "the table names no bar mark (its link is null): erased on reading"),
    ("reinforcement-barmarks.dxf", "thread's extended data naming a missing record",
     with_groups("TRV_CRcThread", ["1001", "ACAD", "1005", "FFFF0"]), "TRV_B_CADSRC_THREAD", 0,
     "notice: 1 record: handle referred to by TRV_B_CADSRC_THREAD", False, None),
    ("reinforcement-barmarks.dxf", "thread's extended data 1005 = ZZ",
     with_groups("TRV_CRcThread", ["1001", "ACAD", "1005", "ZZ"]), "TRV_B_CADSRC_THREAD", 1,
     "extended data: group 1005 holds \"ZZ\", which is no handle", False, None),
    ("reinforcement-barmarks.dxf", "XRECORD naming a missing record", with_xrecord(["480", "FFFF1"]), "XRECORD", 0,
     "notice: 1 record: handle referred to by XRECORD FFFE0", False, None),
    # 390-399 hold a handle as text, as 1005 does.
    ("reinforcement-barmarks.dxf", "XRECORD's 390 naming a missing record", with_xrecord(["390", "FFFF1"]),
     "XRECORD", 0, "notice: 1 record: handle referred to by XRECORD FFFE0", False, None),
    ("reinforcement-barmarks.dxf", "XRECORD's 399 = ZZ", with_xrecord(["399", "ZZ"]), "XRECORD", 1,
     "(XRECORD FFFE0): group 399 holds \"ZZ\", which is no handle; kept as written", False, None),
)


# Records a `.cdw` read makes: they come below the seed of the DXF written from it (sample,
# what, damage, a name the record made holds). A mark without its chain moves to a layer of its
# own with a new chain.
def mark_out_of_its_chain(lines):
    """The first mark's chain link null, and its chain no longer listing it."""
    start, handle = group_value("TRV_CHoehenKote", "330", "0")(lines)
    chain = next(i for t, i, g in dxf_records(lines) if t == "TRV_HOEHENKOTENKETTE")
    at = group_line(lines, chain, "91")
    lines[at + 1] = str(int(lines[at + 1]) - 1)
    entry = next(i for i in range(at + 2, len(lines), 2) if lines[i].strip() == "330" and lines[i + 1].strip() == handle)
    del lines[entry:entry + 2]
    return start, handle


MADE_ON_READING = (
    ("detailing-elevation-marks.dxf", "mark without its chain", mark_out_of_its_chain, "TRV_DAMAGED_LM"),
)


def seed_problems(found):
    """A $HANDSEED at or below a record's handle: a program that trusts it gives a new object a
    handle the file has."""
    seed = found["$HANDSEED"][0][1]
    return [f"$HANDSEED {seed} is not above the record {key}" for key in found
            if not key.startswith("$") and ":" not in key and int(key, 16) >= int(seed, 16)]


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


def convert_damaged(cadhost, work, stem, name, lines):
    """The damaged lines written as a copy of the sample and converted: (copy, its
    conversion, exit code, messages)."""
    source = work / f"{stem}-{name.replace(' ', '-').replace('=', '')}.dxf"
    source.write_text("\n".join(lines), encoding="cp1252")
    target = work / (source.stem + "-read.dxf")
    code, err = convert(cadhost, source, target)
    return source, target, code, err


def check_records(cadhost, examples, work):
    """Each damaged custom record: exit 1, the record named at its line with its class, the
    record kept whole as a proxy and the rest of the sample as it was."""
    problems = []
    for sample, name, damage, class_name in RECORD_DAMAGES:
        original = records(examples / sample)
        lines = (examples / sample).read_text(encoding="cp1252").split("\n")
        start, handle = damage(lines)
        source, target, code, err = convert_damaged(cadhost, work, pathlib.Path(sample).stem, name, lines)
        label = f"{sample} with a {name}"
        if code != 1 or f"line {start + 1} " not in err or class_name not in err:
            problems.append(f"{label}: exit {code}, the record at line {start + 1} not named: {err.strip()!r}")
        if "Sanitizer" in err or "runtime error" in err:
            problems.append(f"{label}: a sanitizer report: {err.strip()!r}")
        written = records(target)
        problems += [f"{label}: {p}" for p in seed_problems(written)]
        copy = without_graphics(written)
        if owned_elsewhere(copy.get(handle, [])) != owned_elsewhere(without_graphics(records(source))[handle]):
            problems.append(f"{label}: the record is not kept as it was read: {copy.get(handle, [])[:6]}")
        problems += [f"{label}: {p}" for p in kept_records(without_graphics(original), copy, handle, handle)]
    return problems


def check_tag_damages(cadhost, examples, work):
    """Each record the tag layer refuses: exit 1, named, kept as it came through DXF and the
    native format; no other record changes, the links to it included."""
    problems = []
    for sample, name, damage, named in TAG_DAMAGES:
        lines = (examples / sample).read_text(encoding="cp1252").split("\n")
        start, handle = damage(lines)
        source, target, code, err = convert_damaged(cadhost, work, pathlib.Path(sample).stem, name, lines)
        native = target.with_suffix(".cdw")
        back = target.with_suffix(".cdw.dxf")
        code2, err2 = convert(cadhost, source, native)
        code3, err3 = convert(cadhost, native, back)
        label = f"{sample} with a {name}"
        if f"line {start + 1} ({named} {handle})" not in err:
            problems.append(f"{label}: the record at line {start + 1} not named: {err.strip()!r}")
        for route, exit_code, said in (("DXF", code, err), (".cdw", code2, err2), ("back from .cdw", code3, err3)):
            if exit_code != 1 or f" {handle})" not in said or "kept unchanged as a proxy" not in said:
                problems.append(f"{label} {route}: exit {exit_code}, the record not named as kept: {said.strip()!r}")
        read = without_graphics(records(source))
        # The graphics a neighbour could not draw without the record go through .cdw as through DXF.
        written_from = {"DXF": records(target), "through .cdw": records(back)}
        direct, through = graphics_of(written_from["DXF"]), graphics_of(written_from["through .cdw"])
        problems += [f"{label}: {key} has other graphics through .cdw than in DXF"
                     for key in direct if direct[key] != through.get(key)]
        for route, written in written_from.items():
            problems += [f"{label} {route}: {p}" for p in seed_problems(written)]
            got = without_graphics(written)
            if got.get(handle) != read[handle]:
                problems.append(f"{label} {route}: the record is not kept as it came: {got.get(handle, [])[:6]}")
            problems += [f"{label} {route}: {p}" for p in kept_records(read, got, handle, None)]
    return problems


def check_orphaned_table(cadhost, examples, work):
    """A state-variant table whose link to its bar mark is null is no damage. Read from DXF it
    erases itself, and a notice names it (exit 0, converted without it); read from the native
    format it stays while the bar mark's companion is not there, and nothing is said."""
    problems = []
    sample = examples / "reinforcement-barmarks.dxf"
    lines = sample.read_text(encoding="cp1252").split("\n")
    start, handle, at = marked_record(lines, "TRV_CRcBMStVar")
    mark = int(lines[group_line(lines, at, "330") + 1], 16)
    group_value("TRV_CRcBMStVar", "330", "0")(lines)
    source = work / "barmarks-orphaned-table.dxf"
    source.write_text("\n".join(lines), encoding="cp1252")
    run = subprocess.run([cadhost, "convert", str(source), str(work / "orphaned-read.dxf")], capture_output=True,
                         text=True)
    said = f"notice: (TRV_B_CADSRC_BARMARK_STVAR {handle}): the table names no bar mark (its link is null): erased"
    if run.returncode != 0 or said not in run.stderr or handle in records(work / "orphaned-read.dxf"):
        problems.append(f"orphaned table through DXF: exit {run.returncode}, not erased with {said!r}: "
                        f"{run.stderr.strip()!r}")

    native = work / "barmarks-orphaned-table.cdw"
    convert(cadhost, sample, native)
    data = bytearray(native.read_bytes())
    record_at, _, found = native_record(data, int(handle, 16))
    link = next(offset for offset, kind, value in found if kind == 17 and value == mark)
    data[link + 1] = 0
    with_checksum(data, record_at)
    native.write_bytes(bytes(data))
    back = work / "orphaned-native.dxf"
    run = subprocess.run([cadhost, "convert", str(native), str(back)], capture_output=True, text=True)
    if run.returncode != 0 or run.stderr or records(back).get(handle, [(0, None)])[0] != (0, "TRV_B_CADSRC_BARMARK_STVAR"):
        problems.append(f"orphaned table through .cdw: exit {run.returncode}, not kept silently: {run.stderr.strip()!r}")
    return problems


def check_link_damages(cadhost, examples, work):
    """Each record of a missing link: exit 1 (0 for another application's data, in a notice),
    named with the record, and the record still there in DXF and through the native format, read
    again from either (but where its own rule erases it from the DXF copy, with a notice)."""
    problems = []
    for sample, name, damage, named, status, said, native_named, erased in LINK_DAMAGES:
        lines = (examples / sample).read_text(encoding="cp1252").split("\n")
        _, handle = damage(lines)
        source, target, code, err = convert_damaged(cadhost, work, pathlib.Path(sample).stem, name, lines)
        label = f"{sample} with a {name}"
        if code != status or said not in err or named not in err:
            problems.append(f"{label}: exit {code}, the record not named: {err.strip()!r}")
        native = target.with_suffix(".cdw")
        convert(cadhost, source, native)
        for route, copy in (("DXF", target), (".cdw", native)):
            again = work / (copy.name + ".again.dxf")
            code, err = convert(cadhost, copy, again)
            problems += [f"{label} read again from {route}: {p}" for p in seed_problems(records(again))]
            there = any(groups[0] == (0, named) for key, groups in records(again).items() if key == handle)
            if route == "DXF" and erased is not None:
                if code != 0 or there or erased not in err:
                    problems.append(f"{label} read again from DXF: exit {code}, not erased with its notice: "
                                    f"{err.strip()!r}")
                continue
            # The DXF copy holds the missing handle as the damaged text did: it is named alike.
            told = code == (status if route == "DXF" else 1) and named in err
            if told != (route == "DXF" or native_named) or not there:
                problems.append(f"{label} read again from {route}: exit {code}, the record lost: {err.strip()!r}")
    return problems


def check_made_on_reading(cadhost, examples, work):
    """Each sample whose `.cdw` read makes records: converted through `.cdw` to DXF, exit 0, the
    records made there and the seed above every handle."""
    problems = []
    for sample, name, damage, made in MADE_ON_READING:
        lines = (examples / sample).read_text(encoding="cp1252").split("\n")
        damage(lines)
        source, target, _, _ = convert_damaged(cadhost, work, pathlib.Path(sample).stem, name, lines)
        native, back = target.with_suffix(".cdw"), target.with_suffix(".cdw.dxf")
        convert(cadhost, source, native)
        code, err = convert(cadhost, native, back)
        found = records(back)
        label = f"{sample} with a {name} through .cdw"
        if code != 0 or not any((2, made) in groups for groups in found.values()):
            problems.append(f"{label}: exit {code}, no record holds {made}: {err.strip()!r}")
        problems += [f"{label}: {p}" for p in seed_problems(found)]
    return problems


def entity_part(groups):
    """Where the entity part of a custom entity's groups begins and ends; (0, 0) for others."""
    if not groups or not groups[0][1].startswith("TRV") or (100, "AcDbEntity") not in groups:
        return 0, 0
    part = groups.index((100, "AcDbEntity"))
    return part, next((i for i in range(part + 1, len(groups)) if groups[i][0] == 100), len(groups))


def without_graphics(found):
    """The records without the entities' proxy graphics (92, 310 in the entity part), which
    draw what the refused record no longer adds to its neighbours."""
    kept = {}
    for key, groups in found.items():
        part, end = entity_part(groups)
        kept[key] = groups[:part] + [g for g in groups[part:end] if g[0] not in (92, 310)] + groups[end:]
    return kept


def graphics_of(found):
    """The proxy graphics of every custom entity."""
    found = {key: groups[slice(*entity_part(groups))] for key, groups in found.items()}
    return {key: [g for g in part if g[0] in (92, 310)] for key, part in found.items()}


def owned_elsewhere(groups):
    """The record without its owner: a refused setup object gives its place in the dictionary
    to a new one, and stays as a proxy of no owner."""
    return [g for i, g in enumerate(groups) if not (g[0] == 330 and i == 2)]


def check(cadhost, examples, work):
    problems = check_records(cadhost, examples, work) + check_tag_damages(cadhost, examples, work)
    problems += check_link_damages(cadhost, examples, work) + check_standard_records(cadhost, examples, work)
    problems += check_made_on_reading(cadhost, examples, work) + check_orphaned_table(cadhost, examples, work)
    for sample in sorted(examples.glob("*.dxf")):
        original = records(sample)
        text = sample.read_text(encoding="cp1252").split("\n")
        for name, damage in DXF_DAMAGES:
            lines = list(text)
            start, lost = damage(lines)
            _, target, code, err = convert_damaged(cadhost, work, sample.stem, name, lines)
            label = f"{sample.name} with a damaged {name}"
            if code == 0 or f"line {start + 1} " not in err:
                problems.append(f"{label}: exit {code}, the damage at line {start + 1} not named: {err.strip()!r}")
            written = records(target)
            problems += [f"{label}: {p}" for p in seed_problems(written) + kept_records(original, written, lost, lost)]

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
        written = records(target)
        problems += [f"{label}: {p}" for p in
                     seed_problems(written) + kept_records(after_native_reading(original), written, None, None)]
    return problems


# ---- the native format, record by record ----

def varint(data, at):
    """The varint at `at` and where it ends."""
    value, shift = 0, 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, at


def native_sections(data):
    """(tag, offset, payload length) of every section."""
    at, found = 20, []
    while at + 12 <= len(data):
        length = struct.unpack_from("<I", data, at + 4)[0]
        found.append((bytes(data[at:at + 4]), at, length))
        at += 12 + length
    return found


COORDINATES = {8: 1, 9: 2, 10: 3, 11: 2, 12: 3}


def native_items(data, at, end):
    """(offset, type, value) of each item of a compact item stream (version 4)."""
    count, at = varint(data, at)
    found = []
    for _ in range(count):
        start, tag = at, data[at]
        kind, at = tag & 0x1F, at + 1
        if kind in COORDINATES:
            forms = tag >> 5 if kind == 8 else data[at]
            at += 0 if kind == 8 else 1
            for i in range(COORDINATES[kind]):
                form = (forms >> (2 * i)) & 3
                if form in (1, 2):
                    _, at = varint(data, at)
                elif form == 3:
                    at += 8
            value = None
        elif kind in (2, 3, 4, 5, 6) or 16 <= kind <= 20:
            value, at = varint(data, at)
        elif kind in (13, 14, 15):
            length, at = varint(data, at)
            value, at = bytes(data[at:at + length]), at + length
        else:
            value, at = data[at], at + 1
        found.append((start, kind, value))
    return found


def native_record(data, handle):
    """(offset of the section, offset of its flags byte, its items) of the object record."""
    for tag, at, length in native_sections(data):
        if tag != b"OBJ ":
            continue
        h, p = varint(data, at + 12)
        if h != handle:
            continue
        _, p = varint(data, p)
        _, p = varint(data, p)
        flags_at = p
        end = at + 12 + length
        if data[p] & 0x06:
            length, p = varint(data, p + 1)
            end = p + length
        else:
            p += 1
        return at, flags_at, native_items(data, p, end)
    raise LookupError(handle)


def with_checksum(data, at):
    """The record's checksum made again, as the reader checks it: only its fields are wrong."""
    length = struct.unpack_from("<I", data, at + 4)[0]
    struct.pack_into("<I", data, at + 8, zlib.crc32(bytes(data[at + 12:at + 12 + length])))


def header_setting(data, name):
    for tag, at, length in native_sections(data):
        if tag == b"HEAD":
            found = native_items(data, at + 12, at + 12 + length)
            return next(found[i + 1][2] for i in range(0, len(found), 2) if found[i][2] == name)


def flags(handle, value):
    def damage(data):
        at, flags_at, _ = native_record(data, handle)
        data[flags_at] = value
        with_checksum(data, at)
    return damage


def items_owner(handle, owner):
    """The owner the record's items name (its first item) set to a handle of one byte."""
    def damage(data):
        at, _, found = native_record(data, handle)
        data[found[0][0] + 1] = owner
        with_checksum(data, at)
    return damage


def item_type(handle, index, kind):
    """The item's type changed to one of the same encoding: the class's reader refuses it."""
    def damage(data):
        at, _, found = native_record(data, handle)
        data[found[index][0]] = kind
        with_checksum(data, at)
    return damage


def size_factor(handle, value):
    """The first size factor in the record's 16-byte chunk (two reals) set to the value."""
    def damage(data):
        at, _, found = native_record(data, handle)
        chunk = next(offset for offset, kind, v in found if kind == 15 and len(v) == 16)
        struct.pack_into("<d", data, chunk + 2, value)
        with_checksum(data, at)
    return damage


# The bar-mark sample's .cdw with one record changed (what, damage, said): each is named
# (exit 1) and the forced conversion writes a .cdw that reads back whole (a record kept as a
# proxy comes back as it came, named again) and a DXF that the independent reader opens and
# audits; render writes no number that is not finite. Handles: 8 the root dictionary, 0x10 the viewport
# table record, 0x11 the layout dictionary, 0x13 the Model layout, 0x21 a text, 0x40 the
# anchor nut, 0x55 a polyline.
NATIVE_DAMAGES = (
    ("Model layout's flags erased and unknown", flags(0x13, 0x81), "(AcDbLayout 13): the record's flags (0x81)"),
    ("viewport record's flags with an unknown bit", flags(0x10, 0x09), "(AcDbViewportTableRecord 10): the record's flags"),
    ("polyline's flags erased and unknown", flags(0x55, 0x81), "(AcDbPolyline 55): the record's flags"),
    ("text's owner naming no record", items_owner(0x21, 0x7E),
     "(AcDbText 21): its items name the owner 7E (no record has it), its record 12; 12 is kept"),
    ("nut's size factor infinite", size_factor(0x40, float("inf")), "(TRV_CRcNut 40): the class's reader failed"),
    ("nut's size factor not a number", size_factor(0x40, float("nan")), "(TRV_CRcNut 40): the class's reader failed"),
    ("Model layout unreadable", item_type(0x13, 5, 2),
     "(AcDbLayout 13): does not read (eDwgObjectImproperlyRead); a new layout \"Model\" in its place keeps the block 12"),
    ("layout dictionary unreadable", item_type(0x11, 4, 1),
     "(AcDbDictionary 11): does not read (eDwgObjectImproperlyRead); a new dictionary in its place keeps the 2 of 2"),
    ("root dictionary unreadable", item_type(8, 4, 1),
     "(AcDbDictionary 8): does not read (eDwgObjectImproperlyRead); a new dictionary in its place keeps the 4 of 4"),
)


def layout_link_to_itself(name):
    """The layout's link to its block (its last 330) names the layout itself."""
    def damage(lines):
        for record, start, groups in dxf_records(lines):
            if record != "LAYOUT":
                continue
            at, last, named = start + 2, None, False
            while lines[at].strip() != "0":
                code, value = lines[at].strip(), lines[at + 1].strip()
                last = at if code == "330" else last
                named = named or (code == "1" and value == name)
                at += 2
            if named:
                handle = groups["5"]
                break
        lines[last + 1] = handle
        return handle
    return damage


LAYOUT_DAMAGES = (
    ("Model", layout_link_to_itself("Model"), "layout \"Model\" names the layout itself as its block; set to the block 12"),
    ("Layout1", layout_link_to_itself("Layout1"),
     "layout \"Layout1\" names the layout itself as its block; set to the block 14"),
)


def independent_reader_problems(path):
    """What the independent reader refuses of the file, or finds in its audit."""
    import ezdxf
    try:
        doc = ezdxf.readfile(str(path))
    except Exception as error:  # noqa: BLE001 - any refusal is the finding
        return [f"ezdxf refuses it: {type(error).__name__}: {error}"]
    auditor = doc.audit()
    return [f"ezdxf audit: {e.message}" for e in auditor.errors] + (
        [] if {"Model", "Layout1"} <= set(doc.layout_names()) else [f"layouts {doc.layout_names()}"])


NOT_FINITE = re.compile(r"(?<![A-Za-z])-?(nan|inf)(?![A-Za-z])")


def check_standard_records(cadhost, examples, work):
    problems = []
    sample = examples / "reinforcement-barmarks.dxf"
    native = work / "barmarks-standard.cdw"
    convert(cadhost, sample, native)
    original = bytes(native.read_bytes())
    for name, damage, said in NATIVE_DAMAGES:
        data = bytearray(original)
        damage(data)
        stem = "barmarks-" + name.replace(" ", "-").replace("'", "")
        source = work / (stem + ".cdw")
        source.write_bytes(bytes(data))
        label = f"{sample.name} through .cdw with the {name}"
        code, err = convert(cadhost, source, work / (stem + "-read.cdw"))
        if code != 1 or said not in err:
            problems.append(f"{label}: exit {code}, not named as {said!r}: {err.strip()!r}")
        again = subprocess.run([cadhost, "audit", str(work / (stem + "-read.cdw"))], capture_output=True, text=True)
        proxy = "kept unchanged as a proxy" in err
        if again.returncode != (1 if proxy else 0) or proxy and said not in again.stderr:
            problems.append(f"{label}: the .cdw written reads back damaged: {again.stderr.strip()!r}")
        elif header_setting(bytearray((work / (stem + "-read.cdw")).read_bytes()), b"HANDSEED") != \
                header_setting(bytearray(original), b"HANDSEED"):
            problems.append(f"{label}: the handle seed moved")
        convert(cadhost, source, work / (stem + "-read.dxf"))
        problems += [f"{label}: {p}" for p in independent_reader_problems(work / (stem + "-read.dxf"))]
        picture = work / (stem + ".svg")
        subprocess.run([cadhost, "render", str(source), "-o", str(picture)], capture_output=True, text=True)
        if not picture.exists() or NOT_FINITE.search(picture.read_text()):
            problems.append(f"{label}: no picture, or a number that is not finite in it")
    text = sample.read_text(encoding="cp1252").split("\n")
    for name, damage, said in LAYOUT_DAMAGES:
        lines = list(text)
        damage(lines)
        source, target, code, err = convert_damaged(cadhost, work, sample.stem, f"layout {name} its own block", lines)
        label = f"{sample.name} with layout {name} as its own block"
        if code != 1 or said not in err:
            problems.append(f"{label}: exit {code}, not named as {said!r}: {err.strip()!r}")
        problems += [f"{label}: {p}" for p in independent_reader_problems(target)]
    return problems
