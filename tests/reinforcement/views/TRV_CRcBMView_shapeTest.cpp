// The shape corrections of a bar-mark view with worked values: end directions, the B2 lock,
// the legs of shape "33", the scaling, hooks added and removed with the text block kept in
// place, and the first leg; degenerate legs give no NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../barmarks/BarMarkValueFixture.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "gl_tolerances.h"
#include "trv_recordframe.h"

namespace {

struct Vertex {
  double x;
  double y;
  double bulge;
};

void setVertices(AcDbPolyline& pl, const std::vector<Vertex>& vertices) {
  while (pl.numVerts() > 0) pl.removeVertexAt(0);
  for (const Vertex& v : vertices) pl.addVertexAt(pl.numVerts(), AcGePoint2d(v.x, v.y), v.bulge);
}

AcGePoint3d at(const AcDbPolyline& pl, unsigned index) {
  AcGePoint3d point;
  EXPECT_EQ(pl.getPointAt(index, point), Acad::eOk) << index;
  return point;
}

void expectNear(const AcGePoint3d& actual, const AcGePoint3d& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

void expectNear(const AcGeVector3d& actual, const AcGeVector3d& expected, const char* what) {
  expectNear(AcGePoint3d::kOrigin + actual, AcGePoint3d::kOrigin + expected, what);
}

void expectFinite(const AcDbPolyline& pl) {
  for (unsigned i = 0; i < pl.numVerts(); ++i) {
    const AcGePoint3d p = at(pl, i);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
  }
}

const AcGeVector3d kToBlock(3.0, -1.0, 0.0);

class BMViewShape : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarClasses();
  }

  // A mark of the form with a 12 mm bar; its view (owned by the mark) starts as given.
  TRV_CRcBMView& viewOf(TRV_CNBEnums::ShapeForm form, const std::vector<Vertex>& vertices,
                        TRV_CNBEnums::HookType startHook = TRV_CNBEnums::kNoHook) {
    TRV_CExGeoAdds geo;
    geo.setShape(form);
    geo.setStDiam(12.0);
    TRV_CHookValues hooks = geo.getHookValues();
    hooks.m_HookType[0] = startHook;
    geo.setHookValues(hooks);
    m_Mark = std::make_unique<TRV_CBarMark>(geo);
    m_View = std::make_unique<TRV_CRcBMView>(m_Mark.get(), TRV_CViewObject::kOrig_BM,
                                             AcGePoint3d(vertices[0].x, vertices[0].y, 0.0), 0.0, kToBlock, 0);
    setVertices(*m_View, vertices);
    return *m_View;
  }
  // The bar diameter in drawing units.
  double d() const { return m_Mark->getRealDiameter() / 1000.0; }

  std::unique_ptr<TRV_CBarMark> m_Mark;
  std::unique_ptr<TRV_CRcBMView> m_View;
};

// A leg along x, a half circle (positive bulge) and a leg up: lines give their direction, the
// arc its tangent at the point turned back.
TEST_F(BMViewShape, FirstDerivativePerSegmentKind) {
  AcDbPolyline pl;
  setVertices(pl, {{0, 0, 0}, {2, 0, 1}, {4, 0, 0}, {4, 3, 0}});
  struct Case {
    int segment;
    AcGePoint3d pt;
    AcGeVector3d dir;
  };
  const Case cases[] = {
      {0, AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)},
      {1, AcGePoint3d(2, 0, 0), AcGeVector3d(0, 1, 0)},
      {1, AcGePoint3d(4, 0, 0), AcGeVector3d(0, -1, 0)},
      {2, AcGePoint3d(4, 3, 0), AcGeVector3d(0, 1, 0)},
  };
  for (const Case& c : cases) {
    AcGeVector3d dir;
    trvGetFirstDeriv(&pl, c.pt, c.segment, dir);
    expectNear(dir.normal(), c.dir, "segment");
  }
  // On the arc the answer runs against the polyline's own derivative.
  AcGeVector3d own;
  ASSERT_EQ(pl.getFirstDeriv(1.0, own), Acad::eOk);
  AcGeVector3d arcDir;
  trvGetFirstDeriv(&pl, AcGePoint3d(2, 0, 0), 1, arcDir);
  expectNear(arcDir.normal(), -own.normal(), "arc against the run");
  // A point off the arc has no tangent: reported, the direction stays.
  const std::size_t before = boxes();
  AcGeVector3d dir(7, 7, 7);
  trvGetFirstDeriv(&pl, AcGePoint3d(9, 9, 0), 1, dir);
  EXPECT_EQ(boxes(), before + 1);
  EXPECT_EQ(dir, AcGeVector3d(7, 7, 7));
}

// The closed B2 stirrup: its overlapping first and last legs are pushed apart by 2 d.
TEST_F(BMViewShape, B2LockOpensOnlySevenVertexShapes) {
  const std::vector<Vertex> stirrup = {{0, 1, 0}, {0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {0, 0, 0}, {1, 0, 0}};
  TRV_CRcBMView& view = viewOf(static_cast<TRV_CNBEnums::ShapeForm>(1), stirrup);
  ASSERT_GT(d(), 0.0);
  struct Case {
    int reverse;
    double u;  // the shift of vertices 0 and 1 along P6 - P5 (x), in d
  };
  for (const Case& c : {Case{0, 2.0}, Case{1, -4.0}}) {
    AcDbPolyline shape;
    setVertices(shape, stirrup);
    view.makeB2LockVisible(shape, c.reverse);
    expectNear(at(shape, 0), AcGePoint3d(c.u * d(), 1, 0), "P0");
    expectNear(at(shape, 1), AcGePoint3d(c.u * d(), 0, 0), "P1");
    // w runs along P0 - P1 (y).
    expectNear(at(shape, 5), AcGePoint3d(0, 2 * d(), 0), "P5");
    expectNear(at(shape, 6), AcGePoint3d(1, 2 * d(), 0), "P6");
  }
  for (std::size_t count : {6u, 8u}) {
    std::vector<Vertex> other = stirrup;
    other.resize(count, {5, 5, 0});
    AcDbPolyline shape;
    setVertices(shape, other);
    view.makeB2LockVisible(shape, 0);
    for (unsigned i = 0; i < count; ++i) expectNear(at(shape, i), AcGePoint3d(other[i].x, other[i].y, 0), "kept");
  }
  // Degenerate legs move nothing and give no NaN.
  AcDbPolyline flat;
  setVertices(flat, std::vector<Vertex>(7, {1, 1, 0}));
  view.makeB2LockVisible(flat, 1);
  expectFinite(flat);
  expectNear(at(flat, 0), AcGePoint3d(1, 1, 0), "degenerate");
}

// Shape "33": the first and last legs move one diameter to the left of the first leg.
TEST_F(BMViewShape, Iso33MovesFirstAndLastLegs) {
  const std::vector<Vertex> legs = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {3, 1, 0}, {3, 2, 0},
                                    {4, 2, 0}, {4, 3, 0}, {6, 3, 0}};
  TRV_CRcBMView& view = viewOf(static_cast<TRV_CNBEnums::ShapeForm>(32), legs);
  // A work polyline of another vertex count is rebuilt from the view first.
  AcDbPolyline shape;
  EXPECT_EQ(view.calcISO_33Correction(shape), &shape);
  ASSERT_EQ(shape.numVerts(), 8u);
  const double s = d();
  expectNear(at(shape, 0), AcGePoint3d(0, s, 0), "0");
  expectNear(at(shape, 1), AcGePoint3d(2, s, 0), "1");
  expectNear(at(shape, 2), AcGePoint3d(2, 1, 0), "2 kept");
  expectNear(at(shape, 6), AcGePoint3d(4, 3 + s, 0), "6");
  expectNear(at(shape, 7), AcGePoint3d(6, 3 + s, 0), "7");
  // A first leg of no length has no direction: nothing moves, no NaN.
  setVertices(shape, std::vector<Vertex>(8, {1, 1, 0}));
  view.calcISO_33Correction(shape);
  expectFinite(shape);
  expectNear(at(shape, 0), AcGePoint3d(1, 1, 0), "degenerate");
}

// The scaling point of a form without special case is vertex h; the factor scales the shape,
// or the 3D bar of a 3D view; 1 and 0 leave both alone.
TEST_F(BMViewShape, ScalingAboutTheShapePoint) {
  const std::vector<Vertex> legs = {{1, 1, 0}, {3, 1, 0}, {3, 2, 0}};
  struct Case {
    double factor;
    bool bar3d;
    double shapeX;  // vertex 1's x after the correction
    double barX;    // the bar's second fit point's x
  };
  const Case cases[] = {
      {1.0, false, 3.0, 3.0}, {2.0, false, 5.0, 3.0}, {0.5, false, 2.0, 3.0},
      {2.0, true, 3.0, 5.0},  {0.0, false, 3.0, 3.0},
  };
  for (const Case& c : cases) {
    TRV_CRcBMView& view = viewOf(static_cast<TRV_CNBEnums::ShapeForm>(5), legs);
    view.setScaleFactor(c.factor);
    AcGePoint3dArray points;
    points.append(AcGePoint3d(1, 1, 0));
    points.append(AcGePoint3d(3, 1, 0));
    if (c.bar3d) view.get3DBarDataNc() = AcGePolyline3d(points);
    AcGePolyline3d bar(points);
    AcDbPolyline shape;
    setVertices(shape, legs);
    static_cast<const TRV_CRcBMView&>(view).correct4ScaleFactor(shape, bar);
    EXPECT_NEAR(at(shape, 1).x, c.shapeX, 1e-12) << c.factor;
    EXPECT_NEAR(bar.fitPointAt(1).x, c.barX, 1e-12) << c.factor;
    expectNear(view.getEndPointScaled(&shape), AcGePoint3d(1, 1, 0) + (at(shape, 2) - AcGePoint3d(1, 1, 0)) *
                                                                         view.getScaleFactor(),
               "end scaled");
  }
}

// A start hook on a view whose insert point is its start: the insert point moves to the new
// first vertex and the text block stays; removing the hook gives everything back.
TEST_F(BMViewShape, HooksAddedAndRemovedKeepTheTextBlock) {
  struct Case {
    int otherSide;
    int mirrored;
    AcGePoint3d hook;  // the new first vertex of a hook of length 1 (pi/2 turn)
  };
  const Case cases[] = {
      {0, 0, AcGePoint3d(0, 1, 0)},
      {1, 0, AcGePoint3d(0, -1, 0)},
      {0, 1, AcGePoint3d(0, -1, 0)},
      {1, 1, AcGePoint3d(0, 1, 0)},
  };
  for (const Case& c : cases) {
    TRV_CRcBMView& view = viewOf(static_cast<TRV_CNBEnums::ShapeForm>(5), {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}});
    view.getVecDimValuesNc() = {{AcGeVector3d(1, 0, 0), Adesk::kFalse}};
    const AcGePoint3d block = view.getPtInsert() + view.getBMViewData(nullptr).getVecToBlock();
    trvAddHook(&view, 0, TRV_CNBEnums::kAngleHook, c.otherSide, 1.0, 1, c.mirrored, nullptr);
    ASSERT_EQ(view.numVerts(), 4u);
    expectNear(at(view, 0), c.hook, "hook");
    expectNear(view.getPtInsert(), c.hook, "insert");
    expectNear(view.getPtInsert() + view.getBMViewData(nullptr).getVecToBlock(), block, "block");
    ASSERT_EQ(view.getVecDimValues().size(), 2u);
    EXPECT_EQ(view.getVecDimValues()[0].m_PosLegDim, AcGeVector3d());

    view.removeHook(0, 1);
    ASSERT_EQ(view.numVerts(), 3u);
    expectNear(at(view, 0), AcGePoint3d(0, 0, 0), "back");
    expectNear(view.getPtInsert(), AcGePoint3d(0, 0, 0), "insert back");
    expectNear(view.getPtInsert() + view.getBMViewData(nullptr).getVecToBlock(), block, "block back");
    ASSERT_EQ(view.getVecDimValues().size(), 1u);
    EXPECT_EQ(view.getVecDimValues()[0].m_PosLegDim, AcGeVector3d(1, 0, 0));
  }
}

// An end hook on a work polyline turns the other way from the last leg; the view stays.
TEST_F(BMViewShape, EndHookOnAWorkPolyline) {
  TRV_CRcBMView& view = viewOf(static_cast<TRV_CNBEnums::ShapeForm>(5), {{0, 0, 0}, {4, 0, 0}});
  view.setNmCorrect(2.0);
  AcDbPolyline shape;
  setVertices(shape, {{0, 0, 0}, {4, 0, 0}, {4, 2, 0.5}});
  trvAddHook(&view, 3, TRV_CNBEnums::kAngleHook, 0, 1.5, 0, 0, &shape);
  ASSERT_EQ(shape.numVerts(), 4u);
  // The last leg runs +y; reversed (-y) and turned by -pi/2: -x, length 1.5 x nm.
  expectNear(at(shape, 3), AcGePoint3d(1, 2, 0), "end hook");
  double bulge = 1.0;
  ASSERT_EQ(shape.getBulgeAt(2, bulge), Acad::eOk);
  EXPECT_EQ(bulge, 0.0);
  EXPECT_EQ(view.numVerts(), 2u);
  expectNear(view.getPtInsert(), AcGePoint3d(0, 0, 0), "view insert");
  // Without a view the length is not scaled.
  trvAddHook(nullptr, 0, TRV_CNBEnums::kAngleHook, 0, 1.0, 0, 0, &shape);
  expectNear(at(shape, 0), AcGePoint3d(0, 1, 0), "free start hook");
  // A standard hook turns by the parameters' hook angle.
  const TRV_CRcParam* params = TRV_CRcParam::instance();
  ASSERT_NE(params, nullptr);
  const double q = params->getHookAngle();
  setVertices(shape, {{0, 0, 0}, {4, 0, 0}});
  trvAddHook(nullptr, 0, TRV_CNBEnums::kStdHook, 0, 1.0, 0, 0, &shape);
  expectNear(at(shape, 0), AcGePoint3d(std::cos(q), std::sin(q), 0), "standard hook");
}

// The first leg skips repeated vertices; forms 1, 36 and 14 start two vertices on.
TEST_F(BMViewShape, FirstLegAndPolylineAngle) {
  struct Case {
    int form;
    TRV_CNBEnums::HookType startHook;
    AcGeVector3d vec;
  };
  const Case cases[] = {
      {5, TRV_CNBEnums::kNoHook, AcGeVector3d(1, 1, 0)},
      {5, TRV_CNBEnums::kAngleHook, AcGeVector3d(0, 2, 0)},
      {14, TRV_CNBEnums::kAngleHook, AcGeVector3d(-3, 0, 0)},
  };
  for (const Case& c : cases) {
    TRV_CRcBMView& view = viewOf(static_cast<TRV_CNBEnums::ShapeForm>(c.form),
                                 {{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, 3, 0}, {1, 3, 0}, {-2, 3, 0}}, c.startHook);
    expectNear(view.get1stVec(), c.vec, "first leg");
    AcGeVector3d out;
    view.setAnglePoly(&out);
    expectNear(out, c.vec, "out");
    EXPECT_NEAR(view.getAnglePoly(), std::atan2(c.vec.y, c.vec.x), 1e-12);
  }
}

// Shape E3 without hooks: the start turned back about the spiral's centre, the last leg
// upbent by the offset of the turned start from the line centre-start.
TEST_F(BMViewShape, E3Upbending) {
  TRV_CRcBMView& view = viewOf(static_cast<TRV_CNBEnums::ShapeForm>(13),
                               {{1, 0, 1}, {-1, 0, 1}, {1, 0, 0.3}, {1, 2, 0}});
  AcDbPolyline shape;
  EXPECT_EQ(view.calcE3Upbending(shape), &shape);
  ASSERT_EQ(shape.numVerts(), 5u);
  const double a = 0.2617926535897932;
  expectNear(at(shape, 0), AcGePoint3d(std::cos(a), -std::sin(a), 0), "turned start");
  expectNear(at(shape, 1), AcGePoint3d(-1, 0, 0), "1");
  expectNear(at(shape, 2), AcGePoint3d(1, 0, 0), "2");
  expectNear(at(shape, 3), AcGePoint3d(1, -std::sin(a), 0), "inserted");
  expectNear(at(shape, 4), AcGePoint3d(1, 2 - std::sin(a), 0), "upbent end");
  const double bulges[] = {0.8769794413489175, 1.0, 0.0, 0.3};
  for (unsigned i = 0; i < 4; ++i) {
    double bulge = 0.0;
    ASSERT_EQ(shape.getBulgeAt(i, bulge), Acad::eOk);
    EXPECT_NEAR(bulge, bulges[i], 1e-12) << i;
  }
}

// An end marker follows the first leg's direction and the view's nm; a missing one is zero.
TEST_F(BMViewShape, EndMarkerTurnsWithTheFirstLeg) {
  TRV_CRcBMView& view = viewOf(static_cast<TRV_CNBEnums::ShapeForm>(5), {{0, 0, 0}, {0, 2, 0}, {3, 2, 0}});
  view.setNmCorrect(2.0);
  view.setEndMarker(0, 1, AcGeVector3d(1, 0, 0), AcGeVector3d(0, -1, 0));
  AcGeVector3d vec;
  EXPECT_EQ(view.getEndMarker(0, 0, vec), 1);
  expectNear(vec, AcGeVector3d(0, 2, 0), "first");
  EXPECT_EQ(view.getEndMarker(0, 1, vec), 1);
  expectNear(vec, AcGeVector3d(2, 0, 0), "second");
  EXPECT_EQ(view.getEndMarker(1, 0, vec), 0);
  EXPECT_EQ(vec, AcGeVector3d());
}

// The leg dimensions are the mark's plus the view's offsets, shown as the view says, for the
// entries both have.
TEST_F(BMViewShape, DimPointsMergeTheViewsOffsets) {
  TRV_CRcBMView& view = viewOf(static_cast<TRV_CNBEnums::ShapeForm>(5), {{0, 0, 0}, {4, 0, 0}});
  m_Mark->getDimDataNc().setVecDimValues({{AcGeVector3d(1, 0, 0), Adesk::kTrue},
                                          {AcGeVector3d(0, 1, 0), Adesk::kTrue},
                                          {AcGeVector3d(2, 2, 0), Adesk::kTrue}});
  view.getVecDimValuesNc() = {{AcGeVector3d(0.5, 0, 0), Adesk::kFalse}, {AcGeVector3d(0, -1, 0), Adesk::kTrue}};
  TRV_CExDimAdds adds;
  view.calcDimPoints(nullptr, adds);
  const std::vector<TRV_CDimValues>& dims = adds.getVecDimValues();
  ASSERT_EQ(dims.size(), 3u);
  EXPECT_EQ(dims[0].m_PosLegDim, AcGeVector3d(1.5, 0, 0));
  EXPECT_EQ(dims[0].m_ShowDim, Adesk::kFalse);
  EXPECT_EQ(dims[1].m_PosLegDim, AcGeVector3d(0, 0, 0));
  EXPECT_EQ(dims[1].m_ShowDim, Adesk::kTrue);
  EXPECT_EQ(dims[2].m_PosLegDim, AcGeVector3d(2, 2, 0));
}

// A dimension text's offset turns by its leg's direction less the given angle. E3 measures on
// its upbent polyline: leg 0 is the spiral's chord with its text turned by a right angle, leg 1
// the upbent leg, which only the upbent polyline has; a leg without points keeps the offset.
TEST_F(BMViewShape, DimOffsetTurnsWithItsLeg) {
  TRV_CRcBMView& e3 = viewOf(static_cast<TRV_CNBEnums::ShapeForm>(13), {{1, 0, 1}, {-1, 0, 1}, {1, 0, 0.3}, {1, 2, 0}});
  TRV_CExGeoAdds e3Geo;
  e3Geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(13));
  TRV_CExGeoAdds plainGeo;
  plainGeo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(5));
  AcDbPolyline plain;
  setVertices(plain, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {1, 0, 0}});
  const AcGePolyline3d none;
  struct Case {
    const char* what;
    const TRV_CExGeoAdds& geo;
    const AcDbPolyline& P;
    int leg;
    double angle;
    AcGeVector3d turned;  // the offset (1, 0, 0) afterwards
  };
  const Case cases[] = {
      {"plain leg along x", plainGeo, plain, 0, 0.0, AcGeVector3d(1, 0, 0)},
      {"plain leg along y", plainGeo, plain, 1, 0.0, AcGeVector3d(0, -1, 0)},
      {"plain leg along y less its angle", plainGeo, plain, 1, GL_PI / 2, AcGeVector3d(1, 0, 0)},
      {"plain leg back at 45 degrees", plainGeo, plain, 2, 0.0, AcGeVector3d(-M_SQRT1_2, M_SQRT1_2, 0)},
      {"E3 chord, text turned", e3Geo, e3, 0, 0.0, AcGeVector3d(0, -1, 0)},
      {"E3 upbent leg", e3Geo, e3, 1, 0.0, AcGeVector3d(0, -1, 0)},
      {"E3 past its legs", e3Geo, e3, 2, 0.0, AcGeVector3d(1, 0, 0)},
      {"E3 on a polyline that is no view", e3Geo, plain, 1, 0.0, AcGeVector3d(1, 0, 0)},
  };
  for (const Case& c : cases) {
    AcGeVector3d offset(1, 0, 0);
    trvMgpDimTurnOffset(c.leg, 0, offset, c.geo, c.P, none, c.angle, 12.0, 12.0, 1.0, 0, 0.0, m_View.get());
    expectNear(offset, c.turned, c.what);
  }
}

}  // namespace
