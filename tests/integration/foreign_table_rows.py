"""Rows of the table of constructs other programs write (foreign_constructs.py): the
symbol-table records and the header of other writers' drawings. Each row is (name, make);
make(path) writes one small valid drawing showing the construct, made with ezdxf and, where
ezdxf writes the construct otherwise, edited group by group as the other writer gives it; it
answers what the reader says of it in notices, where it says something (foreign_handle_rows.py).
"""
import ezdxf


def _pairs(path):
    with open(path, encoding="cp1252") as stream:
        lines = stream.read().split("\n")
    return [[lines[i].strip(), lines[i + 1]] for i in range(0, len(lines) - 1, 2)]


def _save(path, pairs):
    with open(path, "w", encoding="cp1252", newline="\n") as stream:
        for code, value in pairs:
            stream.write("%3s\n%s\n" % (code, value))


def _records(pairs, kind):
    """The spans [start, end) of the records of the kind (their 0 group first)."""
    starts = [i for i, (code, _) in enumerate(pairs) if code == "0"]
    for start, end in zip(starts, starts[1:]):
        if pairs[start][1] == kind:
            yield start, end


def _set(pairs, start, end, code, value, after):
    """Sets the record's first group of the code, or puts one after its group `after`."""
    for i in range(start, end):
        if pairs[i][0] == code:
            pairs[i][1] = value
            return end
    at = next(i for i in range(start, end) if pairs[i][0] == after) + 1
    pairs.insert(at, [code, value])
    return end + 1


def librecad_dimension_style_and_insert(path):
    """LibreCAD's: the dimension style names its text style by name (340 "Standard"), leaves its
    leader arrow block empty (341) and its decimal separator 0 (278); an insert with Z scale 0."""
    doc = ezdxf.new("R2007")
    block = doc.blocks.new("PART")
    block.add_circle((0, 0), 1)
    doc.modelspace().add_blockref("PART", (5, 5), dxfattribs={"xscale": 2, "yscale": 2, "zscale": 2})
    doc.saveas(path)
    pairs = _pairs(path)
    for start, end in list(_records(pairs, "DIMSTYLE")):
        end = _set(pairs, start, end, "340", "Standard", "2")
        end = _set(pairs, start, end, "341", "", "340")
        _set(pairs, start, end, "278", "0", "2")
    for start, end in list(_records(pairs, "INSERT")):
        _set(pairs, start, end, "43", "0.0", "42")
    _save(path, pairs)


def shape_file_style_with_its_linetype(path):
    """A complex linetype drawing shapes of a shape file, which it names through a text style
    without a name (flag 1)."""
    doc = ezdxf.new("R2000")
    doc.styles.add_shx("ltypeshp.shx")
    doc.linetypes.add("BATTING_SHAPES", "A,.25,-.1,[132,ltypeshp.shx,x=-.1,s=.1],-.1,1", length=0.45,
                      description="shapes between dashes")
    doc.modelspace().add_line((0, 0), (10, 0), dxfattribs={"linetype": "BATTING_SHAPES"})
    doc.saveas(path)


def empty_class_row(path):
    """A CLASS row with no record name and no application (group 1 and 3 empty), as a
    commercial CAD program lists its block-editing session."""
    doc = ezdxf.new("R2010")
    doc.modelspace().add_line((0, 0), (1, 1))
    doc.saveas(path)
    pairs = _pairs(path)
    at = next(i for i, pair in enumerate(pairs) if pair == ["2", "CLASSES"]) + 1
    pairs[at:at] = [["0", "CLASS"], ["1", ""], ["2", "DbBEditSession"], ["3", ""], ["90", "0"], ["91", "0"],
                    ["280", "0"], ["281", "0"]]
    _save(path, pairs)


def r14_with_subclass_markers(path):
    """An R14 drawing, whose records carry their subclass markers as R2000's do."""
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (3, 4), dxfattribs={"layer": "WALLS"})
    doc.modelspace().add_circle((1, 1), 2)
    doc.saveas(path)
    pairs = _pairs(path)
    at = next(i for i, pair in enumerate(pairs) if pair == ["9", "$ACADVER"]) + 1
    pairs[at][1] = "AC1014"
    _save(path, pairs)


def text_styles_of_one_name(path):
    """Two text styles whose names differ only in case, which the name of either reaches: the
    first is taken, both are kept, in a notice."""
    doc = ezdxf.new("R2000")
    first = doc.styles.new("NOTES", dxfattribs={"font": "arial.ttf"}).dxf.handle
    doc.styles.new("NOTES2", dxfattribs={"font": "times.ttf"})
    doc.modelspace().add_text("a note", dxfattribs={"style": "NOTES"})
    doc.saveas(path)
    pairs = _pairs(path)
    at = pairs.index(["2", "NOTES2"])
    pairs[at][1] = "notes"
    _save(path, pairs)
    return {"notices": [f"text style \"notes\" has the name of STYLE {first}"]}


def text_styles_without_standard(path):
    """A STYLE table without "Standard", which every drawing has: it is made, in a notice."""
    doc = ezdxf.new("R2000")
    doc.saveas(path)
    pairs = _pairs(path)
    start, end = next((s, e) for s, e in _records(pairs, "STYLE") if ["2", "Standard"] in pairs[s:e])
    pairs[pairs.index(["2", "Standard"], start, end)][1] = "Plain"
    _save(path, pairs)
    return {"notices": ["text style \"Standard\", which the STYLE table does not hold, is made"]}


def _table_head(pairs, name):
    """The index of the 0 group of the head of the named table."""
    return next(i for i, pair in enumerate(pairs) if pair == ["0", "TABLE"] and pairs[i + 1] == ["2", name])


def _with_reactor(pairs, start, handle):
    """The record gets a persistent reactor naming the handle, after its handle group."""
    at = next(i for i in range(start, len(pairs)) if pairs[i][0] == "5") + 1
    pairs[at:at] = [["102", "{ACAD_REACTORS"], ["330", handle], ["102", "}"]]


def table_head_with_a_reactor(path):
    """The LAYER table's head with a persistent reactor naming layer 0, kept as on any record
    (ezdxf writes no reactor of a table head: the group is put in by hand)."""
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (1, 1))
    doc.saveas(path)
    pairs = _pairs(path)
    _with_reactor(pairs, _table_head(pairs, "LAYER"), doc.layers.get("0").dxf.handle)
    _save(path, pairs)


ROWS = [
    ("LibreCAD's dimension style and insert", librecad_dimension_style_and_insert),
    ("a shape file's style and the linetype naming it", shape_file_style_with_its_linetype),
    ("an empty CLASS row", empty_class_row),
    ("an R14 drawing with subclass markers", r14_with_subclass_markers),
    ("two text styles of one name", text_styles_of_one_name),
    ("a STYLE table without Standard", text_styles_without_standard),
    ("a table head with a reactor", table_head_with_a_reactor),
]
