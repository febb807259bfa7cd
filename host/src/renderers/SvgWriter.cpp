#include "SvgWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "AcCmColor.h"
#include "AcDbExtents.h"
#include "HostCurveMath.h"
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
  constexpr double kPxPerMm = 96.0 / kMmPerInch;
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

namespace {

// 10^exponent: exact for the powers a double holds exactly.
double powerOfTen(int exponent) {
  static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (exponent >= 0 && exponent <= 22) return kExact[exponent];
  if (exponent < 0 && exponent >= -22) return 1.0 / kExact[-exponent];
  return std::pow(10.0, exponent);
}

// v in units of 10^exponent, rounded: a division or product by an exact power where there is one.
long long inUnits(double v, int exponent) {
  return std::llround(exponent >= 0 ? v / powerOfTen(exponent) : v * powerOfTen(-exponent));
}

// The exponent of the leading digit of a > 0; past the largest double, the largest's.
int leadingExponent(double a) {
  if (!(a <= DBL_MAX)) return DBL_MAX_10_EXP;
  int exponent = static_cast<int>(std::floor(std::log10(a)));
  if (a >= powerOfTen(exponent + 1)) ++exponent;  // log10 may round across a power
  else if (a < powerOfTen(exponent)) --exponent;
  return exponent;
}

}  // namespace

void appendScaled(std::string& out, long long units, int exponent) {
  if (units == 0) {
    out += '0';
    return;
  }
  if (units < 0) out += '-';
  unsigned long long n = units < 0 ? 0ull - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
  for (; exponent < 0 && n % 10 == 0; ++exponent) n /= 10;  // no trailing zeros after the point
  char digits[24];
  const auto length = static_cast<int>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
  if (exponent >= 0) {
    out.append(digits, static_cast<std::size_t>(length));
    out.append(static_cast<std::size_t>(exponent), '0');
  } else if (length > -exponent) {
    out.append(digits, static_cast<std::size_t>(length + exponent));
    out += '.';
    out.append(digits + length + exponent, static_cast<std::size_t>(-exponent));
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - length), '0');
    out.append(digits, static_cast<std::size_t>(length));
  }
}

void appendOnGrid(std::string& out, double v, int exponent) {
  appendScaled(out, std::isfinite(v) ? inUnits(v, exponent) : 0, exponent);
}

void appendNum(std::string& out, double v) {
  // Primitives with numbers that are not finite are left out before they get here; one made
  // so on the way (an overflow) still never reaches the document as "nan" or "inf".
  if (std::fabs(v) < kNoise || !std::isfinite(v)) {
    out += '0';
    return;
  }
  // The shortest exact rounding to the digits: the mantissa's digits and the exponent.
  char buf[40];
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, kSignificantDigits - 1);
  if (ec != std::errc()) {
    out += '0';
    return;
  }
  const char* e = std::find(buf, end, 'e');
  long long units = 0;
  for (const char* c = buf; c != e; ++c)
    if (*c != '.') units = units * 10 + (*c - '0');
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
  appendScaled(out, v < 0 ? -units : units, exponent - (kSignificantDigits - 1));
}

std::string num(double v) {
  std::string out;
  appendNum(out, v);
  return out;
}

void Bounds::add(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    overflowed = true;
    return;
  }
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

namespace {

// The point of the arc at the angle, turned about the unit axis (null: the normal has no
// length and nothing turns). The same products in the same order as
// AcGeVector3d::rotateBy, so that every point comes out bit for bit the same, without
// building a matrix for each point.
AcGePoint3d pointAt(const Arc& arc, const AcGeVector3d* axis, double angle) {
  double r[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
  if (axis != nullptr) {
    const AcGeVector3d& u = *axis;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    const double turn[3][3] = {
        {t * u.x * u.x + c, t * u.x * u.y - s * u.z, t * u.x * u.z + s * u.y},
        {t * u.x * u.y + s * u.z, t * u.y * u.y + c, t * u.y * u.z - s * u.x},
        {t * u.x * u.z - s * u.y, t * u.y * u.z + s * u.x, t * u.z * u.z + c},
    };
    std::copy(&turn[0][0], &turn[0][0] + 9, &r[0][0]);
  }
  const AcGeVector3d& v = arc.start;
  const AcGeVector3d turned(r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z,
                            r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z,
                            r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z);
  return arc.center + turned * arc.radius;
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

// A point on the grid, y down as SVG has it.
void appendPoint(std::string& out, const AcGePoint3d& p, int grid) {
  appendOnGrid(out, p.x, grid);
  out += ',';
  appendOnGrid(out, -p.y, grid);
}

}  // namespace

double textMagnification(double height) {
  double magnify = 1.0;
  while (height * magnify < 1.0 && magnify < 1e12) magnify *= 10.0;
  return magnify;
}

bool textDrawn(const HostDrawRecord& r) {
  return r.height > 1e-4 && r.height < FLT_MAX && !host::text::displayText(r.text.c_str(), -1, r.raw).empty();
}

void PictureOrigin::place(const AcGePoint3d& drawn, double size) {
  if (!movable || placed || !std::isfinite(drawn.x) || !std::isfinite(drawn.y)) return;
  placed = true;
  if (!(size > 0.0)) {  // a point: nothing smaller to keep it near
    x = drawn.x;
    y = drawn.y;
    return;
  }
  const double step = std::isfinite(size) ? std::min(kStep, powerOfTen(leadingExponent(2000.0 * size))) : kStep;
  x = std::round(drawn.x / step) * step;
  y = std::round(drawn.y / step) * step;
}

AcGePoint3d PictureOrigin::local(const AcGePoint3d& p) {
  place(p, kStep);
  return placed ? AcGePoint3d(p.x - x, p.y - y, p.z) : p;
}

int PictureOrigin::gridExponent(const Bounds& picture) const {
  // A double carries 15 significant digits of the largest coordinate.
  constexpr int kDoubleDigits = 15;
  const double largest =
      picture.empty ? 0.0 : std::max({std::fabs(picture.minX), std::fabs(picture.maxX), std::fabs(picture.minY),
                                      std::fabs(picture.maxY)});
  const int unit = leadingExponent(std::max(picture.extent(), kNoise)) - (kSignificantDigits - 1);
  const int carried = largest > kNoise ? leadingExponent(largest) - (kDoubleDigits - 1) : unit;
  return std::max({unit, carried, movable ? unit : kSheetUnit});
}

ElementWriter::ElementWriter(const std::string& color, int weight, bool filled, PictureOrigin& origin, Bounds& bounds,
                             std::string& out)
    : m_color(color), m_weight(weight), m_filled(filled), m_origin(origin), m_bounds(bounds), m_out(out) {}

void ElementWriter::style(bool area) {
  m_out += " stroke=\"";
  m_out += m_color;
  m_out += "\" class=\"lw";
  char weight[16];
  m_out.append(weight, std::to_chars(weight, weight + sizeof(weight), m_weight).ptr);
  m_out += "\" fill=\"";
  m_out += area && m_filled ? m_color : std::string_view("none");
  m_out += '"';
  if (m_dash != nullptr && !(area && m_filled)) m_out += *m_dash;  // a filled area has no linetype
}

std::string dashAttributes(const std::vector<double>& dashes, double scale) {
  struct Run {
    bool draws;
    double length;
  };
  std::vector<Run> runs;
  for (double dash : dashes) {
    const Run run{dash >= 0.0, std::fabs(dash) * std::fabs(scale)};
    if (!runs.empty() && runs.back().draws == run.draws) runs.back().length += run.length;
    else runs.push_back(run);
  }
  double period = 0.0;
  for (const Run& run : runs) period += run.length;
  if (runs.size() < 2 || !(period > 0.0) || !std::isfinite(period)) return {};
  // SVG patterns start with a dash and alternate: gaps in front go to the back, and a dash at
  // the back joins the first; the offset keeps the line starting where the pattern does.
  double offset = 0.0;
  if (!runs.front().draws) {
    offset = period - runs.front().length;
    runs.push_back(runs.front());
    runs.erase(runs.begin());
    if (!runs[runs.size() - 2].draws) {  // the pattern ended in a gap too
      runs[runs.size() - 2].length += runs.back().length;
      runs.pop_back();
    }
  }
  if (runs.size() > 2 && runs.back().draws) {
    offset = std::fmod(offset + runs.back().length, period);
    runs.front().length += runs.back().length;
    runs.pop_back();
  }
  std::string out = " stroke-dasharray=\"";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i) out += ' ';
    appendNum(out, runs[i].length);
  }
  out += '"';
  if (offset > 0.0) {
    out += " stroke-dashoffset=\"";
    appendNum(out, offset);
    out += '"';
  }
  return out;
}

void ElementWriter::polyline(const std::vector<AcGePoint3d>& points) {
  if (points.size() < 2) return;
  m_out += "<path d=\"";
  appendPoints(points);
  m_out += '"';
  style(false);
  m_out += "/>\n";
}

void ElementWriter::polygon(const std::vector<AcGePoint3d>& points) {
  if (points.size() < 2) return;
  m_out += "<path d=\"";
  appendLoop(points);
  m_out += '"';
  style(true);
  m_out += "/>\n";
}

void ElementWriter::loops(const std::vector<std::vector<AcGePoint3d>>& loops) {
  std::size_t drawn = 0;
  for (const std::vector<AcGePoint3d>& loop : loops) {
    if (loop.size() < 2) continue;
    m_out += drawn++ == 0 ? "<path d=\"" : " ";
    appendLoop(loop);
  }
  if (drawn == 0) return;
  m_out += "\" fill-rule=\"evenodd\"";
  style(true);
  m_out += "/>\n";
}

void ElementWriter::appendLoop(const std::vector<AcGePoint3d>& points) {
  appendPoints(points);
  m_out += 'z';
}

void ElementWriter::placeOrigin(const std::vector<AcGePoint3d>& points) {
  if (m_origin.placed || !m_origin.movable) return;
  Bounds drawn;
  for (const AcGePoint3d& p : points) drawn.add(p);
  const auto first = std::find_if(points.begin(), points.end(),
                                  [](const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
  if (first != points.end()) m_origin.place(*first, drawn.extent());
}

void ElementWriter::appendPoints(const std::vector<AcGePoint3d>& points,
                                 const std::vector<std::pair<std::size_t, Arc>>* arcs) {
  placeOrigin(points);
  for (const AcGePoint3d& drawn : points) m_bounds.add(m_origin.local(drawn));
  if (arcs != nullptr) {
    for (const auto& [to, drawn] : *arcs) {
      Arc arc = drawn;
      arc.center = m_origin.local(drawn.center);
      addArcExtremes(arc, arc.normal.normal());
    }
  }
  const int exponent = m_origin.gridExponent(m_bounds);
  const auto units = [&](double v) { return std::isfinite(v) ? inUnits(v, exponent) : 0; };
  long long lastX = 0, lastY = 0;
  bool stepping = false;  // an "l" is open
  auto arc = arcs != nullptr ? arcs->begin() : std::vector<std::pair<std::size_t, Arc>>::const_iterator();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const AcGePoint3d p = m_origin.local(points[i]);
    const long long x = units(p.x), y = units(-p.y);
    if (i == 0) {
      m_out += 'M';
    } else if (arcs != nullptr && arc != arcs->end() && arc->first == i) {
      // Radii, rotation, large-arc and sweep flags (counter-clockwise turns negative in SVG).
      const Arc& a = arc++->second;
      m_out += " a";
      appendNum(m_out, a.radius);
      m_out += ',';
      appendNum(m_out, a.radius);
      m_out += std::fabs(a.sweep) > kPi ? " 0 1," : " 0 0,";
      m_out += (a.normal.z >= 0.0) == (a.sweep > 0.0) ? "0 " : "1 ";
      stepping = false;
    } else {
      m_out += stepping ? " " : "l";
      stepping = true;
    }
    appendScaled(m_out, x - lastX, exponent);
    m_out += ',';
    appendScaled(m_out, y - lastY, exponent);
    lastX = x;
    lastY = y;
  }
}

bool ElementWriter::arcEnds(const Arc& arc, AcGePoint3d& start, AcGePoint3d& end) {
  if (arc.normal.isZeroLength()) return false;
  const AcGeVector3d axis = arc.normal.normal();
  start = pointAt(arc, &axis, 0.0);
  end = pointAt(arc, &axis, arc.sweep);
  return true;
}

void ElementWriter::arc(const Arc& drawn) {
  if (drawn.radius <= 0.0 || drawn.sweep == 0.0) return;
  // The axis once for all the points.
  const bool turns = !drawn.normal.isZeroLength();
  const AcGeVector3d unitNormal = turns ? drawn.normal.normal() : AcGeVector3d();
  const AcGeVector3d* axis = turns ? &unitNormal : nullptr;
  // What is drawn places the picture, never the centre: a near-straight arc has it far off.
  if (drawn.elliptical()) {
    m_origin.place(drawn.center + drawn.ellipseX, 2.0 * std::max(drawn.ellipseX.length(), drawn.ellipseY.length()));
  } else {
    const AcGePoint3d from = pointAt(drawn, axis, 0.0), to = pointAt(drawn, axis, drawn.sweep);
    if (drawn.type == kAcGiArcSimple && std::fabs(drawn.sweep) < kPi &&
        host::curve::drawnAsChord(host::curve::bulgeFromSweep(drawn.sweep))) {
      polyline({from, to});
      return;
    }
    m_origin.place(from, std::fabs(drawn.sweep) > kPi ? 2.0 * drawn.radius : from.distanceTo(to));
  }
  // The points from the centre in the picture's coordinates: the same digits wherever the plan lies.
  Arc arc = drawn;
  arc.center = m_origin.local(drawn.center);
  if (arc.elliptical()) {
    ellipticalArc(arc);
    return;
  }
  const bool ccwInPlan = (arc.normal.z >= 0.0) == (arc.sweep > 0.0);
  const char sweepFlag = ccwInPlan ? '0' : '1';  // counter-clockwise turns negative in SVG
  const double sweep = std::fabs(arc.sweep);
  const AcGePoint3d start = pointAt(arc, axis, 0.0), end = pointAt(arc, axis, arc.sweep);
  m_bounds.add(start);
  m_bounds.add(end);
  if (axis != nullptr) addArcExtremes(arc, *axis);  // else nothing turns: every point is the start
  const int grid = gridOf(arc);
  // One arc command to the point: radii, rotation, large-arc and sweep flags, end point.
  auto command = [&](bool large, const AcGePoint3d& to) {
    m_out += " A";
    appendNum(m_out, arc.radius);
    m_out += ',';
    appendNum(m_out, arc.radius);
    m_out += large ? " 0 1," : " 0 0,";
    m_out += sweepFlag;
    m_out += ' ';
    appendPoint(m_out, to, grid);
  };
  m_out += "<path d=\"M";
  appendPoint(m_out, start, grid);
  if (sweep >= 2.0 * kPi - 1e-9) {
    // One arc command cannot close a circle: two halves.
    command(false, pointAt(arc, axis, arc.sweep / 2));
    command(false, end);
  } else {
    command(sweep > kPi, end);
  }
  finishArc(arc, grid);
}

int ElementWriter::gridOf(const Arc& arc) {
  if (arc.type == kAcGiArcSector) m_bounds.add(arc.center);
  return m_origin.gridExponent(m_bounds);
}

void ElementWriter::finishArc(const Arc& arc, int grid) {
  const bool closed = arc.type == kAcGiArcSector || arc.type == kAcGiArcChord;
  if (arc.type == kAcGiArcSector) {
    m_out += " L";
    appendPoint(m_out, arc.center, grid);
  }
  if (closed) m_out += " Z";
  m_out += '"';
  style(closed);
  m_out += "/>\n";
}

void ElementWriter::ellipticalArc(const Arc& arc) {
  const AcGeVector3d& x = arc.ellipseX;
  const AcGeVector3d& y = arc.ellipseY;
  // The principal axes in plan of the ellipse the conjugate half-diameters x and y span: the
  // eigenvalues of M M^T, M = [x y], are the squared radii.
  const double xx = x.x * x.x + y.x * y.x, yy = x.y * x.y + y.y * y.y, xy = x.x * x.y + y.x * y.y;
  const double mean = (xx + yy) / 2.0, spread = std::hypot((xx - yy) / 2.0, xy);
  const double major = std::sqrt(mean + spread), minor = std::sqrt(std::max(mean - spread, 0.0));
  const double turn = 0.5 * std::atan2(2.0 * xy, xx - yy);  // of the major axis, counter-clockwise in plan
  const auto at = [&](double t) { return arc.center + x * std::cos(t) + y * std::sin(t); };
  const bool ccwInPlan = (x.x * y.y - x.y * y.x >= 0.0) == (arc.sweep > 0.0);
  const double sweep = std::fabs(arc.sweep);
  const AcGePoint3d start = at(0.0), end = at(arc.sweep);
  AcDbExtents box;
  host::curve::addTrigArcToExtents(arc.center, x, y, std::min(0.0, arc.sweep), std::max(0.0, arc.sweep), box);
  m_bounds.add(box.minPoint());
  m_bounds.add(box.maxPoint());
  const int grid = gridOf(arc);
  auto command = [&](bool large, const AcGePoint3d& to) {
    m_out += " A";
    appendNum(m_out, major);
    m_out += ',';
    appendNum(m_out, minor);
    m_out += ' ';
    appendNum(m_out, -turn * 180.0 / kPi);  // SVG turns clockwise
    m_out += large ? " 1," : " 0,";
    m_out += ccwInPlan ? '0' : '1';
    m_out += ' ';
    appendPoint(m_out, to, grid);
  };
  m_out += "<path d=\"M";
  appendPoint(m_out, start, grid);
  if (sweep >= 2.0 * kPi - 1e-9) {
    command(false, at(arc.sweep / 2));
    command(false, end);
  } else {
    command(sweep > kPi, end);
  }
  finishArc(arc, grid);
}

void ElementWriter::addArcExtremes(const Arc& arc, const AcGeVector3d& axis) {
  // Turned about the unit axis u, the start v goes to v cos t + (u x v) sin t + u (u.v)(1 - cos t):
  // a trigonometric arc about the centre moved along u, whose box the curve maths knows.
  const AcGeVector3d& u = axis;
  const AcGeVector3d& v = arc.start;
  const double along = u.dotProduct(v);
  AcDbExtents box;
  host::curve::addTrigArcToExtents(arc.center + u * (along * arc.radius), (v - u * along) * arc.radius,
                                   u.crossProduct(v) * arc.radius, std::min(0.0, arc.sweep),
                                   std::max(0.0, arc.sweep), box);
  m_bounds.add(box.minPoint());
  m_bounds.add(box.maxPoint());
}

void ElementWriter::circle(const AcGePoint3d& drawnCenter, double radius) {
  if (radius <= 0.0) return;
  m_origin.place(drawnCenter - AcGeVector3d(radius, 0.0, 0.0), 2.0 * radius);
  const AcGePoint3d center = m_origin.local(drawnCenter);
  m_bounds.add(center.x - radius, center.y - radius);
  m_bounds.add(center.x + radius, center.y + radius);
  const int grid = m_origin.gridExponent(m_bounds);
  m_out += "<circle cx=\"";
  appendOnGrid(m_out, center.x, grid);
  m_out += "\" cy=\"";
  appendOnGrid(m_out, -center.y, grid);
  m_out += "\" r=\"";
  appendNum(m_out, radius);
  m_out += '"';
  style(true);
  m_out += "/>\n";
}

void ElementWriter::text(const HostDrawRecord& r) {
  const std::string shown = host::text::displayText(r.text.c_str(), -1, r.raw);
  const double width = host::text::extents(shown.c_str(), -1, true, r.height, 1.0).x;
  AcGeVector3d dir, up;
  textFrame(r, dir, up);
  m_origin.place(r.points[0], std::max(width, r.height));
  const AcGePoint3d p = m_origin.local(r.points[0]);
  const double angle = std::atan2(dir.y, dir.x) * 180.0 / kPi;
  const double slant = std::tan(r.oblique);
  const double widthFactor = r.widthFactor > 0.0 ? r.widthFactor : 1.0;
  // A transform step: its name and its numbers.
  auto step = [&](const char* name, double a) {
    m_out += name;
    appendNum(m_out, a);
  };
  m_out += "<text x=\"0\" y=\"0\"";
  // Spaces at a run's ends (a coloured or underlined run of an MTEXT) and runs of spaces stay
  // where they are: librsvg honours xml:space, not CSS white-space.
  const auto space = [](char c) { return c == ' ' || c == '\t'; };
  if (!shown.empty() && (space(shown.front()) || space(shown.back()) ||
                         std::adjacent_find(shown.begin(), shown.end(), [&](char a, char b) {
                           return space(a) && space(b);
                         }) != shown.end()))
    m_out += " xml:space=\"preserve\"";
  // The box the metric gives: baseline to height, sheared by the oblique angle.
  for (double along : {0.0, width})
    for (double rise : {0.0, r.height}) m_bounds.add(p + dir * (widthFactor * along + slant * rise) + up * rise);
  const int grid = m_origin.gridExponent(m_bounds);
  m_out += " transform=\"translate(";
  appendOnGrid(m_out, p.x, grid);
  m_out += ' ';
  appendOnGrid(m_out, -p.y, grid);
  m_out += ')';
  if (std::fabs(angle) > 1e-12) {
    step(" rotate(", -angle);
    m_out += ')';
  }
  if (r.normal.z < 0.0) m_out += " scale(1 -1)";
  if (std::fabs(r.oblique) > 1e-12) {
    step(" skewX(", -r.oblique * 180.0 / kPi);
    m_out += ')';
  }
  if (std::fabs(widthFactor - 1.0) > 1e-12) {
    step(" scale(", widthFactor);
    m_out += " 1)";
  }
  // Viewers lay glyphs out in the text's own units, and some (librsvg) hint a font smaller
  // than one unit into garbage: a small text scales its coordinate system by a power of ten
  // so that its font size is at least 1 there.
  const double magnify = textMagnification(r.height);
  if (magnify != 1.0) {
    step(" scale(", 1.0 / magnify);
    m_out += ')';
  }
  step("\" font-size=\"", r.height * magnify);
  step("\" text-anchor=\"start\" textLength=\"", width * magnify);
  m_out += "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"";
  m_out += m_color;
  m_out += "\">";
  m_out += escapeXml(host::cp1252ToUtf8(shown));
  m_out += "</text>\n";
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

void LayerRuns::enter(const std::string& layerClass, const std::string& layerName) {
  m_body += m_pathEnd;
  m_pathEnd.clear();
  if (!m_open || layerClass != m_class) {
    if (m_open) m_body += kClose;
    m_body += "<g class=\"";
    m_body += layerClass;
    m_body += "\" data-layer=\"";
    m_body += escapeXml(host::cp1252ToUtf8(layerName));
    m_body += "\">\n";
    m_class = layerClass;
    m_open = true;
  }
}

void LayerRuns::add(const std::string& layerClass, const std::string& layerName, const std::string& elements) {
  enter(layerClass, layerName);
  m_body += elements;
  if (m_spilling && m_body.size() >= kSpillAt) spill();
}

void LayerRuns::addOutline(const std::string& layerClass, const std::string& layerName, const std::string& attributes,
                           const std::string& pathData) {
  if (!m_pathEnd.empty() && layerClass == m_class && attributes == m_pathAttributes && m_pathData < kPathData) {
    m_body += ' ';
  } else {
    enter(layerClass, layerName);
    m_body += "<path d=\"";
    m_pathAttributes = attributes;
    m_pathEnd = '"' + attributes + "/>\n";
    m_pathData = 0;
  }
  m_body += pathData;
  m_pathData += pathData.size() + 1;
  if (m_spilling && m_body.size() >= kSpillAt) spill();
}

void LayerRuns::addGroupMarkup(const std::string& markup) {
  m_body += m_pathEnd;
  m_pathEnd.clear();
  if (m_open) m_body += kClose;
  m_open = false;
  m_body += markup;
  if (m_spilling && m_body.size() >= kSpillAt) spill();
}

struct LayerRuns::SpillFile {
  int fd = -1;
  std::string folder;  // for the message where it fails
  SpillFile() = default;
  SpillFile(const SpillFile&) = delete;
  SpillFile& operator=(const SpillFile&) = delete;
  ~SpillFile() {
    if (fd >= 0) ::close(fd);
  }
};

namespace {

// A file without a name, mode 0600, in the folder: it goes with its descriptor. -1 where none
// can be made.
int unnamedFileIn(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
  // A file system without unnamed files: a fresh name, removed at once.
  std::string name = folder + "/.svg-XXXXXX";
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

}  // namespace

void LayerRuns::spillToFile() {
  if (!m_file) {
    // Where TMPDIR says, as Unix tools have it; one where no file can be made (none there, not
    // a folder, not the user's to write) counts as unset, so that the picture is drawn still.
    auto file = std::make_shared<SpillFile>();
    if (const char* named = std::getenv("TMPDIR"); named != nullptr && *named != '\0') {
      file->folder = named;
      file->fd = unnamedFileIn(file->folder);
    }
    if (file->fd < 0) {
      file->folder = P_tmpdir;
      file->fd = unnamedFileIn(file->folder);
    }
    if (file->fd >= 0) m_file = std::move(file);
  }
  m_spilling = m_file != nullptr;
  if (!m_spilling) return;
  spill();
  // One buffer for every spill: growing it anew each time would copy it and fault its pages in again.
  m_body.reserve(kSpillAt + kSpillAt / 8);
}

void LayerRuns::spill() {
  // Only what the file took counts (a full folder takes part of a write, then none): the rest
  // stays here, and so does all that follows.
  std::size_t landed = 0;
  while (landed < m_body.size()) {
    const ssize_t n = ::pwrite(m_file->fd, m_body.data() + landed, m_body.size() - landed,
                               static_cast<off_t>(m_spilled + landed));
    if (n > 0) landed += static_cast<std::size_t>(n);
    else if (n < 0 && errno == EINTR) continue;
    else break;
  }
  m_spilled += landed;
  m_body.erase(0, landed);
  m_spilling = m_body.empty();
}

template <typename Sink>
bool LayerRuns::readSpilled(Sink sink, std::string& error) const {
  char buffer[1 << 16];
  for (std::size_t done = 0; done < m_spilled;) {
    const ssize_t got =
        ::pread(m_file->fd, buffer, std::min(m_spilled - done, sizeof buffer), static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      const std::string reason = got < 0 ? std::string(": ") + std::strerror(errno) : "";
      error = "cannot write the picture: its temporary file in " + m_file->folder + " gave back " +
              std::to_string(done) + " of the " + std::to_string(m_spilled) + " bytes written to it" + reason;
      return false;
    }
    sink(buffer, static_cast<std::size_t>(got));
    done += static_cast<std::size_t>(got);
  }
  return true;
}

std::string LayerRuns::svg() const {
  std::string out, unread;  // nothing to read back
  appendTo(out, unread);
  return out;
}

bool LayerRuns::appendTo(std::string& out, std::string& error) const {
  const std::size_t before = out.size();
  out.reserve(before + size());
  if (!readSpilled([&](const char* data, std::size_t n) { out.append(data, n); }, error)) {
    out.resize(before);
    return false;
  }
  out += m_body;
  out += m_pathEnd;
  if (m_open) out += kClose;
  return true;
}

bool LayerRuns::writeTo(std::ostream& out, std::string& error) const {
  if (!readSpilled([&](const char* data, std::size_t n) { out.write(data, static_cast<std::streamsize>(n)); }, error))
    return false;
  out << m_body << m_pathEnd;
  if (m_open) out << kClose;
  return true;
}

ViewBox viewBoxOf(Bounds bounds, const Paper& paper) {
  if (bounds.empty) bounds = Bounds{0, 0, 1, 1, false};
  const double side = std::max(bounds.maxX - bounds.minX, bounds.maxY - bounds.minY);
  const double margin = paper.sheet ? std::max(0.05 * side, paper.unitsPerMm()) : side > 0.0 ? 0.05 * side : 1.0;
  return {bounds.minX - margin, -bounds.maxY - margin, bounds.maxX - bounds.minX + 2 * margin,
          bounds.maxY - bounds.minY + 2 * margin};
}

bool fitsPicture(const Bounds& bounds, const Paper& paper) {
  const ViewBox box = viewBoxOf(bounds, paper);
  return !bounds.overflowed && std::fabs(box.x) <= FLT_MAX && std::fabs(box.y) <= FLT_MAX && box.w <= FLT_MAX && box.h <= FLT_MAX &&
         std::fabs(box.x + box.w) <= FLT_MAX && std::fabs(box.y + box.h) <= FLT_MAX;
}

// Strokes are in user units, so every viewer draws them the same, vector-effect or not: a sheet
// is as large as its paper, model space a picture of the nominal width.
std::string documentStart(const ViewBox& box, const Paper& paper, bool dark, const std::set<int>& weights) {
  const double unitsPerMm = paper.sheet ? paper.unitsPerMm() : modelUnitsPerMm(box.w);
  const std::string unit = paper.inches ? "in" : "mm";
  const std::string size = paper.sheet ? " width=\"" + num(box.w) + unit + "\" height=\"" + num(box.h) + unit + "\""
                                       : " width=\"" + num(kModelPictureWidth) + "\" height=\"" +
                                             num(kModelPictureWidth * box.h / box.w) + "\"";
  // The box on the picture's grid, as its elements are.
  PictureOrigin grid;
  grid.movable = !paper.sheet;
  Bounds frame;
  frame.add(box.x, box.y);
  frame.add(box.x + box.w, box.y + box.h);
  const int exponent = grid.gridExponent(frame);
  const auto onGrid = [&](double v) {
    std::string out;
    appendOnGrid(out, v, exponent);
    return out;
  };
  const std::string place = "x=\"" + onGrid(box.x) + "\" y=\"" + onGrid(box.y) + "\" width=\"" + onGrid(box.w) +
                            "\" height=\"" + onGrid(box.h) + "\"";
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + size + " viewBox=\"" + onGrid(box.x) + " " + onGrid(box.y) +
         " " + onGrid(box.w) + " " + onGrid(box.h) + "\">\n";
  svg += "<style>path,circle{stroke-linecap:round;stroke-linejoin:round}"
         "text{font-family:monospace;white-space:pre}";
  for (int weight : weights)
    svg += ".lw" + std::to_string(weight) + "{stroke-width:" + num(strokeWidth(weight, unitsPerMm)) + "}";
  svg += "</style>\n";
  svg += "<rect " + place + " fill=\"" + backgroundColor(dark) + "\"/>\n";
  return svg;
}

}  // namespace host::svg
