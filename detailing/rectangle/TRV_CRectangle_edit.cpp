// The rectangle's editing: grips, stretch, offset, split, explode and snaps. A polyline that is
// no longer a four-vertex rectangle (host editing can make one) edits as a plain polyline.
#include "AcDbGripData.h"
#include "AcDbUcs.h"
#include "AcGeLine2d.h"
#include "AcGeMatrix3d.h"
#include "TRV_CGripAppData.h"
#include "TRV_CRectangle.h"
#include "TRV_CRectangle2ARX.h"
#include "trv_recordframe.h"

namespace {

// Four corners, four sides and the centre. moveGripPointsAt relies on getGripPoints adding them in
// exactly this order.
constexpr int kGrips = 9;
constexpr int kCentreGrip = 8;
constexpr int kSides = 4;
// Beyond any split distance: the last piece runs to the end.
constexpr double kToTheEnd = 1.0e9;

// Flags for the indices below `count`.
std::vector<bool> flagsOf(const AcDbIntArray& indices, int count) {
  // Indices outside the range are dropped and duplicates count once: 2, 2, 9 with a count of 9
  // sets only flag 2, so no grip is moved twice.
  std::vector<bool> flags(static_cast<std::size_t>(count), false);
  for (int i = 0; i < indices.length(); ++i)
    if (indices[i] >= 0 && indices[i] < count) flags[static_cast<std::size_t>(indices[i])] = true;
  return flags;
}

// Takes this rectangle's plane and properties onto a piece made from it.
void takePlaceOf(AcDbPolyline& piece, const AcDbPolyline& from) {
  piece.setPropertiesFrom(&from);
  // Plane coordinates mean the same place only under the same normal and elevation, so a piece
  // needs both before it matches its source.
  piece.setNormal(from.normal());
  piece.setElevation(from.elevation());
}

}  // namespace

// ---- grips ----

Acad::ErrorStatus TRV_CRectangle::getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                                const int gripSize, const AcGeVector3d& curViewDir,
                                                const int bitflags) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (editsAsPolyline()) {
      AcDbPolyline::getGripPoints(grips, curViewUnitSize, gripSize, curViewDir, bitflags);
      return Acad::eOk;
    }
    // A registered companion takes over completely, here and in moveGripPointsAt, so the two
    // always agree on what an index means.
    if (TRV_CRectangle2ARX* companion = getProtExt()) {
      companion->getGripPoints(this, grips, curViewUnitSize, gripSize, curViewDir, bitflags);
      return Acad::eOk;
    }
    // Each grip's data carries its place in the array: corners 0-3, sides 4-7, centre 8.
    for (unsigned int i = 0; i < 4; ++i) {
      AcGePoint3d corner;
      getPointAt(i, corner);
      trvAddGripPoint(grips, corner, 0);
    }
    AcGePoint3dArray sides;
    getEdgePoints3d(sides);
    for (int i = 0; i < sides.length(); ++i) trvAddGripPoint(grips, sides[i], 0);
    AcGePoint3d centre;
    // A collapsed rectangle has no centre and shows eight grips. The centre comes last, so the
    // other indices do not shift.
    if (getCenterPoint3d(centre)) trvAddGripPoint(grips, centre, 0);
    return Acad::eOk;
  });
}

// Slides side e along its neighbours while the opposite side D-C stays. Take (0,0), (4,0), (4,3),
// (0,3) and drag the middle of side 1 to (6,2.5). F moves to (6,0), and the rebuilt corners are
// (0,0), (6,0), (6,3), (0,3). The part of the move along the side itself is lost.
void TRV_CRectangle::moveSide(int side, const AcGePoint2d& through, int sel) {
  const AcGePoint2d v[4] = {vertex2d(0), vertex2d(1), vertex2d(2), vertex2d(3)};
  // F: the side's start vertex; C, D: the two vertices of the side before it, C next to F.
  const AcGePoint2d& f = v[side];
  const AcGePoint2d& c = v[(side + 3) % 4];
  const AcGePoint2d& d = v[(side + 2) % 4];
  AcGePoint2d moved;
  // The first line runs through two points, the second through a point along a direction. Without
  // a meeting point the rectangle stays as it is.
  if (!AcGeLine2d(c, f).intersectWith(AcGeLine2d(through, c - d), moved)) return;
  // The corners are already in the polyline's plane, hence the ucs flag 0. The sel value returns
  // the moved vertex to its old index, so grip numbers stay valid.
  set3pDir(d, c, moved, 0, sel);
}

Acad::ErrorStatus TRV_CRectangle::moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                                   const int bitflags) {
  return trvGuarded(this, kTrvWriteOpen, Acad::eNotApplicable, [&] {
    if (editsAsPolyline()) return AcDbPolyline::moveGripPointsAt(appData, offset, bitflags);
    AcDbIntArray indices;
    trvCopyAppData2IntArray(appData, indices);
    if (TRV_CRectangle2ARX* companion = getProtExt())
      return companion->moveGripPointsAt(this, indices, offset, bitflags, appData);
    const std::vector<bool> flags = flagsOf(indices, kGrips);
    // In index order, each grip on the geometry the previous one left.
    for (int g = 0; g < kGrips; ++g) {
      if (!flags[static_cast<std::size_t>(g)]) continue;
      if (g < 4) {
        AcGePoint3d corner;
        getPointAt(static_cast<unsigned int>(g), corner);
        // Only the part of the offset within the plane acts on corners and sides.
        const AcGePoint2d p = toPlane(corner + offset);
        // The diagonally opposite corner stays; both sides keep their directions.
        const AcGePoint2d a = vertex2d(static_cast<unsigned int>((g + 3) % 4));
        const AcGePoint2d b = vertex2d(static_cast<unsigned int>((g + 2) % 4));
        // Dragging corner 0 of (0,0), (4,0), (4,3), (0,3) by (1,1) passes (4,3) as the fixed
        // corner and (0,3) for the direction. The result is (1,1), (4,1), (4,3), (1,3).
        set3pDir(b, a, p, 0, g);
      } else if (g < kCentreGrip) {
        AcGePoint3dArray sides;
        getEdgePoints3d(sides);
        // The side number is g - 4, but g itself can go in as sel because set3pDir takes it modulo
        // 4.
        moveSide(g - 4, toPlane(sides[g - 4] + offset), g);
      } else {
        // The full offset applies here, so unlike the other grips the centre can also lift the
        // rectangle out of its plane.
        transformBy(AcGeMatrix3d::translation(offset));
      }
    }
    return Acad::eOk;
  });
}

// ---- stretch: the side midpoints ----

Acad::ErrorStatus TRV_CRectangle::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (editsAsPolyline()) AcDbPolyline::getStretchPoints(stretchPoints);
    else getEdgePoints3d(stretchPoints);
    return Acad::eOk;
  });
}

Acad::ErrorStatus TRV_CRectangle::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  return trvGuarded(this, kTrvWriteOpen, Acad::eNotApplicable, [&] {
    if (editsAsPolyline()) {
      AcDbPolyline::moveStretchPointsAt(indices, offset);
      return Acad::eOk;
    }
    // Stretch point e is the middle of side e, the order in which getStretchPoints lists them.
    const std::vector<bool> flags = flagsOf(indices, kSides);
    for (int e = 0; e < kSides; ++e) {
      if (!flags[static_cast<std::size_t>(e)]) continue;
      AcGePoint3dArray sides;
      // Read again for each side, because the previous move may have shifted this midpoint.
      // Stretching all four sides of (0,0), (4,0), (4,3), (0,3) by (1,1) moves them in turn and
      // ends at (1,1), (5,1), (5,4), (1,4), a plain shift.
      getEdgePoints3d(sides);
      moveSide(e, toPlane(sides[e] + offset), e);
    }
    return Acad::eOk;
  });
}

// ---- offset, split, explode ----

Acad::ErrorStatus TRV_CRectangle::getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (editsAsPolyline()) {
      AcDbPolyline::getOffsetCurves(offsetDist, offsetCurves);
      return Acad::eOk;
    }
    const AcGePoint2d v0 = vertex2d(0), v1 = vertex2d(1), v2 = vertex2d(2), v3 = vertex2d(3);
    // Unit vectors from vertex 0 along its two sides. Their cross product is negative for a
    // counter-clockwise rectangle, and the sign of d follows from it so that a positive d points
    // inwards.
    const AcGeVector2d a = (v3 - v0).normal();
    const AcGeVector2d b = (v1 - v0).normal();
    // Seen from the normal, a positive distance moves the corners of a clockwise rectangle
    // inwards and those of a counter-clockwise one outwards.
    const double d = (a.x * b.y - a.y * b.x) < 0.0 ? -offsetDist : offsetDist;
    // Only an inward offset can collapse the rectangle, whichever way it runs.
    const double shorter = std::min((v0 - v3).length(), (v0 - v1).length());
    // A 4 by 3 rectangle moved inwards by 1.5 has 2 * 1.5 >= 3 and is refused, since its short
    // sides would shrink to nothing.
    if (d > 0.0 && 2.0 * d >= shorter) return Acad::eInvalidInput;
    // The signed d covers both directions. For the counter-clockwise (0,0), (4,0), (4,3), (0,3), a
    // distance of -1 gives d = 1 and (1,1), (3,1), (3,2), (1,2), while +1 gives (-1,-1), (5,-1),
    // (5,4), (-1,4).
    auto* offset = new TRV_CRectangle(v0 + (a + b) * d, v1 + (a - b) * d, v2 - (a + b) * d, v3 + (b - a) * d, 0);
    takePlaceOf(*offset, *this);
    offsetCurves.append(offset);
    return Acad::eOk;
  });
}

Acad::ErrorStatus TRV_CRectangle::getSplitCurves(const AcGePoint3dArray& points,
                                                 AcDbVoidPtrArray& curveSegments) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The length passed here only reserves room. The array starts empty and grows with append.
    AcGeDoubleArray params(points.length());
    for (int i = 0; i < points.length(); ++i) {
      double param = 0.0;
      getParamAtPoint(points[i], param);
      params.append(param);
    }
    return getSplitCurves(params, curveSegments);
  });
}

Acad::ErrorStatus TRV_CRectangle::getSplitCurves(const AcGeDoubleArray& params,
                                                 AcDbVoidPtrArray& curveSegments) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (editsAsPolyline()) return AcDbPolyline::getSplitCurves(params, curveSegments);
    // The parameters must ascend, because each piece runs from the previous split distance to the
    // next. On (0,0), (4,0), (4,3), (0,3), the parameters 0.5 and 2.5 give distances 2 and 9. The
    // pieces are (2,0), (4,0), (4,3), (2,3) and then (2,3), (0,3), (0,0), (2,0).
    const int n = params.length();
    if (n == 0) return Acad::eOk;
    AcGePoint3d w[4];
    for (unsigned int k = 0; k < 4; ++k) getPointAt(k, w[k]);
    // The first piece starts at vertex 0, although no split need lie there.
    std::vector<AcGePoint3d> piece{w[0]};
    std::vector<AcGePoint3d> first;
    double prevDist = 0.0;
    for (int i = 0; i <= n; ++i) {
      double dist = kToTheEnd;
      if (i < n) {
        const Acad::ErrorStatus es = getDistAtParam(params[i], dist);
        if (es != Acad::eOk) return es;
      }
      double acc = 0.0;
      for (int k = 1; k < 4; ++k) {
        acc += w[k - 1].distanceTo(w[k]);
        // Collects the corners between the two split distances. Vertex 0 is not tested, because it
        // comes in with the first piece.
        if (prevDist <= acc && acc <= dist) piece.push_back(w[k]);
      }
      AcGePoint3d at;
      if (i < n) {
        const Acad::ErrorStatus es = getPointAtParam(params[i], at);
        if (es != Acad::eOk) return es;
        piece.push_back(at);
      } else {
        // The piece that crosses vertex 0 wraps round to the first one.
        piece.insert(piece.end(), first.begin(), first.end());
      }
      if (i == 0) {
        // Held back instead of output, since it is the tail of the last piece. So n parameters
        // give n pieces, and a single one gives one open polyline that starts and ends at the
        // split point.
        first = piece;
      } else {
        auto* part = new AcDbPolyline(static_cast<unsigned int>(piece.size()));
        // Must match the source's plane, because the vertices are added in coordinates from
        // toPlane.
        takePlaceOf(*part, *this);
        for (std::size_t k = 0; k < piece.size(); ++k)
          part->addVertexAt(static_cast<unsigned int>(k), toPlane(piece[k]), 0.0, -1.0, -1.0);
        curveSegments.append(part);
      }
      // The next piece begins where this one ended.
      piece.assign(1, at);
      prevDist = dist;
    }
    return Acad::eOk;
  });
}

Acad::ErrorStatus TRV_CRectangle::explode(AcDbVoidPtrArray& entitySet) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    if (editsAsPolyline()) return AcDbPolyline::explode(entitySet);
    // Gives one closed plain polyline and not four separate lines. It has the same corners but no
    // longer edits as a rectangle.
    auto* outline = new AcDbPolyline(4);
    for (unsigned int i = 0; i < 4; ++i) outline->addVertexAt(i, vertex2d(i), 0.0, -1.0, -1.0);
    outline->setClosed(Adesk::kTrue);
    takePlaceOf(*outline, *this);
    entitySet.append(outline);
    return Acad::eOk;
  });
}

// ---- snaps ----

Acad::ErrorStatus TRV_CRectangle::getOsnapPoints(AcDb::OsnapMode, int, const AcGePoint3d&, const AcGePoint3d&,
                                                 const AcGeMatrix3d&, AcGePoint3dArray&, AcDbIntArray&,
                                                 const AcGeMatrix3d&) const {
  // Adds no snap points. They come from the overload without the insertion matrix.
  return Acad::eNotImplementedYet;
}

Acad::ErrorStatus TRV_CRectangle::getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                                 const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                 const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                 AcDbIntArray& geomIds) const {
  return trvGuarded(this, kTrvReadOpen, Acad::eNotApplicable, [&] {
    // Without a selection mark there is no picked segment to snap to, so nothing is added.
    if (gsSelectionMark == 0) return Acad::eOk;
    const Acad::ErrorStatus es =
        AcDbPolyline::getOsnapPoints(mode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
    AcGePoint3d centre;
    // The polyline's own snaps stay and the meeting point of the diagonals is added to them. The
    // returned status is still the polyline's, even when the centre was found.
    if (mode == AcDb::kOsModeCen && getCenterPoint3d(centre)) snapPoints.append(centre);
    return es;
  });
}
