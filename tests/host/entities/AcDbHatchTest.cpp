// Hatch loops in polyline and edge form, their deep copies, loops from boundary entities,
// the hatch's box and transformation, and spline edges read from DXF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AcDbHatch.h"
#include "AcDbLine.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGeCircArc2d.h"
#include "AcGeEllipArc2d.h"
#include "AcGeLineSeg2d.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "TestGeometry.h"

namespace {

constexpr double kTol = 1e-9;

// A solid hatch of a 4 x 2 rectangle (polyline loop) and a hole made of edges: a line and
// a half circle.
void fill(AcDbHatch& hatch) {
  hatch.setPattern(AcDbHatch::kPreDefined, "SOLID");
  AcGePoint2dArray vertices;
  AcGeDoubleArray bulges;
  for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(4, 0), AcGePoint2d(4, 2), AcGePoint2d(0, 2)}) {
    vertices.append(p);
    bulges.append(0.0);
  }
  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, vertices, bulges), Acad::eOk);
  AcGeLineSeg2d line(AcGePoint2d(1, 1), AcGePoint2d(3, 1));
  AcGeCircArc2d arc(AcGePoint2d(2, 1), 1.0, 0.0, kPi);
  AcGeVoidPointerArray edges;
  AcGeIntArray types;
  edges.append(&line);
  types.append(AcDbHatch::kLine);
  edges.append(&arc);
  types.append(AcDbHatch::kCirArc);
  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kDefault, edges, types), Acad::eOk);  // the hatch copies them
}

TEST(AcDbHatch, LoopsInPolylineAndEdgeForm) {
  AcDbHatch hatch;
  fill(hatch);
  EXPECT_TRUE(hatch.isSolidFill());
  ASSERT_EQ(hatch.numLoops(), 2);

  Adesk::Int32 type = 0;
  AcGePoint2dArray vertices;
  AcGeDoubleArray bulges;
  vertices.append(AcGePoint2d(9, 9));  // arrays are replaced
  ASSERT_EQ(hatch.getLoopAt(0, type, vertices, bulges), Acad::eOk);
  EXPECT_EQ(type, AcDbHatch::kExternal | AcDbHatch::kPolyline);
  ASSERT_EQ(vertices.length(), 4);
  EXPECT_POINT(AcGePoint3d(vertices[2].x, vertices[2].y, 0), 4.0, 2.0, 0.0);

  // Each loop answers only in its own form.
  AcGeVoidPointerArray edges;
  AcGeIntArray types;
  EXPECT_EQ(hatch.getLoopAt(0, type, edges, types), Acad::eInvalidInput);
  EXPECT_EQ(hatch.getLoopAt(1, type, vertices, bulges), Acad::eInvalidInput);
  ASSERT_EQ(hatch.getLoopAt(1, type, edges, types), Acad::eOk);
  ASSERT_EQ(types.length(), 2);
  EXPECT_EQ(types[1], AcDbHatch::kCirArc);
  const auto* arc = static_cast<const AcGeCircArc2d*>(edges[1]);
  EXPECT_NEAR(arc->radius(), 1.0, kTol);
  EXPECT_EQ(hatch.getLoopAt(2, type, edges, types), Acad::eInvalidInput);

  // A mismatched edge type is refused and nothing is appended.
  AcGeLineSeg2d line;
  AcGeVoidPointerArray wrong;
  AcGeIntArray wrongTypes;
  wrong.append(&line);
  wrongTypes.append(AcDbHatch::kEllArc);
  EXPECT_EQ(hatch.appendLoop(0, wrong, wrongTypes), Acad::eInvalidInput);
  EXPECT_EQ(hatch.numLoops(), 2);
  EXPECT_EQ(hatch.evaluateHatch(), Acad::eOk);
}

TEST(AcDbHatch, CopiesAreDeep) {
  AcDbHatch original;
  fill(original);
  original.setPatternScale(2.0);
  original.setColorIndex(5);
  AcDbHatch copy(original);
  AcDbHatch assigned;
  assigned = original;
  for (const AcDbHatch* other : {&copy, &assigned}) {
    EXPECT_EQ(other->numLoops(), 2);
    EXPECT_EQ(other->patternScale(), 2.0);
    EXPECT_EQ(other->colorIndex(), 5);
    Adesk::Int32 type = 0;
    AcGeVoidPointerArray mine, theirs;
    AcGeIntArray types;
    original.getLoopAt(1, type, mine, types);
    other->getLoopAt(1, type, theirs, types);
    EXPECT_NE(mine[0], theirs[0]);  // own edges
  }
  // Changing the original leaves the copies as they were.
  original.removeLoopAt(1);
  EXPECT_EQ(copy.numLoops(), 2);
  EXPECT_EQ(assigned.numLoops(), 2);
  Adesk::Int32 type = 0;
  AcGeVoidPointerArray edges;
  AcGeIntArray types;
  ASSERT_EQ(copy.getLoopAt(1, type, edges, types), Acad::eOk);
  EXPECT_NEAR(static_cast<const AcGeLineSeg2d*>(edges[0])->endPoint().x, 3.0, kTol);
  // Assigning a hatch to itself changes nothing.
  const AcDbHatch& same = assigned;
  assigned = same;
  EXPECT_EQ(assigned.numLoops(), 2);
}

TEST(AcDbHatch, ExtentsAndTransformation) {
  AcDbHatch hatch;
  AcGePoint2dArray vertices;
  AcGeDoubleArray bulges;
  // A half disk: the arc from (2,0) to (-2,0) through (0,2), then the diameter.
  vertices.append(AcGePoint2d(2, 0));
  bulges.append(1.0);
  vertices.append(AcGePoint2d(-2, 0));
  bulges.append(0.0);
  hatch.appendLoop(AcDbHatch::kExternal, vertices, bulges);
  hatch.setElevation(3.0);
  AcDbExtents extents;
  ASSERT_EQ(hatch.getGeomExtents(extents), Acad::eOk);
  EXPECT_POINT(extents.minPoint(), -2.0, 0.0, 3.0);
  EXPECT_POINT(extents.maxPoint(), 2.0, 2.0, 3.0);

  // Turned upside down about X: normal -Z, the disk now below the X axis.
  ASSERT_EQ(hatch.transformBy(AcGeMatrix3d::rotation(kPi, AcGeVector3d::kXAxis)), Acad::eOk);
  EXPECT_POINT(hatch.normal(), 0.0, 0.0, -1.0);
  ASSERT_EQ(hatch.getGeomExtents(extents), Acad::eOk);
  EXPECT_POINT(extents.minPoint(), -2.0, -2.0, -3.0);
  EXPECT_POINT(extents.maxPoint(), 2.0, 0.0, -3.0);

  // An elliptical edge counts with its radii.
  AcDbHatch ellipse;
  AcGeEllipArc2d edge(AcGePoint2d(0, 0), AcGeVector2d(1, 0), AcGeVector2d(0, 1), 3.0, 1.0);
  AcGeVoidPointerArray edges;
  AcGeIntArray types;
  edges.append(&edge);
  types.append(AcDbHatch::kEllArc);
  ellipse.appendLoop(0, edges, types);
  ASSERT_EQ(ellipse.getGeomExtents(extents), Acad::eOk);
  EXPECT_POINT(extents.maxPoint(), 3.0, 1.0, 0.0);
  EXPECT_EQ(AcDbHatch().getGeomExtents(extents), Acad::eInvalidExtents);
}

TEST(AcDbHatch, LoopsFromBoundaryEntities) {
  AcDbDatabase db;
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId circleId, lineIds[3];
  auto* circle = new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2.0);
  ASSERT_EQ(space->appendAcDbEntity(circleId, circle), Acad::eOk);
  circle->close();
  const AcGePoint3d corners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  for (int i = 0; i < 3; ++i) {
    auto* line = new AcDbLine(corners[i], corners[(i + 1) % 3]);
    ASSERT_EQ(space->appendAcDbEntity(lineIds[i], line), Acad::eOk);
    line->close();
  }
  space->close();

  AcDbHatch hatch;
  hatch.setAssociative(true);
  AcDbObjectIdArray one;
  one.append(circleId);
  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kDefault, one), Acad::eOk);
  Adesk::Int32 type = 0;
  AcGePoint2dArray vertices;
  AcGeDoubleArray bulges;
  ASSERT_EQ(hatch.getLoopAt(0, type, vertices, bulges), Acad::eOk);  // a circle: two half circles
  ASSERT_EQ(vertices.length(), 2);
  EXPECT_EQ(bulges[0], 1.0);
  EXPECT_EQ(bulges[1], 1.0);
  AcDbObjectIdArray ids;
  ASSERT_EQ(hatch.getAssocObjIdsAt(0, ids), Acad::eOk);
  EXPECT_EQ(ids[0], circleId);

  AcDbObjectIdArray triangle;
  for (const AcDbObjectId& id : lineIds) triangle.append(id);
  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kDefault, triangle), Acad::eOk);
  AcGeVoidPointerArray edges;
  AcGeIntArray types;
  ASSERT_EQ(hatch.getLoopAt(1, type, edges, types), Acad::eOk);
  EXPECT_EQ(types.length(), 3);

  // An entity that is not a boundary is refused.
  AcDbObjectIdArray notBoundary;
  notBoundary.append(db.layerZero());
  EXPECT_EQ(hatch.appendLoop(AcDbHatch::kDefault, notBoundary), Acad::eInvalidInput);
  EXPECT_EQ(hatch.numLoops(), 2);
}

AcDb::DxfCode code(int value) { return static_cast<AcDb::DxfCode>(value); }

// A solid hatch's DXF record up to a spline edge's flags (degree 3, not rational, not
// periodic): one loop of two edges, the spline edge first.
void beginSplineEdgeLoop(HostDxfItemFiler& filer) {
  filer.writeString(AcDb::kDxfSubclass, "AcDbEntity");
  filer.writeString(code(8), "0");
  filer.writeString(AcDb::kDxfSubclass, "AcDbHatch");
  filer.writePoint3d(code(10), AcGePoint3d());
  filer.writeVector3d(code(210), AcGeVector3d::kZAxis);
  filer.writeString(code(2), "SOLID");
  filer.writeInt16(code(70), 1);
  filer.writeInt16(code(71), 0);
  filer.writeInt32(code(91), 1);
  filer.writeInt32(code(92), 0);
  filer.writeInt32(code(93), 2);
  filer.writeInt16(code(72), AcDbHatch::kSpline);
  filer.writeInt32(code(94), 3);
  filer.writeInt16(code(73), 0);
  filer.writeInt16(code(74), 0);
}

// The loop's closing line edge and the rest of the record; the filer rewound for reading.
void endWithLineEdge(HostDxfItemFiler& filer, const AcGePoint2d& from, const AcGePoint2d& to) {
  filer.writeInt16(code(72), AcDbHatch::kLine);
  filer.writePoint2d(code(10), from);
  filer.writePoint2d(code(11), to);
  filer.writeInt32(code(97), 0);
  filer.writeInt16(code(75), 0);
  filer.writeInt16(code(76), 1);
  filer.writeInt32(code(98), 0);
  filer.rewind();
}

}  // namespace

// A spline edge in each form writers give it (R2000: no fit point count; from R2010 the count
// even without fit points; fit points with end tangents; end tangents alone), each followed by
// a line edge: the hatch reads, and the edge follows its curve, not its control polygon (the
// cubic arch over (0,0), (2,3), (4,3), (6,0) peaks at 2.25).
TEST(AcDbHatch, SplineEdgesReadInEveryFormAndFollowTheirCurve) {
  enum class Form { kR2000, kR2010, kFitted, kTangentsOnly };
  for (const Form form : {Form::kR2000, Form::kR2010, Form::kFitted, Form::kTangentsOnly}) {
    SCOPED_TRACE(static_cast<int>(form));
    HostDxfItemFiler filer;
    beginSplineEdgeLoop(filer);
    filer.writeInt32(code(95), 8);
    filer.writeInt32(code(96), 4);
    for (double knot : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) filer.writeDouble(code(40), knot);
    for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(2, 3), AcGePoint2d(4, 3), AcGePoint2d(6, 0)})
      filer.writePoint2d(code(10), p);
    if (form == Form::kR2010) filer.writeInt32(code(97), 0);
    if (form == Form::kFitted) {
      filer.writeInt32(code(97), 3);
      for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(3, 2.25), AcGePoint2d(6, 0)})
        filer.writePoint2d(code(11), p);
    }
    if (form == Form::kFitted || form == Form::kTangentsOnly) {
      filer.writePoint2d(code(12), AcGePoint2d(1, 1.5));
      filer.writePoint2d(code(13), AcGePoint2d(1, -1.5));
    }
    endWithLineEdge(filer, AcGePoint2d(6, 0), AcGePoint2d(0, 0));

    AcDbHatch hatch;
    ASSERT_EQ(hatch.dxfInFields(&filer), Acad::eOk);
    ASSERT_EQ(hatch.numLoops(), 1);
    AcDbExtents extents;
    ASSERT_EQ(hatch.getGeomExtents(extents), Acad::eOk);
    EXPECT_NEAR(extents.maxPoint().y, 2.25, kTol);
    EXPECT_NEAR(extents.maxPoint().x, 6.0, kTol);
  }
}

// A spline edge given by its fit points alone (and perhaps its end tangents) is drawn as the
// curve through them, not as the lines between them: the drawn outline passes through the
// points of the curve that ezdxf's drawing add-on draws for the same edge (the cubic through the
// fit points, parameters at the chord lengths), taken at eighths of its parameter.
TEST(AcDbHatch, SplineEdgeOfFitPointsIsDrawnAsTheCurveThroughThem) {
  struct Case {
    std::string name;
    std::vector<AcGePoint2d> fit;
    std::vector<AcGePoint2d> tangents;  // none, or start and end
    std::vector<AcGePoint2d> curve;     // as ezdxf draws it
  };
  const std::vector<Case> cases = {
      {"estimated end tangents",
       {{0, 0}, {2, 2}, {4, 0}},
       {},
       {{0.3794, 0.6683}, {0.8622, 1.3162}, {1.4139, 1.8061}, {2.5861, 1.8061}, {3.1378, 1.3162}, {3.6206, 0.6683}}},
      {"given end tangents",
       {{0, 0}, {2, 2}, {4, 0}},
       {{1, 1}, {1, -1}},
       {{0.5, 0.5937}, {1.0, 1.25}, {1.5, 1.7812}, {2.5, 1.7812}, {3.0, 1.25}, {3.5, 0.5938}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostDxfItemFiler filer;
    beginSplineEdgeLoop(filer);
    filer.writeInt32(code(95), 0);
    filer.writeInt32(code(96), 0);
    filer.writeInt32(code(97), static_cast<Adesk::Int32>(c.fit.size()));
    for (const AcGePoint2d& p : c.fit) filer.writePoint2d(code(11), p);
    if (!c.tangents.empty()) {
      filer.writePoint2d(code(12), c.tangents[0]);
      filer.writePoint2d(code(13), c.tangents[1]);
    }
    endWithLineEdge(filer, c.fit.back(), c.fit.front());

    AcDbHatch hatch;
    ASSERT_EQ(hatch.dxfInFields(&filer), Acad::eOk);
    HostRecordingWorldDraw worldDraw;
    hostDrawEntity(&hatch, worldDraw, nullptr);
    ASSERT_EQ(worldDraw.records().size(), 1u);
    const std::vector<AcGePoint3d>& outline = worldDraw.records()[0].points;
    for (const AcGePoint2d& want : c.curve) {
      double nearest = HUGE_VAL;
      for (const AcGePoint3d& p : outline) nearest = std::min(nearest, p.distanceTo(AcGePoint3d(want.x, want.y, 0)));
      EXPECT_LT(nearest, 1e-3) << want.x << "," << want.y;
    }
  }
}
