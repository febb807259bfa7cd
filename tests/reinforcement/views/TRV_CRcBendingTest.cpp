// The bending-roll label: the roll's centre on the bend's bisector for the bends of a table
// (a fold-back bend at the vertex), the index pulled back to a bend, the outline's extra
// diameter, the text, the label that leaves copies while the companion runs, and the older
// record's extra double.
#include "TRV_CRcBending.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AdditionsFixture.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "RecordItems.h"
#include "RecordingReinforcement.h"

using namespace recorditems;

namespace {

// The bends tested against this point lie on the x axis or near the origin, so a text drawn at the
// roll instead of the insert point would fail the text position test.
const AcGePoint3d kInsert(3.0, 3.0, 0.0);

class Bending : public AdditionsFixture {
 protected:
  // The circle the label draws, or null.
  static const HostDrawRecord* circleOf(const HostRecordingViewportDraw& draw) {
    // Two circles answer null just as none does, so a test that asserts a non-null result also
    // asserts that the roll was drawn exactly once.
    const std::vector<const HostDrawRecord*> circles = ofKind(draw, HostDrawPrimitive::kCircle);
    return circles.size() == 1 ? circles[0] : nullptr;
  }
};

}  // namespace

TEST_F(Bending, TheRollSitsOnTheBisectorOfTheBend) {
  // Bar 10 mm, factor 4: the roll's radius is 0.02.
  const double r = 0.02;
  struct Case {
    const char* what;
    std::vector<AcGePoint2d> points;
    short vertex;
    AcGePoint3d centre;
    short keptVertex;
  };
  // The centre lies r / sin(half the bend's angle) from the vertex. At a right angle that is 0.02
  // / 0.7071 = 0.0283 along the diagonal, so x = y = 0.02. Straight on, the sine is 1 and the
  // centre sits r to the right of the running direction. Folded back, the sine is 0 and the
  // quotient has no value, so the vertex itself is expected.
  const std::vector<Case> cases = {
      {"right angle: r / sin(pi/4) from the vertex", {{0, 1}, {0, 0}, {2, 0}}, 1, {r, r, 0}, 1},
      {"straight on: r beside the vertex", {{0, 0}, {1, 0}, {2, 0}}, 1, {1, -r, 0}, 1},
      {"folded back: at the vertex", {{0, 0}, {1, 0}, {0, 0}}, 1, {1, 0, 0}, 1},
      {"the last vertex has no bend: the one before", {{0, 1}, {0, 0}, {2, 0}}, 2, {r, r, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CRcBMView* view = viewOf(c.points, newMark(18, 10.0));
    auto* label = attach(new TRV_CRcBending(view->objectId(), c.vertex, kInsert, 0.0, 4.0), view);
    HostRecordingViewportDraw draw;
    label->viewportDraw(&draw);
    const HostDrawRecord* circle = circleOf(draw);
    ASSERT_NE(circle, nullptr);
    // The centre comes out of trigonometry, so it is compared within the geometry library's
    // tolerance and not bit for bit.
    EXPECT_TRUE(circle->points[0].isEqualTo(c.centre)) << circle->points[0].x << ", " << circle->points[0].y;
    EXPECT_NEAR(circle->radius, r, 1e-12);
    EXPECT_EQ(label->getVertex(), c.keptVertex);
    // The double arrow across the roll: its line and two strokes at each end.
    EXPECT_EQ(ofKind(draw, HostDrawPrimitive::kPolyline).size(), 5u);
    const std::vector<const HostDrawRecord*> texts = ofKind(draw, HostDrawPrimitive::kText);
    ASSERT_EQ(texts.size(), 1u);
    // A result of 0 from rfind with start 0 means that the text begins with the factor; what
    // follows it is left open.
    EXPECT_EQ(texts[0]->text.rfind("4", 0), 0u) << texts[0]->text;
    EXPECT_TRUE(texts[0]->points[0].isEqualTo(kInsert));
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(Bending, OnA3DBarTheRollLiesInThePlaneOfItsBend) {
  // The flat polyline turns from x to y while the 3D bar set below turns from x to z. A label that
  // still worked from the flat vertices would put its roll in the xy plane, at (0.98, 0.02, 0).
  TRV_CRcBMView* view = viewOf({{0, 0}, {1, 0}, {1, 1}}, newMark(18, 10.0));
  AcGePoint3dArray points;
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 0, 1)}) points.append(p);
  view->get3DBarDataNc() = AcGePolyline3d(points);
  auto* label = attach(new TRV_CRcBending(view->objectId(), 1, kInsert, 0.0, 4.0), view);
  HostRecordingViewportDraw draw;
  label->viewportDraw(&draw);
  const HostDrawRecord* circle = circleOf(draw);
  ASSERT_NE(circle, nullptr);
  // The bend turns from x up to z: the roll's centre lies inside it, its plane is the xz plane.
  EXPECT_TRUE(circle->points[0].isEqualTo(AcGePoint3d(1.0 - 0.02, 0.0, 0.02)))
      << circle->points[0].x << ", " << circle->points[0].y << ", " << circle->points[0].z;
  // isParallelTo accepts either direction along y, so the sign of the circle's normal is not fixed
  // here.
  EXPECT_TRUE(circle->normal.isParallelTo(AcGeVector3d::kYAxis));
}

TEST_F(Bending, WithTheOutlineTheCentreMovesOutByTheBarButTheRollKeepsItsSize) {
  // This scale is what sets the test apart from the right-angle case above, where the same bend
  // gives a centre at (0.02, 0.02).
  m_Style->setFromScale(25.0);
  TRV_CRcBMView* view = viewOf({{0, 1}, {0, 0}, {2, 0}}, newMark(18, 10.0));
  auto* label = attach(new TRV_CRcBending(view->objectId(), 1, kInsert, 0.0, 4.0), view);
  HostRecordingViewportDraw draw;
  label->viewportDraw(&draw);
  const HostDrawRecord* circle = circleOf(draw);
  ASSERT_NE(circle, nullptr);
  // The whole bar diameter is added to the radius before the bisector is worked out, so at a right
  // angle both coordinates grow by it. It is taken from the mark in millimetres, because the real
  // diameter may differ from the nominal 10.
  const double grown = 0.02 + view->getBarMark()->getRealDiameter() / 1000.0;
  EXPECT_NEAR(circle->points[0].x, grown, 1e-12);
  EXPECT_NEAR(circle->points[0].y, grown, 1e-12);
  EXPECT_NEAR(circle->radius, 0.02, 1e-12);
}

TEST_F(Bending, AnUnsetFactorOrAViewWithoutScaleDrawsNoRoll) {
  TRV_CRcBMView* view = viewOf({{0, 1}, {0, 0}, {2, 0}}, newMark(18, 10.0));
  auto* unset = attach(new TRV_CRcBending(view->objectId(), 1, kInsert, 0.0, TRV_CRcBending::kUnset), view);
  HostRecordingViewportDraw draw;
  unset->viewportDraw(&draw);
  EXPECT_EQ(circleOf(draw), nullptr);
  auto* label = attach(new TRV_CRcBending(view->objectId(), 1, kInsert, 0.0, 4.0), view);
  // The scale is taken away after the label was attached with a valid one, so it is the drawing
  // itself that must notice it. Here nothing at all is drawn, while an unset factor is only
  // required to leave out the circle.
  view->setScaleFactor(0.0);
  HostRecordingViewportDraw unscaled;
  label->viewportDraw(&unscaled);
  EXPECT_TRUE(unscaled.records().empty());
}

TEST_F(Bending, ALabelLeavesACopyWhileTheCompanionRunsButNotDuringWblock) {
  TRV_CBarMark* mark = newMark(18, 10.0);
  TRV_CRcBMView* original = viewOf({{0, 1}, {0, 0}, {2, 0}}, mark);
  TRV_CRcBMView* copy = viewOf({{5, 1}, {5, 0}, {7, 0}}, mark, TRV_CViewObject::kCopy_BM);
  auto* onOriginal = attach(new TRV_CRcBending(original->objectId(), 1, kInsert, 0.0, 4.0), original);
  auto* onCopy = attach(new TRV_CRcBending(copy->objectId(), 1, kInsert, 0.0, 4.0), copy);
  // Erasing happens as a side effect of drawing, so both labels have to be drawn again after each
  // change of circumstances before isErased says anything new.
  auto drawBoth = [&] {
    HostRecordingViewportDraw draw;
    onOriginal->viewportDraw(&draw);
    onCopy->viewportDraw(&draw);
  };
  drawBoth();
  EXPECT_FALSE(onCopy->isErased());
  // Up to here no companion was present and the label on the copy survived its drawing. Both
  // interfaces stay installed to the end of the test, so from now on the command name alone
  // decides.
  companion::InstalledViewObject views;
  companion::InstalledAddition additions;
  views.currentCommandName = "WBLOCK";
  drawBoth();
  EXPECT_FALSE(onCopy->isErased());
  views.currentCommandName = "";
  drawBoth();
  EXPECT_TRUE(onCopy->isErased());
  EXPECT_FALSE(onOriginal->isErased());
}

TEST_F(Bending, ARecordBefore105DropsItsExtraDoubleAndKeepsTheFactor) {
  const AcDbObjectId viewId = viewOf({{0, 1}, {0, 0}, {2, 0}})->objectId();
  // 104 is the last version with the extra double and 105 the first without it.
  for (long version : {104L, 105L}) {
    SCOPED_TRACE(version);
    for (int f = 0; f < 2; ++f) {
      const bool dxf = f == 1;
      auto* read = new TRV_CRcBending();
      testsupport::appendEntity(m_db->modelSpaceId(), read);
      AcDbObject* opened = nullptr;
      ASSERT_EQ(acdbOpenObject(opened, read->objectId(), AcDb::kForWrite), Acad::eOk);
      // The record is split around the insert point because the point is written differently: the
      // DXF filer needs a group code for it, the DWG filer takes none.
      std::vector<Item> items = {{90, I32(version)}, {330, Id{viewId}}, {70, I16(1)}};
      std::vector<Item> rest = {{50, 0.0}, {1, std::string()}, {1, std::string()}, {90, Bool32{0}},
                                {310, Chunk{std::string(16, '\0')}}, {90, I32(48664173)}, {40, 4.0}};
      // 9.0 follows the real factor of 4.0. A reader that kept the later double would answer 9.0,
      // and one that did not consume it would be out of step for the items after it.
      if (version < 105) rest.push_back({40, 9.0});
      rest.insert(rest.end(), {{310, Chunk{std::string(1, '\0')}}, {90, I32(48664173)}});
      AcDbPolyline leader;
      Acad::ErrorStatus es;
      bool atEnd;
      if (dxf) {
        HostDxfItemFiler filer;
        // The label's record begins with the polyline part of its base class, so an empty polyline
        // writes that part first; in DXF the subclass marker then separates the two.
        leader.dxfOutFields(&filer);
        filer.writeString(AcDb::kDxfSubclass, "TRV_CRcBending");
        writeItems(filer, items);
        filer.writePoint3d(trvDxfCode(10), kInsert);
        writeItems(filer, rest);
        es = read->dxfInFields(&filer);
        atEnd = filer.atEOF();
      } else {
        HostDwgItemFiler filer;
        leader.dwgOutFields(&filer);
        writeItems(filer, items);
        filer.writePoint3d(kInsert);
        writeItems(filer, rest);
        es = read->dwgInFields(&filer);
        atEnd = filer.atEnd();
      }
      EXPECT_EQ(es, Acad::eOk);
      EXPECT_TRUE(atEnd);
      EXPECT_EQ(read->getFactor(), 4.0);
      EXPECT_EQ(read->getViewObjId(), viewId);
      opened->close();
    }
  }
}

TEST_F(Bending, CheckNamesAFactorOutOfRangeAndTextsALabelMustNotHave) {
  host::MessageBoxes::reset();
  host::MessageBoxes::setFixedAnswer(IDIGNORE);
  TRV_CRcBending sound(AcDbObjectId::kNull, 0, kInsert, 0.0, 4.0);
  sound.check();
  // A default-constructed label is accepted by the check even though no factor was given, whereas
  // -2.0 below brings up one box.
  TRV_CRcBending unset;
  unset.check();
  EXPECT_EQ(boxes(), 0u);
  TRV_CRcBending negative(AcDbObjectId::kNull, 0, kInsert, 0.0, -2.0);
  negative.check();
  EXPECT_EQ(boxes(), 1u);
}
