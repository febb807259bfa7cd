#include "SvgRenderer.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <exception>
#include <map>
#include <numbers>

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbSymbolTableRecord.h"
#include "AcRxClass.h"
#include "HostText.h"
#include "HostTextMetrics.h"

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

double strokeWidth(int lineWeight) {
  constexpr double kPxPerMm = 96.0 / 25.4;
  constexpr int kDefault = 25;   // the host's default lineweight, 0.25 mm
  constexpr int kThinnest = 13;  // lineweight 0: the thinnest line still shows
  if (lineWeight < 0) lineWeight = kDefault;
  return std::max(lineWeight, kThinnest) / 100.0 * kPxPerMm;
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

void SvgRenderer::drawEntity(AcDbEntity* entity) {
  if (entity == nullptr || entity->isErased() || entity->visibility() == AcDb::kInvisible) return;
  if (!layerShown(entity->layerId())) return;
  hostDrawEntity(entity, m_worldDraw, &m_viewportDraw);
}

bool SvgRenderer::drawModelSpace(std::string& error) {
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(m_db->modelSpaceId().hostObject());
  if (block == nullptr) {
    error = "the drawing has no model space";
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
      drawEntity(entity);
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown error";
    }
    if (opened) entity->close();
    if (!failure.empty()) {
      const AcRxClass* cls = entity->isA();
      error = std::string("drawing a ") + (cls ? cls->name() : "entity") + " failed: " + failure;
      return false;
    }
  }
  return true;
}

std::string SvgRenderer::document() const {
  const std::vector<HostDrawRecord>& records = primitives();
  AcGeMatrix3d eyeToWorld;
  m_viewportDraw.viewport().getEyeToWorldTransform(eyeToWorld);

  struct Group {
    std::string name;
    std::string body;
  };
  std::vector<Group> groups;
  std::map<AcDbObjectId, std::size_t> groupOf;
  Bounds bounds;

  for (const HostDrawRecord& r : records) {
    AcDbObjectId layerId = r.traits.layerId.isNull() ? m_db->layerZero() : r.traits.layerId;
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
    const std::string stroke = " stroke=\"" + color + "\" stroke-width=\"" + num(host::svg::strokeWidth(weight)) + "\"";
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

    auto found = groupOf.find(layerId);
    if (found == groupOf.end()) {
      const char* name = "0";
      if (layer != nullptr) layer->getName(name);
      found = groupOf.emplace(layerId, groups.size()).first;
      groups.push_back({name ? name : "0", {}});
    }
    groups[found->second].body += out;
  }

  if (bounds.empty) bounds = Bounds{0, 0, 1, 1, false};
  const double margin = std::max(0.05 * std::max(bounds.maxX - bounds.minX, bounds.maxY - bounds.minY), 1.0);
  const double x = bounds.minX - margin, y = -bounds.maxY - margin;
  const double w = bounds.maxX - bounds.minX + 2 * margin, h = bounds.maxY - bounds.minY + 2 * margin;

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + num(x) + " " + num(y) + " " + num(w) + " " +
         num(h) + "\">\n";
  svg += "<style>polyline,path,circle{vector-effect:non-scaling-stroke;stroke-linecap:round;"
         "stroke-linejoin:round}text{font-family:monospace;white-space:pre}</style>\n";
  svg += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) +
         "\" fill=\"#ffffff\"/>\n";
  for (const Group& group : groups)
    svg += "<g id=\"" + host::svg::escapeXml(host::cp1252ToUtf8(group.name)) + "\">\n" + group.body + "</g>\n";
  svg += "</svg>\n";
  return svg;
}

bool renderModelSpaceSvg(AcDbDatabase& db, std::string& svg, std::string& error) {
  SvgRenderer renderer(db);
  if (!renderer.drawModelSpace(error)) return false;
  svg = renderer.document();
  return true;
}
