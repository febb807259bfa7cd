"""Rows of the table of constructs other programs write (foreign_constructs.py): handles a CAD
program leaves behind when it erases the record they named. A persistent reactor or an
extension dictionary naming no record is dropped; a handle of extended data (1005) or of XRECORD
data naming none goes back as written. Each is named in a notice, and the drawing reads with
exit 0. make(path) writes the drawing and answers what the reader does with each such handle:
{handle: "dropped" or "kept"}.
"""
import ezdxf

from foreign_table_rows import _pairs, _records, _save


def _erased(space):
    """The handle of a record erased since."""
    point = space.add_point((0, 0))
    handle = point.dxf.handle
    space.delete_entity(point)
    return handle


def stale_handles(path):
    """A reactor of an image definition, a dimension style, an arc and an insert naming an
    erased record; the dynamic-block data (AcDbBlockRepETag) of the insert and an application's
    data on a line naming another (1005); an XRECORD's handle groups naming one; a text's
    extension dictionary erased without its link."""
    doc = ezdxf.new("R2013")
    space = doc.modelspace()
    doc.appids.new("AcDbBlockRepETag")
    doc.appids.new("SURVEY")
    reactor = _erased(space)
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
    _save(path, pairs)
    return {reactor: "dropped", dictionary: "dropped", representation: "kept", station: "kept", data: "kept"}


ROWS = [
    ("Handles of erased records: reactors, an extension dictionary, 1005, XRECORD data", stale_handles),
]
