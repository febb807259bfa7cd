#include "SvgRenderer.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <numbers>
#include <set>

#include <strings.h>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayout.h"
#include "AcDbLayoutManager.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbViewport.h"
#include "AcRxClass.h"
#include "HostText.h"
#include "HostTextMetrics.h"
#include "HostViewportDisplay.h"

namespace host::svg {

std::string indexColor(int colorIndex) {
  switch (colorIndex) {
    case 1: return "#ff0000";
    case 2: return "#ffff00";
    case 3: return "#00ff00";
    case 4: return "#00ffff";
    case 5: return "#0000ff";
    case 6: return "#ff00ff";
    case 7: return "#000000";  // white on a dark screen, black on the white page
    case 8: return "#808080";
    case 9: return "#c0c0c0";
    case 250: return "#333333";
    case 251: return "#505050";
    case 252: return "#696969";
    case 253: return "#828282";
    case 254: return "#bebebe";
    case 255: return "#ffffff";
    default: return "#808080";
  }
}

int drawnLineWeight(int lineWeight) {
  constexpr int kDefault = 25;   // the host's default lineweight, 0.25 mm
  constexpr int kThinnest = 13;  // lineweight 0: the thinnest line still shows
  if (lineWeight < 0) lineWeight = kDefault;
  return std::max(lineWeight, kThinnest);
}

double strokeWidth(int lineWeight, double unitsPerMm) { return drawnLineWeight(lineWeight) / 100.0 * unitsPerMm; }

double modelUnitsPerMm(double viewBoxWidth) {
  constexpr double kPxPerMm = 96.0 / 25.4;
  return kPxPerMm * viewBoxWidth / kModelPictureWidth;
}

std::string escapeXml(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Control characters other than tab and line breaks are not allowed in XML.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') out += '?';
        else out += c;
    }
  }
  return out;
}

}  // namespace host::svg

namespace {

constexpr double kPi = std::numbers::pi;

// Coordinates with up to 12 significant digits, locale-free; noise around zero prints as 0.
std::string num(double v) {
  if (std::fabs(v) < 1e-9) return "0";
  char buf[40];
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::general, 12);
  return ec == std::errc() ? std::string(buf, end) : "0";
}

// SVG y runs down.
std::string pt(const AcGePoint3d& p) { return num(p.x) + "," + num(-p.y); }

struct Bounds {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty = true;
  void add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (empty) {
      minX = maxX = x;
      minY = maxY = y;
      empty = false;
      return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  void add(const AcGePoint3d& p) { add(p.x, p.y); }
};

// An arc in the form the renderer draws: counter-clockwise about its normal from start.
struct Arc {
  AcGePoint3d center;
  double radius = 0.0;
  AcGeVector3d normal{0, 0, 1};
  AcGeVector3d start{1, 0, 0};  // unit
  double sweep = 0.0;
  AcGiArcType type = kAcGiArcSimple;

  AcGePoint3d at(double angle) const {
    AcGeVector3d v = start;
    v.rotateBy(angle, normal);
    return center + v * radius;
  }
};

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

// The text's frame in plan: baseline direction and up direction (the normal across the
// direction, so a text seen from below comes out mirrored).
void textFrame(const HostDrawRecord& r, AcGeVector3d& dir, AcGeVector3d& up) {
  dir = AcGeVector3d(r.direction.x, r.direction.y, 0);
  if (dir.length() < 1e-12) dir = AcGeVector3d(1, 0, 0);
  dir = dir.normal();
  const bool mirrored = r.normal.z < 0.0;
  up = mirrored ? AcGeVector3d(dir.y, -dir.x, 0) : AcGeVector3d(-dir.y, dir.x, 0);
}

bool textDrawn(const HostDrawRecord& r) {
  return r.height > 1e-4 && r.height < FLT_MAX && !host::text::displayText(r.text.c_str(), -1, r.raw).empty();
}

}  // namespace

// ---------------------------------------------------------------------------------------

SvgRenderer::SvgRenderer(AcDbDatabase& db) : m_db(&db), m_worldDraw(&m_viewportDraw.recording()) {
  m_worldDraw.drawContext.db = &db;
  m_viewportDraw.drawContext.db = &db;
}

bool SvgRenderer::layerShown(AcDbObjectId layerId) const {
  const auto* layer = dynamic_cast<const AcDbLayerTableRecord*>(layerId.hostObject());
  return layer == nullptr || (!layer->isOff() && !layer->isFrozen());
}

bool SvgRenderer::entityShown(const AcDbEntity* entity) const {
  return entity != nullptr && !entity->isErased() && entity->visibility() != AcDb::kInvisible &&
         layerShown(entity->layerId());
}

void SvgRenderer::drawEntity(AcDbEntity* entity) {
  if (entityShown(entity)) hostDrawEntity(entity, m_worldDraw, &m_viewportDraw);
}

void SvgRenderer::convertAsDrawn() {
  m_converted = std::make_shared<Converted>();
  m_viewportDraw.recording().clear();
}

bool SvgRenderer::drawModelSpace(std::string& error) {
  m_paperSpace = false;
  m_viewports.clear();
  return drawBlock(m_db->modelSpaceId(), m_worldDraw, m_viewportDraw, error);
}

bool SvgRenderer::drawBlock(AcDbObjectId blockId, HostRecordingWorldDraw& worldDraw,
                            HostRecordingViewportDraw& viewportDraw, std::string& error) {
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(blockId.hostObject());
  if (block == nullptr) {
    error = blockId == m_db->modelSpaceId() ? "the drawing has no model space" : "the layout has no block";
    return false;
  }
  const std::vector<AcDbObjectId> ids = block->hostEntityIds();  // drawing may append
  for (AcDbObjectId id : ids) {
    const AcDbObject* object = id.hostObject();
    if (object == nullptr || object->isErased()) continue;
    AcDbEntity* entity = nullptr;
    const bool opened = acdbOpenObject(entity, id, AcDb::kForRead) == Acad::eOk;
    // An entity someone holds open for write still draws: drawing only reads it.
    if (!opened) entity = dynamic_cast<AcDbEntity*>(id.hostObject());
    if (entity == nullptr) continue;
    std::string failure;
    try {
      if (entityShown(entity)) hostDrawEntity(entity, worldDraw, &viewportDraw);
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown error";
    }
    if (opened) entity->close();
    if (m_converted && &viewportDraw == &m_viewportDraw && failure.empty()) convertDrawn();
    if (!failure.empty()) {
      const AcRxClass* cls = entity->isA();
      error = std::string("drawing a ") + (cls ? cls->name() : "entity") + " failed: " + failure;
      return false;
    }
  }
  return true;
}

namespace {

// Points on an arc (or a whole circle), for arcs that a view tilts: SVG draws no ellipse arcs
// of ours, a polyline through enough points does.
std::vector<AcGePoint3d> arcPoints(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                   const AcGeVector3d& start, double sweep) {
  constexpr int kPerTurn = 72;
  const int steps = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / (2.0 * kPi) * kPerTurn)));
  std::vector<AcGePoint3d> points;
  for (int i = 0; i <= steps; ++i) {
    AcGeVector3d v = start.normal() * radius;
    v.rotateBy(sweep * i / steps, normal);
    points.push_back(center + v);
  }
  return points;
}

// A model-space primitive on the sheet. The transform is a similarity with a positive
// determinant (a rotation, a uniform scale and a shift), so sweeps keep their sense.
HostDrawRecord toPaper(HostDrawRecord r, const AcGeMatrix3d& modelToPaper, const AcGeMatrix3d& eyeToWorld) {
  if (r.kind == HostDrawPrimitive::kPolylineEye || r.kind == HostDrawPrimitive::kPolygonEye) {
    for (AcGePoint3d& p : r.points) p = eyeToWorld * p;
    r.kind = r.kind == HostDrawPrimitive::kPolylineEye ? HostDrawPrimitive::kPolyline : HostDrawPrimitive::kPolygon;
  }
  switch (r.kind) {
    case HostDrawPrimitive::kPolylineDc:
    case HostDrawPrimitive::kPolygonDc:
    case HostDrawPrimitive::kRasterImageDc:
    case HostDrawPrimitive::kOwnerDrawDc:
      return r;  // device coordinates are not drawn
    default:
      break;
  }
  const double scale = modelToPaper.scale();
  const bool threePoints =
      r.kind == HostDrawPrimitive::kCircleThreePoints || r.kind == HostDrawPrimitive::kCircularArcThreePoints;
  if (threePoints && r.points.size() == 3) {
    // In the centre form, so that a view that tilts it is followed below; collinear and
    // equal points stay as they are.
    const AcGePoint3d &a = r.points[0], &b = r.points[1], &c = r.points[2];
    const AcGeVector3d u = b - a, v = c - a, w = u.crossProduct(v);
    if (w.length() > 1e-12 * std::max(u.lengthSqrd(), v.lengthSqrd())) {
      const AcGePoint3d center =
          a + (v.crossProduct(w) * u.lengthSqrd() + w.crossProduct(u) * v.lengthSqrd()) / (2.0 * w.lengthSqrd());
      const AcGeVector3d start = a - center, end = c - center;
      r.normal = w.normal();
      r.direction = start.normal();
      r.radius = start.length();
      r.sweepAngle = 2.0 * kPi;
      if (r.kind == HostDrawPrimitive::kCircularArcThreePoints) {
        r.sweepAngle = std::atan2(start.crossProduct(end).dotProduct(r.normal), start.dotProduct(end));
        if (r.sweepAngle <= 0.0) r.sweepAngle += 2.0 * kPi;
      }
      r.kind = r.kind == HostDrawPrimitive::kCircleThreePoints ? HostDrawPrimitive::kCircle
                                                               : HostDrawPrimitive::kCircularArc;
      r.points = {center};
    }
  }
  const bool arc = r.kind == HostDrawPrimitive::kCircle || r.kind == HostDrawPrimitive::kCircularArc;
  if (arc && !r.points.empty() && r.normal.length() > 1e-12) {
    const AcGeVector3d normal = (modelToPaper * r.normal).normal();
    if (std::fabs(std::fabs(normal.z) - 1.0) > 1e-9) {
      const bool circle = r.kind == HostDrawPrimitive::kCircle;
      const AcGeVector3d start = circle ? r.normal.perpVector() : r.direction;
      std::vector<AcGePoint3d> points =
          arcPoints(r.points[0], r.radius, r.normal.normal(), start, circle ? 2.0 * kPi : r.sweepAngle);
      const bool closed = circle || r.arcType == kAcGiArcSector || r.arcType == kAcGiArcChord;
      if (!circle && r.arcType == kAcGiArcSector) points.push_back(r.points[0]);
      for (AcGePoint3d& p : points) p = modelToPaper * p;
      r.points = std::move(points);
      // A circle outline stays an outline unless it was filled.
      r.kind = closed && (!circle || r.traits.fillType == kAcGiFillAlways) ? HostDrawPrimitive::kPolygon
                                                                           : HostDrawPrimitive::kPolyline;
      return r;
    }
  }
  for (AcGePoint3d& p : r.points) p = modelToPaper * p;
  if (r.normal.length() > 1e-12) r.normal = (modelToPaper * r.normal).normal();
  if (r.direction.length() > 1e-12) r.direction = (modelToPaper * r.direction).normal();
  r.radius *= scale;
  r.height *= scale;
  return r;
}

}  // namespace

bool SvgRenderer::drawViewport(const AcDbViewport& viewport, std::string& error) {
  HostRecordingViewportDraw viewportDraw;
  hostSetViewportFrom(viewportDraw, viewport);
  viewportDraw.drawContext.db = m_db;
  HostRecordingWorldDraw worldDraw(&viewportDraw.recording());
  worldDraw.drawContext.db = m_db;
  if (!drawBlock(m_db->modelSpaceId(), worldDraw, viewportDraw, error)) return false;

  ViewportPicture picture;
  picture.viewportId = viewport.objectId();
  picture.number = viewport.number();
  const AcGeVector3d half(viewport.width() / 2.0, viewport.height() / 2.0, 0.0);
  picture.lowerLeft = viewport.centerPoint() - half;
  picture.upperRight = viewport.centerPoint() + half;
  const AcGeMatrix3d modelToPaper = hostModelToPaperTransform(viewport);
  AcGeMatrix3d eyeToWorld;
  viewportDraw.viewport().getEyeToWorldTransform(eyeToWorld);
  for (const HostDrawRecord& record : viewportDraw.records())
    picture.primitives.push_back(toPaper(record, modelToPaper, eyeToWorld));
  m_viewports.push_back(std::move(picture));
  return true;
}

bool SvgRenderer::drawLayout(const std::string& layoutName, std::string& error) {
  AcDbLayoutManager* manager = acdbHostApplicationServices()->layoutManager();
  const auto* layout = dynamic_cast<const AcDbLayout*>(manager->findLayoutNamed(layoutName.c_str(), m_db).hostObject());
  // A drawing without layouts still has model space.
  if ((layout == nullptr || layout->isErased()) && strcasecmp(layoutName.c_str(), "Model") == 0)
    return drawModelSpace(error);
  if (layout == nullptr || layout->isErased()) {
    error = "no layout named \"" + layoutName + "\"; the layouts are:";
    const std::vector<std::string> names = hostLayoutNames(*m_db);
    for (std::size_t i = 0; i < names.size(); ++i) error += (i ? ", " : " ") + names[i];
    return false;
  }
  const AcDbObjectId blockId = layout->getBlockTableRecordId();
  if (blockId == m_db->modelSpaceId()) return drawModelSpace(error);
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(blockId.hostObject());
  if (block == nullptr || block->isErased()) {
    error = "the layout \"" + layoutName + "\" has no block";
    return false;
  }
  m_paperSpace = true;
  m_viewports.clear();
  m_converted.reset();

  // The layout's own viewport is the sheet: paper-space entities are drawn in it.
  m_viewportDraw.view = HostViewSetup{};
  for (AcDbObjectId id : block->hostEntityIds()) {
    const auto* viewport = dynamic_cast<const AcDbViewport*>(id.hostObject());
    if (viewport == nullptr || viewport->isErased()) continue;
    if (viewport->number() == 1) {
      m_viewportDraw.view.viewportObjectId = id;
      continue;
    }
    if (!viewport->isOn() || viewport->width() <= 0.0 || viewport->height() <= 0.0) continue;
    if (!drawViewport(*viewport, error)) return false;
  }
  return drawBlock(blockId, m_worldDraw, m_viewportDraw, error);
}

namespace {

// The SVG of primitives, one group per layer in the order the layers are first drawn on.
struct LayerGroups {
  struct Group {
    std::string name;
    std::string body;
  };
  std::vector<Group> groups;
  std::map<AcDbObjectId, std::size_t> groupOf;

  // attribute: "id" for the groups of a picture's own layers, "data-layer" where several
  // pictures share the layers.
  std::string svg(const char* attribute) const {
    std::size_t size = 0;
    for (const Group& group : groups) size += group.name.size() + group.body.size() + 32;
    std::string out;
    out.reserve(size);
    for (const Group& group : groups) {
      out += "<g ";
      out += attribute;
      out += "=\"";
      out += host::svg::escapeXml(host::cp1252ToUtf8(group.name));
      out += "\">\n";
      out += group.body;
      out += "</g>\n";
    }
    return out;
  }
};

// Eye-coordinate primitives are placed through eyeToWorld. Strokes name their lineweight by a
// class (lw25 for 0.25 mm), collected in weights: the widths are known once the box is.
void collect(const std::vector<HostDrawRecord>& records, const AcGeMatrix3d& eyeToWorld, AcDbDatabase& db,
             LayerGroups& layers, Bounds& bounds, std::set<int>& weights) {
  for (const HostDrawRecord& r : records) {
    AcDbObjectId layerId = r.traits.layerId.isNull() ? db.layerZero() : r.traits.layerId;
    const auto* layer = dynamic_cast<const AcDbLayerTableRecord*>(layerId.hostObject());
    if (layer != nullptr && (layer->isOff() || layer->isFrozen())) continue;

    std::string color;
    if (r.traits.trueColor.colorMethod() == AcCmEntityColor::kByColor) {
      char hex[8];
      std::snprintf(hex, sizeof(hex), "#%02x%02x%02x", r.traits.trueColor.red(), r.traits.trueColor.green(),
                    r.traits.trueColor.blue());
      color = hex;
    } else {
      int index = r.traits.color;
      if (index == AcCmColor::kByLayer) index = layer ? layer->color().colorIndex() : 7;
      if (index == AcCmColor::kByBlock || index == AcCmColor::kByLayer) index = 7;
      color = host::svg::indexColor(index);
    }
    int weight = r.traits.lineWeight;
    if (weight == AcDb::kLnWtByLayer) weight = layer ? layer->lineWeight() : AcDb::kLnWtByLwDefault;
    weight = host::svg::drawnLineWeight(weight);
    const std::string stroke = " stroke=\"" + color + "\" class=\"lw" + std::to_string(weight) + "\"";
    const std::string lineStyle = stroke + " fill=\"none\"";
    const bool filled = r.traits.fillType == kAcGiFillAlways;
    const std::string areaStyle = stroke + " fill=\"" + (filled ? color : std::string("none")) + "\"";

    std::string out;
    auto polylineOf = [&](const std::vector<AcGePoint3d>& points) {
      if (points.size() < 2) return;
      out += "<polyline points=\"";
      for (std::size_t i = 0; i < points.size(); ++i) {
        out += (i ? " " : "") + pt(points[i]);
        bounds.add(points[i]);
      }
      out += "\"" + lineStyle + "/>\n";
    };
    auto polygonOf = [&](const std::vector<AcGePoint3d>& points) {
      if (points.size() < 2) return;
      out += "<path d=\"M";
      for (std::size_t i = 0; i < points.size(); ++i) {
        out += (i ? " L" : "") + pt(points[i]);
        bounds.add(points[i]);
      }
      out += " Z\"" + areaStyle + "/>\n";
    };
    auto arcOf = [&](const Arc& arc) {
      if (arc.radius <= 0.0 || arc.sweep == 0.0) return;
      const bool ccwInPlan = (arc.normal.z >= 0.0) == (arc.sweep > 0.0);
      const std::string sweepFlag = ccwInPlan ? "0" : "1";  // counter-clockwise turns negative in SVG
      const double sweep = std::fabs(arc.sweep);
      const std::string r = num(arc.radius) + "," + num(arc.radius) + " 0 ";
      std::string d = "M" + pt(arc.at(0.0));
      if (sweep >= 2.0 * kPi - 1e-9) {
        // One arc command cannot close a circle: two halves.
        d += " A" + r + "0," + sweepFlag + " " + pt(arc.at(arc.sweep / 2));
        d += " A" + r + "0," + sweepFlag + " " + pt(arc.at(arc.sweep));
      } else {
        d += " A" + r + (sweep > kPi ? "1," : "0,") + sweepFlag + " " + pt(arc.at(arc.sweep));
      }
      const bool closed = arc.type == kAcGiArcSector || arc.type == kAcGiArcChord;
      if (arc.type == kAcGiArcSector) d += " L" + pt(arc.center);
      if (closed) d += " Z";
      out += "<path d=\"" + d + "\"" + (closed ? areaStyle : lineStyle) + "/>\n";
      constexpr int kSamples = 72;
      for (int i = 0; i <= kSamples; ++i) bounds.add(arc.at(arc.sweep * i / kSamples));
      if (arc.type == kAcGiArcSector) bounds.add(arc.center);
    };
    auto circleOf = [&](const AcGePoint3d& center, double radius) {
      if (radius <= 0.0) return;
      out += "<circle cx=\"" + num(center.x) + "\" cy=\"" + num(-center.y) + "\" r=\"" + num(radius) + "\"" +
             areaStyle + "/>\n";
      bounds.add(center.x - radius, center.y - radius);
      bounds.add(center.x + radius, center.y + radius);
    };

    switch (r.kind) {
      case HostDrawPrimitive::kPolyline:
      case HostDrawPrimitive::kWorldLine:
        polylineOf(r.points);
        break;
      case HostDrawPrimitive::kPolygon:
        polygonOf(r.points);
        break;
      case HostDrawPrimitive::kPolylineEye:
      case HostDrawPrimitive::kPolygonEye: {
        std::vector<AcGePoint3d> points;
        for (const AcGePoint3d& p : r.points) points.push_back(eyeToWorld * p);
        if (r.kind == HostDrawPrimitive::kPolylineEye) polylineOf(points);
        else polygonOf(points);
        break;
      }
      case HostDrawPrimitive::kCircle:
        if (!r.points.empty()) circleOf(r.points[0], r.radius);
        break;
      case HostDrawPrimitive::kCircleThreePoints: {
        AcGePoint3d center;
        double radius = 0.0;
        if (r.points.size() == 3 && circleThrough(r.points[0], r.points[1], r.points[2], center, radius))
          circleOf(center, radius);
        else
          polylineOf(r.points);
        break;
      }
      case HostDrawPrimitive::kCircularArc: {
        if (r.points.empty()) break;
        Arc arc;
        arc.center = r.points[0];
        arc.radius = r.radius;
        if (r.normal.length() > 1e-12) arc.normal = r.normal.normal();
        if (r.direction.length() > 1e-12) arc.start = r.direction.normal();
        arc.sweep = r.sweepAngle;
        arc.type = r.arcType;
        arcOf(arc);
        break;
      }
      case HostDrawPrimitive::kCircularArcThreePoints: {
        Arc arc;
        arc.type = r.arcType;
        if (r.points.size() == 3 && arcThrough(r.points[0], r.points[1], r.points[2], arc)) arcOf(arc);
        else polylineOf(r.points);  // collinear or equal points: what they span
        break;
      }
      case HostDrawPrimitive::kText: {
        if (r.points.empty() || !textDrawn(r)) break;
        const std::string shown = host::text::displayText(r.text.c_str(), -1, r.raw);
        const double width = host::text::extents(shown.c_str(), -1, true, r.height, 1.0).x;
        AcGeVector3d dir, up;
        textFrame(r, dir, up);
        const AcGePoint3d& p = r.points[0];
        const double angle = std::atan2(dir.y, dir.x) * 180.0 / kPi;
        const double slant = std::tan(r.oblique);
        const double widthFactor = r.widthFactor > 0.0 ? r.widthFactor : 1.0;
        std::string transform = "translate(" + num(p.x) + " " + num(-p.y) + ")";
        if (std::fabs(angle) > 1e-12) transform += " rotate(" + num(-angle) + ")";
        if (r.normal.z < 0.0) transform += " scale(1 -1)";
        if (std::fabs(r.oblique) > 1e-12) transform += " skewX(" + num(-r.oblique * 180.0 / kPi) + ")";
        if (std::fabs(widthFactor - 1.0) > 1e-12) transform += " scale(" + num(widthFactor) + " 1)";
        out += "<text x=\"0\" y=\"0\" transform=\"" + transform + "\" font-size=\"" + num(r.height) +
               "\" text-anchor=\"start\" textLength=\"" + num(width) +
               "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" + color + "\">" +
               host::svg::escapeXml(host::cp1252ToUtf8(shown)) + "</text>\n";
        // The box the metric gives: baseline to height, sheared by the oblique angle.
        for (double along : {0.0, width})
          for (double rise : {0.0, r.height})
            bounds.add(p + dir * (widthFactor * along + slant * rise) + up * rise);
        break;
      }
      case HostDrawPrimitive::kMesh: {
        const std::size_t rows = r.rows, columns = r.columns;
        if (rows * columns != r.points.size()) break;
        for (std::size_t i = 0; i < rows; ++i)
          polylineOf(std::vector<AcGePoint3d>(r.points.begin() + i * columns, r.points.begin() + (i + 1) * columns));
        for (std::size_t j = 0; j < columns; ++j) {
          std::vector<AcGePoint3d> column;
          for (std::size_t i = 0; i < rows; ++i) column.push_back(r.points[i * columns + j]);
          polylineOf(column);
        }
        break;
      }
      case HostDrawPrimitive::kShell: {
        // Each face (a hole when its count is negative) as its closed outline.
        for (std::size_t i = 0; i < r.faceList.size();) {
          const std::size_t n = static_cast<std::size_t>(std::abs(r.faceList[i]));
          std::vector<AcGePoint3d> face;
          for (std::size_t k = 1; k <= n && i + k < r.faceList.size(); ++k) {
            const Adesk::Int32 index = r.faceList[i + k];
            if (index >= 0 && static_cast<std::size_t>(index) < r.points.size()) face.push_back(r.points[index]);
          }
          if (!face.empty()) face.push_back(face.front());
          polylineOf(face);
          i += n + 1;
        }
        break;
      }
      default:
        break;  // unbounded lines and device-coordinate output
    }
    if (out.empty()) continue;
    if (r.kind != HostDrawPrimitive::kText) weights.insert(weight);  // texts are filled, not stroked

    auto found = layers.groupOf.find(layerId);
    if (found == layers.groupOf.end()) {
      const char* name = "0";
      if (layer != nullptr) layer->getName(name);
      found = layers.groupOf.emplace(layerId, layers.groups.size()).first;
      layers.groups.push_back({name ? name : "0", {}});
    }
    layers.groups[found->second].body += out;
  }
}

struct ViewBox {
  double x = 0, y = 0, w = 0, h = 0;
};

// The drawn box with a margin of 5 % of its larger side, at least one unit; y flipped.
ViewBox viewBoxOf(Bounds bounds) {
  if (bounds.empty) bounds = Bounds{0, 0, 1, 1, false};
  const double margin = std::max(0.05 * std::max(bounds.maxX - bounds.minX, bounds.maxY - bounds.minY), 1.0);
  return {bounds.minX - margin, -bounds.maxY - margin, bounds.maxX - bounds.minX + 2 * margin,
          bounds.maxY - bounds.minY + 2 * margin};
}

// Strokes are in user units, so every viewer draws them the same, vector-effect or not: a sheet
// is as large as its paper, model space a picture of the nominal width.
std::string documentStart(const ViewBox& box, bool paper, const std::set<int>& weights) {
  const double unitsPerMm = paper ? 1.0 : host::svg::modelUnitsPerMm(box.w);
  const std::string size = paper ? " width=\"" + num(box.w) + "mm\" height=\"" + num(box.h) + "mm\""
                                 : " width=\"" + num(host::svg::kModelPictureWidth) + "\" height=\"" +
                                       num(host::svg::kModelPictureWidth * box.h / box.w) + "\"";
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + size + " viewBox=\"" + num(box.x) + " " + num(box.y) + " " +
         num(box.w) + " " + num(box.h) + "\">\n";
  svg += "<style>polyline,path,circle{stroke-linecap:round;stroke-linejoin:round}"
         "text{font-family:monospace;white-space:pre}";
  for (int weight : weights)
    svg += ".lw" + std::to_string(weight) + "{stroke-width:" + num(host::svg::strokeWidth(weight, unitsPerMm)) + "}";
  svg += "</style>\n";
  svg += "<rect x=\"" + num(box.x) + "\" y=\"" + num(box.y) + "\" width=\"" + num(box.w) + "\" height=\"" +
         num(box.h) + "\" fill=\"#ffffff\"/>\n";
  return svg;
}

}  // namespace

struct SvgRenderer::Converted {
  LayerGroups layers;
  Bounds bounds;
  std::set<int> weights;
};

void SvgRenderer::convertDrawn() {
  AcGeMatrix3d eyeToWorld;
  m_viewportDraw.viewport().getEyeToWorldTransform(eyeToWorld);
  collect(m_viewportDraw.records(), eyeToWorld, *m_db, m_converted->layers, m_converted->bounds,
          m_converted->weights);
  m_viewportDraw.recording().clear();
}

std::string SvgRenderer::document() const {
  if (m_converted) {
    const std::string start = documentStart(viewBoxOf(m_converted->bounds), false, m_converted->weights);
    std::size_t size = start.size() + 8;
    for (const LayerGroups::Group& group : m_converted->layers.groups) size += group.name.size() + group.body.size() + 16;
    std::string svg;
    svg.reserve(size);
    svg += start;
    svg += m_converted->layers.svg("id");
    svg += "</svg>\n";
    return svg;
  }
  AcGeMatrix3d eyeToWorld;
  m_viewportDraw.viewport().getEyeToWorldTransform(eyeToWorld);
  LayerGroups own;
  Bounds bounds;
  std::set<int> weights;
  collect(primitives(), eyeToWorld, *m_db, own, bounds, weights);
  if (!m_paperSpace) return documentStart(viewBoxOf(bounds), false, weights) + own.svg("id") + "</svg>\n";

  // Viewport pictures first: the layout's own entities, frames included, lie on top.
  std::string defs, pictures;
  for (std::size_t k = 0; k < m_viewports.size(); ++k) {
    const ViewportPicture& picture = m_viewports[k];
    LayerGroups layers;
    Bounds drawn;
    collect(picture.primitives, AcGeMatrix3d(), *m_db, layers, drawn, weights);
    if (layers.groups.empty()) continue;
    const AcGePoint3d& low = picture.lowerLeft;
    const AcGePoint3d& high = picture.upperRight;
    const std::string clip = "viewport-clip-" + std::to_string(k + 1);
    defs += "<clipPath id=\"" + clip + "\"><rect x=\"" + num(low.x) + "\" y=\"" + num(-high.y) +
            "\" width=\"" + num(high.x - low.x) + "\" height=\"" + num(high.y - low.y) + "\"/></clipPath>\n";
    pictures += "<g class=\"viewport\" data-viewport=\"" + std::to_string(picture.number) +
                "\" clip-path=\"url(#" + clip + ")\">\n" + layers.svg("data-layer") + "</g>\n";
    // Only what the rectangle lets through counts for the box.
    const double minX = std::max(drawn.minX, low.x), maxX = std::min(drawn.maxX, high.x);
    const double minY = std::max(drawn.minY, low.y), maxY = std::min(drawn.maxY, high.y);
    if (!drawn.empty && minX <= maxX && minY <= maxY) {
      bounds.add(minX, minY);
      bounds.add(maxX, maxY);
    }
  }
  std::string svg = documentStart(viewBoxOf(bounds), true, weights);
  if (!defs.empty()) svg += "<defs>\n" + defs + "</defs>\n";
  return svg + pictures + own.svg("id") + "</svg>\n";
}

bool renderModelSpaceSvg(AcDbDatabase& db, std::string& svg, std::string& error) {
  SvgRenderer renderer(db);
  renderer.convertAsDrawn();
  if (!renderer.drawModelSpace(error)) return false;
  svg = renderer.document();
  return true;
}

bool renderLayoutSvg(AcDbDatabase& db, const std::string& layoutName, std::string& svg, std::string& error) {
  SvgRenderer renderer(db);
  if (!renderer.drawLayout(layoutName, error)) return false;
  svg = renderer.document();
  return true;
}

std::vector<std::string> hostLayoutNames(AcDbDatabase& db) {
  struct Entry {
    std::string name;
    int tabOrder;
    bool model;
  };
  std::vector<Entry> entries;
  if (const auto* layouts = dynamic_cast<const AcDbDictionary*>(db.layoutDictionaryId().hostObject())) {
    std::unique_ptr<AcDbDictionaryIterator> it(layouts->newIterator());
    for (; it && !it->done(); it->next()) {
      const auto* layout = dynamic_cast<const AcDbLayout*>(it->objectId().hostObject());
      if (layout == nullptr || layout->isErased()) continue;
      const char* name = "";
      layout->getLayoutName(name);
      const bool model = layout->getBlockTableRecordId() == db.modelSpaceId();
      entries.push_back({name ? name : "", layout->getTabOrder(), model});
    }
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.model != b.model ? a.model : a.tabOrder < b.tabOrder;
  });
  std::vector<std::string> names;
  if (entries.empty() || !entries.front().model) names.push_back("Model");
  for (const Entry& entry : entries) names.push_back(entry.name);
  return names;
}
