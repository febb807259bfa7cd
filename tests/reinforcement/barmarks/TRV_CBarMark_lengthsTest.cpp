// What a bar mark answers for its lengths, radii and texts: the demonstration marks measured
// against lengths worked out by hand, in every unit and with the drawing's rounding steps;
// the radius at hooks with and without the companion; the running metres of VE bars and
// their hint; the spiral and lap texts.
#include <gtest/gtest.h>

#include <string>

#include "AcDbHostApplicationServices.h"
#include "BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "HostReadReport.h"
#include "RecordingReinforcement.h"
#include "ScopedInstall.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "TRV_CSpiralData.h"
#include "trv_barfunctions.h"
#include "trv_recordframe.h"

namespace {

constexpr double kUnset = TRV_CBarMark::kUnset;
// Every straight leg measures this much beyond its vertices.
constexpr double kLegAddition = 2.220446049250313e-9;

TRV_CNBEnums::ShapeForm form(int value) { return static_cast<TRV_CNBEnums::ShapeForm>(value); }

struct Vertex {
  double x, y, bulge;
};

// A bar-mark view whose drawing style is given: the views do not look up their styles yet.
class StyledView : public TRV_CRcBMView {
 public:
  StyledView(ViewType type, const TRV_CRcStyle* style) : TRV_CRcBMView(type), m_style(style) {}
  const TRV_CRcStyle* getRcStyle() const override { return m_style; }

 private:
  const TRV_CRcStyle* m_style;
};

class BarMarkLengths : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarClasses();
    // Steps of 0.1 m for B1, B3 and D1 and of 0.05 m for the others, so that both show.
    TRV_CRcParam::instanceNc(m_db)->setSumLenB1B3D1(10.0);
    TRV_CRcParam::instanceNc(m_db)->setSumLenRest(5.0);
  }
  AcDbObjectId append(AcDbEntity* entity) { return testsupport::appendEntityId(m_db->modelSpaceId(), entity); }

  // A mark in model space with one view of the given vertices (drawing units at nm 1).
  TRV_CBarMark* mark(int shape, double diameter, std::initializer_list<Vertex> vertices,
                     TRV_CViewObject::ViewType type = TRV_CViewObject::kOrig_BM, double bendingRadius = 0.02) {
    auto* view = new StyledView(type, &m_style);
    view->reset(Adesk::kFalse, 0);
    unsigned i = 0;
    for (const Vertex& v : vertices) view->addVertexAt(i++, AcGePoint2d(v.x, v.y), v.bulge);
    const AcDbObjectId viewId = append(view);
    TRV_CExGeoAdds geo;
    geo.setStDiam(diameter);
    geo.setShape(form(shape));
    auto* made = new TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, "B500B", "", 0, TRV_CNBEnums::kNoBlock, nullptr,
                                  bendingRadius);
    made->getViewIdsNc().append(viewId);
    append(made);
    return made;
  }

  // The spiral E1 of the sample drawing: 1.5 m at a pitch of 0.1 m, then 2.0 m at 0.2 m, on a
  // circle of diameter 0.3 drawn as two half circles.
  TRV_CBarMark* spiralMark() {
    auto* spiral = new TRV_CSpiralData(nullptr);
    spiral->setDist(0, 1.5);
    spiral->setPitch(0, 0.1);
    spiral->setDist(1, 2.0);
    spiral->setPitch(1, 0.2);
    TRV_CBarMark::getStaticSpiralData() = spiral;
    return mark(12, 8.0, {{0, 0, 1}, {0.3, 0, 1}, {0, 0, 0}});
  }

  TRV_CRcStyle m_style;
};

// The demonstration marks "1" to "5" of the sample drawing, with legs chosen here. Lengths
// by hand, in metres (unrounded; rounded to 0.1 for B1 and to 0.05 for the others):
//   "1" B1, one leg of 2.46:                 2.46 + a            -> 2.5
//   "2" C1, legs 0.32, 1.50, 0.32:           2.14 + 3a           -> 2.10 (each leg rounded
//                                             first: 0.30 + 1.50 + 0.30)
//   "3" A2, legs 0.80 and 2.40:              3.20 + 2a           -> 3.20
//   "4" form 26, legs 0.50 and 0.50 joined by a half circle of radius 0.1 (each straight leg
//       is counted to the arc's centre, the arc leg as its half circle less both radii):
//       (0.5 + 0.1 + a) + (0.2 pi / 2 - 0.2) + (0.5 + 0.1 + a) = 1 + 0.1 pi + 2a
//                                             = 1.3141592654     -> 1.30
//   "5" E1 spiral of diameter 0.3: 15 windings of sqrt((0.3 pi)^2 + 0.1^2) plus 10 of
//       sqrt((0.3 pi)^2 + 0.2^2) = 15 x 0.9477681 + 10 x 0.9634648 = 23.8511696 -> 23.85
// with a = 2.220446049250313e-9, the addition of a straight leg.
TEST_F(BarMarkLengths, DemonstrationMarksMeasureAsWorkedOutByHand) {
  const double a = kLegAddition;
  struct Case {
    const char* label;
    TRV_CBarMark* mark;
    double exact, rounded;
  };
  const Case cases[] = {
      {"1", mark(0, 10.0, {{0, 0, 0}, {2.46, 0, 0}}), 2.46 + a, 2.5},
      {"2", mark(3, 12.0, {{0, 0.32, 0}, {0, 0, 0}, {1.5, 0, 0}, {1.5, 0.32, 0}}), 2.14 + 3 * a, 2.1},
      {"3", mark(18, 16.0, {{0, 0.8, 0}, {0, 0, 0}, {2.4, 0, 0}}), 3.2 + 2 * a, 3.2},
      {"4", mark(26, 20.0, {{0, 0, 0}, {0.5, 0, 1}, {0.5, 0.2, 0}, {0, 0.2, 0}}), 1.3141592653589793 + 2 * a,
       1.3},
      {"5", spiralMark(), 23.85116956722493, 23.85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_NEAR(c.mark->getLengthInM(nullptr, false), c.exact, 1e-12);
    EXPECT_NEAR(c.mark->getLengthInM(nullptr, true), c.rounded, 1e-12);
  }
}

// By hand: an E3 of three vertices measures its first arc, a half circle of radius 0.2 (0.2 pi);
// of four vertices the whole circle of diameter 0.4 (0.4 pi) plus its lap, none being set;
// a free 3D bar its polyline, 5.0 from (0, 0) to (3, 4).
TEST_F(BarMarkLengths, E3AndFree3DBars) {
  struct Case {
    TRV_CBarMark* mark;
    double exact, rounded;
  };
  const Case cases[] = {
      {mark(13, 10.0, {{0, 0, 1}, {0.4, 0, 1}, {0, 0, 0}}), 0.2 * M_PI, 0.65},
      {mark(13, 10.0, {{0, 0, 1}, {0.4, 0, 1}, {0, 0, 0}, {0, 0.1, 0}}), 0.4 * M_PI, 1.25},
      {mark(40, 10.0, {{0, 0, 0}, {3, 4, 0}}), 5.0, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark->getShape());
    EXPECT_NEAR(c.mark->getLengthInM(nullptr, false), c.exact, 1e-12);
    EXPECT_NEAR(c.mark->getLengthInM(nullptr, true), c.rounded, 1e-12);
  }
}

// The A2 mark of 3.20 m in every unit of a style; an unknown unit leaves length and name.
TEST_F(BarMarkLengths, LengthInTheStyleUnit) {
  TRV_CBarMark* a2 = mark(18, 16.0, {{0, 0.8, 0}, {0, 0, 0}, {2.4, 0, 0}});
  struct Case {
    int unit;
    double length;
    const char* name;
  };
  const Case cases[] = {{0, 3.2, "m"}, {1, 3200.0, "mm"}, {2, 3.2 * 39.37, "inch"}, {3, 320.0, "cm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    TRV_CRcStyle style;
    style.setUnit(static_cast<TRV_CNBEnums::Units>(c.unit));
    CString name = "x";
    EXPECT_NEAR(a2->getLengthInUnit(&style, name, nullptr, true), c.length, 1e-9);
    EXPECT_STREQ(name, c.name);
  }
  CString metres;
  EXPECT_NEAR(a2->getLengthInUnit(nullptr, metres, nullptr, true), 3.2, 1e-9);
  EXPECT_STREQ(metres, "m");
  double length = 1.5;
  CString name = "kept";
  trvGetLengthInUnit(static_cast<TRV_CNBEnums::Units>(7), length, name);
  EXPECT_EQ(length, 1.5);
  EXPECT_STREQ(name, "kept");
}

TEST_F(BarMarkLengths, NoLengthWithoutViewsOrOnceErased) {
  TRV_CBarMark* a2 = mark(18, 16.0, {{0, 0.8, 0}, {0, 0, 0}, {2.4, 0, 0}});
  TRV_CBarMark loose;
  EXPECT_EQ(loose.getLengthInM(nullptr, true), 0.0);
  // A view list holding only a null id has no view to measure.
  loose.getViewIdsNc().append(AcDbObjectId::kNull);
  EXPECT_EQ(loose.getLengthInM(nullptr, true), 0.0);
  AcDbObject* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, a2->objectId(), AcDb::kForWrite), Acad::eOk);
  // A mark with views goes only when the companion application lets it.
  companion::InstalledBarMark companion;
  ASSERT_EQ(opened->erase(), Acad::eOk);
  ASSERT_EQ(opened->close(), Acad::eOk);
  EXPECT_EQ(a2->getLengthInM(nullptr, false), 0.0);
}

// Legs, the schedule's dimensions and the spiral diameter come from the original view; a VE
// view has a single leg of the mark's running metres.
TEST_F(BarMarkLengths, LegsAndSpiralDiameter) {
  TRV_CBarMark* c1 = mark(3, 12.0, {{0, 0.32, 0}, {0, 0, 0}, {1.5, 0, 0}, {1.5, 0.32, 0}});
  const double step = 0.1;
  EXPECT_NEAR(c1->getLegLength(1, 1, nullptr), 1.5, 1e-12);
  EXPECT_NEAR(c1->getLegLength(0, 1, &step), 0.3, 1e-12);
  EXPECT_EQ(c1->getSpiralDiameter(), 0.0);  // not a spiral

  TRV_CBarMark* ve = mark(21, 10.0, {{0, 0, 0}, {4, 0, 0}}, TRV_CViewObject::kVE_BM);
  EXPECT_EQ(ve->getLegLength(0, 1, nullptr), kUnset);  // running metres not set
  EXPECT_EQ(ve->getLegLength(1, 1, nullptr), 0.0);

  TRV_CBarMark* spiral = spiralMark();
  double arc = 0.0;
  EXPECT_NEAR(spiral->getSpiralDiameter(&arc), 0.3, 1e-12);
  EXPECT_NEAR(arc, 0.15 * M_PI, 1e-12);  // the first half circle
}

// The schedule's leg dimensions: standard forms measured by their own function on the
// original view, arc forms from the mark's legs, the rest one entry per leg.
TEST_F(BarMarkLengths, LegDimensionsPickTheirFunctionByForm) {
  const double quarter = std::tan(M_PI / 8);
  struct Case {
    int shape;
    std::initializer_list<Vertex> vertices;
    std::vector<double> legs;
  };
  const Case cases[] = {
      {0, {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {4, 2, 0}}, {2, 3}},
      {3, {{0, 0, 0}, {1, 0, 0}, {1.3, -0.4, 0}}, {1, 0.3, 0.4}},
      {25, {{0, 0, 0}, {1, 0, quarter}, {2, 1, 0}, {2, 2, 0}}, {2, M_PI / 2, 2}},
      {26, {{0, 0, 0}, {1, 0, 1}, {1, 2, 0}, {0, 2, 0}}, {2, M_PI, 2}},
      {8, {{0, 0, 0}, {1, 0, 0}, {1, 1.5, 0}}, {1, 1.5}},
  };
  for (const Case& c : cases) {
    TRV_CBarMark* m = mark(c.shape, 12.0, c.vertices);
    m->getBMOrigNc()->setBarMarkId(m->objectId());  // the arc forms ask the view for its mark
    AcArray<double> legs;
    ASSERT_EQ(m->calcDimArray(legs), static_cast<int>(c.legs.size())) << c.shape;
    ASSERT_EQ(legs.length(), static_cast<int>(c.legs.size())) << c.shape;
    for (std::size_t i = 0; i < c.legs.size(); ++i)
      EXPECT_NEAR(legs[static_cast<int>(i)], c.legs[i], 1e-8) << "form " << c.shape << " leg " << i;
  }
  TRV_CBarMark loose;
  AcArray<double> legs;
  legs.append(1.0);
  EXPECT_EQ(loose.calcDimArray(legs), 0);  // no original view
  EXPECT_EQ(legs.length(), 0);
}

// The radius at hooks follows the bending-roll radius only for B1, B2 and 51.
TEST_F(BarMarkLengths, RadiusAtHooks) {
  TRV_CBarMark* b2 = mark(1, 12.0, {{0, 0, 0}, {1, 0, 0}}, TRV_CViewObject::kOrig_BM, 0.012);
  EXPECT_DOUBLE_EQ(b2->getDBR(), 0.012);
  EXPECT_DOUBLE_EQ(b2->getDBRHook(), 0.012);

  TRV_CBarMark* c1 = mark(3, 12.0, {{0, 0, 0}, {1, 0, 0}});
  c1->deleteBendingRadius();
  EXPECT_EQ(c1->getDBR(), 0.0);
  EXPECT_EQ(c1->getDBRHook(), kUnset);  // taken as it is by its callers
  b2->deleteBendingRadius();
  EXPECT_EQ(b2->getDBRHook(), 0.0);

  // The companion is asked once; its answer is kept until the radius is deleted.
  companion::RecordingViewObject companion;
  companion::ScopedInstall<TRV_CViewObject2ARX> install(&companion, &TRV_CViewObject::getProtExt,
                                                        &TRV_CViewObject::setProtExt);
  companion.bendingRadius = 0.05;
  EXPECT_DOUBLE_EQ(c1->getDBRHook(), 0.05);
  companion.bendingRadius = 0.07;
  EXPECT_DOUBLE_EQ(c1->getDBRHook(), 0.05);
  EXPECT_DOUBLE_EQ(c1->getDBR(), 0.05);
  EXPECT_EQ(companion.count("bendingRollRadius"), 1);
  EXPECT_DOUBLE_EQ(c1->getBendingRadius(), 0.05);
}

TEST_F(BarMarkLengths, RunningMetresRoundUpToWholeVeBars) {
  TRV_CRcParam::instanceNc(m_db)->setCPRMSupplyLength(6.0);
  TRV_CBarMark* ve = mark(21, 10.0, {{0, 0, 0}, {4, 0, 0}}, TRV_CViewObject::kVE_BM);
  EXPECT_DOUBLE_EQ(ve->roundVESum(13.2), 18.0);
  EXPECT_DOUBLE_EQ(ve->roundVESum(12.0), 12.0);  // a whole number of bars stays
  EXPECT_EQ(ve->roundVESum(0.0), kUnset);        // nothing laid: the mark's own metres
  // A drawing whose marks were all made here has nothing to hint at.
  EXPECT_EQ(boxes(), 0u);
  EXPECT_EQ(TRV_CBarMark::getVENoticeShown(), 0);

  // Without a separate supply length the maximum bar length counts.
  TRV_CRcParam::instanceNc(m_db)->setCPRMSupplyLength(0.0);
  EXPECT_DOUBLE_EQ(ve->roundVESum(13.2), 18.0);  // the default maximum of 18 m
  EXPECT_NEAR(ve->getVECPRMAddition(), 20.0, 1e-12);  // the drawing's addition
}

// A drawing read with marks of an older record shows the VE hint once.
TEST_F(BarMarkLengths, OlderDrawingShowsTheVeHintOnce) {
  mark(18, 16.0, {{0, 0.8, 0}, {0, 0, 0}, {2.4, 0, 0}});
  std::string text, error;
  ASSERT_TRUE(writeDxfText(*m_db, text, error)) << error;
  const std::string current = "TRV_CBarMark\n 90\n807\n";
  const std::size_t at = text.find(current);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, current.size(), "TRV_CBarMark\n 90\n806\n");
  // Records before 807 lack the third of the running-metre values.
  const std::string unset = " 40\n-3.4028234663852886e+38\n";
  const std::size_t third = text.find(unset + unset + unset + " 40\n0.02\n", at);
  ASSERT_NE(third, std::string::npos);
  text.erase(third, unset.size());
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> older = readDxfText(text, report);
  ASSERT_NE(older, nullptr);
  acdbHostApplicationServices()->setWorkingDatabase(older.get());
  ASSERT_EQ(TRV_CBarMark::getDWGVersionNumber(), 806);
  TRV_CBarMark probe;
  ASSERT_TRUE(report.problems.empty());
  const std::size_t before = boxes();
  EXPECT_EQ(before, 1u);  // the notice of older objects
  EXPECT_DOUBLE_EQ(probe.roundVESum(13.2), 18.0);
  ASSERT_EQ(boxes(), before + 1);
  EXPECT_NE(host::MessageBoxes::log().back().text.find("VE bars in frames"), std::string::npos);
  EXPECT_EQ(probe.roundVESum(13.2), 18.0);
  EXPECT_EQ(probe.roundVESum(0.0), kUnset);
  EXPECT_EQ(boxes(), before + 1);
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
}

// The spiral and lap texts in the style's words and unit (metres: centimetres here).
TEST_F(BarMarkLengths, SpiralAndLapTexts) {
  m_style.setSpiralPitch("s=");
  m_style.setSpiralWinding(" turns");
  m_style.setE3Lap("lap ");
  TRV_CBarMark* spiral = spiralMark();
  // Pitches 0.1 and 0.2 m are 10 and 20 cm; the third zone has none.
  EXPECT_STREQ(spiral->getPitchText(), "s=10/20");
  EXPECT_STREQ(spiral->getWindingText(), "25 turns");
  EXPECT_STREQ(spiral->getE3LapText(), "");  // no lap length set

  // Only a middle pitch: the prefix and that pitch.
  TRV_CSpiralData* data = const_cast<TRV_CSpiralData*>(spiral->getSpiralData());
  data->setPitch(0, 0.0);
  data->setPitch(1, 0.1);
  EXPECT_STREQ(spiral->getPitchText(), "s=10");

  TRV_CBarMark loose;
  EXPECT_STREQ(loose.getPitchText(), "");
  EXPECT_STREQ(loose.getWindingText(), "");
  EXPECT_STREQ(loose.getE3LapText(), "");
  EXPECT_STREQ(loose.getBendingDiam(), "-");
  EXPECT_STREQ(spiral->getShapeAsStr(), "E1");
}

}  // namespace
