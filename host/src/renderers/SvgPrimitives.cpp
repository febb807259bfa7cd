#include "SvgPrimitives.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "AcDbDatabase.h"
#include "AcDbSymbolTableRecord.h"
#include "HostCurveMath.h"
#include "SvgRenderer.h"

namespace host::svg {

namespace {

// The circle through three points in plan; false when they are collinear.
bool circleThrough(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, AcGePoint3d& center,
                   double& radius) {
  const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  const double scale = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y), std::fabs(c.x),
                                 std::fabs(c.y), 1.0});
  if (std::fabs(d) <= 1e-12 * scale * scale) return false;
  const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
  center = AcGePoint3d((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                       (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d, a.z);
  radius = std::hypot(a.x - center.x, a.y - center.y);
  return true;
}

// The arc from a over b to c in plan; false when the points are collinear.
bool arcThrough(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, Arc& arc) {
  if (!circleThrough(a, b, c, arc.center, arc.radius) || arc.radius <= 0.0) return false;
  const bool ccw = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) > 0.0;
  arc.normal = AcGeVector3d(0, 0, ccw ? 1 : -1);
  arc.start = AcGeVector3d(a.x - arc.center.x, a.y - arc.center.y, 0).normal();
  const double startAngle = std::atan2(a.y - arc.center.y, a.x - arc.center.x);
  const double endAngle = std::atan2(c.y - arc.center.y, c.x - arc.center.x);
  double sweep = ccw ? endAngle - startAngle : startAngle - endAngle;
  while (sweep <= 0.0) sweep += 2.0 * kPi;
  arc.sweep = sweep;
  return true;
}

// A true colour as it is, but the picture's ground colour, which would not show: that one draws
// in the colour that stands out from it, as colour 7 does.
std::string trueColorOn(Adesk::UInt32 rgb, bool dark) {
  const std::string color = rgbColor(rgb);
  return color == backgroundColor(dark) ? indexColor(7, dark) : color;
}

std::string colorOf(const HostDrawRecord& r, const AcDbLayerTableRecord* layer, bool dark) {
  if (r.traits.ground) return backgroundColor(dark);
  if (r.traits.trueColor.colorMethod() == AcCmEntityColor::kByColor) {
    const AcCmEntityColor& c = r.traits.trueColor;
    return trueColorOn(Adesk::UInt32(c.red()) << 16 | Adesk::UInt32(c.green()) << 8 | c.blue(), dark);
  }
  int index = r.traits.color;
  if (index == AcCmColor::kByLayer && layer != nullptr && layer->color().isByColor())
    return trueColorOn(layer->color().rgb(), dark);
  if (index == AcCmColor::kByLayer) index = layer ? layer->color().colorIndex() : 7;
  if (index == AcCmColor::kByBlock || index == AcCmColor::kByLayer) index = 7;
  return indexColor(index, dark);
}

int lineWeightOf(const HostDrawRecord& r, const AcDbLayerTableRecord* layer) {
  int weight = r.traits.lineWeight;
  if (weight == AcDb::kLnWtByLayer) weight = layer ? layer->lineWeight() : AcDb::kLnWtByLwDefault;
  return drawnLineWeight(weight);
}

// The record's linetype: its own, or its layer's for ByLayer (and none set); ByBlock draws as
// Continuous, as colours draw as 7 (model space has no block around it). Null for none.
const AcDbLinetypeTableRecord* linetypeOf(const HostDrawRecord& r, const AcDbLayerTableRecord* layer,
                                          const AcDbDatabase& db) {
  AcDbObjectId id = r.traits.lineTypeId;
  if (id.isNull() || id == db.byLayerLinetype()) id = layer != nullptr ? layer->linetypeObjectId() : AcDbObjectId::kNull;
  if (id.isNull() || id == db.byBlockLinetype()) return nullptr;
  return AcDbLinetypeTableRecord::cast(id.hostObject());
}

// The dashes of a linetype; one that gives only its pattern's length draws a dash of two
// thirds of it and a gap of the rest (as the common DASHED and HIDDEN patterns do).
std::vector<double> dashesOf(const AcDbLinetypeTableRecord& linetype) {
  std::vector<double> dashes;
  for (int i = 0; i < linetype.numDashes(); ++i) dashes.push_back(linetype.dashLengthAt(i));
  const double length = linetype.patternLength();
  if (dashes.empty() && length > 0.0) dashes = {length * 2.0 / 3.0, -length / 3.0};
  return dashes;
}

void writeCircleThreePoints(const HostDrawRecord& r, ElementWriter& writer) {
  AcGePoint3d center;
  double radius = 0.0;
  if (r.points.size() == 3 && circleThrough(r.points[0], r.points[1], r.points[2], center, radius))
    writer.circle(center, radius);
  else
    writer.polyline(r.points);
}

// The arc a circular-arc record draws (its points hold the centre).
Arc arcOf(const HostDrawRecord& r) {
  Arc arc;
  arc.center = r.points[0];
  arc.radius = r.radius;
  if (r.normal.length() > 1e-12) arc.normal = r.normal.normal();
  if (r.direction.length() > 1e-12) arc.start = r.direction.normal();
  arc.sweep = r.sweepAngle;
  arc.type = r.arcType;
  arc.ellipseX = r.ellipseX;
  arc.ellipseY = r.ellipseY;
  return arc;
}

void writeArc(const HostDrawRecord& r, ElementWriter& writer) {
  if (!r.points.empty()) writer.arc(arcOf(r));
}

// A circle out of shape is a closed elliptical arc (filled as a circle is).
void writeCircle(const HostDrawRecord& r, ElementWriter& writer) {
  if (r.points.empty()) return;
  if (r.ellipseX.isZeroLength() && r.ellipseY.isZeroLength()) {
    writer.circle(r.points[0], r.radius);
    return;
  }
  Arc arc;
  arc.center = r.points[0];
  arc.radius = r.radius;
  arc.sweep = 2.0 * kPi;
  arc.type = kAcGiArcChord;
  arc.ellipseX = r.ellipseX;
  arc.ellipseY = r.ellipseY;
  writer.arc(arc);
}

void writeArcThreePoints(const HostDrawRecord& r, ElementWriter& writer) {
  Arc arc;
  arc.type = r.arcType;
  if (r.points.size() == 3 && arcThrough(r.points[0], r.points[1], r.points[2], arc)) writer.arc(arc);
  else writer.polyline(r.points);  // collinear or equal points: what they span
}

void writeMesh(const HostDrawRecord& r, ElementWriter& writer) {
  const std::size_t rows = r.rows, columns = r.columns;
  if (rows * columns != r.points.size()) return;
  for (std::size_t i = 0; i < rows; ++i)
    writer.polyline(std::vector<AcGePoint3d>(r.points.begin() + i * columns, r.points.begin() + (i + 1) * columns));
  for (std::size_t j = 0; j < columns; ++j) {
    std::vector<AcGePoint3d> column;
    for (std::size_t i = 0; i < rows; ++i) column.push_back(r.points[i * columns + j]);
    writer.polyline(column);
  }
}

// A filled shell is one area of all its faces (holes, whose counts are negative, included)
// by the even-odd rule; an open one shows each face's closed outline.
void writeShell(const HostDrawRecord& r, bool filled, ElementWriter& writer) {
  std::vector<std::vector<AcGePoint3d>> faces;
  for (std::size_t i = 0; i < r.faceList.size();) {
    const std::size_t n = static_cast<std::size_t>(std::abs(r.faceList[i]));
    std::vector<AcGePoint3d>& face = faces.emplace_back();
    for (std::size_t k = 1; k <= n && i + k < r.faceList.size(); ++k) {
      const Adesk::Int32 index = r.faceList[i + k];
      if (index >= 0 && static_cast<std::size_t>(index) < r.points.size()) face.push_back(r.points[index]);
    }
    i += n + 1;
  }
  if (filled) {
    writer.loops(faces);
    return;
  }
  for (std::vector<AcGePoint3d>& face : faces) {
    if (!face.empty()) face.push_back(face.front());
    writer.polyline(face);
  }
}

void writePrimitive(const HostDrawRecord& r, const AcGeMatrix3d& eyeToWorld, ElementWriter& writer) {
  switch (r.kind) {
    case HostDrawPrimitive::kPolyline:
    case HostDrawPrimitive::kWorldLine:
      writer.polyline(r.points);
      break;
    case HostDrawPrimitive::kPolygon:
      writer.polygon(r.points);
      break;
    case HostDrawPrimitive::kPolylineEye:
    case HostDrawPrimitive::kPolygonEye: {
      std::vector<AcGePoint3d> points;
      for (const AcGePoint3d& p : r.points) points.push_back(eyeToWorld * p);
      if (r.kind == HostDrawPrimitive::kPolylineEye) writer.polyline(points);
      else writer.polygon(points);
      break;
    }
    case HostDrawPrimitive::kCircle:
      writeCircle(r, writer);
      break;
    case HostDrawPrimitive::kCircleThreePoints:
      writeCircleThreePoints(r, writer);
      break;
    case HostDrawPrimitive::kCircularArc:
      writeArc(r, writer);
      break;
    case HostDrawPrimitive::kCircularArcThreePoints:
      writeArcThreePoints(r, writer);
      break;
    case HostDrawPrimitive::kText:
      if (!r.points.empty() && textDrawn(r)) writer.text(r);
      break;
    case HostDrawPrimitive::kMesh:
      writeMesh(r, writer);
      break;
    case HostDrawPrimitive::kShell:
      writeShell(r, r.traits.fillType == kAcGiFillAlways, writer);
      break;
    default:
      break;  // device-coordinate output
  }
}

}  // namespace

// Consecutive lines of one style that meet end to start (a polyline's segments, as the
// recording contexts draw it) go out as one outline, and consecutive outlines of one style as
// one element (LayerRuns::addOutline). A dashed line keeps its own element: its pattern starts
// again at each segment, as the display draws it.
class Chain {
 public:
  bool joins(const HostDrawRecord& r, const std::string& color, int weight, AcDbObjectId layerId) const {
    return !m_points.empty() && color == m_color && weight == m_weight && layerId == m_layerId &&
           meets(m_points.back(), r.points.front());
  }
  void start(const std::string& color, int weight, AcDbObjectId layerId, const std::string& cls, const char* name,
             DocumentStyle& style, Bounds& bounds) {
    if (m_attributes.empty() || color != m_color || weight != m_weight) {
      m_color = color;
      m_weight = weight;
      m_attributes.clear();
      ElementWriter(m_color, m_weight, false, style.origin, bounds, m_attributes).strokeAttributes();
    }
    m_layerId = layerId;
    m_cls = &cls;
    m_name = name;
  }
  // The record's points; where the chain goes on, its start stands for the last one's end.
  void add(const HostDrawRecord& r) {
    if (m_points.empty()) {
      m_points = r.points;
      return;
    }
    m_points.back() = r.points.front();
    m_points.insert(m_points.end(), r.points.begin() + 1, r.points.end());
  }
  // A circular arc in plan (a polyline's bulge) that goes on from the chain's end, added.
  bool addArc(const HostDrawRecord& r, const std::string& color, int weight, AcDbObjectId layerId) {
    if (m_points.empty() || color != m_color || weight != m_weight || layerId != m_layerId) return false;
    Arc arc;
    AcGePoint3d start, end;
    if (!inPlan(r, arc, start, end) || !meets(m_points.back(), start)) return false;
    addArc(arc, end);
    return true;
  }
  // The chain (started, empty) begun by a circular arc in plan; false for any other arc.
  bool startWith(const HostDrawRecord& r) {
    Arc arc;
    AcGePoint3d start, end;
    if (!inPlan(r, arc, start, end)) return false;
    m_points.push_back(start);
    addArc(arc, end);
    return true;
  }
  // The chain as an outline, and empty again; an arc alone stays an arc element.
  void flush(DocumentStyle& style, LayerRuns& runs, Bounds& bounds) {
    if (m_points.empty()) return;
    style.elements.clear();
    if (m_points.size() == 2 && m_arcs.size() == 1) {
      ElementWriter(m_color, m_weight, false, style.origin, bounds, style.elements).arc(m_arcs.front().second);
      style.weights.insert(m_weight);
      runs.add(*m_cls, m_name, style.elements);
      m_points.clear();
      m_arcs.clear();
      return;
    }
    ElementWriter(m_color, m_weight, false, style.origin, bounds, style.elements).pathData(m_points, m_arcs);
    style.weights.insert(m_weight);
    runs.addOutline(*m_cls, m_name, m_attributes, style.elements);
    m_points.clear();
    m_arcs.clear();
  }

 private:
  // A simple circular arc in plan, short of a whole turn, and its ends.
  static bool inPlan(const HostDrawRecord& r, Arc& arc, AcGePoint3d& start, AcGePoint3d& end) {
    if (r.points.empty()) return false;
    arc = arcOf(r);
    const double sweep = std::fabs(arc.sweep);
    return arc.type == kAcGiArcSimple && !arc.elliptical() && arc.radius > 0.0 && sweep != 0.0 &&
           sweep < 2.0 * kPi - 1e-9 && std::fabs(arc.normal.x) <= 1e-12 && std::fabs(arc.normal.y) <= 1e-12 &&
           ElementWriter::arcEnds(arc, start, end);
  }
  // One that no picture tells from its chord goes on as the chord.
  void addArc(const Arc& arc, const AcGePoint3d& end) {
    if (!(std::fabs(arc.sweep) < kPi && host::curve::drawnAsChord(host::curve::bulgeFromSweep(arc.sweep))))
      m_arcs.emplace_back(m_points.size(), arc);
    m_points.push_back(end);
  }
  // Equal up to the last bits: a segment's end is its start plus its vector, an arc's ends
  // come from its centre.
  static bool meets(const AcGePoint3d& a, const AcGePoint3d& b) {
    const double tolerance = 1e-9 * std::max({1.0, std::fabs(a.x), std::fabs(a.y)});
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
  }

  std::vector<AcGePoint3d> m_points;
  std::vector<std::pair<std::size_t, Arc>> m_arcs;  // by the point each reaches
  std::string m_color;
  int m_weight = 0;
  std::string m_attributes;
  AcDbObjectId m_layerId;
  const std::string* m_cls = nullptr;
  const char* m_name = nullptr;
};

namespace {

// The clip path of a clip that shows what lies outside its outline: a frame about the outline
// and what the clip's group drew (drawn, in the picture's coordinates), grown by its own size
// so that no stroke along its edge is cut, with the outline as a hole.
std::string outsideClipPath(const std::string& id, const std::vector<AcGePoint3d>& outline, const Bounds& drawn,
                            DocumentStyle& style) {
  const double dx = style.origin.placed ? style.origin.x : 0.0, dy = style.origin.placed ? style.origin.y : 0.0;
  Bounds frame;
  if (!drawn.empty) {
    frame.add(drawn.minX + dx, drawn.minY + dy);
    frame.add(drawn.maxX + dx, drawn.maxY + dy);
  }
  for (const AcGePoint3d& p : outline) frame.add(p);
  const double grow = frame.extent() > 0.0 ? frame.extent() : 1.0;
  const std::vector<AcGePoint3d> corners = {
      {frame.minX - grow, frame.minY - grow, 0.0}, {frame.maxX + grow, frame.minY - grow, 0.0},
      {frame.maxX + grow, frame.maxY + grow, 0.0}, {frame.minX - grow, frame.maxY + grow, 0.0}};
  static const std::string kNone = "none";
  Bounds box;
  style.elements.clear();
  ElementWriter(kNone, 0, false, style.origin, box, style.elements).loops({corners, outline});
  if (!style.elements.empty() && style.elements.back() == '\n') style.elements.pop_back();
  return "<clipPath id=\"" + id + "\" clip-rule=\"evenodd\">" + style.elements + "</clipPath>\n";
}

}  // namespace

bool finiteRecord(const HostDrawRecord& r) {
  const auto finite = [](const auto& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  return std::all_of(r.points.begin(), r.points.end(), finite) && finite(r.normal) && finite(r.direction) &&
         finite(r.ellipseX) && finite(r.ellipseY) && std::isfinite(r.radius) && std::isfinite(r.sweepAngle) &&
         std::isfinite(r.height) && std::isfinite(r.widthFactor) && std::isfinite(r.oblique);
}

namespace {

// The records as one piece of a picture: the chain stays open at its end, for the next piece to
// go on with, unless an insert's clip was left open (then both are closed).
void collectPiece(const std::vector<HostDrawRecord>& records, const AcGeMatrix3d& eyeToWorld, DocumentStyle& style,
                  LayerRuns& runs, Bounds& bounds, Chain& chain) {
  // The records of one entity mostly share a layer and a colour: what they resolve to is kept
  // from one record to the next.
  struct Layer {
    bool resolved = false;
    AcDbObjectId id;
    const AcDbLayerTableRecord* record = nullptr;
    const char* name = "0";
    const std::string* cls = nullptr;  // once something is drawn on it: classes go by first use
  } last;
  struct Color {
    Adesk::UInt16 index = 0;
    AcCmEntityColor trueColor;
    const AcDbLayerTableRecord* layer = nullptr;
    bool ground = false;
    std::string text;
  } color;
  // Dash patterns are in the picture's units: LTSCALE, the entity's scale and (through a
  // viewport whose layout does not keep them as on paper) the view's scale, which the record's
  // linetype scale carries.
  struct Dash {
    bool resolved = false;
    const AcDbLinetypeTableRecord* linetype = nullptr;
    double scale = 0.0;
    std::string text;
  } dash;
  const double ltscale = style.db->ltscale() > 0.0 ? style.db->ltscale() : 1.0;
  // An insert's clip: a clip path and a group that takes what is drawn up to its end. Only what
  // its boundary lets through counts for the box. A clip that shows what lies outside its
  // boundary (outside, the boundary's record) gets its path once the group is drawn: a frame
  // about all it drew with the boundary as a hole.
  struct Clip {
    Bounds box, drawn;
    Bounds* outer = nullptr;
    const HostDrawRecord* outside = nullptr;
    std::string id;
  };
  std::deque<Clip> clips;
  Bounds* target = &bounds;
  const auto endClip = [&] {
    chain.flush(style, runs, *target);
    const Clip& clip = clips.back();
    if (clip.outside != nullptr) {
      runs.addGroupMarkup("</g>\n" + outsideClipPath(clip.id, clip.outside->points, clip.drawn, style));
      if (!clip.drawn.empty) {
        clip.outer->add(clip.drawn.minX, clip.drawn.minY);
        clip.outer->add(clip.drawn.maxX, clip.drawn.maxY);
      }
      target = clip.outer;
      clips.pop_back();
      return;
    }
    const double minX = std::max(clip.drawn.minX, clip.box.minX), maxX = std::min(clip.drawn.maxX, clip.box.maxX);
    const double minY = std::max(clip.drawn.minY, clip.box.minY), maxY = std::min(clip.drawn.maxY, clip.box.maxY);
    if (!clip.drawn.empty && !clip.box.empty && minX <= maxX && minY <= maxY) {
      clip.outer->add(minX, minY);
      clip.outer->add(maxX, maxY);
    }
    clip.outer->overflowed = clip.outer->overflowed || clip.drawn.overflowed || clip.box.overflowed;
    target = clip.outer;
    clips.pop_back();
    runs.addGroupMarkup("</g>\n");
  };
  for (const HostDrawRecord& r : records) {
    if (r.kind == HostDrawPrimitive::kXline || r.kind == HostDrawPrimitive::kRay) {
      if (r.points.size() == 2) style.unbounded.push_back(r);
      continue;
    }
    if (r.kind == HostDrawPrimitive::kClipBegin) {
      chain.flush(style, runs, *target);
      Clip& clip = clips.emplace_back();
      clip.outer = target;
      target = &clip.drawn;
      if (r.clipOutside) {
        clip.outside = &r;
        clip.id = "insert-clip-" + std::to_string(++style.clips);
        runs.addGroupMarkup("<g clip-path=\"url(#" + clip.id + ")\">\n");
        continue;
      }
      static const std::string kNone = "none";
      style.elements.clear();
      ElementWriter(kNone, 0, false, style.origin, clip.box, style.elements).polygon(r.points);
      if (!style.elements.empty() && style.elements.back() == '\n') style.elements.pop_back();
      const std::string id = "insert-clip-" + std::to_string(++style.clips);
      runs.addGroupMarkup("<clipPath id=\"" + id + "\">" + style.elements + "</clipPath>\n<g clip-path=\"url(#" + id +
                          ")\">\n");
      continue;
    }
    if (r.kind == HostDrawPrimitive::kClipEnd) {
      if (!clips.empty()) endClip();
      continue;
    }
    AcDbObjectId layerId = r.traits.layerId.isNull() ? style.db->layerZero() : r.traits.layerId;
    if (!last.resolved || layerId != last.id) {
      last = Layer{true, layerId, dynamic_cast<const AcDbLayerTableRecord*>(layerId.hostObject())};
      if (last.record != nullptr) last.record->getName(last.name);
      if (last.name == nullptr) last.name = "0";
    }
    const AcDbLayerTableRecord* layer = last.record;
    if (layer != nullptr && (layer->isOff() || layer->isFrozen())) continue;

    const int weight = lineWeightOf(r, layer);
    if (color.text.empty() || r.traits.color != color.index || !(r.traits.trueColor == color.trueColor) ||
        layer != color.layer || r.traits.ground != color.ground) {
      color.index = r.traits.color;
      color.trueColor = r.traits.trueColor;
      color.layer = layer;
      color.ground = r.traits.ground;
      color.text = colorOf(r, layer, style.dark);
    }
    const AcDbLinetypeTableRecord* linetype = linetypeOf(r, layer, *style.db);
    const double dashScale = ltscale * r.traits.lineTypeScale;
    if (!dash.resolved || linetype != dash.linetype || dashScale != dash.scale) {
      dash = Dash{true, linetype, dashScale, linetype != nullptr ? dashAttributes(dashesOf(*linetype), dashScale) : ""};
    }
    const bool chained = (r.kind == HostDrawPrimitive::kPolyline || r.kind == HostDrawPrimitive::kWorldLine) &&
                         r.points.size() >= 2 && dash.text.empty();
    if (chained && chain.joins(r, color.text, weight, layerId)) {
      chain.add(r);
      continue;
    }
    const bool arc = r.kind == HostDrawPrimitive::kCircularArc && dash.text.empty();
    if (arc && chain.addArc(r, color.text, weight, layerId)) continue;
    chain.flush(style, runs, *target);
    if (chained || arc) {
      if (last.cls == nullptr) last.cls = &style.layers.of(layerId, last.name);
      chain.start(color.text, weight, layerId, *last.cls, last.name, style, *target);
      if (chained) chain.add(r);
      if (chained || chain.startWith(r)) continue;
    }
    style.elements.clear();
    ElementWriter writer(color.text, weight, r.traits.fillType == kAcGiFillAlways, style.origin, *target,
                         style.elements);
    if (!dash.text.empty()) writer.setDash(dash.text);
    writePrimitive(r, eyeToWorld, writer);
    if (style.elements.empty()) continue;
    if (r.kind != HostDrawPrimitive::kText) style.weights.insert(weight);  // texts are filled, not stroked
    if (last.cls == nullptr) last.cls = &style.layers.of(layerId, last.name);
    runs.add(*last.cls, last.name, style.elements);
  }
  if (clips.empty()) return;
  chain.flush(style, runs, *target);
  while (!clips.empty()) endClip();
}

}  // namespace

void collect(const std::vector<HostDrawRecord>& records, const AcGeMatrix3d& eyeToWorld, DocumentStyle& style,
             LayerRuns& runs, Bounds& bounds) {
  Chain chain;
  collectPiece(records, eyeToWorld, style, runs, bounds, chain);
  chain.flush(style, runs, bounds);
}

PictureInPieces::PictureInPieces() : m_open(std::make_unique<Chain>()) {}
PictureInPieces::~PictureInPieces() = default;
PictureInPieces::PictureInPieces(PictureInPieces&&) noexcept = default;
PictureInPieces& PictureInPieces::operator=(PictureInPieces&&) noexcept = default;

void PictureInPieces::collect(const std::vector<HostDrawRecord>& records, const AcGeMatrix3d& eyeToWorld,
                              DocumentStyle& style, LayerRuns& runs, Bounds& bounds) {
  collectPiece(records, eyeToWorld, style, runs, bounds, *m_open);
}

void PictureInPieces::end(DocumentStyle& style, LayerRuns& runs, Bounds& bounds) {
  m_open->flush(style, runs, bounds);
}

void collectUnbounded(const std::vector<HostDrawRecord>& lines, const ViewBox& box, DocumentStyle& style,
                      LayerRuns& runs) {
  if (lines.empty()) return;
  // The box in the drawing's coordinates.
  const double dx = style.origin.placed ? style.origin.x : 0.0, dy = style.origin.placed ? style.origin.y : 0.0;
  const double low[2] = {box.x + dx, -(box.y + box.h) + dy}, high[2] = {box.x + box.w + dx, -box.y + dy};
  std::vector<HostDrawRecord> crossing;
  for (const HostDrawRecord& line : lines) {
    const AcGePoint3d& from = line.points[0];
    const AcGeVector3d along = line.points[1] - from;
    // Where the line enters and leaves the box, as multiples of along (a ray starts at 0).
    double enters = line.kind == HostDrawPrimitive::kRay ? 0.0 : -HUGE_VAL, leaves = HUGE_VAL;
    const double start[2] = {from.x, from.y}, step[2] = {along.x, along.y};
    if (step[0] == 0.0 && step[1] == 0.0) continue;  // seen end on: a point
    for (int axis = 0; axis < 2 && enters <= leaves; ++axis) {
      if (step[axis] == 0.0) {
        if (start[axis] < low[axis] || start[axis] > high[axis]) enters = HUGE_VAL;
        continue;
      }
      const double a = (low[axis] - start[axis]) / step[axis], b = (high[axis] - start[axis]) / step[axis];
      enters = std::max(enters, std::min(a, b));
      leaves = std::min(leaves, std::max(a, b));
    }
    if (!(enters < leaves) || !std::isfinite(enters) || !std::isfinite(leaves)) continue;
    HostDrawRecord& part = crossing.emplace_back(line);
    part.kind = HostDrawPrimitive::kPolyline;
    part.points = {from + along * enters, from + along * leaves};
  }
  style.origin.placed = true;  // where nothing else placed it, the box is the drawing's
  Bounds uncounted;
  collect(crossing, AcGeMatrix3d(), style, runs, uncounted);
}

}  // namespace host::svg
