// The bending-shape builders. Vertices are given in leg units in the frame (O, X, Y): a
// point (u, v) is O + X u / s + Y v / s, placed by M.
#include "trv_shapebuilders.h"

#include <cmath>

#include "AcDbUcs.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"

namespace {

constexpr const char* kSource = "creatshpdbx";

// Whether a builder can run: enough legs and angles, all of them numbers, and a scale that
// can divide. Anything else would store NaN vertices or read past the lists.
bool usable(const AcGeDoubleArray& legs, int legCount, const AcGeDoubleArray* angles, int angleCount,
            double scale) {
  // The negated comparison also rejects a NaN scale, which a plain scale <= GL_EPS would let
  // through.
  if (!(scale > GL_EPS) || !std::isfinite(scale) || legs.length() < legCount) return false;
  for (int i = 0; i < legCount; ++i)
    if (!std::isfinite(legs[i])) return false;
  // Builders that read no angle pass 0 here, so an empty angle list or a null pointer does not
  // stop them.
  if (angleCount == 0) return true;
  return angles != nullptr && angles->length() >= angleCount && std::isfinite((*angles)[0]);
}

// Turns leg-unit coordinates into placed vertices of one polyline. It keeps references to the
// polyline and the placement, so it must not outlive the builder call that made it. Since add
// without an index appends, a second frame on the same polyline continues where the first one
// stopped, and createShapeA4, C2 and C3 rely on this.
class ShapeFrame {
 public:
  ShapeFrame(AcDbPolyline& polyline, const AcGePoint3d& origin, const AcGeVector3d& xDir,
             const AcGeVector3d& yDir, const AcGeMatrix3d& placement, double scale)
      : m_Polyline(polyline), m_Origin(origin), m_X(xDir), m_Y(yDir), m_Placement(placement), m_Scale(scale) {}

  // The unplaced point (u, v) in leg units.
  AcGePoint3d at(double u, double v) const { return m_Origin + m_X * (u / m_Scale) + m_Y * (v / m_Scale); }
  // A leg-unit vector along `direction`.
  AcGeVector3d along(const AcGeVector3d& direction, double length) const { return direction * (length / m_Scale); }
  const AcGeVector3d& x() const { return m_X; }
  const AcGeVector3d& y() const { return m_Y; }
  void setY(const AcGeVector3d& yDir) { m_Y = yDir; }

  // Places the point and inserts it at the index (at the end by default).
  Acad::ErrorStatus add(const AcGePoint3d& point, double bulge = 0.0, int index = -1) {
    // transformBy changes the point in place, so a copy is placed and the caller's point stays in
    // source coordinates for further construction.
    AcGePoint3d placed = point;
    placed.transformBy(m_Placement);
    const unsigned at = index < 0 ? m_Polyline.numVerts() : static_cast<unsigned>(index);
    return trvAddVertexAt(m_Polyline, at, placed, bulge, -1.0, -1.0);
  }
  Acad::ErrorStatus add(double u, double v, double bulge = 0.0, int index = -1) {
    return add(at(u, v), bulge, index);
  }
  // Appends the point and gives its segment the bulge afterwards.
  void addBulged(const AcGePoint3d& point, double bulge) {
    // A bulge belongs to the segment that starts at its vertex, so the arc takes shape only once
    // the next vertex is added.
    add(point);
    m_Polyline.setBulgeAt(m_Polyline.numVerts() - 1, bulge);
  }

 private:
  AcDbPolyline& m_Polyline;
  AcGePoint3d m_Origin;
  AcGeVector3d m_X;
  AcGeVector3d m_Y;
  const AcGeMatrix3d& m_Placement;
  double m_Scale;
};

}  // namespace

// The parameter list shared by most builders. TRV_SHAPE_FRAME picks up these parameters by name,
// so a builder that writes out its own list must keep the names. Of the builders declared with
// this list, only createShapeB1 acts on flag; A4, C2 and C3 just pass it on.
#define TRV_SHAPE_ARGS                                                                             \
  AcDbPolyline &polyline, const AcGePoint3d &origin, const AcGeVector3d &xDir, const AcGeVector3d &yDir, \
      const AcGeMatrix3d &placement, double scale, const AcGeDoubleArray &legs,                   \
      const AcGeDoubleArray &angles, bool flag
#define TRV_SHAPE_FRAME ShapeFrame frame(polyline, origin, xDir, yDir, placement, scale)

void createShapeA1(TRV_SHAPE_ARGS) {
  if (!usable(legs, 1, &angles, 0, scale)) return;
  TRV_SHAPE_FRAME;
  frame.add(0, 0);
  frame.add(legs[0], 0);
}

void createShapeA2(TRV_SHAPE_ARGS) {
  if (!usable(legs, 2, &angles, 0, scale)) return;
  TRV_SHAPE_FRAME;
  frame.add(0, legs[0]);
  frame.add(0, 0);
  frame.add(legs[1], 0);
}

void createShapeA3(TRV_SHAPE_ARGS) {
  if (!usable(legs, 3, &angles, 0, scale)) return;
  TRV_SHAPE_FRAME;
  frame.add(0, legs[0]);
  frame.add(0, 0);
  frame.add(legs[1], 0);
  frame.add(legs[1], legs[2]);
}

void createShape31(AcDbPolyline& polyline, const AcGePoint3d& origin, const AcGeVector3d& xDir,
                   const AcGeVector3d& yDir, const AcGeMatrix3d& placement, double scale,
                   const AcGeDoubleArray& legs, bool /*flag*/) {
  // The check comes before the first vertex, so unusable input leaves the polyline untouched
  // instead of half built.
  if (!usable(legs, 4, nullptr, 0, scale)) return;
  TRV_SHAPE_FRAME;
  // The first leg lies at height L1 and points inwards over the bottom leg. The two uprights may
  // differ: the left one ends at L1, the right one at L3.
  frame.add(legs[0], legs[1]);
  frame.add(0, legs[1]);
  frame.add(0, 0);
  frame.add(legs[2], 0);
  frame.add(legs[2], legs[3]);
}

void createShapeA4(TRV_SHAPE_ARGS) {
  // Asks for all five legs before createShape31 runs, which needs only four; otherwise a list of
  // four would leave the shape without its last leg.
  if (!usable(legs, 5, &angles, 0, scale)) return;
  createShape31(polyline, origin, xDir, yDir, placement, scale, legs, flag);
  TRV_SHAPE_FRAME;
  frame.add(legs[2] - legs[4], legs[3]);
}

void createShape44(TRV_SHAPE_ARGS) {
  if (!usable(legs, 5, &angles, 0, scale)) return;
  TRV_SHAPE_FRAME;
  // Both end legs point away from the bottom leg, the first to negative u and the last beyond L2,
  // where createShapeA4 folds them inwards.
  frame.add(-legs[0], legs[1]);
  frame.add(0, legs[1]);
  frame.add(0, 0);
  frame.add(legs[2], 0);
  frame.add(legs[2], legs[3]);
  frame.add(legs[2] + legs[4], legs[3]);
}

void createShape12A(TRV_SHAPE_ARGS) {
  if (!usable(legs, 3, &angles, 0, scale)) return;
  TRV_SHAPE_FRAME;
  frame.add(0, 0);
  // The bulge is the tangent of a quarter of the arc's angle, here 90 / 4 = 22.5 degrees. Legs
  // 1.0, 0.8 and 0.2 give (0, 0), (0.8, 0), (1.0, 0.2) and (1.0, 0.8), so L0 and L1 reach to the
  // corner the arc rounds off.
  frame.add(legs[0] - legs[2], 0, std::tan(GL_PI / 8));  // a quarter circle of radius L2
  frame.add(legs[0], legs[2]);
  frame.add(legs[0], legs[1]);
}

void createShape13(TRV_SHAPE_ARGS) {
  if (!usable(legs, 3, &angles, 0, scale)) return;
  TRV_SHAPE_FRAME;
  // L0 and L2 are measured to the lowest point of the semicircle, so its radius L1 / 2 comes off
  // both. Legs 1.0, 0.2 and 0.5 put the arc's ends at v = -0.9 and its lowest point at -1.0, and
  // the last leg ends at -0.5.
  const double down = -(legs[0] - legs[1] / 2);
  frame.add(0, 0);
  frame.add(0, down, 1.0);  // a semicircle of diameter L1
  frame.add(legs[1], down);
  frame.add(legs[1], down + (legs[2] - legs[1] / 2));
}

void createShape33(TRV_SHAPE_ARGS) {
  if (!usable(legs, 3, &angles, 0, scale)) return;
  TRV_SHAPE_FRAME;
  // Built from the far end: each vertex goes in front, so a bulge given here belongs to the
  // segment towards the vertex inserted before it.
  const double bend = legs[0] - legs[1] / 2;
  // L2 is the outer length of the closed loop with both semicircles. Legs 1.0, 0.2 and 0.5 give
  // bend = 0.9 and back = 0.6; the arcs reach out by 0.1 to 1.0 and 0.5, which leaves 0.5 between
  // them.
  const double back = bend - (legs[2] - legs[1]);
  frame.add(0, 0, 0.0, 0);
  frame.add(bend, 0, 0.0, 0);
  frame.add(bend, legs[1], -1.0, 0);
  frame.add(back, legs[1], 0.0, 0);
  frame.add(back, 0, -1.0, 0);
  frame.add(bend, 0, 0.0, 0);
  frame.add(bend, legs[1], -1.0, 0);
  frame.add(0, legs[1], 0.0, 0);
}

void createShapeB1(TRV_SHAPE_ARGS) {
  if (!usable(legs, 2, &angles, 0, scale)) return;
  TRV_SHAPE_FRAME;
  // The line comes in as an argument so that a report names the failing add call and not this
  // lambda. A failed vertex is reported and the remaining ones are still added.
  const auto report = [](Acad::ErrorStatus es, int line) {
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, line);
  };
  const double a = legs[0];
  const double b = legs[1];
  // With flag the rectangle starts and ends at the origin; without it, at the opposite corner (a,
  // b), where a short extra leg is put in front.
  if (flag) {
    const double corners[5][2] = {{0, 0}, {a, 0}, {a, b}, {0, b}, {0, 0}};
    for (const auto& corner : corners) report(frame.add(corner[0], corner[1]), __LINE__);
    return;
  }
  const double corners[5][2] = {{a, b}, {0, b}, {0, 0}, {a, 0}, {a, b}};
  for (const auto& corner : corners) report(frame.add(corner[0], corner[1]), __LINE__);
  // Index 0 makes this the first vertex, so the polyline has six. The offset of 0.1 leg units does
  // not depend on a or b.
  report(frame.add(a - 0.1, b - 0.1, 0.0, 0), __LINE__);
}

void createShapeB2(AcDbPolyline& polyline, const AcGePoint3d& origin, const AcGeVector3d& xDir,
                   const AcGeVector3d& yDir, const AcGeVector3d& axis, const AcGeMatrix3d& placement,
                   double scale, const AcGeDoubleArray& legs, const AcGeDoubleArray& angles, bool /*flag*/) {
  if (!usable(legs, 3, &angles, 1, scale)) return;
  TRV_SHAPE_FRAME;
  const AcGePoint3d top = frame.at(0, legs[1]);
  const AcGeVector3d leg = frame.along(xDir, legs[0]);
  // The tip of the turned leg with its hook, as a vector from the top corner. Turning both vectors
  // by the same angle about that corner keeps the hook square to its leg. The turn happens before
  // the placement, so axis is meant in source coordinates.
  const AcGeVector3d hook = leg - frame.along(yDir, legs[2]);
  frame.add(top + AcGeVector3d(hook).rotateBy(angles[0], axis));
  frame.add(top + AcGeVector3d(leg).rotateBy(angles[0], axis));
  frame.add(0, legs[1]);
  frame.add(0, 0);
  frame.add(legs[0], 0);
  frame.add(legs[0], legs[1]);
  frame.add(legs[0] - legs[2], legs[1]);
}

void createShapeB3(TRV_SHAPE_ARGS) {
  if (!usable(legs, 4, &angles, 0, scale)) return;
  TRV_SHAPE_FRAME;
  // The hook ends are 1 and 0.7 leg units long.
  const double far = legs[2] + legs[3];
  frame.add(-(legs[0] + 1), legs[1] - 1);
  frame.add(-(legs[0] + 0.7), legs[1]);
  frame.add(-legs[0], legs[1]);
  frame.add(0, 0);
  frame.add(legs[2], 0);
  frame.add(far, legs[1]);
  frame.add(far + 0.7, legs[1]);
  frame.add(far + 1, legs[1] - 1);
}

void createShapeB4(AcDbPolyline& polyline, const AcGePoint3d& origin, const AcGeVector3d& xDir,
                   const AcGeVector3d& yDir, const AcGeVector3d& axis, const AcGeMatrix3d& placement,
                   double scale, const AcGeDoubleArray& legs, const AcGeDoubleArray& angles, bool /*flag*/) {
  if (!usable(legs, 4, &angles, 1, scale)) return;
  TRV_SHAPE_FRAME;
  // Only this first leg is turned out of the frame, about the top of the left upright. The right
  // upright reuses L1, so both have the same height, and the last leg points back inwards by L3.
  frame.add(frame.at(0, legs[1]) + frame.along(xDir, legs[0]).rotateBy(angles[0], axis));
  frame.add(0, legs[1]);
  frame.add(0, 0);
  frame.add(legs[2], 0);
  frame.add(legs[2], legs[1]);
  frame.add(legs[2] - legs[3], legs[1]);
}

void createShape25(TRV_SHAPE_ARGS) {
  if (!usable(legs, 5, &angles, 0, scale)) return;
  TRV_SHAPE_FRAME;
  const double legA = legs[0];
  const double legC = legs[2];
  const double distanceD = legs[3];
  const double distanceE = legs[4];
  // Equality is reported as well, since a leg as long as its distance has no horizontal run left.
  // The absolute value admits negative distances, which let the leg run downwards.
  if (!(std::fabs(distanceD) < legA)) trvAssertFailed("fabs(distanceD) < legLengthA", kSource, __LINE__);
  if (!(std::fabs(distanceE) < legC)) trvAssertFailed("fabs(distanceE) < legLengthC", kSource, __LINE__);
  // A distance longer than its leg would give the root of a negative number: the leg then
  // lies along the distance.
  const double a = std::sqrt(std::fmax(0.0, legA * legA - distanceD * distanceD));
  const double c = std::sqrt(std::fmax(0.0, legC * legC - distanceE * distanceE));
  frame.add(-a, distanceD);
  frame.add(0, 0);
  frame.add(legs[1], 0);
  frame.add(legs[1] + c, distanceE);
}

void createShapeC1(TRV_SHAPE_ARGS) {
  if (!usable(legs, 3, &angles, 0, scale)) return;
  TRV_SHAPE_FRAME;
  frame.add(0, 0);
  frame.add(legs[0], 0);
  // The slanted leg is given by its run L1 and its drop L2, not by its length.
  frame.add(legs[0] + legs[1], -legs[2]);
}

void createShapeC2(TRV_SHAPE_ARGS) {
  if (!usable(legs, 4, &angles, 0, scale)) return;
  // Must run first: it adds the three vertices that the horizontal leg L3 continues from.
  createShapeC1(polyline, origin, xDir, yDir, placement, scale, legs, angles, flag);
  TRV_SHAPE_FRAME;
  frame.add(legs[0] + legs[1] + legs[3], -legs[2]);
}

void createShapeC3(TRV_SHAPE_ARGS) {
  if (!usable(legs, 5, &angles, 0, scale)) return;
  createShapeC2(polyline, origin, xDir, yDir, placement, scale, legs, angles, flag);
  TRV_SHAPE_FRAME;
  // The rise mirrors the drop, so L1 counts twice. Legs 0.5, 0.2, 0.1, 0.4 and 0.5 return to v = 0
  // at u = 1.3 and end at 1.8.
  const double across = legs[0] + 2 * legs[1] + legs[3];
  frame.add(across, 0);
  frame.add(across + legs[4], 0);
}

void createShapeD1(TRV_SHAPE_ARGS) {
  if (!usable(legs, 1, &angles, 0, scale)) return;
  TRV_SHAPE_FRAME;
  // The hooks' lengths are fixed, in leg units.
  frame.add(0, 0.065);
  frame.add(0, 0.015);
  frame.add(0, 0);
  frame.add(legs[0], 0);
  frame.add(legs[0], 0.015);
  // The end hook leans inwards, while the start hook above stands upright.
  frame.add(legs[0] - 0.04, 0.05);
}

void createShapeD2(TRV_SHAPE_ARGS) {
  if (!usable(legs, 3, &angles, 0, scale)) return;
  TRV_SHAPE_FRAME;
  const double c = std::cos(GL_PI / 12);  // 15 degrees
  const double n = std::sin(GL_PI / 12);
  double u = 0.0;
  double v = 0.0;
  frame.add(u, v);
  // Steps from vertex to vertex, added up below. The two L1 steps cancel, so the shape ends at
  // height n * (2 * L2 - L0), which is back on the base line when L0 is twice L2.
  const double steps[5][2] = {{c * legs[2], n * legs[2]}, {0.0, legs[1]}, {c * legs[0], -n * legs[0]},
                              {0.0, -legs[1]}, {c * legs[2], n * legs[2]}};
  for (const auto& step : steps) {
    u += step[0];
    v += step[1];
    frame.add(u, v);
  }
}

void createShapeD3(AcDbPolyline& polyline, const AcGePoint3d& origin, const AcGeVector3d& xDir,
                   const AcGeVector3d& /*yDir*/, const AcGeMatrix3d& placement, double scale,
                   const AcGeDoubleArray& legs, const AcGeDoubleArray& angles, TRV_CNBEnums::ShapeForm form) {
  // X is normalised below, so a zero vector has to be turned away here.
  if (!usable(legs, 3, &angles, 1, scale) || xDir.length() <= GL_EPS) return;
  // The turning axis comes from the polyline, not from X and Y, so the caller has to set the
  // normal before the call.
  const AcGeVector3d normal = polyline.normal();
  const AcGeVector3d unitX = xDir.normal();
  const AcGeVector3d u = unitX * (legs[0] / scale);
  // For an angle of 90 degrees b points at 135 degrees from X, and c, turned back by 90, at 45.
  const AcGeVector3d b = (unitX * (legs[1] / scale)).rotateBy(angles[0] / 2 + GL_PI / 2, normal);
  // A leg L1 of 0 leaves no direction for the third leg: it then runs across X.
  const AcGeVector3d across = b.length() > GL_EPS ? b.normal() : AcGeVector3d(unitX).rotateBy(angles[0] / 2 + GL_PI / 2, normal);
  const AcGeVector3d c = (across * (legs[2] / scale)).rotateBy(-GL_PI / 2, normal);
  const auto add = [&polyline](const AcGePoint3d& point, double bulge) {
    trvAddVertexAt(polyline, polyline.numVerts(), point, bulge, -1.0, -1.0);
  };
  add(origin + u, 0.0);
  add(origin, 0.0);
  // The bulge of -1 turns the segment along c into a semicircle of diameter L2.
  add(origin + b, form == TRV_CNBEnums::kD3a ? -1.0 : 0.0);
  add(origin + b + c, 0.0);
  add(origin + c, 0.0);
  add(origin + c + u, 0.0);
  // The vertices were added unplaced, so the placement is applied once to the whole polyline. It
  // would also move vertices that were there before the call.
  polyline.transformBy(placement);
}

void createShapeE1(TRV_SHAPE_ARGS) {
  if (!usable(legs, 1, &angles, 0, scale)) return;
  TRV_SHAPE_FRAME;
  const ads_point ucsY = {yDir.x, yDir.y, yDir.z};
  ads_point worldY = {yDir.x, yDir.y, yDir.z};
  // The true argument converts yDir as a direction, so the UCS origin is not added. X is left
  // alone because every vertex of this shape has u = 0.
  acdbUcs2Wcs(ucsY, worldY, Adesk::kTrue);
  frame.setY(AcGeVector3d(worldY[0], worldY[1], worldY[2]));
  const double r = legs[0] / 2;
  frame.addBulged(frame.at(0, -r), -1.0);
  frame.addBulged(frame.at(0, r), -1.0);
  // The start point is repeated to end the second semicircle; the polyline is not flagged as
  // closed here.
  frame.add(0, -r);
}

void createShapeE2(TRV_SHAPE_ARGS) {
  if (!usable(legs, 3, &angles, 1, scale)) return;
  // The legs lie in the plane of M's source coordinates, whatever X and Y are.
  TRV_SHAPE_FRAME;
  const double half = angles[0] / 2;
  const AcGeVector3d startTangent(std::cos(half), std::sin(half), 0.0);
  const AcGeVector3d endTangent(std::cos(half), -std::sin(half), 0.0);
  // The chord of an arc of radius L0. A radius of 0.2 and an angle of 90 degrees give 0.283, with
  // a bulge of -tan(22.5 degrees) = -0.414. The chord runs along x because the tangents lean by
  // half the angle to either side of it.
  const AcGeVector3d chord(2 * legs[0] * std::sin(half), 0.0, 0.0);
  const AcGePoint3d p1 = origin + frame.along(startTangent, legs[1]);
  const AcGePoint3d p2 = p1 + chord / scale;
  frame.add(origin);
  frame.addBulged(p1, -std::tan(angles[0] / 4));
  frame.add(p2);
  frame.add(p2 + frame.along(endTangent, legs[2]));
}

void createShapeE3(TRV_SHAPE_ARGS) {
  if (!usable(legs, 2, &angles, 0, scale) || std::fabs(legs[0]) <= GL_EPS) return;
  TRV_SHAPE_FRAME;
  const double r = legs[0];
  // The angle in radians that an arc of length L1 covers on radius r. For r = 0.5 and L1 = 0.25 it
  // is 0.5, so after the full circle the bar runs on to (-0.439, 0.240).
  const double overlap = legs[1] / (2 * GL_PI * r) * (2 * GL_PI);
  frame.addBulged(frame.at(-r, 0), -1.0);
  frame.addBulged(frame.at(r, 0), -1.0);
  frame.addBulged(frame.at(-r, 0), -std::tan(overlap / 4));
  frame.add(-r * std::cos(overlap), r * std::sin(overlap));
}

void createShape67(TRV_SHAPE_ARGS) {
  if (!usable(legs, 2, &angles, 0, scale) || std::fabs(legs[1]) <= GL_EPS) return;
  TRV_SHAPE_FRAME;
  // L0 is the arc length and L1 the radius, so the quotient is the angle in radians. For 1.571 and
  // 1.0 it is a quarter circle with a chord of 1.414.
  const double sweep = legs[0] / legs[1];
  const double apex = std::sin((GL_PI - sweep) / 2);
  // At a half circle the chord formula is 0 / 0: its limit is the diameter.
  const double chord = std::fabs(apex) > GL_EPS ? legs[1] * std::sin(sweep) / apex : 2 * legs[1] * std::sin(sweep / 2);
  frame.addBulged(frame.at(0, 0), -std::tan(sweep / 4));
  frame.add(chord, 0);
}
