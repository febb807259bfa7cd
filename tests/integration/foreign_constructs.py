"""Constructs that other CAD programs and DXF libraries write, one small drawing each, as the
independent reader (ezdxf) makes them or as the DXF reference gives them by hand: every verb
reads each with exit 0 (1 where a row names damage, converted with --force), and each comes back
record for record (and section for section for the sections kept whole) through DXF and through
the native format, as the independent reader sees the files, which it opens with a clean audit;
the seed of each file written lies above every handle the file holds (but the last of the range,
which no seed lies above).

usage: foreign_constructs.py CADHOST WORK_DIR
"""
import pathlib
import re
import struct
import subprocess
import sys
import zlib

import ezdxf
from ezdxf import recover
from ezdxf.entities import MText

from damaged_samples import header_setting, native_items, native_sections, varint, with_checksum
from every_attribute import differences, drawing
from foreign_handle_rows import ROWS as HANDLE_ROWS
from foreign_table_rows import ROWS as TABLE_ROWS
from samples_round_trip import records


def embedded_objects(path):
    """R2018: the columns of an MTEXT follow its groups as an embedded object (101), and so
    does the text of a multi-line attribute definition and attribute; their groups reuse the
    codes of the record's own."""
    doc = ezdxf.new("R2018")
    space = doc.modelspace()
    space.add_mtext_static_columns(["first column", "second column"], width=5, gutter_width=1, height=10,
                                   dxfattribs={"insert": (1, 2)})
    space.add_mtext_dynamic_manual_height_columns("flowing text " * 20, width=4, gutter_width=0.5,
                                                 heights=[3, 4], dxfattribs={"insert": (20, 2)})
    def note():
        text = MText.new(dxfattribs={"insert": (5, 5), "char_height": 0.5, "width": 4})
        text.text = "a note\\Pof two lines " + "long " * 60
        return text
    label = doc.blocks.new("LABEL")
    label.add_attdef("NOTE", (0, 0), dxfattribs={"prompt": "the note"}).embed_mtext(note())
    insert = space.add_blockref("LABEL", (30, 0))
    insert.add_attrib("NOTE", "", (30, 0)).embed_mtext(note())
    doc.saveas(path)


def solid_modeler_data(path):
    """R2013: a 3DSOLID (a REGION, a BODY) keeps its modeler data in the ACDSDATA section,
    whose record names it."""
    doc = ezdxf.new("R2013")
    space = doc.modelspace()
    for add in (space.add_3dsolid, space.add_region, space.add_body):
        add().sab = bytes(range(256)) * 2
    doc.saveas(path)


def hatch_spline_edges(path):
    """R2010: a spline edge carries its fit point count (97) even without fit points, and with
    them the fit points (11) and the end tangents (12, 13); an edge follows each spline."""
    doc = ezdxf.new("R2010")
    hatch = doc.modelspace().add_hatch(color=3)
    edges = hatch.paths.add_edge_path()
    edges.add_spline(control_points=[(0, 0), (2, 3), (4, 3), (6, 0)], degree=3)
    edges.add_line((6, 0), (6, -2))
    edges.add_spline(fit_points=[(6, -2), (3, -3), (0, -2)], control_points=[(6, -2), (4, -3), (2, -3), (0, -2)],
                     start_tangent=(-1, -1), end_tangent=(-1, 1), degree=3)
    edges.add_line((0, -2), (0, 0))
    doc.saveas(path)


def thumbnail(path):
    """The preview image, a section of its own before EOF (byte count, then the bitmap)."""
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (1, 1))
    doc.saveas(path)
    image = bytes([0x28, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0]) + bytes(range(40))
    hexed = image.hex().upper()
    section = "  0\nSECTION\n  2\nTHUMBNAILIMAGE\n 90\n%d\n" % len(image) + \
        "".join("310\n%s\n" % hexed[i:i + 64] for i in range(0, len(hexed), 64)) + "  0\nENDSEC\n"
    text = path.read_text(encoding="cp1252")
    at = text.rindex("  0\nEOF")
    path.write_text(text[:at] + section + text[at:], encoding="cp1252")


def viewport_twist_past_float_range(path):
    """A layout viewport turned by 1e308 degrees, a finite number whose radians the usual
    product overflows: read, drawn and written as it came through DXF and the native format."""
    doc = ezdxf.new("R2000")
    doc.modelspace().add_circle((0, 0), 5)
    viewport = doc.layouts.get("Layout1").add_viewport(center=(100, 100), size=(100, 80), view_center_point=(0, 0),
                                                       view_height=20)
    viewport.dxf.view_twist_angle = 1e308
    doc.saveas(path)


ROWS = [
    ("Embedded objects: MTEXT columns, multi-line attributes (R2018)", embedded_objects),
    ("3DSOLID, REGION and BODY with their modeler data (R2013)", solid_modeler_data),
    ("HATCH with spline edges (R2010)", hatch_spline_edges),
    ("THUMBNAILIMAGE", thumbnail),
    ("VIEWPORT turned past float range", viewport_twist_past_float_range),
] + list(TABLE_ROWS) + list(HANDLE_ROWS)


def run(cadhost, *args):
    done = subprocess.run([cadhost, *map(str, args)], capture_output=True, text=True)
    return done.returncode, done.stderr


def said(err):
    """What standard error holds beyond notices."""
    return [line for line in err.splitlines() if ": notice: " not in line]


def without_links(found, dropped):
    """The records without the reactors (330 in {ACAD_REACTORS) and extension dictionaries (360
    in {ACAD_XDICTIONARY) naming one of the handles, and without the groups they leave empty."""
    links = {"{ACAD_REACTORS": 330, "{ACAD_XDICTIONARY": 360}
    kept = {}
    for key, groups in found.items():
        out, braced, start = [], None, 0
        for code, value in groups:
            if code == 102 and value in links:
                braced, start = value, len(out)
            elif code == 102 and value == "}" and braced is not None:
                if len(out) == start + 1:
                    del out[start:]
                    braced = None
                    continue
                braced = None
            elif braced is not None and code == links[braced] and value in dropped:
                continue
            out.append((code, value))
        kept[key] = out
    return kept


def without_new_handles(found, other):
    """The records without the handle groups of those the other drawing holds under another
    handle or none: records that get a new handle."""
    return {key: [g for g in groups if key in other or g != (5, key)] for key, groups in found.items()}


HANDLE = re.compile(r"[0-9A-Fa-f]{1,16}")


LAST_HANDLE = 0xFFFFFFFFFFFFFFFF


def seed_problems(path, seed=None):
    """A $HANDSEED at or below a handle the file holds, a record's own or a reference's: the next
    record a program makes takes it, and a reference kept as written then names that record. No
    seed lies above the last handle of the range: a seed below it passes over it. With a seed
    given, that one (a native file's, which holds the same handles) against the file's."""
    found = records(path)
    seed = int(found["$HANDSEED"][0][1], 16) if seed is None else seed
    return [f"$HANDSEED {seed:X} is not above {value}, which {key} holds in group {code}"
            for key, groups in found.items() if not key.startswith("$") for code, value in groups
            if (code in (5, 105, 480, 481, 1005) or 320 <= code <= 369 or 390 <= code <= 399)
            and HANDLE.fullmatch(value) and int(value, 16) >= seed
            and (int(value, 16) != LAST_HANDLE or seed == LAST_HANDLE)]


def with_native_seed(path, seed):
    """The native file's HANDSEED set to the seed, its header's checksum made again: as a build
    that did not raise the seed above the handles kept as written wrote it."""
    data = bytearray(path.read_bytes())
    at, length = next((at, length) for tag, at, length in native_sections(data) if tag == b"HEAD")
    found = native_items(data, at + 12, at + 12 + length)
    start = next(found[i + 1][0] for i in range(0, len(found), 2) if found[i][2] == b"HANDSEED")
    _, end = varint(data, start + 1)
    value = bytearray()
    while seed >= 0x80:
        value.append(seed & 0x7F | 0x80)
        seed >>= 7
    data[start + 1:end] = value + bytes([seed])
    struct.pack_into("<I", data, at + 4, length + len(value) + 1 - (end - start - 1))
    with_checksum(data, at)
    path.write_bytes(data)


def told(cadhost, original, name, expect):
    """Each wanted text is in a notice that `info --verbose` gives, each damage text in a message
    that is no notice; exit 1 where damage is named, else 0."""
    damage = expect.get("damage", [])
    code, err = run(cadhost, "info", "--verbose", original)
    lines = err.splitlines()
    problems = [] if code == (1 if damage else 0) else [f"{name}: info: exit {code}, stderr {err.strip()!r}"]
    problems += [f"{name}: no notice holds {text!r}: stderr {err.strip()!r}" for text in expect.get("notices", [])
                 if not any(text in line for line in lines if ": notice: " in line)]
    problems += [f"{name}: no message holds {text!r}: stderr {err.strip()!r}"
                 for text in damage if not any(text in line for line in said(err))]
    return problems


def check(cadhost, work, name, make):
    stem = "".join(c if c.isalnum() else "_" for c in name)
    original = work / (stem + ".dxf")
    expect = make(original) or {}
    damage = expect.get("damage", [])
    status = 1 if damage else 0
    problems = told(cadhost, original, name, expect)
    for verb in (["info"], ["list"], ["audit"], ["render", "-o", work / (stem + ".svg")]):
        code, err = run(cadhost, verb[0], original, *verb[1:])
        if code != status:
            problems.append(f"{name}: {verb[0]}: exit {code}, stderr {err.strip()!r}")
    direct, native, through = work / (stem + "-copy.dxf"), work / (stem + ".cdw"), work / (stem + "-cdw.dxf")
    # A damaged drawing is written with --force, which says so.
    forced = ["--force"] if damage else []
    # Written again from the native file, where a row lowers its seed.
    again = work / (stem + "-cdw.cdw")
    conversions = [(original, direct, status), (original, native, status), (native, through, 0)]
    if "native seed" in expect:
        conversions.append((native, again, 0))
    for source, target, wanted in conversions:
        code, err = run(cadhost, "convert", *(forced if source == original else []), source, target)
        if target == native and "native seed" in expect and native.exists():
            with_native_seed(native, expect["native seed"])
        beyond = [line for line in said(err) if not any(text in line for text in damage)
                  and not (forced and " written with the damaged " in line)]
        if code != wanted or beyond:
            problems.append(f"{name}: {source.name} -> {target.name}: exit {code}, stderr {err.strip()!r}")
    for copy, route in ((direct, "DXF"), (through, ".cdw")):
        if not copy.exists():
            continue
        expected, found = without_links(drawing(original), expect.get("dropped", set())), drawing(copy)
        if expect.get("new handles"):
            expected, found = without_new_handles(expected, found), without_new_handles(found, expected)
        problems += [f"{name} via {route}: {line}" for line in differences(expected, found, route)]
        problems += [f"{name} via {route}: {line}" for line in seed_problems(copy)]
        if copy == through and again.exists():
            seed = header_setting(again.read_bytes(), b"HANDSEED")
            problems += [f"{name} via .cdw to .cdw: {line}" for line in seed_problems(copy, seed)]
        _, auditor = recover.readfile(copy)
        problems += [f"{name} via {route}: ezdxf audit: {error.message}" for error in auditor.errors]
    return problems


def main():
    cadhost, work = sys.argv[1], pathlib.Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    problems = []
    for name, make in ROWS:
        problems += check(cadhost, work, name, make)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
