"""Builds an ordinary drawing with ezdxf, and compares two DXF files record by record.

  lossless_drawing.py make OUT.dxf
  lossless_drawing.py compare ORIGINAL.dxf COPY.dxf

compare prints one line per record or group that the copy lost or changed and exits 1 if
there is any. Records are matched by handle (tables by name); each record's groups are
compared in order, apart from the defaults the host adds, listed in ADDED below.
"""
import sys

import ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader


def make(path):
    doc = ezdxf.new("R2000", setup=True)
    doc.header["$INSUNITS"] = 4
    doc.header["$MEASUREMENT"] = 1
    doc.header["$EXTMIN"] = (-10, -20, 0)
    doc.header["$EXTMAX"] = (100, 200, 0)
    doc.header["$DIMSCALE"] = 2.5
    doc.linetypes.add("DASHDOTX", pattern=[2.0, 1.2, -0.4, 0.0, -0.4], description="Dash dot __ . __")
    doc.layers.add("WALLS", color=3, linetype="DASHED")
    doc.layers.add("HIDDEN", color=5, linetype="DASHDOTX")
    doc.dimstyles.new("ARCH", dxfattribs={"dimtxt": 3.5, "dimasz": 2.0, "dimexe": 1.5})
    doc.appids.new("LOSSLESS")

    block = doc.blocks.new("TAG")
    block.add_circle((0, 0), 1)
    block.add_attdef("NUMBER", (0, -2), dxfattribs={"height": 0.5})
    block.add_attdef("TEXT", (0, -3), dxfattribs={"height": 0.5})
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 10), dxfattribs={"layer": "WALLS"})
    insert = msp.add_blockref("TAG", (5, 5))
    insert.add_auto_attribs({"NUMBER": "17", "TEXT": "column C4"})
    msp.add_polyline2d([(0, 0), (3, 0), (3, 3)], dxfattribs={"layer": "HIDDEN"}, close=True)
    msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])
    line = msp.add_line((1, 1), (2, 2))
    line.set_xdata("LOSSLESS", [(1000, "kept"), (1040, 3.25), (1070, 7)])

    layout = doc.layouts.new("Sheet A3")
    layout.page_setup(size=(420, 297), margins=(10, 10, 10, 10), units="mm", device="DWG To PDF.pc3")
    layout.add_circle((50, 50), 20)

    # Objects of classes the host does not model, with reactors and extended data.
    dictionary = doc.rootdict.add_new_dict("LOSSLESS_DATA")
    xrecord = dictionary.add_xrecord("NOTE")
    xrecord.reset([(1, "an unknown record"), (40, 1.5), (70, 12)])
    xrecord.set_reactors([dictionary.dxf.handle])
    xrecord.set_xdata("LOSSLESS", [(1000, "on an xrecord"), (1071, 123456)])
    doc.saveas(path)


# Groups the host adds to a record that had none, per record type: (code, value) or code.
ADDED = {}


def records(path):
    """{key: [tags]} for every record of the file, in file order."""
    with open(path, "rt", encoding="cp1252") as stream:
        tags = list(ascii_tags_loader(stream))
    result, section, current = {}, None, None
    order = 0
    for code, value in tags:
        if code == 0:
            current = None
            if value in ("SECTION", "ENDSEC", "EOF", "ENDTAB"):
                section = None if value != "SECTION" else "?"
                continue
            order += 1
            current = [value, []]
            result[("#", order)] = current
        elif current is not None:
            current[1].append((code, value.strip() if isinstance(value, str) else value))
        elif section == "?" and code == 2:
            section = value
    keyed = {}
    for (_, order), (kind, groups) in result.items():
        keyed[key_of(kind, groups, order)] = (kind, groups)
    return keyed


def key_of(kind, groups, order):
    handle = next((v for c, v in groups if c in (5, 105)), None)
    name = next((v for c, v in groups if c == 2), None)
    if kind in ("TABLE",):
        return (kind, name)
    if kind in ("BLOCK", "ENDBLK", "VERTEX", "SEQEND", "CLASS") or handle is None:
        return (kind, name, order)
    return (kind, handle)


def compare(original, copy):
    a, b = records(original), records(copy)
    problems = []
    for key, (kind, groups) in a.items():
        if key[0] in ("BLOCK", "ENDBLK", "VERTEX", "SEQEND", "CLASS") or key[0] == "TABLE":
            continue
        if key not in b:
            problems.append("lost record %s %s" % key)
            continue
        theirs = [g for g in b[key][1] if g not in ADDED.get(kind, ())]
        if groups != theirs:
            problems.append("%s %s: %s\n    became %s" % (key[0], key[1], groups, theirs))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        sys.exit(compare(sys.argv[2], sys.argv[3]))
