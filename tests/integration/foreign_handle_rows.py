"""Rows of the table of constructs other programs write (foreign_constructs.py): the handles
other writers leave. A CAD program that erases a record leaves the handles that named it: a
persistent reactor or an extension dictionary naming no record is dropped, a handle of extended
data (1005) or of XRECORD data naming none goes back as written. A writer of the older form files
records without handle groups: each gets a new handle. Each is named in a notice, and the drawing
reads with exit 0. A handle kept as written lies below the seed written. A handle group that holds
no handle, or another record's, is damage (exit 1). No seed lies above the last handle of the
range: one kept there leaves the seed where the rest put it. make(path) writes the drawing and answers what
the reader does: "notices", texts each of which a notice of `info --verbose` holds; "damage", texts
each of which a message of it that is no notice holds; "dropped", the handles whose reactors and
extension-dictionary links go; "new handles", whether records get handles the file did not give;
"native seed", the seed the native file converted from the drawing is given before it is read.
"""
import functools

import ezdxf

from foreign_table_rows import _pairs, _records, _save, _set, _table_head, _with_reactor


def _erased(space):
    """The handle of a record erased since."""
    point = space.add_point((0, 0))
    handle = point.dxf.handle
    space.delete_entity(point)
    return handle


def stale_handles(path):
    """A reactor of an image definition, a dimension style, an arc and an insert naming an
    erased record, and one of the layer table's head, of the first block's end record and of a
    block's begin record naming others, the block's end record's extension dictionary another
    (a writer keeps groups of those records as written); the dynamic-block data
    (AcDbBlockRepETag) of the insert and an application's data on a line naming another (1005);
    an XRECORD's handle groups naming one; a text's extension dictionary erased without its link."""
    doc = ezdxf.new("R2013")
    space = doc.modelspace()
    doc.appids.new("AcDbBlockRepETag")
    doc.appids.new("SURVEY")
    reactor, head_reactor = _erased(space), _erased(space)
    end_reactor, begin_reactor, end_dictionary = _erased(space), _erased(space), _erased(space)
    image_def = doc.add_image_def("plan.png", size_in_pixel=(640, 480))
    space.add_image(image_def, insert=(0, 0), size_in_units=(6.4, 4.8))
    image_def.append_reactor_handle(reactor)
    doc.dimstyles.get("Standard").append_reactor_handle(reactor)
    space.add_arc((0, 0), 1, 0, 90).append_reactor_handle(reactor)
    doc.blocks.new("DOOR").add_line((0, 0), (1, 0))
    insert = space.add_blockref("DOOR", (5, 5))
    insert.append_reactor_handle(reactor)
    representation, station, data = _erased(space), _erased(space), _erased(space)
    insert.set_xdata("AcDbBlockRepETag", [(1070, 1), (1071, 0), (1005, representation)])
    space.add_line((0, 0), (3, 4)).set_xdata("SURVEY", [(1000, "station"), (1005, station)])
    xrecord = space.add_circle((0, 0), 2).new_extension_dict().add_xrecord("SURVEY")
    xrecord.extend([(1, "point"), (330, data), (340, data), (360, data), (390, data), (480, data)])
    dictionary = space.add_text("note").new_extension_dict().dictionary.dxf.handle
    doc.saveas(path)
    pairs = _pairs(path)
    start, end = next((s, e) for s, e in _records(pairs, "DICTIONARY") if pairs[s + 1] == ["5", dictionary])
    del pairs[start:end]
    _with_reactor(pairs, _table_head(pairs, "LAYER"), head_reactor)
    _with_reactor(pairs, next(_records(pairs, "ENDBLK"))[0], end_reactor)
    door = doc.blocks.get("DOOR")
    begin = next(s for s, e in _records(pairs, "BLOCK") if ["5", door.block.dxf.handle] in pairs[s:e])
    _with_reactor(pairs, begin, begin_reactor)
    end = next(s for s, e in _records(pairs, "ENDBLK") if ["5", door.endblk.dxf.handle] in pairs[s:e])
    at = next(i for i in range(end, len(pairs)) if pairs[i][0] == "5") + 1
    pairs[at:at] = [["102", "{ACAD_XDICTIONARY"], ["360", end_dictionary], ["102", "}"]]
    _save(path, pairs)
    told = [f"(handle {reactor}): handle named as a reactor by ",
            f"(handle {head_reactor}): handle named as a reactor by TABLE {doc.layers.head.dxf.handle} (line ",
            f"(handle {end_reactor}): handle named as a reactor by ENDBLK ",
            f"(handle {begin_reactor}): handle named as a reactor by BLOCK {door.block.dxf.handle} (line ",
            f"(handle {end_dictionary}): handle named as the extension dictionary of ENDBLK {door.endblk.dxf.handle} ",
            f"(handle {dictionary}): handle named as the extension dictionary of TEXT "]
    told += [f"(handle {handle}): handle referred to by " for handle in (representation, station, data)]
    return {"notices": told, "dropped": {reactor, head_reactor, end_reactor, begin_reactor, end_dictionary, dictionary}}


def records_without_handles(path):
    """A layer, a block's begin and end records, a line and an insert without their handle
    groups."""
    doc = ezdxf.new("R2000")
    doc.layers.new("WALLS")
    doc.blocks.new("DOOR").add_line((0, 0), (1, 0))
    space = doc.modelspace()
    space.add_line((0, 0), (3, 4), dxfattribs={"layer": "WALLS"})
    space.add_blockref("DOOR", (5, 5))
    doc.saveas(path)
    pairs = _pairs(path)
    starts, bare = [], []
    kinds = (("LAYER", "WALLS"), ("BLOCK", "DOOR"), ("ENDBLK", None), ("LINE", None), ("INSERT", None))
    for kind, name in kinds:
        start, end = next((s, e) for s, e in _records(pairs, kind) if name is None or ["2", name] in pairs[s:e])
        starts.append(start)
        bare.append(next(i for i in range(start, end) if pairs[i][0] == "5"))
    for at in sorted(bare, reverse=True):
        del pairs[at]
    _save(path, pairs)
    # Each named at the line of its 0 group, the lines of the groups taken out before it gone.
    lines = [1 + 2 * (start - sum(at < start for at in bare)) for start in starts]
    return {"notices": [f"line {line} ({kind} " for line, (kind, _) in zip(lines, kinds)], "new handles": True}


def table_heads_handles_of_no_record(path):
    """The VIEW and UCS tables' heads, empty as a new drawing's: the one's handle group holds
    letters, the other's the handle of the named-objects dictionary. Damage, as on any record;
    each gets a new handle."""
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (1, 1))
    doc.saveas(path)
    pairs = _pairs(path)
    views, ucs = _table_head(pairs, "VIEW"), _table_head(pairs, "UCS")
    _set(pairs, views, views + 8, "5", "ZZ", "2")
    dictionary = doc.rootdict.dxf.handle
    _set(pairs, ucs, ucs + 8, "5", dictionary, "2")
    _save(path, pairs)
    return {"damage": [f"line {1 + 2 * views} (TABLE ZZ): bad handle \"ZZ\"; the record gets handle ",
                       f"line {1 + 2 * ucs} (TABLE {dictionary}): handle given twice; the record gets handle "],
            "new handles": True}


def handles_at_the_seed(path, layer="SURVEYED", top="343"):
    """Handles kept as written at and above the file's $HANDSEED: an XRECORD's 390 and 480, an
    application's 1005, a dimension style's arrow block (343), the group `top` the highest; and a
    line on a layer the LAYER table lacks, which the reader makes. The layer made takes none of
    them, and the seed written lies above them all."""
    doc = ezdxf.new("R2000")
    doc.appids.new("SURVEY")
    space = doc.modelspace()
    space.add_line((0, 0), (3, 4), dxfattribs={"layer": layer}).set_xdata(
        "SURVEY", [(1000, "station"), (1005, "FFFFA1")])
    xrecord = space.add_circle((0, 0), 2).new_extension_dict().add_xrecord("SURVEY")
    xrecord.extend([(1, "point"), (480, "FFFFA2"), (390, "FFFFA3")])
    doc.saveas(path)
    pairs = _pairs(path)
    seed = int(pairs[pairs.index(["9", "$HANDSEED"]) + 1][1], 16)
    # The layer made would take the seed, the first of them.
    order = [code for code in ("390", "1005", "480", "343") if code != top] + [top]
    at = {code: "%X" % (seed + order.index(code)) for code in order}
    handles = {"FFFFA3": at["390"], "FFFFA1": at["1005"], "FFFFA2": at["480"]}
    for pair in pairs:
        pair[1] = handles.get(pair[1], pair[1])
    start, end = next(_records(pairs, "DIMSTYLE"))
    _set(pairs, start, end, "343", at["343"], "2")
    _save(path, pairs)
    return {"notices": ["handle referred to by a standard record, but no record of the file has it; kept as written",
                        f"(handle {handles['FFFFA1']}): handle referred to by LINE ",
                        f"(handle {handles['FFFFA2']}): handle referred to by XRECORD {xrecord.dxf.handle} ",
                        f"(handle {handles['FFFFA3']}): handle referred to by XRECORD {xrecord.dxf.handle} "]}


def handles_above_every_record(path, top):
    """The same handles on a drawing whose reader makes no record, so that they lie above every
    record's handle; the native file converted from it is given the DXF file's seed, as builds
    that did not raise it wrote it, and read, is written with the seed above them all."""
    expect = handles_at_the_seed(path, layer="0", top=top)
    pairs = _pairs(path)
    return {**expect, "native seed": int(pairs[pairs.index(["9", "$HANDSEED"]) + 1][1], 16)}


def handles_at_the_top_of_the_range(path):
    """The last handle of the range, FFFFFFFFFFFFFFFF, kept as written by an application's 1005
    and a dimension style's arrow block (341); two lines on layers the LAYER table lacks and a
    line without a handle group, which the reader gives handles. No seed lies above that handle:
    it steers none of them, and the seed stays where the records put it."""
    top = "FFFFFFFFFFFFFFFF"
    doc = ezdxf.new("R2000")
    doc.appids.new("SURVEY")
    space = doc.modelspace()
    space.add_circle((0, 0), 1).set_xdata("SURVEY", [(1000, "station"), (1005, top)])
    for layer in ("SURVEYED", "STAKED"):
        space.add_line((0, 0), (3, 4), dxfattribs={"layer": layer})
    space.add_line((1, 0), (3, 4))
    doc.saveas(path)
    pairs = _pairs(path)
    start, end = list(_records(pairs, "LINE"))[-1]
    del pairs[next(i for i in range(start, end) if pairs[i][0] == "5")]
    start, end = next(_records(pairs, "DIMSTYLE"))
    _set(pairs, start, end, "341", top, "2")
    _save(path, pairs)
    return {"notices": [f"(handle {top}): handle referred to by a standard record",
                        f"(handle {top}): the last handle of the range: the handle seed cannot lie above it"],
            "new handles": True}


def handles_given_at_the_top_of_the_range(path, record=False):
    """Two lines on layers the LAYER table lacks and a line without a handle group, which the
    reader gives handles, where $HANDSEED is the last handle of the range (or, with `record`, a
    circle has it). The handles given come from below, where no record of the file has them."""
    top = "FFFFFFFFFFFFFFFF"
    doc = ezdxf.new("R2000")
    space = doc.modelspace()
    for layer in ("SURVEYED", "STAKED"):
        space.add_line((0, 0), (3, 4), dxfattribs={"layer": layer})
    space.add_line((1, 0), (3, 4))
    space.add_circle((0, 0), 1)
    doc.saveas(path)
    pairs = _pairs(path)
    start, end = list(_records(pairs, "LINE"))[-1]
    del pairs[next(i for i in range(start, end) if pairs[i][0] == "5")]
    if record:
        start, end = next(_records(pairs, "CIRCLE"))
        _set(pairs, start, end, "5", top, "0")
    else:
        pairs[pairs.index(["9", "$HANDSEED"]) + 1][1] = top
    _save(path, pairs)
    return {"new handles": True}


ROWS = [
    ("Handles of erased records: reactors, an extension dictionary, 1005, XRECORD data", stale_handles),
    ("Records without handle groups: a layer, a block's begin and end, a line, an insert", records_without_handles),
    ("Table heads' handles of no record of their own", table_heads_handles_of_no_record),
    ("Handles kept as written at and above the seed: 343, 1005, XRECORD data", handles_at_the_seed),
] + [(f"Handles kept as written above every record, a native file's seed below them: {top} highest",
       functools.partial(handles_above_every_record, top=top)) for top in ("343", "1005", "480")] + [
    ("Handles kept as written at the top of the range, the layers made below it", handles_at_the_top_of_the_range),
    ("The seed at the top of the range, the layers made below it", handles_given_at_the_top_of_the_range),
    ("A record at the top of the range, the layers made below it",
     functools.partial(handles_given_at_the_top_of_the_range, record=True)),
]
