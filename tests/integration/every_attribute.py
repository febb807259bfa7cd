"""One drawing per DXF version holding a record of every type the independent reader (ezdxf) can
write, each with every DXF attribute the reader defines for it set off its default, and a
comparer of two such drawings record by record.

  every_attribute.py make OUT.dxf VERSION
  every_attribute.py compare ORIGINAL.dxf COPY.dxf ROUTE

make: graphic entities in model space, in a block and on a paper-space layout; table records
in their tables; objects in a dictionary of their own. Each record gets extended data, an
extension dictionary and reactors; every header variable of the version is set off its
default. The values come from the reader's attribute definitions (group code, default,
validator): a value of the code's kind that the validator takes and that is not the default.
Attributes naming other records (layer, linetype, text style, ...) name records the drawing
holds; handles the reader does not tie to a record kind keep what the reader gives them.

compare prints one line per record or group that the copy (made through ROUTE: DXF or .cdw)
lost or changed and exits 1 if there is any. Records are matched by handle (header variables
by name; a record the copy holds under another handle by its type and order), groups in
order. What the system says it does not keep (NOT_KEPT) is named there; nothing else may differ.
"""
import sys
from collections import Counter

import ezdxf
from ezdxf.entities import factory
from ezdxf.entities.dxfgfx import DXFGraphic
from ezdxf.entities.dxfobj import DXFObject
from ezdxf.lldxf.attributes import XType
from ezdxf.math import Vec2, Vec3
from ezdxf.sections.headervars import HEADER_VAR_MAP

from samples_round_trip import records

APP = "EVERY_ATTRIBUTE"

# Types not made on their own: those made with another record (BLOCK, ENDBLK, BLOCK_RECORD
# and LAYOUT with a block or a layout, VERTEX and SEQEND with a polyline, ATTRIB with an
# insert, IMAGEDEF_REACTOR with an image, SORTENTSTABLE by a draw order; MLEADER is another
# name of MULTILEADER), and those the reader cannot write from nothing (a proxy, a table, a
# VBA project, the class list, a table head, the dictionary with a default it makes itself).
NOT_WRITABLE = {
    "ACAD_PROXY_ENTITY", "ACAD_TABLE", "CLASS", "TABLE", "VBA_PROJECT", "BLOCK", "ENDBLK",
    "BLOCK_RECORD", "LAYOUT", "SEQEND", "VERTEX", "ATTRIB", "IMAGEDEF_REACTOR",
    "SORTENTSTABLE", "ACDBDICTIONARYWDFLT", "MLEADER",
}
TABLES = {"LAYER": "layers", "LTYPE": "linetypes", "STYLE": "styles", "DIMSTYLE": "dimstyles",
          "APPID": "appids", "UCS": "ucs", "VIEW": "views", "VPORT": "viewports"}

# Attributes whose value names another record: the record the drawing holds for it.
NAMES = {"layer": "EVERY_LAYER", "linetype": "EVERY_DASHES", "style": "EVERY_STYLE",
         "dimstyle": "EVERY_DIMSTYLE", "text_style": "EVERY_STYLE", "dimblk": "DOT",
         "dimblk1": "DOT", "dimblk2": "DOT", "dimldrblk": "DOT", "dimltype": "EVERY_DASHES",
         "dimltex1": "EVERY_DASHES", "dimltex2": "EVERY_DASHES", "dimtxsty": "EVERY_STYLE"}
# Attributes that identify the record or tie it to others: left as the reader sets them.
IDENTITY = {"handle", "owner", "name", "geometry", "layout", "block_record_handle", "block_record",
            "paperspace"}


def points(attrib):
    """Candidate points of the attribute's kind."""
    if attrib.code == 210 or attrib.name in ("extrusion", "normal", "u_axis", "v_axis"):
        return [Vec3(0, 0.6, 0.8), Vec3(0.6, 0.8, 0)]
    if attrib.xtype == XType.point2d:
        return [(1.25, 2.5), (3.5, -1.75)]
    return [Vec3(1.25, 2.5, 0.75), Vec3(3.5, -1.75, 0.5)]


def candidates(attrib):
    code = attrib.code
    if attrib.xtype in (XType.point2d, XType.point3d, XType.any_point) or 10 <= code <= 18 \
            or 110 <= code <= 112 or code == 210:
        return points(attrib)
    if 290 <= code <= 299:
        return [1, 0]
    if code == 62:
        return [3, 5]
    if code == 370:
        return [35, 50]
    if code == 420:
        return [0x1280FF, 0x00A0B0]
    if code == 440:
        return [0x02000040, 0x02000080]
    if code in (38, 39) or 40 <= code <= 59 or 140 <= code <= 149 or 460 <= code <= 469:
        return [0.75, 1.5, 0.25, 2.5, 0.1]
    if 60 <= code <= 79 or 90 <= code <= 99 or 170 <= code <= 179 or 270 <= code <= 289 \
            or 370 <= code <= 389 or 400 <= code <= 409 or 420 <= code <= 459:
        return [1, 2, 3, 4, 5, 6, 0, 8, 16, 32]
    if code == 160:
        return [2**40 + 3]
    if 0 < code <= 9 or 300 <= code <= 309 or 410 <= code <= 419 or 430 <= code <= 439 \
            or 470 <= code <= 479 or code == 999:
        return ["every %s" % attrib.name, "other %s" % attrib.name]
    return []


def off_default(attrib):
    """A value the attribute's validator takes that is not its default, or None."""
    if attrib.name in NAMES:
        return NAMES[attrib.name]
    for value in candidates(attrib):
        if attrib.default is not None and _same(value, attrib.default):
            continue
        try:
            if attrib.is_valid_value(value):
                return value
        except (TypeError, ValueError):
            continue
    return None


def _same(a, b):
    try:
        return Vec3(a).isclose(Vec3(b))
    except (TypeError, ValueError):
        return a == b


def reference(doc, name):
    """A record of the kind the reference names, where the drawing has one; else None."""
    def first(dxftype):
        found = doc.objects.query(dxftype)
        return found[0].dxf.handle if len(found) else None
    if name == "material_handle":
        return first("MATERIAL")
    if name == "plotstyle_handle":
        return first("ACDBPLACEHOLDER")
    if name in ("visualstyle_handle", "visual_style_handle", "shade_plot_handle"):
        return first("VISUALSTYLE")
    if name == "sun_handle":
        return first("SUN")
    if name == "text_style_handle":
        return doc.styles.get("EVERY_STYLE").dxf.handle
    if name == "leader_linetype_handle":
        return doc.linetypes.get("EVERY_DASHES").dxf.handle
    return None


def set_every_attribute(entity, version, skip=()):
    """Sets every attribute of the entity's definitions the version holds to a value off its
    default, where the reader takes one for the type (an alias sets its attribute again)."""
    for name, attrib in entity.DXFATTRIBS._attribs.items():
        if name in IDENTITY or name in skip or attrib.code <= 0 or attrib.code == 5 \
                or attrib.dxfversion > version or attrib.xtype == XType.callback:
            continue
        if 320 <= attrib.code <= 369 or 390 <= attrib.code <= 399 or 480 <= attrib.code <= 481:
            value = reference(entity.doc, name)
            if value is not None:
                entity.dxf.set(name, value)
            continue
        value = off_default(attrib)
        if value is None:
            continue
        try:
            entity.dxf.set(name, value)
        except Exception:  # the reader refuses it for this type: leave it
            pass


def decorate(entity, doc, reactor):
    """Extended data, an extension dictionary and reactors."""
    entity.set_xdata(APP, [(1000, "of %s" % entity.dxftype()), (1040, 1.5), (1070, 7)])
    if not entity.has_extension_dict:
        xdict = entity.new_extension_dict()
        xdict.add_dictionary_var("EVERY_VAR", "kept")
    entity.set_reactors([reactor])


# Graphic entities the reader makes with a layout's own method (they need content), in each
# form the host reads apart (a 2D polyline it models, a 3D one and a polyface mesh it keeps).
def _rendered(dimension):
    return dimension.render().dimension


def _multileader(space):
    from ezdxf.render import mleader
    builder = space.add_multileader_mtext("Standard")
    builder.set_content("every leader")
    builder.add_leader_line(mleader.ConnectionSide.left, [Vec2(-5, 5)])
    builder.build(insert=Vec2(0, 0))
    return builder.multileader


def _polyface(space):
    mesh = space.add_polyface()
    mesh.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 1)])
    return mesh


BUILDERS = {
    "POLYLINE": [lambda s: s.add_polyline2d([(0, 0, 0.5), (3, 0, 0.25), (3, 3)], format="xyb"),
                 lambda s: s.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)]), _polyface],
    "LWPOLYLINE": [lambda s: s.add_lwpolyline([(0, 0), (4, 0), (4, 4)])],
    "INSERT": [lambda s: s.add_blockref("EVERY_INNER", (1, 1))],
    "HATCH": [lambda s: _hatch(s), lambda s: _spline_hatch(s)],
    "MTEXT": [None, lambda s: _mtext_columns(s)],
    "ATTDEF": [None, lambda s: _multiline_attdef(s)],
    "3DSOLID": [None, lambda s: _solid_with_data(s)],
    "MPOLYGON": [lambda s: _mpolygon(s)],
    "SPLINE": [lambda s: s.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)])],
    "LEADER": [lambda s: s.add_leader([(0, 0), (2, 2), (4, 2)], dimstyle="EVERY_DIMSTYLE")],
    "MLINE": [lambda s: s.add_mline([(0, 0), (5, 0), (5, 5)])],
    "MESH": [lambda s: _mesh(s)],
    "DIMENSION": [
        lambda s: _rendered(s.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(3, 0), dimstyle="EVERY_DIMSTYLE")),
        lambda s: _rendered(s.add_radius_dim(center=(0, 0), radius=3, angle=45, dimstyle="EVERY_DIMSTYLE")),
        lambda s: _rendered(s.add_ordinate_x_dim(feature_location=(1, 2), offset=(1, 3), dimstyle="EVERY_DIMSTYLE"))],
    "ARC_DIMENSION": [lambda s: _rendered(s.add_arc_dim_3p(base=(0, 5), center=(0, 0), p1=(3, 0), p2=(0, 3)))],
    "LARGE_RADIAL_DIMENSION": [],  # the reader makes none
    "IMAGE": [lambda s: s.add_image(_imagedef(s.doc), (0, 0), (4, 3))],
    "PDFUNDERLAY": [lambda s: s.add_underlay(_underlaydef(s.doc, "pdf"), (0, 0))],
    "DWFUNDERLAY": [lambda s: s.add_underlay(_underlaydef(s.doc, "dwf"), (0, 0))],
    "DGNUNDERLAY": [lambda s: s.add_underlay(_underlaydef(s.doc, "dgn"), (0, 0))],
    "MULTILEADER": [_multileader],
    "VIEWPORT": [lambda s: s.add_viewport((100, 100), (50, 40), (0, 0), 20)
                 if hasattr(s, "add_viewport") and not s.is_modelspace else None],
}
# Attributes the form of the entity stands on: left as its builder set them.
FORM = {
    "VIEWPORT": ("status", "id", "view_center_point", "view_height", "center", "width", "height"),
    "DIMENSION": ("defpoint", "dimtype"), "ARC_DIMENSION": ("defpoint", "dimtype"),
    "POLYLINE": ("flags", "m_count", "n_count"),
    "VERTEX": ("flags", "location", "bulge", "vtx0", "vtx1", "vtx2", "vtx3"),
}


def _hatch(space):
    hatch = space.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0), (4, 0), (4, 4)], is_closed=True)
    return hatch


def _spline_hatch(space):
    """Spline edges with and without fit points, each followed by another edge: from R2010 a
    spline edge carries its fit point count (97) in either case."""
    hatch = space.add_hatch(color=2)
    edges = hatch.paths.add_edge_path()
    edges.add_spline(control_points=[(0, 0), (2, 3), (4, 3), (6, 0)], degree=3)
    edges.add_spline(fit_points=[(6, 0), (3, -3), (0, 0)], control_points=[(6, 0), (4, -3), (2, -3), (0, 0)],
                     start_tangent=(-1, -1), end_tangent=(-1, 1), degree=3)
    return hatch


def _mtext_columns(space):
    """From R2018 an MTEXT's columns follow its groups as an embedded object (101)."""
    if space.doc.dxfversion < ezdxf.const.DXF2018:
        return None
    mtext = space.add_mtext_static_columns(["first", "second"], width=5, gutter_width=1, height=10)
    mtext.doc = space.doc  # the reader's column factory leaves it unset
    return mtext


def _multiline_attdef(space):
    """From R2018 a multi-line attribute definition carries its text as an embedded object."""
    if space.doc.dxfversion < ezdxf.const.DXF2018:
        return None
    attdef = space.add_attdef("LINES", (1, 1))
    text = ezdxf.entities.MText.new(dxfattribs={"insert": (1, 1), "width": 4})
    text.text = "first\\Psecond"
    attdef.embed_mtext(text)
    return attdef


def _solid_with_data(space):
    """Modeler data: the record's own text before R2013, the ACDSDATA section's from R2013."""
    solid = space.add_3dsolid()
    if space.doc.dxfversion >= ezdxf.const.DXF2013:
        solid.sab = bytes(range(256))
    else:
        solid.sat = ["700 0 1 0", "@8 every 1 0.001 1e-10", "body $-1 -1 $-1 $-1 $-1 #", "End-of-ACIS-data"]
    return solid


def _mpolygon(space):
    polygon = space.add_mpolygon(color=2)
    polygon.paths.add_polyline_path([(0, 0), (4, 0), (4, 4)], is_closed=True)
    return polygon


def _mesh(space):
    mesh = space.add_mesh()
    with mesh.edit_data() as data:
        data.vertices = [(0, 0, 0), (1, 0, 0), (1, 1, 0)]
        data.faces = [(0, 1, 2)]
    return mesh


def _imagedef(doc):
    found = doc.objects.query("IMAGEDEF")
    return found[0] if len(found) else doc.add_image_def("every.png", (640, 480))


def _underlaydef(doc, fmt):
    found = [d for d in doc.objects.query("%sDEFINITION" % fmt.upper())]
    return found[0] if found else doc.add_underlay_def("every." + fmt, fmt=fmt, name="1")


def graphic_types(version):
    for dxftype, cls in sorted(factory.ENTITY_CLASSES.items()):
        if issubclass(cls, DXFGraphic) and dxftype not in NOT_WRITABLE \
                and cls.MIN_DXF_VERSION_FOR_EXPORT <= version and BUILDERS.get(dxftype, [None]):
            yield dxftype


def object_types(version):
    for dxftype, cls in sorted(factory.ENTITY_CLASSES.items()):
        if issubclass(cls, DXFObject) and dxftype not in NOT_WRITABLE \
                and cls.MIN_DXF_VERSION_FOR_EXPORT <= version:
            yield dxftype


def add_graphics(space, doc, reactor):
    version = doc.dxfversion
    for dxftype in graphic_types(version):
        for builder in BUILDERS.get(dxftype, [None]):
            entity = builder(space) if builder else space.new_entity(dxftype, {})
            if entity is None:
                continue
            set_every_attribute(entity, version, FORM.get(dxftype, ()))
            decorate(entity, doc, reactor)
            for part in list(entity.vertices) + [entity.seqend] if dxftype == "POLYLINE" else ():
                set_every_attribute(part, version, FORM.get(part.dxftype(), ()))
                decorate(part, doc, reactor)
    # An attribute of an insert: the ATTRIB follows its insert.
    insert = space.add_blockref("EVERY_INNER", (2, 2))
    attrib = insert.add_attrib("TAG", "value", (2, 1))
    set_every_attribute(attrib, version, ("tag",))
    decorate(attrib, doc, reactor)


def make(path, version):
    doc = ezdxf.new(version, setup=True)
    doc.appids.new(APP)
    doc.layers.add("EVERY_LAYER", color=4)
    doc.styles.add("EVERY_STYLE", font="arial.ttf")
    doc.linetypes.add("EVERY_DASHES", pattern=[1.0, 0.5, -0.5])
    doc.dimstyles.new("EVERY_DIMSTYLE")
    holder = doc.rootdict.add_new_dict("EVERY_OBJECTS")
    reactor = holder.dxf.handle
    inner = doc.blocks.new("EVERY_INNER")
    inner.add_line((0, 0), (1, 0))
    inner.add_attdef("TAG", (0, 0))

    # Table records, one new of each table.
    for dxftype, table in TABLES.items():
        if dxftype == "APPID":
            record = doc.appids.new("EVERY_APP")
        elif dxftype == "VPORT":
            record = doc.viewports.new("EVERY_VPORT")
        else:
            record = getattr(doc, table).new("EVERY_%s_RECORD" % dxftype)
        set_every_attribute(record, version, ("flags",) if dxftype != "LAYER" else ())
        decorate(record, doc, reactor)

    # Objects, each under a key of the dictionary.
    for dxftype in object_types(version):
        if dxftype == "DICTIONARY":
            obj = holder.add_new_dict("EVERY_DICTIONARY")
        else:
            obj = doc.objects.new_entity(dxftype, {"owner": holder.dxf.handle})
            holder[dxftype] = obj
        set_every_attribute(obj, version)
        decorate(obj, doc, reactor)

    model = doc.modelspace()
    add_graphics(model, doc, reactor)
    # The draw order of model space: a sort table in its block record's extension dictionary.
    first, second = list(model)[:2]
    model.set_redraw_order({first.dxf.handle: "A0", second.dxf.handle: "50"})
    decorate(doc.objects.query("SORTENTSTABLE")[0], doc, reactor)
    block = doc.blocks.new("EVERY_BLOCK")
    add_graphics(block, doc, reactor)
    sheet = doc.layouts.new("EVERY_SHEET")
    add_graphics(sheet, doc, reactor)
    # The current paper space: its entities go to the ENTITIES section.
    doc.layouts.set_active_layout("EVERY_SHEET")
    # The block's and the sheet's own records: its begin and end, its block record, the layout.
    for record, skip in ((block.block, ("flags", "xref_path")), (block.endblk, ()),
                         (block.block_record, ()), (sheet.dxf_layout, ("taborder",))):
        set_every_attribute(record, version, skip)
        decorate(record, doc, reactor)
    block.block.dxf.flags = 2  # it holds attribute definitions

    # Every header variable of the version.
    for name, var in HEADER_VAR_MAP.items():
        if name in ("$ACADVER", "$HANDSEED", "$DWGCODEPAGE") or var.mindxf > version or var.maxdxf < version:
            continue
        if var.code in (5, 105) or 320 <= var.code <= 369 or 390 <= var.code <= 399:
            continue
        value = header_value(name, var)
        if value is not None:
            doc.header[name] = value
    doc.saveas(path)


HEADER_NAMES = {8: "EVERY_LAYER", 6: "EVERY_DASHES", 7: "EVERY_STYLE"}
HEADER_TEXTS = {"$DIMSTYLE": "EVERY_DIMSTYLE", "$CMLSTYLE": "Standard", "$UCSNAME": "", "$PUCSNAME": "",
                "$UCSBASE": "", "$PUCSBASE": "", "$UCSORTHOREF": "", "$PUCSORTHOREF": "",
                "$DIMBLK": "_DOT", "$DIMBLK1": "_DOT", "$DIMBLK2": "_DOT", "$DIMLDRBLK": "_DOT",
                "$FINGERPRINTGUID": "{12345678-9ABC-DEF0-1234-56789ABCDEF0}",
                "$VERSIONGUID": "{0FEDCBA9-8765-4321-0FED-CBA987654321}"}


def header_value(name, var):
    if name in HEADER_TEXTS:
        return HEADER_TEXTS[name]
    if var.code in HEADER_NAMES:
        return HEADER_NAMES[var.code]
    default = var.default
    if var.code == 10:
        size = len(default) if default is not None else 3
        return (1.25, 2.5, 0.75)[:size]
    if var.code == 50:
        return 15.0
    if var.code == 62:
        return 3
    if var.code == 370:
        return 35
    if var.code == 380:
        return 1
    if var.code == 290:
        return 0 if default else 1
    if isinstance(default, float) or 40 <= var.code <= 59:
        return (default or 0.0) + 0.5 if default != 0.5 else 0.75
    if var.code == 160:
        return 2**40 + 3
    if isinstance(default, int):
        return 1 if default != 1 else 0
    if isinstance(default, str):
        return "every %s" % name[1:].lower()
    return None


# Differences the system names as what it does not do (README): (record type, group code or
# header variable, route or None for both); a code of None: the record is lost, "*": any group.
# A dictionary is typed by the record it extends ("DICTIONARY of ATTRIB").
NOT_KEPT = {
    ("HEADER", "$ACADVER", None): "DXF is written as R2000",
    ("VERTEX", 330, None): "a 2D polyline's records are written as owned by their polyline",
    ("SEQEND", 330, None): "",
}


def normal(groups):
    """The record's groups with its application groups (102 {NAME ... }) in name order: a
    writer may put reactors before or after the extension dictionary."""
    starts = [i for i, g in enumerate(groups) if g[0] == 102 and g[1].startswith("{")]
    if len(starts) < 2:
        return groups
    blocks, i = [], starts[0]
    while i < len(groups) and groups[i][0] == 102 and groups[i][1].startswith("{"):
        end = groups.index((102, "}"), i)
        blocks.append(groups[i:end + 1])
        i = end + 1
    return groups[:starts[0]] + [g for block in sorted(blocks) for g in block] + groups[i:]


def drawing(path):
    """Every record of the file by handle, header variables by name. Left out: the class list
    (a writer lists the classes of the records it writes, with their counts) and $HANDSEED
    (the next free handle of the file written)."""
    return {key: normal(groups) for key, groups in records(path).items()
            if not key.startswith("CLASSES:") and key != "$HANDSEED"}


def kind_of(key, groups, original):
    """The record type, a header's as HEADER; an extension dictionary's with what it extends."""
    if not groups or groups[0][0] != 0:
        return "HEADER"
    kind = groups[0][1]
    if kind == "DICTIONARY":
        owner = next((value for code, value in groups if code == 330), None)
        xdict = [g for g in original.get(owner, []) if g == (360, key)]
        if xdict:
            kind += " of " + original[owner][0][1]
    return kind


def allowed(kind, code, route):
    return any(entry in NOT_KEPT for entry in ((kind, code, None), (kind, code, route), (kind, "*", None)))


def differences(original, copy, route):
    """One line per record the copy lost or changed, other than those NOT_KEPT names."""
    problems = []
    # A record the copy holds under another handle: the first of its type the original lacks.
    renumbered = [key for key in copy if key not in original]
    for key, groups in original.items():
        kind = kind_of(key, groups, original)
        other = key
        if key not in copy:
            other = next((k for k in renumbered if copy[k][:1] == groups[:1]), None)
            if other is None:
                if not allowed(kind, None, route):
                    problems.append("%s %s: lost" % (kind, key))
                continue
            renumbered.remove(other)
        if copy[other] == groups:
            continue
        if kind == "HEADER":
            if not allowed(kind, key, route):
                problems.append("header %s: %s became %s" % (key, groups, copy[key]))
            continue
        lost, gained = Counter(groups), Counter(copy[other])
        lost, gained = lost - gained, gained - lost
        codes = {code for code, _ in list(lost) + list(gained)} or {"order"}
        if not all(allowed(kind, code, route) for code in codes):
            problems.append("%s %s: lost %s gained %s" % (kind, key, sorted(lost)[:8], sorted(gained)[:8]))
    return problems


def compare(original, copy, route):
    problems = differences(drawing(original), drawing(copy), route)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], ezdxf.lldxf.const.acad_release_to_dxf_version[sys.argv[3]])
    else:
        sys.exit(compare(sys.argv[2], sys.argv[3], sys.argv[4]))
