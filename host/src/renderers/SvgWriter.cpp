#include "SvgWriter.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "AcCmColor.h"
#include "HostText.h"
#include "HostTextMetrics.h"
#include "SvgRenderer.h"

namespace host::svg {

std::string rgbColor(Adesk::UInt32 rgb) {
  char hex[8];
  std::snprintf(hex, sizeof(hex), "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
  return hex;
}

std::string indexColor(int colorIndex, bool darkBackground) {
  if (colorIndex < 1 || colorIndex > 255 || colorIndex == 7) return darkBackground ? "#ffffff" : "#000000";
  return rgbColor(AcCmColor::lookUpRGB(static_cast<Adesk::UInt16>(colorIndex)));
}

std::string backgroundColor(bool dark) { return dark ? "#000000" : "#ffffff"; }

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

std::string num(double v) {
  if (std::fabs(v) < 1e-9) return "0";
  char buf[40];
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::general, 12);
  return ec == std::errc() ? std::string(buf, end) : "0";
}

std::string pt(const AcGePoint3d& p) { return num(p.x) + "," + num(-p.y); }

void Bounds::add(double x, double y) {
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

AcGePoint3d Arc::at(double angle) const {
  AcGeVector3d v = start;
  v.rotateBy(angle, normal);
  return center + v * radius;
}

namespace {

// The text's frame in plan: baseline direction and up direction (the normal across the
// direction, so a text seen from below comes out mirrored).
void textFrame(const HostDrawRecord& r, AcGeVector3d& dir, AcGeVector3d& up) {
  dir = AcGeVector3d(r.direction.x, r.direction.y, 0);
  if (dir.length() < 1e-12) dir = AcGeVector3d(1, 0, 0);
  dir = dir.normal();
  const bool mirrored = r.normal.z < 0.0;
  up = mirrored ? AcGeVector3d(dir.y, -dir.x, 0) : AcGeVector3d(-dir.y, dir.x, 0);
}

}  // namespace

bool textDrawn(const HostDrawRecord& r) {
  return r.height > 1e-4 && r.height < FLT_MAX && !host::text::displayText(r.text.c_str(), -1, r.raw).empty();
}

ElementWriter::ElementWriter(const std::string& color, int weight, bool filled, Bounds& bounds)
    : m_color(color), m_bounds(bounds) {
  const std::string stroke = " stroke=\"" + color + "\" class=\"lw" + std::to_string(weight) + "\"";
  m_lineStyle = stroke + " fill=\"none\"";
  m_areaStyle = stroke + " fill=\"" + (filled ? color : std::string("none")) + "\"";
}

void ElementWriter::polyline(const std::vector<AcGePoint3d>& points) {
  if (points.size() < 2) return;
  m_out += "<polyline points=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    m_out += (i ? " " : "") + pt(points[i]);
    m_bounds.add(points[i]);
  }
  m_out += "\"" + m_lineStyle + "/>\n";
}

void ElementWriter::polygon(const std::vector<AcGePoint3d>& points) {
  if (points.size() < 2) return;
  m_out += "<path d=\"M";
  for (std::size_t i = 0; i < points.size(); ++i) {
    m_out += (i ? " L" : "") + pt(points[i]);
    m_bounds.add(points[i]);
  }
  m_out += " Z\"" + m_areaStyle + "/>\n";
}

void ElementWriter::arc(const Arc& arc) {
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
  m_out += "<path d=\"" + d + "\"" + (closed ? m_areaStyle : m_lineStyle) + "/>\n";
  constexpr int kSamples = 72;
  for (int i = 0; i <= kSamples; ++i) m_bounds.add(arc.at(arc.sweep * i / kSamples));
  if (arc.type == kAcGiArcSector) m_bounds.add(arc.center);
}

void ElementWriter::circle(const AcGePoint3d& center, double radius) {
  if (radius <= 0.0) return;
  m_out += "<circle cx=\"" + num(center.x) + "\" cy=\"" + num(-center.y) + "\" r=\"" + num(radius) + "\"" +
           m_areaStyle + "/>\n";
  m_bounds.add(center.x - radius, center.y - radius);
  m_bounds.add(center.x + radius, center.y + radius);
}

void ElementWriter::text(const HostDrawRecord& r) {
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
  m_out += "<text x=\"0\" y=\"0\" transform=\"" + transform + "\" font-size=\"" + num(r.height) +
           "\" text-anchor=\"start\" textLength=\"" + num(width) + "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" +
           m_color + "\">" + escapeXml(host::cp1252ToUtf8(shown)) + "</text>\n";
  // The box the metric gives: baseline to height, sheared by the oblique angle.
  for (double along : {0.0, width})
    for (double rise : {0.0, r.height}) m_bounds.add(p + dir * (widthFactor * along + slant * rise) + up * rise);
}

const std::string& LayerClasses::of(AcDbObjectId layerId, const std::string& name) {
  auto found = m_classOf.find(layerId);
  if (found != m_classOf.end()) return found->second;
  std::string base = "layer-";
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    base += (u < 0x80 && std::isalnum(u)) || c == '-' || c == '_' ? c : '_';
  }
  std::string cls = base;
  for (int n = 2; m_taken.count(cls) != 0; ++n) cls = base + "-" + std::to_string(n);
  m_taken.insert(cls);
  return m_classOf.emplace(layerId, cls).first->second;
}

void LayerRuns::add(const std::string& layerClass, const std::string& layerName, const std::string& elements) {
  if (!m_open || layerClass != m_class) {
    if (m_open) m_body += "</g>\n";
    m_body += "<g class=\"" + layerClass + "\" data-layer=\"" + escapeXml(host::cp1252ToUtf8(layerName)) + "\">\n";
    m_class = layerClass;
    m_open = true;
  }
  m_body += elements;
}

ViewBox viewBoxOf(Bounds bounds) {
  if (bounds.empty) bounds = Bounds{0, 0, 1, 1, false};
  const double margin = std::max(0.05 * std::max(bounds.maxX - bounds.minX, bounds.maxY - bounds.minY), 1.0);
  return {bounds.minX - margin, -bounds.maxY - margin, bounds.maxX - bounds.minX + 2 * margin,
          bounds.maxY - bounds.minY + 2 * margin};
}

// Strokes are in user units, so every viewer draws them the same, vector-effect or not: a sheet
// is as large as its paper, model space a picture of the nominal width.
std::string documentStart(const ViewBox& box, bool paper, bool dark, const std::set<int>& weights) {
  const double unitsPerMm = paper ? 1.0 : modelUnitsPerMm(box.w);
  const std::string size = paper ? " width=\"" + num(box.w) + "mm\" height=\"" + num(box.h) + "mm\""
                                 : " width=\"" + num(kModelPictureWidth) + "\" height=\"" +
                                       num(kModelPictureWidth * box.h / box.w) + "\"";
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + size + " viewBox=\"" + num(box.x) + " " + num(box.y) + " " +
         num(box.w) + " " + num(box.h) + "\">\n";
  svg += "<style>polyline,path,circle{stroke-linecap:round;stroke-linejoin:round}"
         "text{font-family:monospace;white-space:pre}";
  for (int weight : weights)
    svg += ".lw" + std::to_string(weight) + "{stroke-width:" + num(strokeWidth(weight, unitsPerMm)) + "}";
  svg += "</style>\n";
  svg += "<rect x=\"" + num(box.x) + "\" y=\"" + num(box.y) + "\" width=\"" + num(box.w) + "\" height=\"" +
         num(box.h) + "\" fill=\"" + backgroundColor(dark) + "\"/>\n";
  return svg;
}

}  // namespace host::svg
