"""Builds drawings with ezdxf, and compares two DXF files record by record.

  lossless_drawing.py make OUT.dxf
  lossless_drawing.py codes OUT.dxf
  lossless_drawing.py version OUT.dxf VERSION
  lossless_drawing.py views OUT.dxf VERSION
  lossless_drawing.py compare ORIGINAL.dxf COPY.dxf

make: an ordinary drawing. codes: a group of each end of every range of the DXF reference's
table of group codes, in an XRECORD, in extended data and in the header. version: a few
entities in a new drawing of that version (R2000 ... R2018). views: a saved view and a named UCS
with extended data, an extension dictionary and reactors, proxy graphics switched off.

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
    doc.layers.add("ORANGE", true_color=ezdxf.colors.rgb2int((255, 128, 0)))
    # ezdxf puts a layout's main viewport on this layer without a record of it; the reader
    # would make one and say so.
    doc.layers.add("VIEWPORTS")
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
    msp.add_line((2, 0), (4, 0), dxfattribs={"layer": "ORANGE", "true_color": ezdxf.colors.rgb2int((10, 200, 30))})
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


# Every range of the reference's table of group codes by its first and last code, with a
# value of its kind at the kind's ends; handles (None) name the dictionary that owns the
# record. Codes that structure a record (0, 5, 100, 102, 105) and comments (999, which the
# file holds apart) are left to the records around it.
CODE_RANGES = [
    (1, "one"), (9, "nine"),
    (10, (1.5, -2.0, 3.0)), (18, (4.0, 5.0, 6.0)), (38, 0.25), (59, -1e-300),
    (60, -32768), (79, 32767),
    (90, -2147483648), (99, 2147483647),
    (110, (1.0, 2.0, 3.0)), (112, (7.0, 8.0, 9.0)), (113, 1e300), (149, -0.1),
    (160, -9223372036854775808), (169, 9223372036854775807),
    (170, -32768), (179, 32767),
    (210, (0.0, 0.0, 1.0)), (213, (1.0, 0.0, 0.0)), (214, 3.5), (239, -4.5),
    (270, -32768), (289, 32767), (290, 0), (299, 1),
    (300, "t300"), (309, "t309"), (310, b"\x00\x01\xfe"), (319, b"\xff"),
    (320, None), (329, None), (330, None), (369, None),
    (370, -32768), (389, 32767), (390, None), (399, None), (400, -32768), (409, 32767),
    (410, "t410"), (419, "t419"), (420, -2147483648), (429, 2147483647),
    (430, "t430"), (439, "t439"), (440, -2147483648), (449, 2147483647),
    (450, -2147483648), (459, 2147483647), (460, 0.5), (469, -0.75),
    (470, "t470"), (479, "t479"), (480, None), (481, None),
]
XDATA_CODES = [
    (1000, "text"), (1002, "{"), (1003, "0"), (1004, b"\x01\x02"), (1005, None),
    (1010, (1.0, 2.0, 3.0)), (1011, (4.0, 5.0, 6.0)), (1012, (7.0, 8.0, 9.0)), (1013, (1.0, 0.0, 0.0)),
    (1040, 1.5), (1041, 2.5), (1042, 0.5), (1070, -32768), (1070, 32767),
    (1071, -2147483648), (1071, 2147483647), (1002, "}"),
]
# A 64-bit value no 32-bit reader keeps.
REQUIRED_VERSIONS = 2**62 + 5


def make_codes(path):
    doc = ezdxf.new("R2018", setup=True)
    doc.appids.new("EVERY_RANGE")
    dictionary = doc.rootdict.add_new_dict("GROUP_CODES")
    handle = dictionary.dxf.handle
    xrecord = dictionary.add_xrecord("EVERY_RANGE")
    xrecord.reset([(code, handle if value is None else value) for code, value in CODE_RANGES])
    xrecord.set_xdata("EVERY_RANGE", [(code, handle if value is None else value) for code, value in XDATA_CODES])
    # The header holds the rest of the kinds already: texts, points, reals, 16- and 32-bit
    # integers, Booleans, handles.
    doc.header["$REQUIREDVERSIONS"] = REQUIRED_VERSIONS
    doc.saveas(path)
    # Comments may stand anywhere: before the first section and inside a record.
    with open(path, "rt", encoding="cp1252") as stream:
        text = stream.read()
    text = "999\nmade by lossless_drawing.py\n" + text.replace("100\nAcDbXrecord\n", "100\nAcDbXrecord\n999\nthe data\n", 1)
    with open(path, "wt", encoding="cp1252", newline="") as stream:
        stream.write(text)


def make_version(path, version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 5))
    msp.add_circle((3, 3), 2)
    msp.add_lwpolyline([(0, 0), (4, 0), (4, 4)], close=True)
    msp.add_text("plan", dxfattribs={"height": 1})
    if version >= "R2013":
        doc.header["$REQUIREDVERSIONS"] = REQUIRED_VERSIONS
    doc.saveas(path)


def make_views(path, version):
    doc = ezdxf.new(version)
    doc.header["$PROXYGRAPHICS"] = 0
    doc.header["$DIMSTYLE"] = "Standard"  # a new drawing names one it does not hold
    doc.appids.new("VIEWS")
    view = doc.views.new("DETAIL A", dxfattribs={
        "flags": 1, "height": 50, "width": 80, "center": (5, 6), "direction": (0, 0, 1), "target": (1, 2, 3),
        "focal_length": 35, "view_twist": 15, "ucs": 1, "ucs_origin": (1, 1, 0), "ucs_xaxis": (0, 1, 0),
        "ucs_yaxis": (-1, 0, 0), "elevation": 2.5})
    view.set_xdata("VIEWS", [(1000, "on a view"), (1070, 3)])
    view.new_extension_dict().add_xrecord("NOTE").reset([(1, "in the view's dictionary")])
    ucs = doc.ucs.new("NORTH", dxfattribs={"origin": (10, 20, 0), "xaxis": (0, 1, 0), "yaxis": (-1, 0, 0)})
    ucs.set_xdata("VIEWS", [(1000, "on a UCS")])
    ucs.set_reactors([doc.rootdict.dxf.handle])
    doc.modelspace().add_line((0, 0), (10, 5))
    doc.saveas(path)


# Groups the host adds or changes, by record type: (code, value) pairs dropped from both
# sides before comparing. The header's $HANDSEED is the copy's next free handle; the host
# writes every drawing as R2000 ($ACADVER).
ADDED = {}
HEADER_CHANGED = {"$HANDSEED", "$ACADVER"}
# Groups the host writes its own way, by record type: it counts the records of a table
# anew (70) and numbers the VIEW and UCS tables of a drawing without them; the vertices of a
# 2D polyline are owned by their polyline (330), whatever the file said.
OWN_WAY = {"TABLE": (5, 70, 100), "VERTEX": (330,), "SEQEND": (330,)}


def load(path):
    with open(path, "rt", encoding="cp1252") as stream:
        return [(code, value.strip()) for code, value in ascii_tags_loader(stream)]


def header(tags):
    """{variable: [groups]} of the HEADER section."""
    result, name, inside = {}, None, False
    for code, value in tags:
        if code == 2 and value == "HEADER":
            inside = True
        elif code == 0 and inside:
            break
        elif inside and code == 9:
            name = value
            result[name] = []
        elif inside and name:
            result[name].append((code, value))
    return result


def records(tags):
    """{key: (type, [groups])} of every record after the header. Records that follow an
    entity (ATTRIB, VERTEX, SEQEND) are keyed by that entity and their place after it, and
    lose their handle: the host numbers them anew."""
    result, current, parent, place, order = {}, None, None, 0, 0
    for code, value in tags:
        if code != 0:
            if current is not None:
                current[1].append((code, value))
            continue
        current = None
        if value in ("SECTION", "ENDSEC", "EOF", "ENDTAB", "CLASS", "BLOCK", "ENDBLK"):
            continue
        order += 1
        current = (value, [])
        if value in ("ATTRIB", "VERTEX", "SEQEND") and parent is not None:
            place += 1
            result[(value, parent, place)] = current
        else:
            result[(value, order)] = current
            place = 0
            parent = order
    keyed = {}
    for key, (kind, groups) in result.items():
        handle = next((v for c, v in groups if c in (5, 105)), None)
        if len(key) == 3:
            parent_groups = result[(None, key[1])] if (None, key[1]) in result else None
            keyed[(kind, "after", keyed_parent(result, key[1]), key[2])] = (
                kind, [g for g in groups if g[0] != 5])
        elif kind == "TABLE":
            keyed[(kind, next((v for c, v in groups if c == 2), None))] = (kind, groups)
        else:
            keyed[(kind, handle if handle is not None else key[1])] = (kind, groups)
    return keyed


def keyed_parent(result, order):
    for (value, *rest), (kind, groups) in result.items():
        if len(rest) == 1 and rest[0] == order:
            return next((v for c, v in groups if c in (5, 105)), order)
    return order


def compare(original, copy):
    ta, tb = load(original), load(copy)
    problems = []
    ha, hb = header(ta), header(tb)
    for name, groups in ha.items():
        if name in HEADER_CHANGED:
            continue
        if hb.get(name) != groups:
            problems.append("header %s: %s became %s" % (name, groups, hb.get(name)))
    a, b = records(ta), records(tb)
    for key, (kind, groups) in a.items():
        if key not in b:
            problems.append("lost record %s" % (key,))
            continue
        def kept(tags):
            return [g for g in tags if g not in ADDED.get(kind, ()) and g[0] not in OWN_WAY.get(kind, ())]
        if kept(groups) != kept(b[key][1]):
            problems.append("%s: %s\n    became %s" % (key, groups, b[key][1]))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    elif sys.argv[1] == "codes":
        make_codes(sys.argv[2])
    elif sys.argv[1] == "version":
        make_version(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "views":
        make_views(sys.argv[2], sys.argv[3])
    else:
        sys.exit(compare(sys.argv[2], sys.argv[3]))
