// How a positioning symbol draws: the outline measured from its label, the eleven outline
// shapes, the label and the two text lines, and the turn of texts that would read upside
// down. Sizes are paper millimetres times m_mmScale.
#include <cmath>
#include <memory>

#include "AcDbCircle.h"
#include "AcDbPolyline.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGeLineSeg3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiTextStyle.h"
#include "AcGiTextStyleRecord.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CPosSymbol.h"
#include "TRV_CSaveProxyDbx.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_recordframe.h"
#include "trv_textdirection.h"
#include "trv_viewportscale.h"

namespace {

// A drawing text style of the record's font at the size; the drawing's default font when the
// record does not open.
AcGiTextStyle textStyleOf(AcDbObjectId record, double size) {
  // An empty name goes on to fromAcDbTextStyle when the id is null or the record does not open, so
  // a style still comes back and drawing never stops for a missing font.
  AcGiTextStyle style;
  CString name;
  AcDbTextStyleTableRecord* text = nullptr;
  if (!record.isNull() && acdbOpenObject(text, record, AcDb::kForRead) == Acad::eOk) {
    const char* recordName = nullptr;
    if (text->getName(recordName) == Acad::eOk && recordName != nullptr) name = recordName;
    text->close();
  }
  fromAcDbTextStyle(style, name);
  style.setTextSize(size);
  return style;
}

// The size of the whole text: x is its width and y its height. The -1 takes the string up to its
// end.
AcGePoint2d extentsOf(const AcGiTextStyle& style, const CString& text) {
  return style.extents(text, Adesk::kFalse, -1, Adesk::kFalse);
}

// The measure text of a label: an H for each character, at least three.
CString measureText(const CString& label) {
  // Labels of up to three characters all measure as "HHH", so "1" and "12" get symbols of equal
  // size; a label of five characters measures as "HHHHH". The letters themselves never change the
  // outline, only their number does.
  const int n = label.GetLength() < 4 ? 3 : label.GetLength();
  return CString('H', n);
}

// A negative distance goes the opposite way, which stadium and triangle use to walk back along an
// axis.
AcGePoint2d polar(const AcGePoint2d& p, double angle, double distance) {
  return AcGePoint2d(p.x + distance * std::cos(angle), p.y + distance * std::sin(angle));
}

// Each bulge belongs to the side that starts at its vertex. The polyline is new and in no
// database, so it passes to the caller, who must delete it.
AcDbPolyline* closedPolyline(std::initializer_list<std::pair<AcGePoint2d, double>> vertices) {
  auto* polyline = new AcDbPolyline();
  unsigned int i = 0;
  for (const auto& [point, bulge] : vertices) polyline->addVertexAt(i++, point, bulge);
  polyline->setClosed(Adesk::kTrue);
  return polyline;
}

// A quadrilateral about c along a: half-length L/2 along a, r to each side; bulge on the ends.
AcDbPolyline* stadium(const AcGePoint2d& c, double a, double L, double r, double bulge) {
  // The corners run clockwise: with c at the origin, a = 0, L = 10 and r = 2 they are (5,2),
  // (5,-2), (-5,-2) and (-5,2). The bulge sits on the first and third side, the two ends, and in
  // this order -1 makes each a half circle that swells outwards. Another order would turn them
  // inwards.
  const AcGePoint2d p0 = polar(polar(c, a, L / 2), a + GL_PI / 2, r);
  const AcGePoint2d p1 = polar(p0, a - GL_PI / 2, 2 * r);
  const AcGePoint2d p2 = polar(p1, a, -L);
  const AcGePoint2d p3 = polar(p0, a, -L);
  return closedPolyline({{p0, bulge}, {p1, 0.0}, {p2, bulge}, {p3, 0.0}});
}

// The n corners of a regular polygon of radius R about c, the first at θ + 2π/n.
AcDbPolyline* regularPolygon(double R, int n, const AcGePoint2d& c, double theta) {
  // Brings theta into -π to π without changing its direction.
  theta = std::atan2(std::sin(theta), std::cos(theta));
  auto* polyline = new AcDbPolyline();
  for (int k = 1; k <= n; ++k) {
    // Counting from 1 puts the last corner at theta itself, so one corner always points that way.
    const double phi = theta + k * GL_2PI / n;
    polyline->addVertexAt(static_cast<unsigned int>(k - 1),
                          AcGePoint2d(c.x + R * std::cos(phi), c.y + R * std::sin(phi)));
  }
  polyline->setClosed(Adesk::kTrue);
  return polyline;
}

// An equilateral triangle with its centre of gravity at c: the apex lies s from c, the base s/2 on
// the other side, and each side is h long. For a width of 10, s is 11 and h about 19.05. The
// caller's rad is overwritten with half a side, here about 9.53; an apex of -π/2 turns the
// triangle over.
AcDbPolyline* triangle(const AcGePoint2d& c, double a, double width, double& rad, double apex) {
  const double s = 1.1 * width;
  const double h = std::sqrt(3.0) * s;
  rad = h / 2;
  const AcGePoint2d p0 = polar(polar(c, a - apex, s / 2), a, h / 2);
  const AcGePoint2d p1 = polar(p0, a, -h);
  const AcGePoint2d p2 = polar(c, a + apex, s);
  return closedPolyline({{p0, 0.0}, {p1, 0.0}, {p2, 0.0}});
}

}  // namespace

// Each text counts with its measured size plus the absolute value of its offset, so a shifted
// label widens the outline on both sides. The radius is half the larger extent, and all three
// results then grow by one paper millimetre. A label measuring 9 by 5 at scale 1, without offset
// or sub-label, gives rad 5.5, width 10 and height 6. The scale is whatever the last commonDraw
// left in m_mmScale, or 1.0 before the first.
void TRV_CPosSymbol::getRadWidthHeight(double& rad, double& width, double& height, double& angle) const {
  const AcGiTextStyle label = textStyleOf(LabelTextStyleId, ThLabel * m_mmScale);
  const AcGePoint2d e1 = extentsOf(label, measureText(strLabel));
  const double x1 = e1.x + std::fabs(vecLabel.x), y1 = e1.y + std::fabs(vecLabel.y);
  if (!strSubLabel.IsEmpty()) {
    const AcGiTextStyle sub = textStyleOf(SubLabelTextStyleId, ThSubLabel * m_mmScale);
    const AcGePoint2d e2 = extentsOf(sub, measureText(strSubLabel));
    const double x2 = e2.x + std::fabs(vecSubLabel.x), y2 = e2.y + std::fabs(vecSubLabel.y);
    rad = std::max(std::max(x1, y1) / 2, std::max(x2, y2) / 2);
    width = std::max(x1, x2);
    height = std::max(y1, y2);
  } else {
    rad = std::max(x1, y1) / 2;
    width = x1;
    height = y1;
  }
  rad += m_mmScale;
  width += m_mmScale;
  height += m_mmScale;
  angle = AcGeVector3d::kXAxis.angleTo(Xdir);
}

void TRV_CPosSymbol::getSymbEnt(const AcGePoint3d& centre, double a, double& rad, double& width,
                                double height, AcDbEntity*& entity) const {
  // Cleared first, so that a shape outside the switch leaves null, which callers test.
  entity = nullptr;
  const AcGePoint2d c(centre.x, centre.y);
  switch (Shape) {
    case TRVCPositioningStyle::kCircle:
      entity = new AcDbCircle(centre, Normal, rad);
      break;
    case TRVCPositioningStyle::kObround:
      // The half circles at the ends have radius 0.75 * height, so the whole length is width + 0.3
      // * height. A width of 20 and a height of 6 give a straight part of 12.8, a radius of 4.5
      // and a length of 21.8.
      entity = stadium(c, a, width - 1.2 * height, 0.75 * height, -1.0);
      break;
    case TRVCPositioningStyle::kSquare:
      entity = stadium(c, a, 2 * rad, rad, 0.0);
      break;
    case TRVCPositioningStyle::kRectangle:
    case TRVCPositioningStyle::kHiddenRectangle:
      entity = stadium(c, a, 1.1 * width, 0.75 * height, 0.0);
      break;
    case TRVCPositioningStyle::kTriangleUp:
      entity = triangle(c, a, width, rad, GL_PI / 2);
      break;
    case TRVCPositioningStyle::kTriangleDown:
      entity = triangle(c, a, width, rad, -GL_PI / 2);
      break;
    case TRVCPositioningStyle::kDiamond: {
      // d is the diagonal, which makes each side as long as width: for 10, d is about 14.14.
      const double d = std::sqrt(2.0) * width;
      entity = closedPolyline({{polar(c, a + GL_PI / 2, d / 2), 0.0}, {polar(c, a, d / 2), 0.0},
                               {polar(c, a - GL_PI / 2, d / 2), 0.0}, {polar(c, a, -d / 2), 0.0}});
      break;
    }
    case TRVCPositioningStyle::kPentagon:
      // The factor is about 0.727, so a width of 10 gives a corner radius of about 7.27. The
      // quarter turn added to a makes one corner point up from the label.
      rad = std::sqrt(5.0 - 2.0 * std::sqrt(5.0)) * width;
      entity = regularPolygon(rad, 5, c, a + GL_PI / 2);
      break;
    case TRVCPositioningStyle::kHexagon:
    case TRVCPositioningStyle::kOctagon:
    case TRVCPositioningStyle::kDecagon:
      rad = 0.6 * width;
      entity = regularPolygon(rad, Shape == TRVCPositioningStyle::kHexagon  ? 6
                                   : Shape == TRVCPositioningStyle::kOctagon ? 8
                                                                             : 10,
                              c, a);
      break;
    default:
      trvAssertFailed("0", kSource, __LINE__);
      break;
  }
}

void TRV_CPosSymbol::drawSymbol(const AcGePoint3d& centre, double angle, double rad, double width,
                                double height, AcGiCommonDraw* draw) {
  // The member keeps the outline of the latest drawing and owns it, so the previous one is freed
  // before getSymbEnt writes a new pointer. For a hidden rectangle the outline is still built and
  // kept; only the drawing is skipped. rad and width are copies here, so changes that getSymbEnt
  // makes to them do not reach commonDraw.
  delete m_pSymbEnt;
  m_pSymbEnt = nullptr;
  getSymbEnt(centre, angle, rad, width, height, m_pSymbEnt);
  if (Shape == TRVCPositioningStyle::kHiddenRectangle) return;
  if (Shape == TRVCPositioningStyle::kCircle) {
    draw->geometry().circle(centre, rad, Normal);
  } else if (m_pSymbEnt != nullptr) {
    draw->geometry().draw(m_pSymbEnt);
  }
}

bool TRV_CPosSymbol::getTextVector(const AcGeMatrix3d&, AcGeVector3d& direction, AcGeVector3d& up,
                                   double& angle) const {
  // The angle is measured about Normal from 0 to 2π. A single positioning whose Xdir points left
  // is turned by half a turn: at 120° the angle becomes 300°, direction becomes -Xdir and the
  // result is true. At 30° nothing changes and the result is false. Exactly 90° stays, exactly
  // 270° turns.
  angle = trv_GetArbitraryXAxis(Normal).angleTo(Xdir, Normal);
  bool reversed = isSingle();
  if (isSingle() || bCorrectText == 0) {
    if (angle <= GL_PI / 2 || angle > 3 * GL_PI / 2) reversed = false;
    else angle += GL_PI;
  }
  direction = reversed ? -Xdir : Xdir;
  // Normal, direction and up form a right-handed set, so up must be computed after direction is
  // chosen.
  up = Normal.crossProduct(direction);
  return reversed;
}

void TRV_CPosSymbol::correctText(AcGePoint3d& centre, AcGePoint3d& textPosition, AcGeVector3d& direction,
                                 AcGeVector3d& up, AcGiCommonDraw* draw, double& angle) const {
  double rad = 0, width = 0, height = 0, measured = 0;
  getRadWidthHeight(rad, width, height, measured);
  // A direction of no length cannot be judged, so everything stays as it came.
  if (direction.length() <= GL_EPS) return;
  bool mirrored = false, upsideDown = false;
  // Without a draw the drawing's own orientation decides, as the current model view does.
  trv_arrangeTextDir(Normal, direction, draw, mirrored, upsideDown);
  if (!upsideDown || bCorrectText == 0) return;
  AcGePoint3d start, end;
  if (isLine() && lineOf(start, end)) {
    // With the line along X, up (0,-1), rad 5 and the centre at (0,-5), other is (0,5) and the
    // centre moves there. Since up is reversed below, the symbol ends on the up side of the turned
    // text again. A centre already on the far side stays.
    const AcGePoint3d cp = AcGeLineSeg3d(start, end).closestPointTo(centre);
    const AcGePoint3d other = cp - up * rad;
    // On the up side: the symbol goes to the other side of the line.
    if (!(centre - cp).isCodirectionalTo(other - cp)) centre = other;
  }
  direction = -direction;
  up = -up;
  // The angle turns together with direction, because the outline and the text lines are placed by
  // the angle and the label by the direction.
  angle += GL_PI;
  textPosition = centre;
}

void TRV_CPosSymbol::calcNewPositionPoint(AcGePoint3d& point, double distance) const {
  AcGePoint3d start, end;
  if (!isLine() || !lineOf(start, end)) return;
  // The point keeps its side of the line and only its distance changes: for a line along X, (3,7)
  // with distance 5 becomes (3,5).
  const AcGePoint3d cp = AcGeLineSeg3d(start, end).closestPointTo(point);
  point = cp + (point - cp).normal() * distance;
}

void TRV_CPosSymbol::getTextLinePosition(const AcGePoint3d& centre, double angle, double rad,
                                         const AcGeVector3d&, const AcGeVector3d& up, AcGePoint3d& start1,
                                         AcGePoint3d& start2, bool reversed) const {
  // The text lines start about two radii from the centre. For a reversed symbol the angle already
  // holds an extra half turn, so the negative factor brings them back to the side Xdir points to:
  // with Xdir at 120° and the angle at 300° they start at 120°.
  double f = isArea() ? 2.0 : 1.9;
  if (reversed) f = -f;
  const AcGePoint2d b2 = polar(AcGePoint2d(centre.x, centre.y), angle, rad * f);
  const AcGePoint3d b(b2.x, b2.y, centre.z);
  start1 = start2 = b;
  // The height of an "L" stands for the height of a line, whatever the texts contain.
  const double hL = extentsOf(textStyleOf(TextLineTextStyleId, ThTextLine * m_mmScale), "L").y;
  if (!strTxtTop.IsEmpty()) {
    if (!strTxtDown.IsEmpty() || m_bFixedTextLines) {
      // Two lines sit either side of the axis. For hL = 2 their baselines are 1 above and 2.4
      // below it. With m_bFixedTextLines the upper line keeps this place even when the lower is
      // empty; otherwise a lone line is centred on the axis.
      start1 = b + up * (0.5 * hL);
      start2 = b - up * (1.2 * hL);
    } else {
      start1 = b - up * (0.5 * hL);
    }
    start1 += vecTxtTop;
    start2 += vecTxtDown;
  } else if (!strTxtDown.IsEmpty()) {
    start2 = b - up * (0.5 * hL) + vecTxtDown;
  }
}

void TRV_CPosSymbol::commonDraw(AcGiCommonDraw* draw, const AcDbObjectId& viewportId) {
  // The order matters: scale, then style values, then measuring, then placing, since each step
  // uses the one before. Exceptions end in this method and do not reach the host.
  try {
    AcGeMatrix3d matrix;
    if (database() != nullptr) {
      m_mmScale = getmmScale(database(), viewportId);
      getMatSetup(viewportId, Normal, matrix);
    }
    // The style's values are memory only: copying them needs no write open.
    if (!m_bStyleLoaded) {
      AcDbObject* object = nullptr;
      if (!PosDictId.isNull() && acdbOpenObject(object, PosDictId, AcDb::kForRead) == Acad::eOk) {
        if (const auto* style = TRVCPositioningStyle::cast(object)) copyStyleValues(*style);
        object->close();
      }
    }
    // Text goes to the geometry at its size divided by f, but is measured at full size. Extents
    // must therefore be taken before setTextSize, or be multiplied by f.
    const double f = TRV_CGiViewportDraw::cast(draw) != nullptr ? TRV_CDrawScaler::getScaleFactor() : 1.0;
    double rad = 0, width = 0, height = 0, angle = 0;
    getRadWidthHeight(rad, width, height, angle);
    AcGePoint3d c = Position;
    const bool byHeight = Shape == TRVCPositioningStyle::kObround || Shape == TRVCPositioningStyle::kRectangle ||
                          Shape == TRVCPositioningStyle::kHiddenRectangle;
    // On a line positioning the long, low shapes stand off by their height instead of by rad,
    // which follows the larger extent and would push them too far out.
    calcNewPositionPoint(c, byHeight ? height : rad);
    AcGiTextStyle label = textStyleOf(LabelTextStyleId, ThLabel * m_mmScale);
    const AcGePoint2d e = extentsOf(label, strLabel);
    AcGeVector3d direction, up;
    // Replaces the angle that getRadWidthHeight measured.
    const bool reversed = getTextVector(matrix, direction, up, angle);
    AcGePoint3d t = c;
    correctText(c, t, direction, up, draw, angle);
    // From the centre back to the lower left corner of the label, using the extents of the real
    // text and not of the measure text: 10 by 4 moves 5 back and 2 down.
    t -= direction * (e.x / 2);
    t -= up * (e.y / 2);

    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    AcGiGeometry& geometry = draw->geometry();
    m_nMarker = 0;
    traits.setColor(ColIndexLabel);
    // The label draws under marker 0, the outline under 1 and the text lines under 2.
    traits.setSelectionMarker(m_nMarker);
    label.setTextSize(ThLabel * m_mmScale / f);
    geometry.text(t, Normal, direction, strLabel, -1, Adesk::kFalse, label);

    m_nMarker = 1;
    traits.setColor(static_cast<Adesk::UInt16>(ColSymbol));
    traits.setSelectionMarker(1);
    drawSymbol(c, angle, rad, width, height, draw);

    AcGePoint3d start1, start2;
    getTextLinePosition(c, angle, rad, direction, up, start1, start2, reversed);
    // Taken before the loop moves start2, and with both text offsets in it. Further lines repeat
    // it: baselines at 1 and -2.4 put the next at -5.8.
    const AcGeVector3d step = start2 - start1;
    if (strTxtTop.IsEmpty()) return;
    AcGiTextStyle lines = textStyleOf(TextLineTextStyleId, ThTextLine * m_mmScale);
    ++m_nMarker;
    traits.setColor(static_cast<Adesk::UInt16>(ColTextLine));
    traits.setSelectionMarker(m_nMarker);
    AcGePoint3d q = start1;
    // A reversed text has to end at the start point, so it begins one text width further out.
    if (reversed) q -= direction * extentsOf(lines, strTxtTop).x;
    lines.setTextSize(ThTextLine * m_mmScale / f);
    geometry.text(q, Normal, direction, strTxtTop, -1, Adesk::kFalse, lines);
    if (strTxtDown.IsEmpty()) return;
    traits.setSelectionMarker(m_nMarker);
    // Split at each backslash-n after the first character.
    const std::string down(static_cast<const char*>(strTxtDown));
    std::size_t from = 0;
    while (from <= down.size()) {
      // The separator is two characters, a backslash and an n. "A\nB" gives "A" and "B"; a
      // separator at the very start is kept as text, and one at the end gives a last, empty line.
      std::size_t at = down.find("\\n", from == 0 ? 1 : from);
      if (at == std::string::npos) at = down.size();
      const CString line(down.substr(from, at - from).c_str());
      ++m_nMarker;
      traits.setColor(static_cast<Adesk::UInt16>(ColTextLine));
      q = start2;
      // lines already has its size divided by f, so the factor restores the full width.
      if (reversed) q -= direction * (extentsOf(lines, line).x * f);
      geometry.text(q, Normal, direction, line, -1, Adesk::kFalse, lines);
      start2 += step;
      if (at == down.size()) break;
      from = at + 2;
    }
  } catch (...) {
  }
}

// ---- host ----

// The host draws and saves entities without opening them: the drawing operations assert no
// open state.
Adesk::Boolean TRV_CPosSymbol::worldDraw(AcGiWorldDraw* wd) {
  // The symbol itself is drawn in viewportDraw, because its scale depends on the viewport.
  return AcDbEntity::worldDraw(wd);
}

void TRV_CPosSymbol::viewportDraw(AcGiViewportDraw* vd) {
  try {
    AcDbEntity::viewportDraw(vd);
    commonDraw(vd, vd->viewportObjectId());
  } catch (...) {
  }
}

void TRV_CPosSymbol::saveAs(AcGiWorldDraw* wd, AcDb::SaveType) {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    // The symbol is drawn for saving only while the save-proxy setting is on, and with no viewport
    // to take a scale from.
    if (trv_getSaveProxy() != 0) commonDraw(wd, AcDbObjectId::kNull);
  });
}

Acad::ErrorStatus TRV_CPosSymbol::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                AcGePoint3dArray& points, int thisGsMarker,
                                                int otherGsMarker) const {
  // A hidden rectangle shows no outline to cross, so the base class answers.
  if (Shape == TRVCPositioningStyle::kHiddenRectangle)
    return AcDbEntity::intersectWith(other, type, points, thisGsMarker, otherGsMarker);
  double rad = 0, width = 0, height = 0, angle = 0;
  getRadWidthHeight(rad, width, height, angle);
  AcDbEntity* outline = nullptr;
  getSymbEnt(Position, angle, rad, width, height, outline);
  // This outline is built for the call alone and freed on every return; m_pSymbEnt is not touched.
  std::unique_ptr<AcDbEntity> owned(outline);
  // An unknown shape counts as having no crossings, not as an error.
  if (outline == nullptr) return Acad::eOk;
  return outline->intersectWith(other, type, points, thisGsMarker, otherGsMarker);
}
