"""Checks what the demo wrote for every sample drawing.

Usage: check_demo.py EXAMPLES OUT

- every re-saved DXF passes an independent reader's audit without errors;
- render's notices are kept beside the pictures (render.txt), the newer-record sample's among them;
- the proxy graphics of the custom entities decode, and draw something;
- every record of the sample comes back unchanged (compared as the reader reads them);
- every region's label is in the model-space picture (proxies excepted);
- the view additions of the bar-mark sample draw their symbols and labels, in the proxy
  graphics and in the model-space picture;
- the bar-mark views in the model-space picture stay within their extents, bent views show
  their corner arcs and capped views their break strokes, drawn shortened;
- every reinforcement and mesh style has its legend, with one line per line kind and one
  sample text per text kind, each in the colour of its kind's record; a drawing without
  styles has no legend;
- the hook texts of the bar-mark sample's stirrups stand at their hooks;
- the variable-length table of the bar-mark sample draws its captions and rows and lists its
  mean length;
- the model-space pictures and the legends are on a dark background, and no text in them is
  drawn in a colour too close to it (contrast ratio below 2);
- no picture frames more than a drawing holds (a line drawn with an unset length would);
- no text of any picture or legend has a font size below one unit of its own coordinates, and
  the legends draw the line kinds of dashed linetypes dashed.
- the bar sample as a whole: every custom entity that draws carries proxy graphics within
  what the host draws of its layout, the listing names every custom entity, and every text
  seen through a viewport of its sheet, turned ones included, reads upright;
- the grid axes of the axes sample draw, in their proxy graphics and in the pictures, their
  line from end to end and a circle and label at each labelled end (the shell sets neither
  viewport switch, so the symbols stay at the axis ends), and every label seen through a
  viewport of the sheet is 5 mm high on paper, whatever the viewport's scale and turn.
- the elevation-mark sample holds marks opening both ways, and each mark's symbol and height
  text are in the model-space picture and in its proxy graphics.
- the positioning sample holds a style and a line, an area and a single positioning of three
  different outlines; each one's label is in the model-space picture and in its proxy
  graphics, which draw its lines too, and every text of its model space and of its sheet
  reads upright.
- the laying sample: each set of bars draws the pieces of its laying type (the pointers and
  the own polyline of a pointer laying, the harp line of a section, the framed label of a
  section schema, the zone and summary dimensions of a spiral) in its proxy graphics, the
  model-space picture shows them on the layings' layer, a label's count of bars is not 0,
  a laying line of two sets frames its label, a pointer laying marks where its pointers
  cross a bar of its label; its running-metre frame
  shows its detail with the summed lengths of its two layings in its proxy graphics and in
  the model-space picture; its single bars draw bundles, cuts with their markers, a double
  shear link and an up-bending symbol, in their proxy graphics and in the picture.
- every sheet of every sample: no two text boxes overlap (each box from the text's position,
  font size, length and turn in the SVG), and no text is under 1.5 mm high on paper; no two
  texts of a legend overlap.
- every sheet of every sample: no text seen through a viewport is cut by the viewport's edge or
  stands on it, no line it shows is cut by that edge (the axes sample apart), and no line of
  another object runs through a text. The SVG groups what is
  drawn by layer, so objects are told apart by their layer groups (and the sheet's own lines,
  viewport frames among them, from what its viewports show); lines of the text's own group are
  not looked at: an object draws some texts on its own lines (a station text on its table line,
  a slope text on its slope line), and that is its picture.
- every drawing set up at a scale is shown at that scale by its sheet's main viewport (the
  largest view), the detailing samples apart (OTHER_SCALE_ON_PURPOSE).
- every sheet holds its own viewport first, as other programs take it for the sheet: numbered
  1, on, the sheet in place at 1:1 with every view on it; its views follow, numbered and
  stacked (their status) 2, 3 ... in their order, the sheet's own status 1, and the independent
  reader's drawing add-on draws through each (those it draws at all: views from above), in the
  re-saved DXF; its page setup, as the independent reader takes it, is the sheet's paper: in
  millimetres, of the sheet's size, its limits at the sheet's corners.
- every sample, bundled and re-saved: its header's paper limits ($PLIMMIN, $PLIMMAX), which
  other programs print the current sheet on, are those of its current layout (the one of
  *Paper_Space).
- the road profile sample: its gradient draws, in its proxy graphics and in the model-space
  picture, the profile line (the grades and an arc for each of its crest and sag curves), the
  texts of both curves and the station table's stations and heights; its standard
  cross-section definition is in the drawing's dictionary.
- the road cross-section sample: the cross section stands upright (its proxy graphics reach
  the heights of its profile) and shows in plan as its line across the road in the model-space
  picture; the road region draws a bracket at each end and its name at both, in the picture
  and in its proxy graphics.
- the timber sample: the rectangle is in its proxy graphics and in the model-space picture
  with its four corners; each wood hatch (over a rectangular and an elliptical boundary) draws
  its rings as arcs in its proxy graphics and in the picture, every one inside its boundary;
  the hatch-curve reactor comes back tied to its line and its row of symbols.
- the mesh sample: a field of two rows of laid meshes with their labels and lap lengths, a
  polygonal field with its hole and an excess part in the style's excess line, a side view and a
  mesh-position view, each in its proxy graphics and in the model-space picture; the re-saved
  DXF passes the audit untouched; every text reads upright, in the proxy graphics, in model
  space and through the sheet's viewports, one turned and one at another scale.
- the cross-slope band sample holds a band with more than a hundred points on a side; its
  proxy graphics and the model-space picture draw each side's line through all its points and
  its station table (a station text per left point), its name and the side labels.
- every sample: every arc through three points in the XY plane of its proxy graphics (as the
  bundled file holds them), as the independent reader builds it, runs from one end to the other
  through the middle point, as the pictures draw it.
- every sample: on each layer that only custom entities draw lines on, their proxy graphics, with
  the linetypes numbered as other programs number them, draw as many dashed lines as the
  model-space picture.
"""
import glob
import math
import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree

import ezdxf
import ezdxf.bbox
from ezdxf.addons.drawing.debug_backend import PathBackend
from ezdxf.addons.drawing.frontend import Frontend
from ezdxf.addons.drawing.properties import RenderContext
from ezdxf.colors import aci2rgb
from ezdxf.math import Vec2, Vec3, bulge_to_arc
from ezdxf.proxygraphic import ProxyGraphic

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from ezdxf_proxy_linetypes import proxy_graphic  # noqa: E402 (found beside the test support)

examples, out = sys.argv[1], sys.argv[2]
failures = []


def fail(message):
    failures.append(message)


def views(layout):
    """The viewports of a sheet that show the model: all but its own (numbered 1), the sheet."""
    return [v for v in layout.query('VIEWPORT') if v.dxf.id != 1]


def custom_entities(doc):
    for layout in doc.layouts:
        for entity in layout:
            if entity.dxftype().startswith('TRV_') or entity.dxftype() == 'ACAD_PROXY_ENTITY':
                yield entity


# Custom entities that never draw: a bar mark is shown by its views only.
INVISIBLE = {'TRV_B_CADSRC_BARMARK', 'TRV_HOEHENKOTENKETTE'}
# Custom entities that may draw nothing of their own: a laying line draws its group line,
# connectors, lap lengths and label only over two sets of bars or more; its sets draw the bars.
MAY_DRAW_NOTHING = INVISIBLE | {'TRV_B_CADSRC_SETLIST_VIEW'}
# A bar-mark view draws its bar about its own polyline: the contour lies at most one bar
# thickness beside it (drawings in metres, no bar thicker than this).
BAR_MARGIN = 0.1
# The frame of a view's label lies about its text block's point: the view's start point moved
# by the block vector, at most this far in a drawing at 1:25; as far again for each further 25
# of the drawing's scale, with its texts. Its texts are not strokes.
FRAME_MARGIN = 0.3
# The sample that shows bent bars and a capped one.
BAR_MARK_SAMPLE = 'reinforcement-barmarks'
# The cosines between a break stroke and its bar: slanted, neither along nor across it.
OBLIQUE = (math.cos(math.radians(70)), math.cos(math.radians(20)))


def drawing_scale(doc):
    """The drawing's scale 1:n as its setup object holds it (group 41); 25 without one."""
    for entity in doc.objects:
        if entity.dxftype() == 'TRV_CObjSetup':
            values = [t.value for sc in entity.xtags.subclasses[1:] for t in sc if t.code == 41]
            if values:
                return values[0]
    return 25.0


def view_extents(entity):
    """(low, high) of a bar-mark view's polyline, its arcs included, widened by BAR_MARGIN,
    and the frame of its text block, which grows with the drawing's texts (their scale against
    a drawing at 1:25); None for a view without vertices."""
    text_scale = max(1.0, drawing_scale(entity.doc) / 25.0)
    vertices, bulges = [], []
    for t in entity.xtags.subclasses[2]:
        if t.code == 10:
            vertices.append(t.value)
            bulges.append(0.0)
        elif t.code == 42 and bulges:
            bulges[-1] = t.value
    if not vertices:
        return None
    points = [Vec2(v[0], v[1]) for v in vertices]
    for i in range(len(vertices) - 1):
        if bulges[i]:
            center, start, end, radius = bulge_to_arc(points[i], points[i + 1], bulges[i])
            points += [center + Vec2.from_angle(start + (end - start) * k / 16, radius) for k in range(17)]
    # End-marker leaders reach out from the bar by their vectors (drawings at nm 1).
    margin = BAR_MARGIN + max([Vec2(v[0][:2]).magnitude for v in view_ends(entity)[0] if v] + [0.0])
    low = [min(p[i] for p in points) - margin for i in (0, 1)]
    high = [max(p[i] for p in points) + margin for i in (0, 1)]
    block = points[0] + block_vector(entity)
    frame = FRAME_MARGIN * text_scale
    low = [min(low[i], block[i] - frame) for i in (0, 1)]
    high = [max(high[i], block[i] + frame) for i in (0, 1)]
    return low, high


def block_vector(entity):
    """The text block's vector of the view's first viewport: the first 210 group after the
    record part every view files first (which ends in its marker)."""
    record = next(sc for sc in entity.xtags.subclasses if sc[0] == (100, 'TRV_CRcBMView'))
    codes = [(t.code, t.value) for t in record]
    marker = codes.index((90, 48664173))
    return Vec2(next(value for code, value in codes[marker:] if code == 210)[:2])


def inside(extents, point):
    low, high = extents
    return all(low[i] <= point[i] <= high[i] for i in (0, 1))


def check_view_picture(name, entity, drawn):
    """The decoded proxy graphics of a bar-mark view lie within the view's extents."""
    extents = view_extents(entity)
    if extents is None:
        return
    points = []
    for element in drawn:
        if element.dxftype() == 'LINE':
            points += [element.dxf.start, element.dxf.end]
        elif element.dxftype() == 'ARC':
            points += [element.start_point, element.end_point]
        elif element.dxftype() in ('LWPOLYLINE', 'POLYLINE'):
            points += list(element.points()) if element.dxftype() == 'POLYLINE' else \
                [(p[0], p[1]) for p in element.get_points()]
    for point in points:
        if not inside(extents, point):
            fail(f'{name}: view {entity.dxf.handle} draws at {tuple(point)[:2]}, outside its extents')
            return


def cap_values(entity):
    """The view's two cap values: the 40 groups after its scale factor, which follows the
    style's id."""
    record = next(sc for sc in entity.xtags.subclasses if sc[0] == (100, 'TRV_CRcBMView'))
    codes = [(t.code, t.value) for t in record]
    style = next(i for i, (code, _) in enumerate(codes) if code == 340)
    reals = [value for code, value in codes[style:] if code == 40]
    return reals[1:3]


def path_pieces(d):
    """[(is an arc, [points])] of a path's data, one for each subpath: its first point, then
    the end of each step ("l" and "a" steps are relative), in SVG coordinates."""
    pieces = []
    x = y = 0.0
    for command, args in re.findall(r'([MLlAaZz])([^MLlAaZz]*)', d):
        values = [float(v) for v in re.findall(r'-?[0-9.]+(?:e-?[0-9]+)?', args)]
        if command == 'a' and len(values) >= 7:  # an arc step: to the point this far on
            x, y = x + values[5], y + values[6]
            pieces[-1] = (True, pieces[-1][1] + [(x, y)])
        elif command == 'M':
            x, y = values[-2], values[-1]
            pieces.append((False, [(x, y)]))
        elif command == 'l':
            for i in range(0, len(values) - 1, 2):
                x, y = x + values[i], y + values[i + 1]
                pieces[-1][1].append((x, y))
        elif command in 'LA' and len(values) >= 2:
            x, y = values[-2], values[-1]
            pieces[-1] = (pieces[-1][0] or command == 'A', pieces[-1][1] + [(x, y)])
    return pieces


def svg_elements(path, layers):
    """[(is an arc, [plan points])] of the outlines drawn on the layers, one for each subpath:
    the ends of every segment (SVG's y runs down)."""
    elements = []
    for group in ElementTree.parse(path).getroot().iter(SVG + 'g'):
        if group.get('data-layer') not in layers:
            continue
        for e in group.iter(SVG + 'path'):
            for arc, points in path_pieces(e.get('d')):
                elements.append((arc, [(x, -y) for x, y in points]))
    return elements


def layer_of(entity):
    # A custom entity's common fields are read as tags only.
    return next(t.value for t in entity.xtags.subclasses[1] if t.code == 8)


def view_field(view, code, after=None):
    """The first value of the code in the view's own record (after the first item of the code
    `after`, when given)."""
    tags = [t for t in view.xtags.subclasses[3] if t.code in (code, after)]
    if after is not None:
        tags = tags[next((i for i, t in enumerate(tags) if t.code == after), len(tags)) + 1:]
    return next((t.value for t in tags if t.code == code), None)


def is_stirrup_view(doc, view):
    style = doc.entitydb.get(view_field(view, 340))
    return style is not None and style.dxftype() == 'TRV_CMeshStyle'


def check_views_in_svg(name, doc, picture):
    """Every stroke of the bar-mark views lies within a view's extents; a bent view draws its
    corner arcs; a capped view draws two slanted break strokes for each capped end, and
    is drawn shorter than its bar."""
    views = [e for e in custom_entities(doc) if e.dxftype() == 'TRV_B_CADSRC_BARMARK_VIEW']
    if name == BAR_MARK_SAMPLE and not any(any(v > 0 for v in cap_values(view)) for view in views):
        fail(f'{name}: no capped view')
    if not views:
        return
    elements = svg_elements(picture, {layer_of(v) for v in views})
    extents = {v.dxf.handle: view_extents(v) for v in views}
    for arc, points in elements:
        if not any(box and all(inside(box, p) for p in points) for box in extents.values()):
            fail(f'{name}: the picture draws a view stroke at {points[0]}, outside every view')
            break
    for view in views:
        box = extents[view.dxf.handle]
        if box is None:
            continue
        own = [(arc, points) for arc, points in elements if all(inside(box, p) for p in points)]
        vertices = [Vec2(t.value[:2]) for t in view.xtags.subclasses[2] if t.code == 10]
        bent = len(vertices) > 2 or any(t.code == 42 and t.value for t in view.xtags.subclasses[2])
        # A stirrup's view (drawn in a mesh style) bends its bar at sharp corners.
        if bent and not is_stirrup_view(doc, view) and not any(arc for arc, _ in own):
            fail(f'{name}: the picture of bent view {view.dxf.handle} has no arcs')
        capped = sum(1 for value in cap_values(view) if value > 0)
        if not capped or len(vertices) < 2:
            continue
        along = (vertices[1] - vertices[0]).normalize()
        # Slanted across the bar: a contour's strokes lean with its cut, about 45 degrees.
        strokes = [points for arc, points in own if not arc and len(points) == 2 and
                   (Vec2(points[1]) - Vec2(points[0])).magnitude > 1e-9 and
                   OBLIQUE[0] < abs(along.dot((Vec2(points[1]) - Vec2(points[0])).normalize())) < OBLIQUE[1]]
        if len(strokes) < 2 * capped:
            fail(f'{name}: capped view {view.dxf.handle} has {len(strokes)} break strokes for {capped} capped ends')
        length = sum((b - a).magnitude for a, b in zip(vertices, vertices[1:]))
        reach = [along.dot(Vec2(p) - vertices[0]) for _, points in own for p in points]
        if reach and max(reach) - min(reach) > 0.95 * length:
            fail(f'{name}: capped view {view.dxf.handle} is drawn {max(reach) - min(reach):.2f} long, '
                 f'its bar is {length:.2f}')


# The leg dimensions of the A2 bar of mark "3" (legs 0.80 and 2.40 m): below one metre in
# centimetres, above in the style's unit (metres, or centimetres in a centimetre style).
A2_LEG_TEXTS = ({'-80-'}, {'-2.40-', '-240-'})
LEG_TEXT = re.compile(r'^(-[0-9.]+-|R=[0-9.]+)$')


def check_leg_dimensions(name, doc, picture):
    """Every bar-mark view of the bar-mark sample writes its leg dimensions into its proxy
    graphics, those of the A2 among them, and the picture shows the A2's."""
    if name != BAR_MARK_SAMPLE:
        return
    views = [e for e in custom_entities(doc) if e.dxftype() == 'TRV_B_CADSRC_BARMARK_VIEW']
    dimensioned = []
    for entity in views:
        data = getattr(entity, 'proxy_graphic', None)
        drawn = list(ProxyGraphic(data, doc).virtual_entities()) if data else []
        texts = {e.dxf.text for e in drawn if e.dxftype() == 'TEXT'}
        if not any(LEG_TEXT.match(t) for t in texts):
            fail(f'{name}: bar-mark view {entity.dxf.handle} shows no leg dimension')
        dimensioned.append(texts)
    if not any(all(texts & wanted for wanted in A2_LEG_TEXTS) for texts in dimensioned):
        fail(f'{name}: no view shows the A2 legs as {[sorted(w) for w in A2_LEG_TEXTS]}')
    shown = {t.text.strip() for t in ElementTree.parse(picture).getroot().iter(SVG + 'text') if t.text}
    for wanted in A2_LEG_TEXTS:
        if not shown & wanted:
            fail(f'{name}: the picture does not show the A2 leg dimension {sorted(wanted)}')


# The hook dimension of the bar sample's stirrups "1" and "8" (B1, hooks of 0.14 m), and how
# far from its hook a hook text may start: a few text heights at the drawing's scale.
HOOK_TEXT = '-14-'
HOOK_TEXT_REACH = 0.45


def distance_to_segment(point, a, b):
    ab, ap = b - a, point - a
    t = max(0.0, min(1.0, ap.dot(ab) / ab.dot(ab))) if ab.magnitude > 0 else 0.0
    return (a + ab * t - point).magnitude


def check_hook_texts(name, doc):
    """The hook texts of the bar sample's stirrups stand at their hooks: both hooks of a closed
    stirrup lie at its first segment, so each hook text starts within HOOK_TEXT_REACH of it."""
    if name != BAR_MARK_SAMPLE:
        return
    hooked = 0
    for entity in custom_entities(doc):
        if entity.dxftype() != 'TRV_B_CADSRC_BARMARK_VIEW':
            continue
        data = getattr(entity, 'proxy_graphic', None)
        drawn = list(ProxyGraphic(data, doc).virtual_entities()) if data else []
        texts = [e for e in drawn if e.dxftype() == 'TEXT' and e.dxf.text.strip() == HOOK_TEXT]
        vertices = [Vec2(t.value[:2]) for t in entity.xtags.subclasses[2] if t.code == 10]
        if not texts or len(vertices) < 2:
            continue
        hooked += 1
        for text in texts:
            away = distance_to_segment(Vec2(text.dxf.insert), vertices[0], vertices[1])
            if away > HOOK_TEXT_REACH:
                fail(f'{name}: the hook text of view {entity.dxf.handle} stands {away:.2f} from its hook')
    if hooked < 2:
        fail(f'{name}: {hooked} views show the hook text {HOOK_TEXT}, expected the two stirrups at least')


def view_ends(entity):
    """([the two marker vectors of each end, empty without a marker], [the bending symbol of each
    end]) of a bar-mark view: the items after its scale factor, which follows the style's and
    the set-of-bars' ids."""
    record = next(sc for sc in entity.xtags.subclasses if sc[0] == (100, 'TRV_CRcBMView'))
    codes = [(t.code, t.value) for t in record]
    i = next(i for i, (code, _) in enumerate(codes) if code == 340) + 3
    markers = []
    for _ in (0, 1):
        exists = codes[i][1]
        markers.append([codes[i + 1][1], codes[i + 2][1]] if exists else [])
        i += 3 if exists else 1
    return markers, [codes[i][1], codes[i + 1][1]]


def check_view_ends(name, doc, picture):
    """Each end marker of a bar-mark view draws its label (sub-label and label) as a text in
    the model-space picture and in the view's proxy graphics, with a leader as long as its
    vector ending at the text; a view with bending symbols draws a circle for an end bent
    towards the viewer and a cross of two equal strokes at right angles for an end bent away.
    The bar-mark sample shows both."""
    views = [e for e in custom_entities(doc) if e.dxftype() == 'TRV_B_CADSRC_BARMARK_VIEW']
    marks = {e.dxf.handle: e for e in custom_entities(doc) if e.dxftype() == 'TRV_B_CADSRC_BARMARK'}
    root = ElementTree.parse(picture).getroot()
    texts = []
    for e in root.iter(SVG + 'text'):
        moved = re.match(r'translate\(([-0-9.e]+) ([-0-9.e]+)\)', e.get('transform', ''))
        if moved:
            texts.append(((e.text or '').strip(), Vec2(float(moved.group(1)), -float(moved.group(2)))))
    circles = [Vec2(float(c.get('cx')), -float(c.get('cy'))) for c in root.iter(SVG + 'circle')]
    strokes = [points for arc, points in svg_elements(picture, {layer_of(v) for v in views})
               if not arc and len(points) == 2]
    shown = {'markers': 0, 'up': 0, 'down': 0}
    for view in views:
        markers, symbols = view_ends(view)
        # The bar mark's id is the soft pointer before the style's id.
        record = [(t.code, t.value) for t in next(sc for sc in view.xtags.subclasses
                                                  if sc[0] == (100, 'TRV_CRcBMView'))]
        mark = marks.get(record[record.index(next(c for c in record if c[0] == 340)) - 1][1])
        label = next((t.value for sc in mark.xtags.subclasses[2:] for t in sc if t.code == 1), None) if mark else None
        drawn = list(ProxyGraphic(view.proxy_graphic, doc).virtual_entities()) if view.proxy_graphic else []
        for vectors in markers:
            if not vectors:
                continue
            shown['markers'] += 1
            reach = Vec2(vectors[0][:2]).magnitude
            at = [p for text, p in texts if label and text == label]
            if not at:
                fail(f'{name}: the end marker of view {view.dxf.handle} does not show its label "{label}"')
            elif not any(abs((Vec2(a) - Vec2(b)).magnitude - reach) < 1e-6 and
                         min((Vec2(b) - p).magnitude for p in at) < 0.5 for a, b in strokes):
                fail(f'{name}: the end marker of view {view.dxf.handle} has no leader of {reach:.2f} to its label')
            if not any(e.dxftype() in ('TEXT', 'MTEXT') and e.dxf.text == label for e in drawn):
                fail(f'{name}: the proxy graphics of view {view.dxf.handle} lack the end-marker label')
        box = view_extents(view)
        if 1 in symbols:
            shown['up'] += 1
            if not any(box and inside(box, c) for c in circles) or not any(e.dxftype() == 'CIRCLE' for e in drawn):
                fail(f'{name}: view {view.dxf.handle} bends an end up but draws no circle')
        if 2 in symbols:
            shown['down'] += 1
            crossing = [(a, b) for a, b in strokes if box and inside(box, a) and inside(box, b)]
            if not any(abs((Vec2(a) - Vec2(b)).magnitude - (Vec2(c) - Vec2(d)).magnitude) < 1e-9 and
                       (Vec2(a) + Vec2(b) - Vec2(c) - Vec2(d)).magnitude < 1e-9 and
                       abs((Vec2(b) - Vec2(a)).dot(Vec2(d) - Vec2(c))) < 1e-9
                       for i, (a, b) in enumerate(crossing) for c, d in crossing[i + 1:]):
                fail(f'{name}: view {view.dxf.handle} bends an end down but draws no cross')
    if name == BAR_MARK_SAMPLE and not all(shown.values()):
        fail(f'{name}: the sample lacks end markers or bending symbols ({shown})')


def check_grid_in_svg(name, doc, picture):
    """A bar-mark grid draws, from its upper left corner, one cell per position of the
    drawing in rows of its row length: the lines of its full rows and of its last row, and
    nothing outside them."""
    grids = [e for e in custom_entities(doc) if e.dxftype() == 'TRV_B_BARMARK_GRID']
    if name == BAR_MARK_SAMPLE and not grids:
        fail(f'{name}: no bar-mark grid')
    # The labels of the marks of each kind: ordinary (0) and stirrup-mesh marks (1), whose
    # stirrup-mesh type is the last text but one of their record.
    labels = {0: set(), 1: set()}
    for mark in custom_entities(doc):
        if mark.dxftype() == 'TRV_B_CADSRC_BARMARK':
            record = next(sc for sc in mark.xtags.subclasses if sc[0] == (100, 'TRV_CBarMark'))
            texts = [t.value for t in record if t.code == 1]
            labels[1 if texts[-2] else 0].add(texts[0])
    for grid in grids:
        record = next(sc for sc in grid.xtags.subclasses if sc[0] == (100, 'TRV_CBMGridGrid'))
        corner = Vec2(next(t.value for t in record if t.code == 10)[:2])
        row, kind = [t.value for t in record if t.code == 70][:2]
        if row < 1:
            continue
        cells = max(len(labels[kind]), 1)
        full, rest = divmod(cells, row)
        expected = (full + 1 + full * (row + 1) if full else 0) + ((full == 0) + 1 + rest + 1 if rest else 0)
        lines = [points for arc, points in svg_elements(picture, {layer_of(grid)}) if not arc]
        top = [p for p in lines if Vec2(p[0]).isclose(corner) and abs(p[1][1] - corner.y) < 1e-9]
        # The first vertical through the corner, drawn down in a full row, up in the last.
        side = [p if Vec2(p[0]).isclose(corner) else p[::-1] for p in lines
                if any(Vec2(q).isclose(corner) for q in p) and abs(p[0][0] - p[1][0]) < 1e-9]
        if len(lines) != expected or not top or not side:
            fail(f'{name}: grid {grid.dxf.handle} draws {len(lines)} lines for {cells} cells in rows of {row}, '
                 f'expected {expected} from its corner')
            continue
        width, height = (top[0][1][0] - corner.x) / row, corner.y - side[0][1][1]
        rows = full + (1 if rest else 0)
        box = ((corner.x - 1e-6, corner.y - rows * height - 1e-6), (corner.x + row * width + 1e-6, corner.y + 1e-6))
        if width <= 0 or height <= 0 or not all(inside(box, p) for points in lines for p in points):
            fail(f'{name}: grid {grid.dxf.handle} draws outside its {rows} rows of {row} cells')


def check_variable_length_table(name, doc, picture, folder):
    """The sample's variable-length table (mark "7": B 1.20/1.35/1.50 for 4, 4 (+2) and 3
    bars) draws its captions and rows in order, and lists its mean length of 21.3/13 m."""
    if not any(e.dxftype() == 'TRV_B_CADSRC_BARMARK_STVAR' for e in custom_entities(doc)):
        return
    texts = [e.text or '' for e in ElementTree.parse(picture).getroot().iter(SVG + 'text')]
    expected = ['Pos.', '-B-[m]', '-L-[m]', '  4x7.1 ', ' 1.20', ' 1.50', '  4(+2)x7.2 ', ' 1.35', ' 1.65',
                '  3x7.3 ', ' 1.50', ' 1.80']
    at = 0
    for text in texts:
        if at < len(expected) and text == expected[at]:
            at += 1
    if at < len(expected):
        fail(f'{name}: the variable-length table lacks "{expected[at]}" (in order) in the picture')
    listing = open(os.path.join(folder, 'list.txt'), encoding='utf-8').read()
    if 'Middle length : 1.64' not in listing:
        fail(f'{name}: the variable-length table does not list its mean length 1.64')


def tags_of(entity):
    # The entity's own subclasses: handles and owners may be renumbered by a save.
    return [(t.code, t.value) for subclass in entity.xtags.subclasses[2:] for t in subclass]


def label_of(entity):
    for subclass in entity.xtags.subclasses:
        if subclass[0].value == 'TRV_CRegion':
            return next((t.value for t in subclass if t.code == 1), None)
    return None


# The style dictionaries: legend kind, record subclass, items before the line records, and the
# numbers of line and text kinds (fixed by the records' layout: a line record has 4 items,
# linetype and colour first; a text record 5, text style and height before the colour).
STYLES = {
    'TRV_RCSTYLE': ('rc', 'TRV_CRcStyle', 8, 29, 29),
    'TRV_MESHSTYLE': ('mesh', 'TRV_CMeshStyle', 4, 25, 35),
}
SVG = '{http://www.w3.org/2000/svg}'


# The label texts of the sample's A2 bar (mark "3", 16 mm): its frame label, the count and
# diameter (the five bars of its laying), and its length with the unit and the
# material, which differs from the drawing's steel grade.
A2_LABEL_TEXTS = ('3', ' 5%%c16,', 'L=3.20m B500B')


# The extract copies of the bar sample, by their mark's label, with the texts they show: the
# A2 "3" the style's copy text before its label; the stirrup "8" its mesh label block, whose
# type line has no count part: the bar laying of "8" counts in its own label, not in the mesh
# label's type line (a count there shows as "N S10-BT").
COPY_TEXTS = {'3': ('Pos. 3',), '8': ('8', ' S10-BT B500A', 'L/W=2.40/2.14')}
COPY_VIEW = 2


def check_copy_views(name, doc, picture):
    """Each extract copy of the bar sample shows its texts in the picture and in its own proxy
    graphics."""
    if name != BAR_MARK_SAMPLE:
        return
    labels = {e.dxf.handle: next(t.value for s in e.xtags.subclasses[2:] for t in s if t.code == 1)
              for e in custom_entities(doc) if e.dxftype() == 'TRV_B_CADSRC_BARMARK'}
    copies = {}
    for view in (e for e in custom_entities(doc) if e.dxftype() == 'TRV_B_CADSRC_BARMARK_VIEW'):
        if view_field(view, 90, after=10) == COPY_VIEW:
            # The view's mark is the reference filed just before its style.
            tags = view.xtags.subclasses[3]
            at = next(i for i, t in enumerate(tags) if t.code == 340)
            copies[labels.get(tags[at - 1].value)] = view
    shown = [t.text or '' for t in ElementTree.parse(picture).getroot().iter(SVG + 'text')]
    for label, texts in COPY_TEXTS.items():
        view = copies.get(label)
        if view is None:
            fail(f'{name}: mark "{label}" has no extract copy')
            continue
        data = getattr(view, 'proxy_graphic', None)
        drawn = [e.dxf.text for e in ProxyGraphic(data, doc).virtual_entities() if e.dxftype() == 'TEXT'] \
            if data else []
        for text in texts:
            if text not in shown:
                fail(f'{name}: the text "{text}" of the copy of mark "{label}" is not in the picture')
            if text not in drawn:
                fail(f'{name}: the proxy graphics of the copy of mark "{label}" lack the text "{text}"')


def check_label_texts(name, doc, picture):
    """The bar-mark sample's label texts are in the picture, the diameter code shown as the
    sign, and in the proxy graphics of the A2 view, the code kept as the host's."""
    if name != BAR_MARK_SAMPLE:
        return
    shown = [t.text or '' for t in ElementTree.parse(picture).getroot().iter(SVG + 'text')]
    for text in A2_LABEL_TEXTS:
        if text.replace('%%c', '\u00f8') not in shown:
            fail(f'{name}: the label text "{text}" is not in the picture')
    # Every mark is laid: no label counts no bars.
    for text in shown:
        if re.match(r'^ *0 *(\(\+\d+\))? *\u00f8', text):
            fail(f'{name}: the label text "{text.strip()}" counts no bars')
    found = False
    for view in (e for e in custom_entities(doc) if e.dxftype() == 'TRV_B_CADSRC_BARMARK_VIEW'):
        data = getattr(view, 'proxy_graphic', None)
        texts = [e.dxf.text for e in ProxyGraphic(data, doc).virtual_entities() if e.dxftype() == 'TEXT'] \
            if data else []
        found = found or all(text in texts for text in A2_LABEL_TEXTS)
    if not found:
        fail(f'{name}: no bar-mark view carries the label texts {A2_LABEL_TEXTS} in its proxy graphics')


def index_color(index):
    """The colour of an index colour on the dark background of model space (7 is white)."""
    greys = {7: '#ffffff', 8: '#808080', 9: '#c0c0c0', 250: '#333333', 251: '#505050',
             252: '#696969', 253: '#828282', 254: '#bebebe', 255: '#ffffff'}
    if index in greys or not 1 <= index <= 255:
        return greys.get(index, '#ffffff')
    return '#%02x%02x%02x' % aci2rgb(index)


def luminance(color):
    """Relative luminance of '#rrggbb'."""
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(int(color[i:i + 2], 16)) for i in (1, 3, 5))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def check_readable(name, path):
    """A dark background, and every text clear of it."""
    root = ElementTree.parse(path).getroot()
    rect = root.find(SVG + 'rect')
    background = rect.get('fill') if rect is not None else None
    if background is None or luminance(background) > 0.2:
        fail(f'{name}: {os.path.basename(path)} is not on a dark background ({background})')
        return
    for text in root.iter(SVG + 'text'):
        fill = text.get('fill', '#000000')
        if contrast(fill, background) < 2:
            fail(f'{name}: {os.path.basename(path)}: "{text.text}" in {fill} on {background} is hard to read')


def check_picture_bounded(name, path):
    """The picture frames what its drawing holds: a line drawn with an unset length (-FLT_MAX)
    would stretch it beyond any drawing's size and leave the drawing a speck in it."""
    box = ElementTree.parse(path).getroot().get('viewBox')
    if box is not None and any(abs(float(v)) > 1e6 for v in box.split()):
        fail(f'{name}: {os.path.basename(path)} frames {box}, far beyond what a drawing holds')


def check_text_sizes(name, path):
    """No text below one unit of its own coordinates: some viewers (librsvg) lay such glyphs out
    as garbage."""
    for text in ElementTree.parse(path).getroot().iter(SVG + 'text'):
        size = float(text.get('font-size', '0'))
        if size < 1:
            fail(f'{name}: {os.path.basename(path)}: "{text.text}" has font-size {size}, below one unit')


def expected_legends(doc):
    """{file name: (line colours, text colours)} of the legends the drawing's styles get."""
    legends, taken = {}, set()
    for dictionary, (kind, subclass, header, lines, texts) in STYLES.items():
        styles = doc.rootdict.get(dictionary)
        if styles is None:
            continue
        for name in sorted(styles.keys()):
            safe = re.sub(r'[^A-Za-z0-9_-]', '_', name) or '_'
            file, n = f'legend-{kind}-{safe}.svg', 2
            while file in taken:
                file, n = f'legend-{kind}-{safe}-{n}.svg', n + 1
            taken.add(file)
            # By its marker: the mesh style's DXF name is its subclass name too.
            record = next(sc for sc in styles[name].xtags.subclasses if sc[0] == (100, subclass))
            values = [t.value for t in record][1 + header:]
            line_colors = [index_color(values[4 * k + 1]) for k in range(lines)]
            text_colors = [index_color(values[4 * lines + 5 * k + 2]) for k in range(texts)]
            legends[file] = (line_colors, text_colors)
    return legends


def check_legend(name, path, line_colors, text_colors):
    legend = f'{name}: {os.path.basename(path)}'
    root = ElementTree.parse(path).getroot()
    # The line kinds' samples: the outlines, each an element of its own between the texts.
    lines = [e for e in root.iter(SVG + 'path') if e.get('fill') == 'none' and not re.search('[Aa]', e.get('d'))]
    strokes = [e.get('stroke') for e in lines]
    if len(strokes) != len(line_colors):
        fail(f'{legend}: {len(strokes)} lines for {len(line_colors)} line kinds')
    for kind, (drawn, wanted) in enumerate(zip(strokes, line_colors)):
        if drawn != wanted:
            fail(f'{legend}: line kind {kind} drawn in {drawn}, its record says {wanted}')
    # A line kind of a dashed linetype is drawn dashed, a continuous one solid.
    linetypes = {}
    for e in root.iter(SVG + 'text'):
        match = re.match(r'Line (\d+): .* - ([^,]+), colour', e.text or '')
        if match:
            linetypes[int(match.group(1))] = match.group(2).upper()
    for kind, line in enumerate(lines):
        dashed = line.get('stroke-dasharray') is not None
        if linetypes.get(kind) in ('DASHED', 'HIDDEN', 'CENTER') and not dashed:
            fail(f'{legend}: line kind {kind} ({linetypes[kind]}) is drawn solid')
        if linetypes.get(kind) == 'CONTINUOUS' and dashed:
            fail(f'{legend}: line kind {kind} (CONTINUOUS) is drawn dashed')
    samples = {}
    for e in root.iter(SVG + 'text'):
        match = re.match(r'Text (\d+): ', e.text or '')
        if match:
            samples[int(match.group(1))] = e.get('fill')
    if sorted(samples) != list(range(len(text_colors))):
        fail(f'{legend}: sample texts of kinds {sorted(samples)}, expected 0 to {len(text_colors) - 1}')
    for kind, wanted in enumerate(text_colors):
        if kind in samples and samples[kind] != wanted:
            fail(f'{legend}: text kind {kind} drawn in {samples[kind]}, its record says {wanted}')


# The view additions of the bar-mark sample: kind -> a text of its label in the picture.
ADDITIONS = {
    'TRV_B_CADSRC_COUPLINGBOX': 'MU25',
    'TRV_B_CADSRC_THREAD': 'M25',
    'TRV_B_CADSRC_NUT': 'AM10',
    'TRV_B_CADSRC_BENDING': '4',
}


def check_view_additions(name, doc, picture):
    """The bar-mark sample holds a coupler, a thread, an anchor nut and a bending-roll label;
    each draws its symbol and label in its proxy graphics (the label's roll as a circle) and
    its label text in the model-space picture, on its own layer."""
    if name != BAR_MARK_SAMPLE:
        return
    svg = ElementTree.parse(picture).getroot()
    for kind, text in ADDITIONS.items():
        found = [e for e in custom_entities(doc) if e.dxftype() == kind]
        if len(found) != 1:
            fail(f'{name}: {len(found)} additions {kind}, expected one')
            continue
        data = getattr(found[0], 'proxy_graphic', None)
        drawn = list(ProxyGraphic(data, doc).virtual_entities()) if data else []
        if not any(e.dxftype() == 'TEXT' for e in drawn) and kind != 'TRV_B_CADSRC_BENDING':
            fail(f'{name}: the proxy graphics of {kind} draw no label')
        if len(drawn) < 2:
            fail(f'{name}: the proxy graphics of {kind} draw no symbol')
        if kind == 'TRV_B_CADSRC_BENDING' and not any(e.dxftype() == 'CIRCLE' for e in drawn):
            fail(f'{name}: the bending-roll label draws no roll in its proxy graphics')
        layer = layer_of(found[0])
        texts = [t.text or '' for g in svg.iter(SVG + 'g') if g.get('data-layer') == layer
                 for t in g.iter(SVG + 'text')]
        if not any(t == text or (kind == 'TRV_B_CADSRC_BENDING' and t.startswith(text)) for t in texts):
            fail(f'{name}: the label "{text}" of {kind} is not in the picture (layer {layer})')


# A custom entity that lists without the host's header names itself by this line instead (a
# regular expression; German or English as the strings are found).
LISTED_AS = {
    'TRV_B_CADSRC_BARMARK': r'Das ist ein Auszug',
    'TRV_B_CADSRC_BARMARK_VIEW': r'[^\n,]+, Position ',
    'TRV_B_CADSRC_BARMARK_STVAR': r'\t?STVAR-',
    'TRV_B_CADSRC_COUPLINGBOX': r'(Verbindungselement|Connecting element): (Typ|Type) (Muffe|Collar)',
    'TRV_B_CADSRC_THREAD': r'(Verbindungselement|Connecting element): (Typ|Type) (Gewinde|Thread)',
    'TRV_B_CADSRC_NUT': r'(Verbindungselement|Connecting element): (Typ|Type) (Ankermutter|Anchor)',
    'TRV_B_CADSRC_BENDING': r'(Biegerollendurchmesser|Bending diameter) \[ds\]',
    # A laying line and its sets of bars list under the same heading: counted together.
    'TRV_B_CADSRC_SETLIST_VIEW': r'(Stabstahlverlegung|Steelbar laying)$',
    'TRV_B_CADSRC_SETOFBARS_VIEW': r'(Stabstahlverlegung|Steelbar laying)$',
}
# The base library's readable directions (trv_textdirection.cpp): a text whose direction on
# the sheet lies in (91° + d, 271° + d], d = 0.0011920928955078125 rad (about 0.068°), would
# read from right to left and is turned by a half turn. So every text drawn reads at an angle
# in (-89° + d, 91° + d] and is not mirrored.
READABLE_DEGREES = (-89 + math.degrees(0.0011920928955078125), 91 + math.degrees(0.0011920928955078125))


def drawn_box(path):
    """(low, high) of what a layout's picture draws: its viewBox less the renderer's
    margin, 5 % of the larger side of the drawn box, at least one unit (y turned up again)."""
    x, y, width, height = (float(v) for v in ElementTree.parse(path).getroot().get('viewBox').split())
    larger = max(width, height)
    margin = larger / 22 if larger >= 22 else 1.0
    return (x + margin, -(y + height) + margin), (x + width - margin, -y - margin)


def plan_points(entity):
    """The plan points that bound a decoded proxy-graphics entity: a text by its insertion
    point, since its width depends on the reader's font."""
    if entity.dxftype() in ('TEXT', 'MTEXT', 'ATTRIB', 'INSERT'):
        return [entity.dxf.insert]
    box = ezdxf.bbox.extents([entity])
    return [box.extmin, box.extmax] if box.has_data else []


def text_angles(group):
    """(text, direction in degrees counter-clockwise on the sheet, mirrored) of the texts in
    an SVG group: the renderer turns a text by rotate(-direction) and mirrors it by
    scale(1 -1)."""
    for e in group.iter(SVG + 'text'):
        transform = e.get('transform', '')
        turn = re.search(r'rotate\((-?[0-9.e-]+)\)', transform)
        yield e.text, -float(turn.group(1)) if turn else 0.0, 'scale(1 -1)' in transform


ELEVATION_SAMPLE = 'detailing-elevation-marks'
# The marks' text height in the sample (the style's DIMSCALE times DIMTXT, in metres).
MARK_TEXT_HEIGHT = 0.125


def first_values(entity, subclass):
    """{group code: first value} of the entity's subclass of that marker."""
    record = next(sc for sc in entity.xtags.subclasses if sc[0] == (100, subclass))
    values = {}
    for tag in record:
        values.setdefault(tag.code, tag.value)
    return values


def elevation_mark_text(values):
    """The main and the raised part of a mark's height text, as its style shows the height of
    its record: three decimals with a comma, the third one raised unless it is 0."""
    height = values[41]
    digits = f'{abs(height):.3f}'.replace('.', ',')
    sign = '%%P' if abs(height) < 1e-10 else ('+' if height > 0 else '-')
    return values.get(300, '') + sign + digits[:-1], digits[-1].rstrip('0')


def near_symbol(points, symbol):
    """Points of one primitive that all lie on a symbol of the sample's size at `symbol`, not
    all on the symbol itself (the reference-point marker)."""
    reach = [Vec2(p).distance(symbol) for p in points]
    return bool(reach) and max(reach) <= 1.2 * MARK_TEXT_HEIGHT and max(reach) > 0.1 * MARK_TEXT_HEIGHT


def proxy_points(entity):
    if entity.dxftype() == 'POLYLINE':
        return [Vec2(v.dxf.location) for v in entity.vertices]
    if entity.dxftype() == 'CIRCLE':
        c, r = Vec2(entity.dxf.center), entity.dxf.radius
        return [c + Vec2(0, r), c - Vec2(0, r)]
    if entity.dxftype() == 'HATCH':
        points = []
        for path in entity.paths:
            points += [Vec2(v[0], v[1]) for v in getattr(path, 'vertices', [])]
            points += [Vec2(e.start) for e in getattr(path, 'edges', []) if hasattr(e, 'start')]
        return points
    return []


def svg_shapes(root, tags):
    """The points of each outline (a path's subpaths each) and circle of the picture, in drawing
    coordinates."""
    shapes = []
    for tag in tags:
        for e in root.iter(SVG + tag):
            if tag == 'circle':
                c, r = Vec2(float(e.get('cx')), -float(e.get('cy'))), float(e.get('r'))
                shapes.append([c + Vec2(0, r), c - Vec2(0, r)])
            else:
                shapes += [[Vec2(x, -y) for x, y in points] for _, points in path_pieces(e.get('d'))]
    return shapes


def check_elevation_marks(name, doc, picture):
    if name != ELEVATION_SAMPLE:
        return
    marks = [e for e in custom_entities(doc) if e.dxftype() == 'TRV_HOEHENKOTE']
    records = [first_values(mark, 'TRV_CHoehenKote') for mark in marks]
    if {values[71] for values in records} != {0, 1}:
        fail(f'{name}: the marks do not open both upwards and downwards')
    root = ElementTree.parse(picture).getroot()
    shown = [(t.text or '').strip() for t in root.iter(SVG + 'text')]
    shapes = svg_shapes(root, ('path', 'circle'))
    for mark, values in zip(marks, records):
        main, raised = elevation_mark_text(values)
        symbol = Vec2(values[10][0], values[10][1])
        where = f'{name}: mark {mark.dxf.handle} ("{main}")'
        if main.replace('%%P', '\u00b1') not in shown or (raised and raised not in shown):
            fail(f'{where}: its height text is not in the picture')
        if not any(near_symbol(points, symbol) for points in shapes):
            fail(f'{where}: its symbol is not in the picture')
        data = getattr(mark, 'proxy_graphic', None)
        drawn = list(ProxyGraphic(data, doc).virtual_entities()) if data else []
        texts = [e.dxf.text for e in drawn if e.dxftype() == 'TEXT']
        if main not in texts or (raised and raised not in texts):
            fail(f'{where}: its height text is not in its proxy graphics ({texts})')
        if not any(near_symbol(proxy_points(e), symbol) for e in drawn):
            fail(f'{where}: its symbol is not in its proxy graphics')


MESH_SAMPLE = 'reinforcement-meshes'
# The mesh views of the fields the sample shows, by their view number: plan, side view and the
# mesh-position view. A mesh field's record holds its view six items after the end marker of
# its mesh type, and its rectangular flag two after that.
MESH_PLAN, MESH_SIDE_VIEW, MESH_POSITION_VIEW = 0, 2, 3
MESH_END_MARKER = (90, 12345663)
# The style's line of parts of meshes outside a polygonal field: red in the sample.
MESH_EXCESS_COLOR = 1


def mesh_field_values(entity):
    """(mesh view, rectangular, [hole outlines]) of a mesh field's record."""
    record = [(t.code, t.value) for t in first_subclass(entity, 'TRV_CAcMeshField')]
    end = record.index(MESH_END_MARKER)
    # Each hole is filed as a polyline of its own within the field's record.
    tags = [(t.code, t.value) for sub in entity.xtags.subclasses for t in sub]
    tags = tags[tags.index((100, 'TRV_CAcMeshField')):]
    holes = []
    for at, tag in enumerate(tags):
        if tag == (100, 'AcDbPolyline'):
            count = next(value for code, value in tags[at:] if code == 90)
            holes.append([Vec2(value[:2]) for code, value in tags[at:] if code == 10][:count])
    return record[end + 6][1], record[end + 8][1], holes


def mesh_texts(drawn):
    return [e for e in drawn if e.dxftype() == 'TEXT' and e.dxf.text.strip()]


def audited_drawing(folder, name):
    """The re-saved DXF of a sample, failing on anything the audit finds or would fix."""
    doc = ezdxf.readfile(os.path.join(folder, name + '.dxf'))
    auditor = doc.audit()
    for entry in auditor.errors + auditor.fixes:
        fail(f'{name}: the audit found {entry.code} {entry.message}')
    return doc


def check_mesh_sample(out):
    """The mesh sample shows a field of two rows of laid meshes with their labels, laps and
    lap-length texts, a polygonal field with a hole and an excess part, a side view and a
    mesh-position view, each in its proxy graphics and in the model-space picture; every text
    reads upright in the proxy graphics, in model space and through the sheet's viewports, one
    of them turned and another at a scale of its own; the re-saved DXF passes the audit as it
    is."""
    name = MESH_SAMPLE
    folder = os.path.join(out, name)
    doc = audited_drawing(folder, name)
    picture = os.path.join(folder, name + '-Model.svg')
    root = ElementTree.parse(picture).getroot()
    shown = {(t.text or '').strip() for t in root.iter(SVG + 'text')}
    found = set()
    for field in doc.modelspace().query('TRV_B_REINFORCEMENT_MESH'):
        view, rectangular, holes = mesh_field_values(field)
        data = getattr(field, 'proxy_graphic', None)
        drawn = list(ProxyGraphic(data, doc).virtual_entities()) if data else []
        texts = [e.dxf.text.strip() for e in mesh_texts(drawn)]
        where = f'{name}: mesh field {field.dxf.handle}'
        for text in texts:
            if mesh_text(text) not in shown:
                fail(f'{where}: its text "{text}" is not in the picture')
        for e in mesh_texts(drawn):
            if not reads_upright(e.dxf.rotation, False):
                fail(f'{where}: its text "{e.dxf.text}" reads at {e.dxf.rotation % 360:.2f} degrees in its proxy graphics')
        labels = [t for t in texts if 'Q188A' in t or 'Q257A' in t]
        # Lap lengths are whole centimetres; a label block's count and label are texts of their own.
        laps = [t for t in texts if t.isdigit() and len(t) > 1]
        lines = [line_points(e) for e in drawn if len(line_points(e)) >= 2]
        if view == MESH_PLAN and rectangular and len(labels) >= 2 and laps:
            found.add('two rows of laid meshes')
            if len(laps) < 2:
                fail(f'{where}: two rows of laid meshes show the lap lengths {laps}')
        if view == MESH_PLAN and not rectangular and holes:
            found.add('polygonal field with a hole')
            shown_lines = [points for arc, points in svg_elements(picture, {layer_of(field)}) if not arc]
            for hole in holes:
                # Drawn edge by edge or in one piece.
                edges = list(zip(hole, hole[1:] + hole[:1]))
                corners = [tuple(p) for p in hole]
                if not all(any(near_any(a, points) and near_any(b, points) for points in lines) for a, b in edges):
                    fail(f'{where}: its proxy graphics lack the hole through {corners}')
                if not all(any(near_any(a, points) and near_any(b, points) for points in shown_lines)
                           for a, b in edges):
                    fail(f'{where}: the picture lacks the hole through {corners}')
            # A sheet that sticks out of the field: its outline reaches past the field's.
            outline = [Vec2(t.value[:2]) for t in first_subclass(field, 'AcDbPolyline') if t.code == 10]
            if any(not inside_loop(p, (outline, [])) for points in lines for p in points):
                found.add('excess part')
            red = '#%02x%02x%02x' % aci2rgb(MESH_EXCESS_COLOR)
            if not any(e.get('stroke') == red for e in root.iter() if e.tag == SVG + 'path'):
                fail(f'{where}: the picture draws no excess part in {red}')
        if view == MESH_SIDE_VIEW and labels:
            found.add('side view')
        if view == MESH_POSITION_VIEW and labels:
            found.add('mesh-position view')
    for what in ('two rows of laid meshes', 'polygonal field with a hole', 'excess part', 'side view',
                 'mesh-position view'):
        if what not in found:
            fail(f'{name}: no {what} in the proxy graphics of its fields')
    for text, angle, mirrored in text_angles(root):
        if not reads_upright(angle, mirrored):
            fail(f'{name}: "{text}" reads at {angle % 360:.2f} degrees in model space')
    check_mesh_sheet(name, doc, folder)


def check_mesh_sheet(name, doc, folder):
    """Through the viewports of the sheet: one turned, two scales, the mesh labels seen through
    each, and every text upright."""
    sheets = [layout for layout in doc.layouts if layout.name != 'Model' and views(layout)]
    if not sheets:
        fail(f'{name}: no sheet with viewports')
    for layout in sheets:
        viewports = views(layout)
        twists = [v.dxf.view_twist_angle for v in viewports]
        scales = {round(v.dxf.view_height / v.dxf.height, 9) for v in viewports}
        if len(scales) < 2 or not any(t % 360 for t in twists):
            fail(f'{name}: the viewports of {layout.name} show no other scale and no turned view')
        picture = os.path.join(folder, f'{name}-{layout.name}.svg')
        for twist, group in viewport_groups(layout, picture):
            texts = list(text_angles(group))
            if not any('Q188A' in (text or '') for text, _, _ in texts):
                fail(f'{name}: no mesh label through the viewport of {layout.name} turned by {twist:g} degrees')
            for text, angle, mirrored in texts:
                if not reads_upright(angle, mirrored):
                    fail(f'{name}: "{text}" reads at {angle % 360:.2f} degrees{" mirrored" if mirrored else ""} '
                         f'through a viewport of {layout.name} turned by {twist:g} degrees')


ROAD_SAMPLE = 'road-cross-sections'


def subclass_tags(entity, subclass):
    """The (code, value) tags of the entity's subclass of that marker, in their order."""
    record = next(sc for sc in entity.xtags.subclasses if sc[0] == (100, subclass))
    return [(tag.code, tag.value) for tag in record[1:]]


def decoded(doc, entity):
    data = getattr(entity, 'proxy_graphic', None)
    return list(ProxyGraphic(data, doc).virtual_entities()) if data else []


def points_3d(entity):
    if entity.dxftype() == 'POLYLINE':
        return [entity_point.dxf.location for entity_point in entity.vertices]
    if entity.dxftype() == 'LWPOLYLINE':
        return [(x, y, entity.dxf.elevation) for x, y in entity.get_points('xy')]
    if entity.dxftype() == 'LINE':
        return [entity.dxf.start, entity.dxf.end]
    return []


def check_cross_section(name, doc, section, shapes):
    """Its profile (the 2D vertices of its record, x across, y up) stands upright through the
    insertion point: the proxy graphics reach its heights, and in plan it lies within its
    width of the insertion point."""
    tags = subclass_tags(section, 'TRV_CV164CrSect')
    insert = Vec2(tags[1][1][0], tags[1][1][1])
    height = tags[1][1][2]
    vertices = [value for code, value in tags[2:] if code == 10]
    width = max(abs(v[0]) for v in vertices)
    heights = [height + v[1] for v in vertices]
    where = f'{name}: cross section {section.dxf.handle}'
    drawn = [p for e in decoded(doc, section) for p in points_3d(e)]
    if not drawn:
        fail(f'{where}: its proxy graphics draw no line')
        return
    if any(Vec2(p).distance(insert) > width + 1e-6 for p in drawn):
        fail(f'{where}: its proxy graphics leave its profile\'s width about the insertion point')
    for z in (min(heights), max(heights)):
        if not any(abs(p[2] - z) < 1e-6 for p in drawn):
            fail(f'{where}: its proxy graphics do not stand upright to the height {z:.3f}')
    if not any(points and max(p.distance(insert) for p in points) > 0.9 * width and
               all(p.distance(insert) <= width + 1e-3 for p in points) for points in shapes):
        fail(f'{where}: its line across the road is not in the picture')


def has_bracket(polylines, end, tolerance):
    """A polyline of four points whose middle two, the bar's ends, lie 5 units from the end."""
    return any(len(b) == 4 and abs(b[1].distance(end) - 5) < tolerance and abs(b[2].distance(end) - 5) < tolerance
               for b in polylines)


def check_road_region(name, doc, region, shapes, texts):
    """A bracket at each end: its bar's ends 5 units beside the end point, and the name."""
    tags = subclass_tags(region, 'TRV_CVRegion')
    label = next(value for code, value in tags if code == 1)
    points = [Vec2(value) for code, value in tags if code == 10]
    ends = (points[1], points[3])
    where = f'{name}: road region {region.dxf.handle} ("{label}")'
    if texts.count(label) != 2:
        fail(f'{where}: its name is {texts.count(label)} times in the picture, expected at both ends')
    drawn = decoded(doc, region)
    if [e.dxf.text for e in drawn if e.dxftype() == 'TEXT'] != [label, label]:
        fail(f'{where}: its proxy graphics do not write its name at both ends')
    brackets = [[Vec2(p) for p in points_3d(e)] for e in drawn if len(points_3d(e)) == 4]
    for end in ends:
        if not has_bracket(brackets, end, 1e-6):
            fail(f'{where}: its proxy graphics draw no bracket at {tuple(end)}')
        if not has_bracket(shapes, end, 1e-3):
            fail(f'{where}: its bracket at {tuple(end)} is not in the picture')


def check_road_sections(name, doc, picture):
    if name != ROAD_SAMPLE:
        return
    root = ElementTree.parse(picture).getroot()
    shapes = svg_shapes(root, ('path',))
    texts = [(t.text or '').strip() for t in root.iter(SVG + 'text')]
    found = {kind: [e for e in custom_entities(doc) if e.dxftype() == kind]
             for kind in ('TRV_V_164CROSSSECTION', 'TRV_V_REGION')}
    for kind, entities in found.items():
        if not entities:
            fail(f'{name}: no {kind}')
    for section in found['TRV_V_164CROSSSECTION']:
        check_cross_section(name, doc, section, shapes)
    for region in found['TRV_V_REGION']:
        check_road_region(name, doc, region, shapes, texts)


POSITIONING_SAMPLE = 'detailing-positioning'
POSITIONING_KINDS = {'TRV_LINIENPOSITIONIERUNG': 'line', 'TRV_FLAECHENPOSITIONIERUNG': 'area',
                     'TRV_EINZELPOSITIONIERUNG': 'single'}


def reads_upright(angle, mirrored):
    past = (angle - READABLE_DEGREES[0] - 1e-6) % 360
    return not mirrored and past <= READABLE_DEGREES[1] - READABLE_DEGREES[0] + 2e-6


def check_positioning(name, doc, picture):
    """Each kind of positioning is there, of its own outline (the third 70 group of its
    style); its label is in the picture and in its proxy graphics, which draw lines; every
    text of the model space and of the sheets reads upright."""
    if name != POSITIONING_SAMPLE:
        return
    styles = {s.dxf.handle: s for s in doc.objects if s.dxftype() == 'TRV_POSSTYLE'}
    if not styles:
        fail(f'{name}: no positioning style')
    root = ElementTree.parse(picture).getroot()
    shown = {(t.text or '').strip() for t in root.iter(SVG + 'text')}
    shapes = set()
    for kind, what in POSITIONING_KINDS.items():
        symbols = [e for e in doc.modelspace() if e.dxftype() == kind]
        if not symbols:
            fail(f'{name}: no {what} positioning')
            continue
        for symbol in symbols:
            values = first_values(symbol, 'TRV_CPosSymbol')
            label, where = values.get(1, ''), f'{name}: {what} positioning {symbol.dxf.handle}'
            style = styles.get(values.get(340))
            if style is not None:
                record = next(sc for sc in style.xtags.subclasses if sc[0] == (100, 'TRVCPositioningStyle'))
                shapes.add([tag.value for tag in record if tag.code == 70][2])
            if label not in shown:
                fail(f'{where}: its label "{label}" is not in the picture')
            data = getattr(symbol, 'proxy_graphic', None)
            drawn = list(ProxyGraphic(data, doc).virtual_entities()) if data else []
            if label not in [e.dxf.text for e in drawn if e.dxftype() == 'TEXT']:
                fail(f'{where}: its label "{label}" is not in its proxy graphics')
            if not any(e.dxftype() in ('LINE', 'POLYLINE', 'LWPOLYLINE', 'CIRCLE', 'ARC') for e in drawn):
                fail(f'{where}: its proxy graphics draw no line')
    if len(shapes) != len(POSITIONING_KINDS):
        fail(f'{name}: the positionings show the outlines {sorted(shapes)}, not three different ones')
    for text, angle, mirrored in text_angles(root):
        if not reads_upright(angle, mirrored):
            fail(f'{name}: "{text}" reads at {angle % 360:.2f} degrees in model space')
    for sheet in glob.glob(picture.replace('-Model.svg', '-*.svg')):
        if sheet.endswith('-Model.svg'):
            continue
        sheet_root = ElementTree.parse(sheet).getroot()
        sheet_texts = {(t.text or '').strip() for t in sheet_root.iter(SVG + 'text')}
        if not all(label in sheet_texts for label in ('1', '2', '3')):
            fail(f'{name}: {os.path.basename(sheet)} does not show the three labels')
        for text, angle, mirrored in text_angles(sheet_root):
            if not reads_upright(angle, mirrored):
                fail(f'{name}: "{text}" reads at {angle % 360:.2f} degrees in {os.path.basename(sheet)}')
BAND_SAMPLE = 'road-cross-slope-band'


def band_values(entity):
    """(name, start point, left pairs, right pairs) of a cross-slope band's record, each pair
    (cross fall, station): the items by position after the version, the normal optional."""
    record = next(sc for sc in entity.xtags.subclasses if sc[0] == (100, 'TRV_CVQnb'))
    tags = [(t.code, t.value) for t in record[2:] if t.code != 210]
    left, right = tags[0][1], tags[1][1]
    name, start = tags[2][1], Vec2(tags[5][1][:2])
    reals = [value for code, value in tags[8:] if code == 40]
    pairs = [(reals[2 * i], reals[2 * i + 1]) for i in range(left + right)]
    return name, start, pairs[:left], pairs[left:]


def check_cross_slope_band(name, doc, picture):
    """Each band draws, in its proxy graphics and in the picture, a line through every point of
    each side from its start point, a station text per left point, its name and side labels."""
    if name != BAND_SAMPLE:
        return
    bands = [e for e in doc.modelspace() if e.dxftype() == 'TRV_V_QNB']
    if not any(max(len(band_values(b)[2]), len(band_values(b)[3])) > 100 for b in bands):
        fail(f'{name}: no cross-slope band with more than 100 points on a side')
    root = ElementTree.parse(picture).getroot()
    shown = {(t.text or '').strip() for t in root.iter(SVG + 'text')}
    shown_lines = svg_shapes(root, ('path',))
    for band in bands:
        label, start, left, right = band_values(band)
        where = f'{name}: band {band.dxf.handle} ("{label}")'
        data = getattr(band, 'proxy_graphic', None)
        drawn = list(ProxyGraphic(data, doc).virtual_entities()) if data else []
        lines = [proxy_points(e) if e.dxftype() == 'POLYLINE' else [Vec2(p[:2]) for p in e.get_points()]
                 for e in drawn if e.dxftype() in ('POLYLINE', 'LWPOLYLINE')]
        texts = {e.dxf.text for e in drawn if e.dxftype() == 'TEXT'}
        for side, pairs in (('left', left), ('right', right)):
            if not pairs:
                continue
            if not any(len(points) == len(pairs) and points[0].isclose(Vec2(start.x, points[0].y))
                       for points in lines):
                fail(f'{where}: its proxy graphics lack the {side} line through its {len(pairs)} points')
            if not any(len(points) == len(pairs) for points in shown_lines):
                fail(f'{where}: the picture lacks the {side} line through its {len(pairs)} points')
        stations = [t for t in texts if '+' in t and not t.startswith('+')]
        if len(stations) < len({round(station * 1e6) for _, station in left}):
            fail(f'{where}: its proxy graphics show {len(stations)} station texts for {len(left)} left points')
        for text in (label, 'links', 'rechts', '0,0000'):
            if text not in texts:
                fail(f'{where}: "{text}" is not in its proxy graphics')
            if text not in shown:
                fail(f'{where}: "{text}" is not in the picture')
        missing = [t for t in stations if t not in shown]
        if missing:
            fail(f'{where}: the station texts {missing[:3]} are not in the picture')


def check_dashed_lines(name, doc, picture):
    """On each layer that only custom entities draw lines on, their proxy graphics draw as many
    dashed lines as the model-space picture: a linetype taken by another number draws other
    dashes, or none."""
    by_layer = {layer.dxf.name: layer.dxf.linetype.upper() for layer in doc.layers}
    solid = {linetype.dxf.name.upper() for linetype in doc.linetypes
             if not any(tag.code == 49 and tag.value for tag in linetype.pattern_tags.tags)}
    decoded, host_layers = {}, set()
    for entity in doc.modelspace():
        if not (entity.dxftype().startswith('TRV_') or entity.dxftype() == 'ACAD_PROXY_ENTITY'):
            if entity.dxftype() not in ('TEXT', 'MTEXT'):
                host_layers.add(entity.dxf.layer)
            continue
        data = getattr(entity, 'proxy_graphic', None)
        for drawn in proxy_graphic(data, doc).virtual_entities() if data else []:
            linetype = drawn.dxf.linetype.upper()
            if linetype == 'BYLAYER':
                linetype = by_layer.get(drawn.dxf.layer, 'CONTINUOUS')
            # In model space by block is continuous.
            if drawn.dxftype() != 'TEXT' and linetype not in solid | {'BYBLOCK'}:
                decoded[drawn.dxf.layer] = decoded.get(drawn.dxf.layer, 0) + 1
    shown = {}
    for group in ElementTree.parse(picture).getroot().iter(SVG + 'g'):
        layer = group.get('data-layer')
        dashed = sum(1 for e in group.iter() if e.get('stroke-dasharray'))
        if layer is not None and dashed:
            shown[layer] = shown.get(layer, 0) + dashed
    for layer in sorted((set(decoded) | set(shown)) - host_layers):
        if decoded.get(layer, 0) != shown.get(layer, 0):
            fail(f'{name}: on layer {layer} the proxy graphics draw {decoded.get(layer, 0)} dashed lines, '
                 f'the picture {shown.get(layer, 0)}')


def three_point_arcs(data):
    """Each arc through three points (command 5) of proxy graphics: the command alone as a stream
    of its own, and its points as it holds them."""
    at = 8
    while at + 8 <= len(data):
        size, kind = struct.unpack_from('<2L', data, at)
        if size < 8:
            return
        if kind == 5 and size >= 84 and at + size <= len(data):
            command = data[at:at + size]
            points = [Vec3(struct.unpack_from('<3d', command, 8 + 24 * i)) for i in range(3)]
            yield struct.pack('<2L', 8 + size, 1) + command, points
        at += size


def check_three_point_arcs(name, doc):
    """Every arc through three points in the XY plane, as the independent reader builds it, runs
    from one end to the other through the middle point, as our pictures draw it (that reader
    builds it counter-clockwise from the first point to the third, whatever the middle one)."""
    for block in doc.blocks:
        for entity in block:
            for stream, (a, b, c) in three_point_arcs(getattr(entity, 'proxy_graphic', None) or b''):
                collinear = abs((b - a).cross(c - b).z) <= 1e-12 * max((b - a).magnitude_square, (c - b).magnitude_square)
                if collinear or not a.z == b.z == c.z:
                    continue
                arc = next(iter(ProxyGraphic(stream, doc).virtual_entities()))
                tolerance = 1e-6 * max(1.0, arc.dxf.radius)
                start, end = Vec2(arc.start_point), Vec2(arc.end_point)
                ends = {start.isclose(Vec2(a), abs_tol=tolerance) and end.isclose(Vec2(c), abs_tol=tolerance),
                        start.isclose(Vec2(c), abs_tol=tolerance) and end.isclose(Vec2(a), abs_tol=tolerance)}
                span = (arc.dxf.end_angle - arc.dxf.start_angle) % 360
                middle = ((Vec2(b) - Vec2(arc.dxf.center)).angle_deg - arc.dxf.start_angle) % 360
                if True not in ends or middle > span:
                    fail(f'{name}: the arc of {entity.dxftype()} {entity.dxf.handle} from {a} over {b} to {c} '
                         f'is built by the independent reader from {start} to {end} '
                         f'({arc.dxf.start_angle:g} to {arc.dxf.end_angle:g} degrees)')


def viewport_groups(layout, picture):
    """(twist in degrees, SVG group) of each viewport of the layout's picture: a viewport is
    found by the top-left corner of its clip rectangle."""
    twists = {(round(v.dxf.center[0] - v.dxf.width / 2, 6), round(v.dxf.center[1] + v.dxf.height / 2, 6)):
              v.dxf.view_twist_angle for v in views(layout)}
    root = ElementTree.parse(picture).getroot()
    clips = {c.get('id'): c.find(SVG + 'rect') for c in root.iter(SVG + 'clipPath')}
    for group in root.iter(SVG + 'g'):
        if group.get('class') != 'viewport':
            continue
        rect = clips[group.get('clip-path')[len('url(#'):-1]]
        yield twists.get((round(float(rect.get('x')), 6), round(-float(rect.get('y')), 6)), 0.0), group


def check_bar_sample(examples, out):
    """The bar sample as a whole, whatever custom objects and texts it holds: the re-saved DXF
    passes the audit untouched; every custom entity (a class of the CLASSES section) that
    draws carries proxy graphics that decode within the drawing's extents; the listing names
    every custom entity; in the layouts a turned viewport shows texts, and every text seen
    through a viewport reads upright."""
    name = BAR_MARK_SAMPLE
    folder = os.path.join(out, name)
    doc = audited_drawing(folder, name)
    classes = {c.dxf.name for c in doc.classes if c.dxf.is_an_entity and c.dxf.cpp_class_name.startswith('TRV_')}
    for layout in doc.layouts:
        custom = [e for e in layout if e.dxftype() in classes]
        picture = os.path.join(folder, f'{name}-{layout.name}.svg')
        if not custom or not os.path.exists(picture):
            continue
        # Within what the host draws of the layout, less the arcs' sampling.
        (low_x, low_y), (high_x, high_y) = drawn_box(picture)
        slack = 1e-3 * max(high_x - low_x, high_y - low_y)
        for entity in custom:
            data = getattr(entity, 'proxy_graphic', None)
            if not data:
                if entity.dxftype() not in MAY_DRAW_NOTHING:
                    fail(f'{name}: {entity.dxftype()} {entity.dxf.handle} carries no proxy graphics')
                continue
            points = [p for drawn in ProxyGraphic(data, doc).virtual_entities() for p in plan_points(drawn)]
            outside = [p for p in points if not (low_x - slack <= p[0] <= high_x + slack and
                                                 low_y - slack <= p[1] <= high_y + slack)]
            if not points:
                fail(f'{name}: the proxy graphics of {entity.dxftype()} {entity.dxf.handle} draw nothing')
            elif outside:
                fail(f'{name}: the proxy graphics of {entity.dxftype()} {entity.dxf.handle} draw at '
                     f'{tuple(outside[0])[:2]}, outside the extents of {layout.name}, '
                     f'{(low_x, low_y)} to {(high_x, high_y)}')

    listing = open(os.path.join(folder, 'list.txt'), encoding='utf-8').read()
    original = ezdxf.readfile(os.path.join(examples, name + '.dxf'))
    for dxf_name in sorted(classes):
        pattern = LISTED_AS[dxf_name] if dxf_name in LISTED_AS else rf'{re.escape(dxf_name)} +Layer: "'
        alike = {other for other in classes if LISTED_AS.get(other) == pattern} | {dxf_name}
        count = sum(1 for layout in original.layouts for e in layout if e.dxftype() in alike)
        listed = len(re.findall(rf'^ *{pattern}', listing, re.MULTILINE))
        if listed != count:
            fail(f'{name}: the listing names {listed} {" or ".join(sorted(alike))}, the drawing holds {count}')

    turned_texts = 0
    for layout in doc.layouts:
        picture = os.path.join(folder, f'{name}-{layout.name}.svg')
        if layout.name == 'Model' or not os.path.exists(picture):
            continue
        for twist, group in viewport_groups(layout, picture):
            for text, angle, mirrored in text_angles(group):
                turned_texts += twist % 360 != 0
                # How far past the lower bound, turning counter-clockwise (1e-6: the SVG's rounding).
                past = (angle - READABLE_DEGREES[0] - 1e-6) % 360
                if mirrored or not past <= READABLE_DEGREES[1] - READABLE_DEGREES[0] + 2e-6:
                    fail(f'{name}: "{text}" reads at {angle % 360:.2f} degrees{" mirrored" if mirrored else ""} '
                         f'through a viewport of {layout.name} turned by {twist:g} degrees')
    if not turned_texts:
        fail(f'{name}: no layout shows texts through a turned viewport')


# The text boxes of a picture, as the host's font model measures them: a text advances
# TEXT_WIDTH_FACTOR x its font size per character unless the SVG gives its length
# (textLength), less its leading and trailing blanks, and runs from its baseline up to its
# font size. Two boxes that overlap by
# more than TEXT_TOUCH of the smaller font size overlap on the sheet.
TEXT_WIDTH_FACTOR = 0.6
TEXT_TOUCH = 0.05


def svg_transform(text):
    """The affine matrix (a, b, c, d, e, f) of an SVG transform list of translate, rotate,
    scale and matrix terms."""
    m = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
    for name, args in re.findall(r'(translate|rotate|scale|matrix)\(([^)]*)\)', text or ''):
        v = [float(x) for x in re.split(r'[ ,]+', args.strip()) if x]
        if name == 'translate':
            t = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0.0)
        elif name == 'scale':
            t = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif name == 'rotate':
            r = math.radians(v[0])
            t = (math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0, 0)
            if len(v) == 3:
                t = compose(compose((1, 0, 0, 1, v[1], v[2]), t), (1, 0, 0, 1, -v[1], -v[2]))
        else:
            t = tuple(v)
        m = compose(m, t)
    return m


def compose(m, t):
    a, b, c, d, e, f = m
    a2, b2, c2, d2, e2, f2 = t
    return (a * a2 + c * b2, b * a2 + d * b2, a * c2 + c * d2, b * c2 + d * d2, a * e2 + c * f2 + e, b * e2 + d * f2 + f)


def text_corners(element, matrix):
    """The four corners of the characters an SVG <text> draws (blanks that pad it to a column
    left out), in the coordinates `matrix` maps its own to: baseline left and right, then top
    right and left."""
    size = float(element.get('font-size', '0'))
    length = element.get('textLength')
    width = float(length) if length else len(element.text) * size * TEXT_WIDTH_FACTOR
    x, y = float(element.get('x', '0')), float(element.get('y', '0'))
    x -= {'middle': width / 2, 'end': width}.get(element.get('text-anchor'), 0.0)
    advance = width / len(element.text)
    x += advance * (len(element.text) - len(element.text.lstrip()))
    width = advance * len(element.text.strip())
    a, b, c, d, e, f = matrix
    return [(a * px + c * py + e, b * px + d * py + f)
            for px, py in ((x, y), (x + width, y), (x + width, y - size), (x, y - size))]


def clip_outline(clip):
    """The corners of a clipPath's rectangle or polygon, None for none."""
    if clip is None:
        return None
    shape = clip.find(SVG + 'rect')
    if shape is not None:
        x, y, width, height = (float(shape.get(k)) for k in ('x', 'y', 'width', 'height'))
        return [(x, y), (x + width, y), (x + width, y + height), (x, y + height)]
    shape = clip.find(SVG + 'polygon')
    values = [float(v) for v in re.split(r'[ ,]+', shape.get('points', '').strip()) if v] if shape is not None else []
    return list(zip(values[0::2], values[1::2])) or None


def text_boxes(path):
    """[(text, font size, [four corners])] of the texts of an SVG, in its own coordinates;
    a text that its viewport's clip rectangle cuts away entirely is not on the sheet."""
    root = ElementTree.parse(path).getroot()
    clips = {c.get('id'): clip_outline(c) for c in root.iter(SVG + 'clipPath')}
    boxes = []

    def walk(element, matrix, clip=None):
        matrix = compose(matrix, svg_transform(element.get('transform')))
        if element.get('clip-path'):
            clip = clips.get(element.get('clip-path')[len('url(#'):-1])
        if element.tag == SVG + 'text' and (element.text or '').strip():
            corners = text_corners(element, matrix)
            if clip is None or overlap_depth(corners, clip) > 0:
                boxes.append((element.text, float(element.get('font-size', '0')), corners))
        for child in element:
            walk(child, matrix, clip)

    walk(root, (1.0, 0.0, 0.0, 1.0, 0.0, 0.0))
    return boxes


def overlap_depth(one, other):
    """How far two convex polygons overlap: the least depth over their edges' normals (the
    separating axes), 0 or less when they are apart."""
    depth = math.inf
    for polygon in (one, other):
        for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
            nx, ny = y0 - y1, x1 - x0
            norm = math.hypot(nx, ny)
            if norm == 0:
                continue
            a = [(px * nx + py * ny) / norm for px, py in one]
            b = [(px * nx + py * ny) / norm for px, py in other]
            depth = min(depth, min(max(a), max(b)) - max(min(a), min(b)))
    return depth


# The least height of a text on paper, in millimetres: a layout's picture is drawn in them.
LEAST_PAPER_TEXT_MM = 1.5


def check_texts_apart(name, path, on_paper=True):
    """No two texts of the picture overlap and, on a sheet (drawn in paper millimetres), none is
    under LEAST_PAPER_TEXT_MM high: the sheet reads as a detailer lays it out."""
    # Each text's height as drawn: its font size scaled by the transforms about it.
    boxes = [(text, math.dist(corners[0], corners[3]), corners) for text, _, corners in text_boxes(path)]
    for text, height, _ in boxes:
        if on_paper and height < LEAST_PAPER_TEXT_MM - 1e-6:
            fail(f'{name}: {os.path.basename(path)}: "{text.strip()}" is {height:.2f} mm high on paper, '
                 f'under {LEAST_PAPER_TEXT_MM} mm')
    for i, (text, height, corners) in enumerate(boxes):
        for other, other_height, other_corners in boxes[i + 1:]:
            if overlap_depth(corners, other_corners) > TEXT_TOUCH * min(height, other_height):
                fail(f'{name}: {os.path.basename(path)}: "{text.strip()}" overlaps "{other.strip()}" '
                     f'near {tuple(round(v, 1) for v in corners[0])}')


# How far a line may reach into a text's box, as a share of the text's height, before it
# crosses the text: a label stands on its own base line or beside a leader, so its box may
# touch lines all round; a line through its characters is drawn on top of them.
TEXT_CROSSING_INSET = 0.15
# Samples whose sheet shows the drawing at another scale than it is set up at, as they were
# made: the detailing samples are set up at 1:50 and shown at 1:25, the positioning symbols
# taking the scale of the viewport they are seen through, the elevation marks shown at twice
# the size they were made for.
OTHER_SCALE_ON_PURPOSE = {'detailing-positioning', 'detailing-elevation-marks'}
# Samples whose viewports cut what they show, on purpose: the shell sets neither viewport switch
# of the axis module, so its viewports cut the grid axes with the rest of the model.
CUT_ON_PURPOSE = {'axes'}


def svg_arc_points(start, rx, ry, phi, large, sweep, end, steps=16):
    """Points along an SVG elliptical arc from start to end (its path's endpoint form converted
    to the centre form), end included."""
    if rx == 0 or ry == 0 or start == end:
        return [end]
    cos_phi, sin_phi = math.cos(math.radians(phi)), math.sin(math.radians(phi))
    dx, dy = (start[0] - end[0]) / 2, (start[1] - end[1]) / 2
    x1, y1 = cos_phi * dx + sin_phi * dy, -sin_phi * dx + cos_phi * dy
    rx, ry = abs(rx), abs(ry)
    grow = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry)
    if grow > 1:
        rx, ry = rx * math.sqrt(grow), ry * math.sqrt(grow)
    numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1
    factor = math.sqrt(max(0.0, numerator / (rx * rx * y1 * y1 + ry * ry * x1 * x1)))
    if large == sweep:
        factor = -factor
    cx1, cy1 = factor * rx * y1 / ry, -factor * ry * x1 / rx
    cx = cos_phi * cx1 - sin_phi * cy1 + (start[0] + end[0]) / 2
    cy = sin_phi * cx1 + cos_phi * cy1 + (start[1] + end[1]) / 2
    begin = math.atan2((y1 - cy1) / ry, (x1 - cx1) / rx)
    delta = math.atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx) - begin
    if sweep and delta < 0:
        delta += 2 * math.pi
    elif not sweep and delta > 0:
        delta -= 2 * math.pi
    points = []
    for k in range(1, steps + 1):
        t = begin + delta * k / steps
        ex, ey = rx * math.cos(t), ry * math.sin(t)
        points.append((cx + cos_phi * ex - sin_phi * ey, cy + sin_phi * ex + cos_phi * ey))
    return points


def svg_outlines(element):
    """The outlines a stroked SVG element draws, each a list of points (a path's subpaths,
    its arcs by chords; a circle by a 48-gon)."""
    if element.tag == SVG + 'circle':
        cx, cy, r = (float(element.get(k)) for k in ('cx', 'cy', 'r'))
        return [[(cx + r * math.cos(k * math.pi / 24), cy + r * math.sin(k * math.pi / 24)) for k in range(49)]]
    outlines, current = [], []
    tokens = re.findall(r'[MLAZmlaz]|-?[0-9.]+(?:e-?[0-9]+)?', element.get('d', ''))
    i, command = 0, None
    while i < len(tokens):
        if tokens[i].isalpha():
            command = tokens[i] if tokens[i] in 'la' else tokens[i].upper()
            i += 1
            if command == 'Z':
                if current:
                    current.append(current[0])
                continue
        if command == 'M':
            if len(current) > 1:
                outlines.append(current)
            current = [(float(tokens[i]), float(tokens[i + 1]))]
            i += 2
            command = 'L'
        elif command == 'L':
            current.append((float(tokens[i]), float(tokens[i + 1])))
            i += 2
        elif command == 'l':  # a step from the point before
            current.append((current[-1][0] + float(tokens[i]), current[-1][1] + float(tokens[i + 1])))
            i += 2
        elif command in 'Aa':
            rx, ry, phi, large, sweep, x, y = (float(v) for v in tokens[i:i + 7])
            if command == 'a':  # to the point this far on
                x, y = current[-1][0] + x, current[-1][1] + y
            current += svg_arc_points(current[-1], rx, ry, phi, large != 0, sweep != 0, (x, y))
            i += 7
        else:
            i += 1
    if len(current) > 1:
        outlines.append(current)
    return outlines


def sheet_pieces(path):
    """The texts and strokes of a sheet's picture, each with the layer group that holds it
    and the clip rectangle of its viewport (None for what the sheet itself draws): texts as
    (text, height, corners, group, clip), strokes as (outline, group, clip). The renderer
    starts a group wherever the layer changes between two primitives, so two pieces of two
    groups come from two objects, unless an object drew on two layers: a sheet's objects
    draw on their own layers."""
    root = ElementTree.parse(path).getroot()
    clips = {c.get('id'): clip_outline(c) for c in root.iter(SVG + 'clipPath')}
    texts, strokes = [], []

    def walk(element, matrix, group, clip):
        matrix = compose(matrix, svg_transform(element.get('transform')))
        if element.get('clip-path'):
            clip = clips.get(element.get('clip-path')[len('url(#'):-1])
        if element.get('data-layer') is not None:
            group = element
        if element.tag == SVG + 'text' and (element.text or '').strip():
            corners = text_corners(element, matrix)
            texts.append((element.text.strip(), math.dist(corners[0], corners[3]), corners, group, clip))
        elif element.tag in (SVG + 'path', SVG + 'circle') and element.get('stroke', 'none') != 'none':
            a, b, c, d, e, f = matrix
            for outline in svg_outlines(element):
                strokes.append(([(a * x + c * y + e, b * x + d * y + f) for x, y in outline], group, clip))
        for child in element:
            walk(child, matrix, group, clip)

    walk(root, (1.0, 0.0, 0.0, 1.0, 0.0, 0.0), None, None)
    return texts, strokes


def inset_box(corners, inset):
    """A text box's corners moved inwards by `inset` along both its sides."""
    (x0, y0), (x1, y1), _, (x3, y3) = corners
    along, up = math.hypot(x1 - x0, y1 - y0), math.hypot(x3 - x0, y3 - y0)
    if along <= 2 * inset or up <= 2 * inset:
        return None
    ux, uy = (x1 - x0) / along * inset, (y1 - y0) / along * inset
    vx, vy = (x3 - x0) / up * inset, (y3 - y0) / up * inset
    signs = ((1, 1), (-1, 1), (-1, -1), (1, -1))
    return [(x + su * ux + sv * vx, y + su * uy + sv * vy) for (x, y), (su, sv) in zip(corners, signs)]


def clipped_segment(p, q, outline):
    """The part of the segment pq inside the box of a clip outline (Liang-Barsky), None when
    it lies outside; the whole segment without an outline."""
    if outline is None:
        return p, q
    low_x, low_y, high_x, high_y = box_of(outline)
    t0, t1 = 0.0, 1.0
    dx, dy = q[0] - p[0], q[1] - p[1]
    for step, room in ((-dx, p[0] - low_x), (dx, high_x - p[0]), (-dy, p[1] - low_y), (dy, high_y - p[1])):
        if step == 0:
            if room < 0:
                return None
            continue
        t = room / step
        if step < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 > t1:
            return None
    return (p[0] + t0 * dx, p[1] + t0 * dy), (p[0] + t1 * dx, p[1] + t1 * dy)


def room_inside(point, outline):
    """How far the point lies inside the polygon: its distance to the nearest edge, negative
    outside (even-odd rule)."""
    inside = False
    nearest = math.inf
    for a, b in zip(outline, outline[1:] + outline[:1]):
        if (a[1] > point[1]) != (b[1] > point[1]):
            if point[0] < a[0] + (point[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]):
                inside = not inside
        nearest = min(nearest, distance_to_segment(Vec2(point), Vec2(a), Vec2(b)))
    return nearest if inside else -nearest


def box_of(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def check_sheet_labels(name, path):
    """Every text seen through a viewport of the sheet stands whole inside it (none cut by the
    viewport's edge), and no line of another object runs through a text: a line of another
    layer group of the same viewport, or one the sheet itself draws (a viewport's frame). The
    lines a text's own object draws with it are its picture, whatever they cross.
    Every line a viewport shows lies wholly inside it (the samples of CUT_ON_PURPOSE apart)."""
    texts, strokes = sheet_pieces(path)
    picture = os.path.basename(path)
    for outline, group, clip in strokes:
        if clip is None or name in CUT_ON_PURPOSE:
            continue
        inside = [room_inside(point, clip) >= -1e-6 for point in outline]
        if any(inside) and not all(inside):
            point = outline[inside.index(False)]
            fail(f'{name}: {picture}: a line of layer {group.get("data-layer") if group is not None else "none"} '
                 f'is cut by the edge of its viewport near {tuple(round(v, 1) for v in point)}')
    # The strokes as segments, each cut to what its viewport shows, with its bounding box.
    segments = []
    for outline, group, clip in strokes:
        for p, q in zip(outline, outline[1:]):
            shown = clipped_segment(p, q, clip)
            if shown is not None and shown[0] != shown[1]:
                segments.append((shown, box_of(shown), group, clip))
    for text, height, corners, group, clip in texts:
        if clip is not None:
            if overlap_depth(corners, clip) <= 0:
                continue
            room = min(room_inside(corner, clip) for corner in corners)
            if room < TEXT_CROSSING_INSET * height:
                fail(f'{name}: {picture}: "{text}" is {"cut by" if room < -1e-6 else "on"} the edge of its viewport '
                     f'near {tuple(round(v, 1) for v in corners[0])}')
                continue
        inner = inset_box(corners, TEXT_CROSSING_INSET * height)
        if inner is None:
            continue
        low_x, low_y, high_x, high_y = box_of(inner)
        for segment, (sx0, sy0, sx1, sy1), other, other_clip in segments:
            if other is group or (other_clip is not None and other_clip != clip):
                continue
            if sx1 < low_x or sx0 > high_x or sy1 < low_y or sy0 > high_y:
                continue
            if overlap_depth(inner, list(segment)) > 0:
                layer = other.get('data-layer') if other is not None else 'none'
                fail(f'{name}: {picture}: "{text}" is crossed by a line of another object (layer {layer}'
                     f'{", of the sheet" if other_clip is None and clip is not None else ""}) '
                     f'near {tuple(round(v, 1) for v in segment[0])}')
                break


def setup_scale_check(name, doc):
    """A drawing set up at 1:n shows at 1:n in its sheet's main viewport, the largest (the
    first of equal ones): its objects size what they draw by the setup's scale."""
    setup = next((e for e in doc.objects if e.dxftype() == 'TRV_CObjSetup'), None)
    if setup is None or name in OTHER_SCALE_ON_PURPOSE:
        return
    values = {t.code: t.value for sc in setup.xtags.subclasses[1:] for t in sc if t.code in (41, 42)}
    units_per_metre = values.get(42, 1.0) or 1.0
    for layout in doc.layouts:
        if layout.name == 'Model':
            continue
        viewports = [v for v in views(layout) if v.dxf.height > 0 and v.dxf.view_height > 0]
        if not viewports:
            continue
        main = max(viewports, key=lambda v: v.dxf.width * v.dxf.height)
        shown = 1000.0 * main.dxf.view_height / (units_per_metre * main.dxf.height)
        if abs(shown - values.get(41, 25.0)) > 1e-6 * shown:
            fail(f'{name}: set up at 1:{values.get(41, 25.0):g}, its sheet {layout.name} shows it at 1:{shown:g} '
                 f'in its main viewport')


class ViewsDrawn(Frontend):
    """ezdxf's drawing add-on, counting what it draws through each viewport (by handle)."""

    def __init__(self, doc, layout):
        context = RenderContext(doc)
        context.set_current_layout(layout)
        backend = PathBackend()
        backend.set_clipping_path = lambda path=None, scale=1.0: True  # viewports are drawn
        super().__init__(context, backend)
        self.drawn = {}

    def draw_viewport_entity(self, entity, properties):
        before = len(self.out.collector)
        super().draw_viewport_entity(entity, properties)
        self.drawn[entity.dxf.handle] = len(self.out.collector) - before


def check_sheet_viewports(name, doc):
    """Every sheet: its own viewport first, the sheet in place at 1:1 holding every view; the
    views numbered and stacked after it in their order, each drawn through by the independent
    reader."""
    for layout in doc.layouts:
        if layout.name == 'Model':
            continue
        where = f'{name}: {layout.name}'
        entities = list(layout)
        own = entities[0] if entities else None
        if own is None or own.dxftype() != 'VIEWPORT' or own.dxf.id != 1 or own.dxf.status < 1:
            fail(f"{where}: the first entity is not the layout's own viewport (a VIEWPORT numbered 1, on)")
            continue
        centre, half = Vec2(own.dxf.center), Vec2(own.dxf.width, own.dxf.height) / 2
        in_place = (abs(own.dxf.view_height - own.dxf.height) <= 1e-9 * own.dxf.height
                    and Vec2(own.dxf.view_center_point).isclose(centre) and Vec3(own.dxf.view_target_point).is_null
                    and Vec3(own.dxf.view_direction_vector).isclose((0, 0, 1)) and own.dxf.view_twist_angle == 0)
        if not in_place:
            fail(f'{where}: its own viewport does not show the sheet in place at 1:1')
        setup = layout.dxf_layout.dxf
        paper = (setup.plot_paper_units, setup.paper_width, setup.paper_height)
        sheet = (1, own.dxf.width, own.dxf.height)
        if paper != sheet or layout.get_paper_limits() != (centre - half, centre + half):
            fail(f'{where}: its page setup states the paper {paper} with limits {layout.get_paper_limits()}, '
                 f'not the sheet in millimetres {sheet[1:]} at {(centre - half, centre + half)}')
        numbers = [v.dxf.id for v in layout.query('VIEWPORT')]
        if numbers != list(range(1, len(numbers) + 1)):
            fail(f'{where}: the viewports are numbered {numbers} in their order, not 1, 2, 3 ...')
        statuses = [v.dxf.status for v in layout.query('VIEWPORT')]
        if statuses != list(range(1, len(statuses) + 1)):
            fail(f'{where}: the viewports are stacked {statuses} in their order, not 1, 2, 3 ...')
        frontend = ViewsDrawn(doc, layout)
        frontend.draw_layout(layout, finalize=True)
        for view in views(layout):
            corner = Vec2(view.dxf.width, view.dxf.height) / 2
            low, high = Vec2(view.dxf.center) - corner, Vec2(view.dxf.center) + corner
            if not (centre - half).x <= low.x <= high.x <= (centre + half).x or \
                    not (centre - half).y <= low.y <= high.y <= (centre + half).y:
                fail(f'{where}: the view numbered {view.dxf.id} reaches past the sheet of its own viewport')
            if view.is_top_view and not frontend.drawn.get(view.dxf.handle):
                fail(f'{where}: the independent reader draws nothing through the view numbered {view.dxf.id}')


AXES_SAMPLE = 'axes'
# The paper height of an axis label, in the sheet's millimetres.
AXIS_LABEL_MM = 5.0


def axis_values(entity):
    """(start, end, label, [label at start, label at end], symbol kind) of a grid axis."""
    tags = next(sub for sub in entity.xtags.subclasses if sub[0].code == 100 and sub[0].value == 'TRV_AXIS')
    value = {t.code: t.value for t in tags}
    flags = [t.value for t in tags if t.code in (290, 291)]
    return Vec2(value[10][:2]), Vec2(value[11][:2]), value[1], flags, value[72]


def check_axes(examples, out):
    """The axes sample: each axis's proxy graphics and the model-space picture show its line
    from end to end and, at each labelled end, a circle beyond the end and the label inside
    it; through the sheet's viewports every label seen is 5 mm high."""
    name = AXES_SAMPLE
    folder = os.path.join(out, name)
    if not os.path.exists(os.path.join(examples, name + '.dxf')):
        return
    doc = ezdxf.readfile(os.path.join(folder, name + '.dxf'))
    axes = [e for e in doc.modelspace() if e.dxftype() == 'TRV_AXIS']
    if len(axes) < 9:
        fail(f'{name}: {len(axes)} grid axes, expected the grid of eight and the diagonal')
    model = open(os.path.join(folder, name + '-Model.svg'), encoding='utf-8').read()
    circles = [(float(c.get('cx')), -float(c.get('cy')), float(c.get('r')))
               for c in ElementTree.parse(os.path.join(folder, name + '-Model.svg')).getroot().iter(SVG + 'circle')]
    for axis in axes:
        start, end, label, flags, symbol = axis_values(axis)
        direction = (end - start).normalize()
        drawn = list(ProxyGraphic(axis.proxy_graphic, doc).virtual_entities()) if axis.proxy_graphic else []
        lines = [e for e in drawn if e.dxftype() in ('LINE', 'LWPOLYLINE', 'POLYLINE')]
        rings = [e for e in drawn if e.dxftype() == 'CIRCLE']
        texts = [e for e in drawn if e.dxftype() == 'TEXT']
        ends = [Vec2(p) for line in lines for p in plan_points(line)]
        if not any(p.isclose(start, abs_tol=1e-6) for p in ends) or not any(p.isclose(end, abs_tol=1e-6) for p in ends):
            fail(f'{name}: the proxy graphics of axis "{label}" lack its line from end to end')
        labelled = sum(1 for flag in flags if flag)
        if len(texts) != labelled or any(t.dxf.text != label for t in texts):
            fail(f'{name}: the proxy graphics of axis "{label}" draw {len(texts)} labels, expected {labelled}')
        if symbol != 1:
            continue
        if len(rings) != labelled:
            fail(f'{name}: the proxy graphics of axis "{label}" draw {len(rings)} circles, expected {labelled}')
            continue
        expected = [p for p, flag in zip((start, end), flags) if flag]
        for ring, at, sign in zip(rings, expected, [-1 if flags[0] else 1, 1]):
            centre, radius = Vec2(ring.dxf.center), ring.dxf.radius
            if not centre.isclose(at + direction * (sign * radius), abs_tol=1e-6):
                fail(f'{name}: the circle of axis "{label}" at {tuple(centre)} is not beyond its end {tuple(at)}')
            if not any(Vec2(x, y).isclose(centre, abs_tol=1e-3) and abs(r - radius) < 1e-3 for x, y, r in circles):
                fail(f'{name}: the circle of axis "{label}" at {tuple(centre)} is not in the model-space picture')
        if model.count('>' + label + '<') < labelled:
            fail(f'{name}: the labels of axis "{label}" are not in the model-space picture')
    sheet = os.path.join(folder, name + '-Layout1.svg')
    if not os.path.exists(sheet):
        fail(f'{name}: no picture of Layout1')
        return
    labels = {axis_values(a)[2] for a in axes}
    seen = [(text.strip(), corners) for text, size, corners in text_boxes(sheet) if text.strip() in labels]
    if {text for text, corners in seen} != labels:
        fail(f'{name}: the sheet shows the labels {sorted({t for t, c in seen})}, expected {sorted(labels)}')
    for text, corners in seen:
        height = math.dist(corners[0], corners[3])
        if abs(height - AXIS_LABEL_MM) > 0.05:
            fail(f'{name}: the label "{text}" near {tuple(round(v, 1) for v in corners[0])} is {height:.2f} mm high '
                 f'on the sheet, not {AXIS_LABEL_MM}')
    # The viewports that show only part of the grid show some labels too, beside the whole grid's.
    if len(seen) <= sum(len([f for f in axis_values(a)[3] if f]) for a in axes):
        fail(f'{name}: no label is seen through the viewports that show part of the grid')


TIMBER_SAMPLE = 'detailing-rectangles'
# How far a ring may stray from its boundary (metres; the drawing's own rounding).
RING_SLACK = 1e-6


def hatch_loops(entity):
    """The loops of a hatch record as (polygon points, ellipses): polyline loops as their
    vertices, edge loops' full-ellipse edges as (centre, major axis, ratio)."""
    tags = [t for t in next(sc for sc in entity.xtags.subclasses if sc[0] == (100, 'AcDbHatch'))]
    loops, i = [], 0
    while i < len(tags) and tags[i].code != 91:
        i += 1
    count, i = tags[i].value, i + 1
    for _ in range(count):
        kind, i = tags[i].value, i + 1
        polygon, ellipses = [], []
        if kind & 2:
            vertices, i = tags[i + 2].value, i + 3
            for _ in range(vertices):
                polygon.append(Vec2(tags[i].value[0], tags[i].value[1]))
                i += 2 if i + 1 < len(tags) and tags[i + 1].code == 42 else 1
        else:
            edges, i = tags[i].value, i + 1
            for _ in range(edges):
                edge, i = tags[i].value, i + 1
                values = {}
                while i < len(tags) and tags[i].code != 72 and tags[i].code != 97:
                    values.setdefault(tags[i].code, tags[i].value)
                    i += 1
                if edge == 3:
                    ellipses.append((Vec2(values[10][:2]), Vec2(values[11][:2]), values[40]))
                elif edge == 1:
                    polygon.append(Vec2(values[10][:2]))
        ids, i = tags[i].value, i + 1
        i += ids
        loops.append((polygon, ellipses))
    return loops


def inside_loop(point, loop):
    polygon, ellipses = loop
    for centre, major, ratio in ellipses:
        minor = Vec2(-major.y, major.x) * ratio
        d = point - centre
        u, v = d.dot(major) / major.magnitude ** 2, d.dot(minor) / minor.magnitude ** 2
        if u * u + v * v > 1 + RING_SLACK * 10:
            return False
    if len(polygon) >= 3:
        crossings, near = 0, False
        for a, b in zip(polygon, polygon[1:] + polygon[:1]):
            edge = b - a
            t = max(0.0, min(1.0, (point - a).dot(edge) / edge.magnitude ** 2)) if edge.magnitude else 0.0
            near = near or (a + edge * t).distance(point) <= RING_SLACK
            if (a.y > point.y) != (b.y > point.y) and point.x < a.x + (point.y - a.y) * edge.x / edge.y:
                crossings += 1
        return near or crossings % 2 == 1
    return bool(ellipses)


def arc_points(centre, radius, start, end):
    """Points along an arc counter-clockwise from start to end (degrees)."""
    sweep = (end - start) % 360
    return [centre + Vec2.from_deg_angle(start + sweep * k / 12, radius) for k in range(13)]


def check_timber(name, doc, picture):
    if name != TIMBER_SAMPLE:
        return
    custom = list(custom_entities(doc))
    rectangles = [e for e in custom if e.dxftype() == 'TRV_RECTLWPOLYLINE']
    hatches = [e for e in custom if e.dxftype() == 'TRV_WOODHATCH']
    if len(rectangles) != 1 or len(hatches) != 2:
        fail(f'{name}: {len(rectangles)} rectangles and {len(hatches)} wood hatches, expected 1 and 2')
        return
    shown = svg_elements(picture, {'TIMBER'})
    for rect in rectangles:
        corners = [Vec2(t.value[:2]) for t in first_subclass(rect, 'AcDbPolyline') if t.code == 10]
        data = getattr(rect, 'proxy_graphic', None)
        drawn = [Vec2(p) for e in (ProxyGraphic(data, doc).virtual_entities() if data else [])
                 for p in entity_points(e)]
        if len(corners) != 4 or not all(near_point(c, drawn) for c in corners):
            fail(f'{name}: rectangle {rect.dxf.handle} is not in its proxy graphics')
        outline = [Vec2(p) for _, points in shown for p in points]
        if not all(near_point(c, outline) for c in corners):
            fail(f'{name}: rectangle {rect.dxf.handle} is not in the picture')
    rings = [points for is_arc, points in svg_elements(picture, {'RINGS'}) if is_arc]
    kinds = set()
    for hatch in hatches:
        loops = hatch_loops(hatch)
        kinds.add('ellipse' if loops and loops[0][1] else 'polygon')
        data = getattr(hatch, 'proxy_graphic', None)
        arcs = [e for e in (ProxyGraphic(data, doc).virtual_entities() if data else []) if e.dxftype() == 'ARC']
        if len(arcs) < 5:
            fail(f'{name}: wood hatch {hatch.dxf.handle} draws {len(arcs)} ring arcs in its proxy graphics')
        for arc in arcs:
            points = arc_points(Vec2(arc.dxf.center), arc.dxf.radius, arc.dxf.start_angle, arc.dxf.end_angle)
            if not all(inside_loop(p, loops[0]) for p in points):
                fail(f'{name}: a ring of wood hatch {hatch.dxf.handle} (radius {arc.dxf.radius:.4f}) leaves '
                     f'its boundary')
                break
        mine = [points for points in rings if all(inside_loop(Vec2(p), loops[0]) for p in points)]
        if len(mine) < len(arcs):
            fail(f'{name}: the picture shows {len(mine)} rings of wood hatch {hatch.dxf.handle}, '
                 f'its proxy graphics {len(arcs)}')
    if kinds != {'ellipse', 'polygon'}:
        fail(f'{name}: the wood hatches lie over {sorted(kinds)}, not a polygon and an ellipse')
    reactors = [o for o in doc.objects if o.dxftype() == 'TRVIHATCHCURVEREACTOR']
    if len(reactors) != 1:
        fail(f'{name}: {len(reactors)} hatch-curve reactors, expected 1')
        return
    record = list(first_subclass(reactors[0], 'TRVIhatchCurveReactor'))
    handles = [t.value for t in record if t.code == 330]
    count = next(t.value for t in record if t.code == 90)
    line = doc.entitydb.get(handles[0])
    if line is None or line.dxftype() != 'LINE' or reactors[0].dxf.handle not in line.get_reactors():
        fail(f'{name}: the hatch-curve reactor is not tied to its line')
    symbols = [doc.entitydb.get(h) for h in handles[1:]]
    if count != 5 or len(symbols) != 5 or any(s is None or s.dxftype() != 'INSERT' for s in symbols):
        fail(f'{name}: the hatch-curve reactor lists {count} symbols: {handles[1:]}')


def near_point(point, points):
    return any(point.distance(p) <= RING_SLACK * 10 for p in points)


def first_subclass(entity, subclass):
    return next(sc for sc in entity.xtags.subclasses if sc[0] == (100, subclass))


def entity_points(entity):
    if entity.dxftype() == 'LINE':
        return [entity.dxf.start, entity.dxf.end]
    if entity.dxftype() == 'LWPOLYLINE':
        return [p[:2] for p in entity.get_points()]
    if entity.dxftype() == 'POLYLINE':
        return [v.dxf.location for v in entity.vertices]
    return []


for source in sorted(glob.glob(os.path.join(examples, '*.dxf'))):
    name = os.path.splitext(os.path.basename(source))[0]
    folder = os.path.join(out, name)
    saved = os.path.join(folder, name + '.dxf')
    if not os.path.exists(saved):
        fail(f'{name}: no re-saved DXF')
        continue
    notices = os.path.join(folder, 'render.txt')
    if not os.path.exists(notices):
        fail(f'{name}: the notices of render are not kept')
    elif name == 'regions-newer-record' and 'a newer record' not in open(notices, encoding='utf-8').read():
        fail(f'{name}: render.txt does not hold the notice of the newer record')
    doc = ezdxf.readfile(saved)
    auditor = doc.audit()
    for error in auditor.errors:
        fail(f'{name}: audit error {error.code} {error.message}')
    with_graphics = 0
    for entity in custom_entities(doc):
        data = getattr(entity, 'proxy_graphic', None)
        # A plain region draws nothing for other viewers; what draws must decode.
        if not data:
            continue
        with_graphics += 1
        drawn = list(ProxyGraphic(data, doc).virtual_entities())
        if not drawn:
            fail(f'{name}: the proxy graphics of {entity.dxftype()} {entity.dxf.handle} draw nothing')
        if entity.dxftype() == 'TRV_B_CADSRC_BARMARK_VIEW':
            check_view_picture(name, entity, drawn)
    for entity in custom_entities(doc):
        if entity.dxftype() == 'TRV_B_CADSRC_BARMARK_VIEW' and not getattr(entity, 'proxy_graphic', None):
            fail(f'{name}: bar-mark view {entity.dxf.handle} carries no proxy graphics')
    if not with_graphics and any(e.dxftype() not in INVISIBLE for e in custom_entities(doc)):
        fail(f'{name}: no custom entity carries proxy graphics')
    original = ezdxf.readfile(source)
    check_three_point_arcs(name, original)
    legends = expected_legends(original)
    written = {os.path.basename(p) for p in glob.glob(os.path.join(folder, 'legend-*.svg'))}
    if written != set(legends):
        fail(f'{name}: legends {sorted(written)}, expected {sorted(legends)}')
    for file, (line_colors, text_colors) in legends.items():
        if file in written:
            check_legend(name, os.path.join(folder, file), line_colors, text_colors)
            check_readable(name, os.path.join(folder, file))
    before = {e.dxf.handle: tags_of(e) for e in custom_entities(original)}
    after = [tags_of(e) for e in custom_entities(doc)]
    for handle, tags in before.items():
        if tags not in after:
            fail(f'{name}: the record of custom entity {handle} did not come back unchanged')
    picture = os.path.join(folder, name + '-Model.svg')
    if not os.path.exists(picture):
        fail(f'{name}: no model-space picture')
        continue
    check_readable(name, picture)
    check_views_in_svg(name, doc, picture)
    check_leg_dimensions(name, doc, picture)
    check_hook_texts(name, doc)
    check_view_ends(name, doc, picture)
    check_grid_in_svg(name, doc, picture)
    check_view_additions(name, doc, picture)
    check_label_texts(name, doc, picture)
    check_copy_views(name, doc, picture)
    check_variable_length_table(name, doc, picture, folder)
    check_elevation_marks(name, doc, picture)
    check_road_sections(name, doc, picture)
    check_positioning(name, doc, picture)
    check_timber(name, doc, picture)
    check_cross_slope_band(name, doc, picture)
    check_dashed_lines(name, doc, picture)
    svg = open(picture, encoding='utf-8').read()
    # A proxy shows its proxy graphics only: the host cannot know its label.
    listing = open(os.path.join(folder, 'list.txt'), encoding='utf-8').read().split('ACAD_PROXY_ENTITY')[1:]
    proxies = {part.split('Handle = ')[1].split()[0] for part in listing}
    for entity in custom_entities(original):
        if entity.dxf.handle in proxies:
            continue
        label = label_of(entity)
        if label and '>' + label.strip() not in svg.replace('> ', '>').replace('>  ', '>'):
            fail(f'{name}: the label "{label}" of region {entity.dxf.handle} is not in the picture')
    for layout in glob.glob(os.path.join(folder, '*.svg')):
        if '<svg' not in open(layout, encoding='utf-8').read():
            fail(f'{name}: {os.path.basename(layout)} is not a picture')
            continue
        check_text_sizes(name, layout)
        check_picture_bounded(name, layout)

LAYING_SAMPLE = 'reinforcement-layings'
# By laying type: its name, the least number of straight lines, of frame arcs and of texts a
# set of bars of the type draws. An arrow draws a stroke and two wings at each end, an oblique
# stroke a stroke at each end; a harp on its arc a stroke at each bar; each its base line and
# the leader to its label.
LAYING_PIECES = {
    0: ('arrow', 8, 2, 1),
    1: ('oblique-stroke', 8, 2, 1),
    3: ('harp', 10, 3, 1),
    2: ('pointer', 4, 2, 1),
    5: ('section', 1, 2, 1),
    7: ('section schema', 0, 2, 1),
    9: ('spiral', 8, 0, 4),
}


def laying_type(doc, view):
    """The laying type of a set of bars: the first integer after the four texts (material,
    label, sub-label, text) of the record of the laying line that lists the set; None when
    none does."""
    for line in doc.modelspace().query('TRV_B_CADSRC_SETLIST_VIEW'):
        record = next(sc for sc in line.xtags.subclasses if sc[0] == (100, 'TRV_CRcSLView'))
        if (330, view.dxf.handle) in [(t.code, t.value) for t in record]:
            at = next(i for i, t in enumerate(record) if t.code == 1)
            return next(t.value for t in record[at + 4:] if t.code == 90)
    return None


def listing_line(doc, view):
    """The handles of the sets listed by the laying line that lists the set."""
    for line in doc.modelspace().query('TRV_B_CADSRC_SETLIST_VIEW'):
        record = next(sc for sc in line.xtags.subclasses if sc[0] == (100, 'TRV_CRcSLView'))
        listed = [t.value for t in record if t.code == 330]
        if view.dxf.handle in listed:
            return [h for h in listed if doc.entitydb.get(h) is not None
                    and doc.entitydb[h].dxftype() == 'TRV_B_CADSRC_SETOFBARS_VIEW']
    return []


def check_set_list(name, doc, picture):
    """A laying line of two sets or more draws the connector across each gap and the lap length
    of the gap below it, in its proxy graphics and in the picture, and frames its label."""
    shown = set()
    for group in ElementTree.parse(picture).getroot().iter(SVG + 'g'):
        shown |= {(t.text or '').strip() for t in group.iter(SVG + 'text')}
    set_lists = []
    for line in doc.modelspace().query('TRV_B_CADSRC_SETLIST_VIEW'):
        record = next(sc for sc in line.xtags.subclasses if sc[0] == (100, 'TRV_CRcSLView'))
        sets = [doc.entitydb[t.value] for t in record
                if t.code == 330 and t.value in doc.entitydb
                and doc.entitydb[t.value].dxftype() == 'TRV_B_CADSRC_SETOFBARS_VIEW']
        if len(sets) > 1:
            set_lists.append((line, sets))
    if not set_lists:
        fail(f'{name}: no laying of two sets')
        return
    for line, sets in set_lists:
        data = getattr(line, 'proxy_graphic', None)
        drawn = list(ProxyGraphic(data, doc).virtual_entities()) if data else []
        texts = [e.dxf.text.strip() for e in drawn if e.dxftype() == 'TEXT' and e.dxf.text.strip()]
        gaps = len(sets) - 1
        # Each gap's lap length is a number; the label block adds its own texts.
        laps = [t for t in texts if t.replace('.', '').isdigit()]
        if len(laps) < gaps:
            fail(f'{name}: the laying {line.dxf.handle} of {len(sets)} sets draws lap lengths {laps}')
        for lap in laps:
            if lap not in shown:
                fail(f'{name}: the lap length "{lap}" of the laying {line.dxf.handle} is not in the picture')
        # The laying line frames its label (the second of its record's four texts): the
        # label's text and its circle.
        record = next(sc for sc in line.xtags.subclasses if sc[0] == (100, 'TRV_CRcSLView'))
        at = next(i for i, t in enumerate(record) if t.code == 1)
        label = record[at + 1].value.strip()
        if label not in texts or not any(e.dxftype() in ('CIRCLE', 'ARC') for e in drawn):
            fail(f'{name}: the laying {line.dxf.handle} draws its label "{label}" without its frame: {texts}')
        # A connector runs from the end of one set's base line (its longest straight line) to
        # the start of the next one's; the group line runs past the gaps.
        bases = []
        for one in sets:
            graphic = getattr(one, 'proxy_graphic', None)
            drawn_by_set = ProxyGraphic(graphic, doc).virtual_entities() if graphic else []
            straight = [line_points(e) for e in drawn_by_set if len(line_points(e)) == 2]
            bases.append(max(straight, key=lambda p: p[0].distance(p[1])) if straight else None)
        for k in range(gaps):
            if bases[k] is None or bases[k + 1] is None:
                fail(f'{name}: a set of the laying {line.dxf.handle} draws no base line')
                continue
            gap = (rounded(bases[k][1]), rounded(bases[k + 1][0]))
            if not any(len(line_points(e)) >= 2 and (rounded(line_points(e)[0]), rounded(line_points(e)[-1])) == gap
                       for e in drawn):
                fail(f'{name}: the laying {line.dxf.handle} draws no connector from {gap[0]} to {gap[1]}')
            elif not any(near_any(gap[0], points) and near_any(gap[1], points)
                         for arc, points in svg_elements(picture, {layer_of(line)}) if not arc):
                fail(f'{name}: the connector from {gap[0]} to {gap[1]} is not in the picture')


def check_pointer_cut_markers(name, doc, picture, sets):
    """A pointer laying marks where its pointers cross the bars of its label: the circles of
    the pointer layings' proxy graphics, and each of them in the picture."""
    drawn = []
    for view in sets:
        data = getattr(view, 'proxy_graphic', None)
        if laying_type(doc, view) == 2 and data:
            drawn += [(Vec2(e.dxf.center), e.dxf.radius) for e in ProxyGraphic(data, doc).virtual_entities()
                      if e.dxftype() == 'CIRCLE']
    if not drawn:
        fail(f'{name}: no pointer laying draws a cut marker')
    shown = svg_circles(picture, {layer_of(view) for view in sets})
    for centre, radius in drawn:
        if not circle_shown(centre, radius, shown):
            fail(f'{name}: the cut marker at {rounded(centre)} of a pointer laying is not in the picture')


def svg_circles(path, layers):
    """[(x, y, radius)] of the circles drawn on the layers, in plan coordinates."""
    shown = []
    for group in ElementTree.parse(path).getroot().iter(SVG + 'g'):
        if group.get('data-layer') in layers:
            shown += [(float(c.get('cx')), -float(c.get('cy')), float(c.get('r'))) for c in group.iter(SVG + 'circle')]
    return shown


def circle_shown(centre, radius, shown):
    return any(math.hypot(centre.x - x, centre.y - y) < 1e-3 and abs(radius - r) < 1e-3 for x, y, r in shown)


def single_bar_pieces(doc, view):
    """(circles as (centre, radius), straight lines as point lists) of a single bar's proxy
    graphics; lines without length are left out."""
    data = getattr(view, 'proxy_graphic', None)
    entities = list(ProxyGraphic(data, doc).virtual_entities()) if data else []
    circles = [(Vec2(e.dxf.center), e.dxf.radius) for e in entities if e.dxftype() == 'CIRCLE']
    lines = [points for points in map(line_points, entities) if len(points) >= 2 and points[0] != points[-1]]
    return circles, lines


def single_bar_kinds(circles, lines):
    """What a single bar shows: 'cut' (a circle crossed by its marker), 'bundle' (cuts closer
    together than their diameters), 'double shear' (two cuts far apart), 'up-bending' (a stem
    and two barbs meeting at a tip away from every cut)."""
    kinds = set()
    for centre, radius in circles:
        # The marker's strokes run through the cut's centre.
        if any(((points[0] + points[-1]) / 2 - centre).magnitude < 1e-6 for points in lines):
            kinds.add('cut')
    if len(circles) >= 2:
        apart = max((a - b).magnitude for a, _ in circles for b, _ in circles)
        radius = circles[0][1]
        kinds.add('bundle' if apart < 4 * radius else 'double shear')
    ends = [point for points in lines for point in (points[0], points[-1])]
    for point in ends:
        meeting = sum(1 for other in ends if (other - point).magnitude < 1e-9)
        if meeting >= 3 and all((point - centre).magnitude > radius for centre, radius in circles):
            kinds.add('up-bending')
    return kinds


def check_single_bars(name, doc, picture):
    """The sample's single bars draw a bundle, cuts, a double shear link and an up-bending
    symbol in their proxy graphics, and every circle and line of them is in the picture."""
    bars = [e for e in doc.modelspace() if e.dxftype() == 'TRV_B_CADSRC_SINGLEBAR_VIEW']
    shown_circles = svg_circles(picture, {layer_of(bar) for bar in bars})
    shown_points = [point for _, points in svg_elements(picture, {layer_of(bar) for bar in bars}) for point in points]
    kinds = set()
    for bar in bars:
        circles, lines = single_bar_pieces(doc, bar)
        kinds |= single_bar_kinds(circles, lines)
        for centre, radius in circles:
            if not circle_shown(centre, radius, shown_circles):
                fail(f'{name}: the cut at {rounded(centre)} of a single bar is not in the picture')
        for points in lines:
            if not (near_any(points[0], shown_points) and near_any(points[-1], shown_points)):
                fail(f'{name}: the line from {rounded(points[0])} of a single bar is not in the picture')
    for kind in ('cut', 'bundle', 'double shear', 'up-bending'):
        if kind not in kinds:
            fail(f'{name}: no single bar draws a {kind}')


def near_any(point, points):
    return any(math.hypot(point[0] - x, point[1] - y) < 1e-3 for x, y in points)


def line_points(entity):
    """The points of a decoded straight line or polyline; none for anything else."""
    if entity.dxftype() == 'LINE':
        return [Vec2(entity.dxf.start), Vec2(entity.dxf.end)]
    if entity.dxftype() == 'LWPOLYLINE':
        return [Vec2(p) for p in entity.get_points('xy')]
    if entity.dxftype() == 'POLYLINE':
        return [Vec2(p) for p in entity.points()]
    return []


def rounded(point):
    return (round(point.x, 4), round(point.y, 4))


def laying_pieces(entities):
    """(straight lines, arcs, texts) of decoded proxy graphics."""
    lines = sum(1 for e in entities if e.dxftype() in ('LINE', 'POLYLINE', 'LWPOLYLINE'))
    arcs = sum(1 for e in entities if e.dxftype() in ('ARC', 'CIRCLE'))
    texts = [e.dxf.text.strip() for e in entities if e.dxftype() == 'TEXT' and e.dxf.text.strip()]
    return lines, arcs, texts


# The running-metre frame of the laying sample: its detail with the summed lengths of its two
# layings (3.20 and 3.40), and the unit word of either string table.
RUNNING_METRE_TEXT = re.compile(r'Detail 3, 6\.60 (lfdm|cprm)$')


def check_running_metres(name, doc, picture):
    """The running-metre frame draws its summed text in its proxy graphics and in the
    model-space picture."""
    frames = [e for e in doc.modelspace() if e.dxftype() == 'TRV_B_CPRMFRAME']
    if len(frames) != 1:
        fail(f'{name}: {len(frames)} running-metre frames, expected one')
        return
    data = getattr(frames[0], 'proxy_graphic', None)
    drawn = list(ProxyGraphic(data, doc).virtual_entities()) if data else []
    texts = [e.dxf.text.strip() for e in drawn if e.dxftype() == 'TEXT']
    if not any(RUNNING_METRE_TEXT.match(t) for t in texts):
        fail(f'{name}: the proxy graphics of the running-metre frame lack the summed text, they have {texts}')
    shown = [(t.text or '').strip() for t in ElementTree.parse(picture).getroot().iter(SVG + 'text')]
    if not any(RUNNING_METRE_TEXT.match(t) for t in shown):
        fail(f'{name}: the summed text of the running-metre frame is not in the picture')


def check_laying_sample(out):
    """Every laying type of the sample is there and each set of bars draws its pieces in its
    proxy graphics; the model-space picture shows on the layings' layer at least as many lines
    and every text of them."""
    name = LAYING_SAMPLE
    folder = os.path.join(out, name)
    doc = ezdxf.readfile(os.path.join(folder, name + '.dxf'))
    picture = os.path.join(folder, name + '-Model.svg')
    sets = [e for e in doc.modelspace() if e.dxftype() == 'TRV_B_CADSRC_SETOFBARS_VIEW']
    # A laying of one set only: the sets of a set-list view draw without their own label.
    # The first of each type: the section of the single bars is a section laying too.
    found = {}
    for view in sets:
        if len(listing_line(doc, view)) == 1:
            found.setdefault(laying_type(doc, view), view)
    layers = {layer_of(view) for view in sets}
    shown_lines = sum(1 for arc, points in svg_elements(picture, layers) if not arc)
    shown_texts = set()
    for group in ElementTree.parse(picture).getroot().iter(SVG + 'g'):
        if group.get('data-layer') in layers:
            shown_texts |= {(t.text or '').strip() for t in group.iter(SVG + 'text')}
    drawn_lines = 0
    for kind, (what, least_lines, least_arcs, least_texts) in LAYING_PIECES.items():
        view = found.get(kind)
        if view is None:
            fail(f'{name}: no {what} laying')
            continue
        data = getattr(view, 'proxy_graphic', None)
        lines, arcs, texts = laying_pieces(list(ProxyGraphic(data, doc).virtual_entities()) if data else [])
        drawn_lines += lines
        if lines < least_lines or arcs < least_arcs or len(texts) < least_texts:
            fail(f'{name}: the {what} laying {view.dxf.handle} draws {lines} lines, {arcs} arcs and texts {texts}')
        for text in texts:
            if text.replace('%%c', '\u00f8') not in shown_texts:
                fail(f'{name}: the text "{text}" of the {what} laying is not in the picture')
            # A count before the diameter counts the set's bars, place holders too.
            count = text.split('%%c')[0].strip() if '%%c' in text else ''
            if count.isdigit() and int(count) == 0:
                fail(f'{name}: the {what} laying {view.dxf.handle} counts no bars: "{text}"')
    if shown_lines < drawn_lines:
        fail(f'{name}: the picture shows {shown_lines} lines of the layings, their proxy graphics {drawn_lines}')
    check_set_list(name, doc, picture)
    check_pointer_cut_markers(name, doc, picture, sets)
    check_running_metres(name, doc, picture)
    check_single_bars(name, doc, picture)
    listing = open(os.path.join(folder, 'list.txt'), encoding='utf-8').read()
    if ', 2 Part lengths' not in listing:
        fail(f'{name}: the listing does not list the laying of two sets')


ROAD_SAMPLE = 'road-profile'
# What the sample's gradient draws: the straight from the start to the crest curve (superelevated
# tenfold), the curves' texts, the stations of the table (the curve ends and tangent points) with
# the heights there, and the station the user added.
ROAD_PROFILE_START = ((0.0, 0.0), (200.0, 40.0))
def check_header_limits(where, doc):
    """The header's paper limits are the current layout's."""
    given = [doc.header.get(name) for name in ('$PLIMMIN', '$PLIMMAX')]
    limits = doc.layouts.active_layout().get_paper_limits()
    if None in given or tuple(Vec2(v) for v in given) != limits:
        fail(f'{where}: the header gives the paper limits {given}, not those of the current layout {limits}')


ROAD_CURVE_TEXTS = ['H = -5000.00m', 'H = 5000.00m', 't = 100.00m', 'f = 1.00m', 's = 2.00%', 's = -2.00%']
ROAD_STATION_TABLE = ['0+0.00', '0+200.00', '0+300.00', '0+400.00', '0+500.00', '0+600.00', '0+700.00',
                      '0+900.00', '252.50', '257.50', '253.50', '258.50', '*0+150.00']


def check_road_profile(out):
    name = ROAD_SAMPLE
    folder = os.path.join(out, name)
    doc = ezdxf.readfile(os.path.join(folder, name + '.dxf'))
    picture = os.path.join(folder, name + '-Model.svg')
    try:
        definition = doc.rootdict['TARPLANV']['STCS']['0001']
        if definition.dxftype() != 'TRV_V_STANDARDCROSSSECTION':
            fail(f'{name}: "0001" of the standard cross sections is a {definition.dxftype()}')
    except (KeyError, ezdxf.DXFError):
        fail(f'{name}: no standard cross-section definition "0001" under TARPLANV/STCS')
    gradients = doc.modelspace().query('TRV_V_GRADIENT')
    if len(gradients) != 1:
        fail(f'{name}: {len(gradients)} gradients, expected one')
        return
    grad = gradients[0]
    data = getattr(grad, 'proxy_graphic', None)
    drawn = list(ProxyGraphic(data, doc).virtual_entities()) if data else []
    texts = {e.dxf.text.strip() for e in drawn if e.dxftype() == 'TEXT'}
    arcs = [e for e in drawn if e.dxftype() == 'ARC']
    start = tuple(Vec2(p) for p in ROAD_PROFILE_START)
    if not any([Vec2(p) for p in line_points(e)] == list(start) for e in drawn):
        fail(f'{name}: the proxy graphics of the gradient lack the profile line from {ROAD_PROFILE_START[0]}')
    if len(arcs) != 2:
        fail(f'{name}: the proxy graphics of the gradient draw {len(arcs)} curves, expected a crest and a sag')
    for text in ROAD_CURVE_TEXTS + ROAD_STATION_TABLE:
        if text not in texts:
            fail(f'{name}: the text "{text}" is not in the proxy graphics of the gradient')
    shown = {(t.text or '').strip() for t in ElementTree.parse(picture).getroot().iter(SVG + 'text')}
    for text in ROAD_CURVE_TEXTS + ROAD_STATION_TABLE:
        if text not in shown:
            fail(f'{name}: the text "{text}" is not in the picture')
    elements = svg_elements(picture, {layer_of(grad)})
    if sum(1 for arc, _ in elements if arc) < 2:
        fail(f'{name}: the picture lacks the arcs of the crest and the sag curve')
    if not any(not arc and near_any(start[0], points) and near_any(start[1], points) for arc, points in elements):
        fail(f'{name}: the profile line from {ROAD_PROFILE_START[0]} is not in the picture')


MESH_SAMPLE = 'reinforcement-meshes'
# The drawing-mesh field of the mesh sample (its first corner) with the labels of its two runs
# of bars along its length and of its bars across, and its spacing chains: 0.20, 9 x 0.40,
# 0.20 along, 0.05, 4 x 0.15, 0.05 across.
DRAWING_MESH_CORNER = (19.0, -9.0)
DRAWING_MESH_SIZE = (4.0, 0.7)
DRAWING_MESH_TEXTS = ['\u00f810 l=0.70m', '\u00f88 l=0.70m', '\u00f86 l=4.00m', '20', '9*40', '5', '4*15']
DRAWING_MESH_BARS = 15
# The field laid from a list mesh: its corners and the least number of its bars.
LIST_MESH_BOX = ((19.0, -4.5), (21.0, -1.5))
LIST_MESH_BARS = 20


def mesh_text(text):
    """A label as it reads: the host's diameter code as the sign the picture shows."""
    return (text or '').replace('%%c', '\u00f8').replace('%%C', '\u00f8').strip()


def field_at(doc, corner):
    for entity in doc.modelspace().query('TRV_B_REINFORCEMENT_MESH'):
        values = [t.value for t in first_subclass(entity, 'AcDbPolyline') if t.code == 10]
        if values and Vec2(values[0]).isclose(Vec2(corner), abs_tol=1e-6):
            return entity
    return None


def bars_in(points_of_lines, box):
    (x0, y0), (x1, y1) = box
    return sum(1 for points in points_of_lines
               if len(points) == 2 and all(x0 - 1e-6 <= p[0] <= x1 + 1e-6 and y0 - 1e-6 <= p[1] <= y1 + 1e-6
                                           for p in points))


def check_drawing_meshes(out):
    name = MESH_SAMPLE
    folder = os.path.join(out, name)
    doc = ezdxf.readfile(os.path.join(folder, name + '.dxf'))
    picture = os.path.join(folder, name + '-Model.svg')
    shown = [mesh_text(t.text) for t in ElementTree.parse(picture).getroot().iter(SVG + 'text')]
    drawing_box = (DRAWING_MESH_CORNER, (DRAWING_MESH_CORNER[0] + DRAWING_MESH_SIZE[0],
                                         DRAWING_MESH_CORNER[1] + DRAWING_MESH_SIZE[1]))
    for corner, box, texts, bars, what in (
            (DRAWING_MESH_CORNER, drawing_box, DRAWING_MESH_TEXTS, DRAWING_MESH_BARS, 'drawing mesh'),
            (LIST_MESH_BOX[0], LIST_MESH_BOX, [], LIST_MESH_BARS, 'list mesh')):
        field = field_at(doc, corner)
        if field is None:
            fail(f'{name}: no mesh field of the {what} at {corner}')
            continue
        data = getattr(field, 'proxy_graphic', None)
        drawn = list(ProxyGraphic(data, doc).virtual_entities()) if data else []
        proxy_texts = [mesh_text(e.dxf.text) for e in drawn if e.dxftype() == 'TEXT']
        for text in texts:
            if text not in proxy_texts:
                fail(f'{name}: the text "{text}" of the {what} is not in its proxy graphics')
            if text not in shown:
                fail(f'{name}: the text "{text}" of the {what} is not in the picture')
        lines = [[(p.x, p.y) for p in line_points(e)] for e in drawn]
        if bars_in(lines, box) < bars:
            fail(f'{name}: the proxy graphics of the {what} draw {bars_in(lines, box)} bars, expected {bars}')
        elements = [points for arc, points in svg_elements(picture, {layer_of(field)}) if not arc]
        if bars_in(elements, box) < bars:
            fail(f'{name}: the picture shows {bars_in(elements, box)} bars of the {what}, expected {bars}')


check_bar_sample(examples, out)
check_drawing_meshes(out)
check_axes(examples, out)
check_road_profile(out)
check_laying_sample(out)
check_mesh_sample(out)
# Every sheet of every sample: texts apart and large enough to read on paper; the legends'
# rows apart too, a tall sample text among them.
for layout in sorted(glob.glob(os.path.join(out, '*', '*-*.svg'))):
    sample = os.path.basename(os.path.dirname(layout))
    if os.path.basename(layout).startswith('legend-'):
        check_texts_apart(sample, layout, on_paper=False)
    elif os.path.basename(layout).startswith(sample + '-') and not layout.endswith('-Model.svg'):
        check_texts_apart(sample, layout)
        check_sheet_labels(sample, layout)
for drawing in sorted(glob.glob(os.path.join(examples, '*.dxf'))):
    name = os.path.basename(drawing)[:-len('.dxf')]
    bundled, saved = ezdxf.readfile(drawing), ezdxf.readfile(os.path.join(out, name, name + '.dxf'))
    setup_scale_check(name, bundled)
    check_sheet_viewports(name, saved)
    check_header_limits(name, bundled)
    check_header_limits(f'{name} re-saved', saved)

for message in failures:
    print(message)
sys.exit(1 if failures else 0)
