// The texts of a VE view in every unit (bar counts, demerged lengths, multiplier areas, no
// maximum bar length), the views-to-change map per drawing, and the correction of old leg
// dimensions moved from the bar marks into their queued views.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcDbDictionary.h"
#include "DrawingEntities.h"
#include "RecordingReinforcement.h"
#include "TRV_CBarMark.h"
#include "TRV_CExGeoAdds.h"
#include "TRV_CMultiplArea.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CRegion.h"

namespace {

using View = TRV_CViewObject::ViewType;
using Units = TRV_CNBEnums::Units;

// The queue of leg dimensions to correct and the map of views to change are both reached through
// static functions of the view class, so entries left by one test could show up in the next.
// TearDown therefore empties both, and does so before the base class's TearDown because the queue
// is looked up by m_db.
class BMViewVE : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    TRV_CRcStyle::rxInit();
    registerBarClasses();
  }
  void TearDown() override {
    TRV_CRcBMView::getCorrDimList(m_db).setLogicalLength(0);
    TRV_CRcBMView::bmToChangeClear();
    BarMarkValueFixture::TearDown();
  }

  // A view of the type along x from the origin, of a new mark with the label, shape form
  // and leg-dimension values given.
  TRV_CRcBMView* viewOf(View type, const char* label, std::vector<TRV_CDimValues> markDims = {},
                        TRV_CBarMark** created = nullptr) {
    TRV_CExGeoAdds geo;
    geo.setStDiam(10.0);
    geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(17));
    TRV_CExDimAdds dims;
    dims.getVecDimValuesNc() = std::move(markDims);
    // Mark and view are created separately, the view with a null mark, and are joined by
    // addViewDBX only after both have been appended to model space.
    auto* mark = new TRV_CBarMark(geo, dims, 0.0, "B500B");
    mark->setLabelSubLabel({label, ""});
    testsupport::appendEntity(m_db->modelSpaceId(), mark);
    auto* view = new TRV_CRcBMView(nullptr, type, AcGePoint3d(5, 5, 0), 0.0, AcGeVector3d(), 0);
    // These calls replace vertices 0 and 1, giving a single leg of (2, 0) starting at (5, 5). The
    // multiplier area test and the expected leg offsets rely on these coordinates.
    view->setPointAt(0, AcGePoint2d(5, 5));
    view->setPointAt(1, AcGePoint2d(7, 5));
    testsupport::appendEntity(m_db->modelSpaceId(), view);
    mark->addViewDBX(view);
    if (created != nullptr) *created = mark;
    return view;
  }
  // Stores a new style under the key "VE" in the named objects dictionary and returns its id.
  // Dictionary and style are both closed again, since an object left open for write could not be
  // opened through its id.
  AcDbObjectId style(Units unit) {
    AcDbDictionary* named = nullptr;
    EXPECT_EQ(m_db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    auto* created = new TRV_CRcStyle();
    AcDbObjectId id;
    EXPECT_EQ(named->setAt("VE", created, id), Acad::eOk);
    named->close();
    created->setUnit(unit);
    created->setVElfdmText("lfdm ");
    created->close();
    return id;
  }
};

}  // namespace

// ---- texts ----

TEST(VETexts, TheLapLengthTextIsInTheStylesUnit) {
  struct Case {
    double lap;
    int unit;
    const char* text;
  };
  // In metres a lap below 1 is shown in cm, so 0.4 gives 40cm while 1.25 stays 1.25m. Inches keep
  // one decimal: 0.508 / 0.0254 = 20.0. The value 9 matches none of the units used here and yields
  // the bare number without a suffix.
  for (const Case& c : {Case{0.4, Units::kMeter, "Lap 40cm"}, Case{1.25, Units::kMeter, "Lap 1.25m"},
                        Case{0.4, Units::kMillimeter, "Lap 400mm"}, Case{0.508, Units::kInch, "Lap 20.0Inch"},
                        Case{1.25, Units::kCentimeter, "Lap 125cm"}, Case{1.25, 9, "Lap 1.25"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(std::string(trvVELapText(c.lap, static_cast<Units>(c.unit), "Lap")), c.text);
  }
}

TEST(VETexts, TheRunningMetreTextCountsBarsOrSumsTheDemergedLengths) {
  // With useNr 1 the text is a bar count times the bar length, with 0 it is the running metres.
  // Each entry of parts maps a length in metres to how often it occurs.
  struct Case {
    const char* what;
    double metres;
    int unit;
    int useNr;
    double maxLength;
    std::map<double, int> parts;
    int found;
    int multiplier;
    const char* text;
  };
  // Bar counts round up: 25 / 12 gives 3, 24 / 12 exactly 2. The change from metres to cm follows
  // the running metres, not the bar length, so 0.5 prints a 12 m bar as 1200cm. Demerged parts
  // come in the map's ascending order with their sum, 6 + 2 * 12 = 30; in mm the parts keep two
  // decimals but the sum has none.
  const std::vector<Case> cases = {
      {"bars of the maximum length", 25.0, Units::kMeter, 1, 12.0, {}, 1, 1, "3x12.00m"},
      {"below a metre, in cm", 0.5, Units::kMeter, 1, 12.0, {}, 1, 1, "1x1200cm"},
      {"whole bars in mm", 24.0, Units::kMillimeter, 1, 12.0, {}, 1, 1, "2x12000mm"},
      {"in inch", 1.0, Units::kInch, 1, 12.0, {}, 1, 1, "1x472.4Inch"},
      {"no maximum length: one bar", 5.0, Units::kMeter, 1, 0.0, {}, 1, 1, "1x5.00m"},
      {"running metres", 30.0, Units::kMeter, 0, 12.0, {}, 1, 1, "30.00 lfdm m"},
      {"running metres in cm", 0.5, Units::kCentimeter, 0, 12.0, {}, 1, 1, "50 lfdm cm"},
      {"demerged", 30.0, Units::kMeter, 0, 12.0, {{6.0, 1}, {12.0, 2}}, 1, 1, "6.00+2*12.00=30.00 lfdm m"},
      {"one length once: no prefix", 6.0, Units::kMeter, 0, 12.0, {{6.0, 1}}, 1, 1, "6.00 lfdm m"},
      {"one length twice", 12.0, Units::kMillimeter, 0, 12.0, {{6.0, 2}}, 1, 1, "2*6000.00=12000 lfdm mm"},
      {"in a multiplier area", 30.0, Units::kMeter, 0, 12.0, {}, 0, 3, "3x30.00 lfdm m"},
      {"frames found: no multiplier", 30.0, Units::kMeter, 0, 12.0, {}, 1, 3, "30.00 lfdm m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_VEDistInput input;
    input.runningMetres = c.metres;
    input.unit = static_cast<Units>(c.unit);
    input.useNr = c.useNr;
    input.maxBarLength = c.maxLength;
    input.parts = c.parts;
    // The multiplier becomes a prefix only when found is 0; with found 1 a multiplier of 3 leaves
    // the text unchanged.
    input.found = c.found;
    input.multiplier = c.multiplier;
    input.runningMetreText = "lfdm ";
    EXPECT_EQ(std::string(trvVEDistText(input)), c.text);
  }
}

TEST_F(BMViewVE, AViewInsideAMultiplierAreaMultipliesItsRunningMetres) {
  TRV_CRegion::rxInit();
  TRV_CMultiplArea::rxInit();
  acrxBuildClassHierarchy();
  // The area spans (0, 0) to (10, 10) with multiplier 3, so it encloses the view's leg from (5, 5)
  // to (7, 5).
  get_MultiplList().append(testsupport::appendEntityId(
      m_db->modelSpaceId(), new TRV_CMultiplArea(AcGePoint2d(0, 0), AcGePoint2d(10, 10), 3, 0)));
  TRV_CRcBMView* view = viewOf(View::kVE_BM, "1");
  EXPECT_EQ(std::string(view->getStrDist4VE()), "");  // no style yet
  view->setStyleId(style(Units::kMillimeter));
  // No laying: no running metres and no frames.
  EXPECT_EQ(std::string(view->getStrDist4VE()), "3x0 lfdm mm");
  EXPECT_EQ(std::string(view->getStrDist(nullptr)), "3x0 lfdm mm");  // the label's spacing text
  // The area entity stays in the drawing, but the view finds it through this list, so emptying the
  // list drops the factor.
  get_MultiplList().setLogicalLength(0);
  EXPECT_EQ(std::string(view->getStrDist4VE()), "0 lfdm mm");
}

// ---- registries ----

TEST_F(BMViewVE, ViewsToChangeAreKeptByLabelInTheirOwnDrawing) {
  TRV_CRcBMView* first = viewOf(View::kOrig_BM, "2");
  TRV_CRcBMView* second = viewOf(View::kOrig_BM, "10");
  TRV_CRcBMView* again = viewOf(View::kCopy_BM, "2");
  TRV_CRcBMView::bmToChangeAdd(first);
  TRV_CRcBMView::bmToChangeAdd(second);
  TRV_CRcBMView::bmToChangeAdd(again);
  TRV_CRcBMView loose(View::kOrig_BM);
  TRV_CRcBMView::bmToChangeAdd(&loose);  // in no drawing: not kept
  // The keys are strings, so "10" sorts before "2". The third view shares the label "2" and
  // replaces the first, which leaves two entries.
  const auto& views = TRV_CRcBMView::bmToChangeGet();
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(std::string(views.begin()->first), "10");
  EXPECT_EQ(views.at("2"), again);

  AcDbDatabase other;
  // The getters answer for the working database. It has to be switched back before the local
  // database is destroyed at the end of the test.
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  EXPECT_TRUE(TRV_CRcBMView::bmToChangeGet().empty());
  TRV_CRcBMView::setHotGripBMMG(4);
  acdbHostApplicationServices()->setWorkingDatabase(m_db);
  // The value 4 was set while the other drawing was current, so it is not seen here; -1 stands for
  // no hot grip.
  EXPECT_EQ(TRV_CRcBMView::getHotGripBMMG(), -1);  // none in this drawing
  TRV_CRcBMView::bmToChangeClear();
  EXPECT_TRUE(TRV_CRcBMView::bmToChangeGet().empty());
}

TEST_F(BMViewVE, OldLegDimensionsMoveFromTheMarkIntoEachQueuedViewOnce) {
  TRV_CBarMark* mark = nullptr;
  // The mark keeps the offsets of old records; the first view has none of its own.
  TRV_CRcBMView* bare = viewOf(View::kOrig_BM, "4", {{AcGeVector3d(0.5, 0.25, 0), 1}, {AcGeVector3d(0, 2, 0), 0}},
                               &mark);
  auto* own = new TRV_CRcBMView(nullptr, View::kCopy_BM, AcGePoint3d(5, 5, 0), 0.0, AcGeVector3d(), 0);
  own->setPointAt(0, AcGePoint2d(5, 5));
  own->setPointAt(1, AcGePoint2d(7, 5));
  own->getVecDimValuesNc() = {{AcGeVector3d(0, 1, 0), 1}};
  testsupport::appendEntity(m_db->modelSpaceId(), own);
  mark->addViewDBX(own);
  auto* gone = new TRV_CRcBMView(View::kOrig_BM);
  const AcDbObjectId goneId = testsupport::appendEntityId(m_db->modelSpaceId(), gone);
  AcDbObject* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, goneId, AcDb::kForWrite), Acad::eOk);
  companion::InstalledViewObject views;  // lets the view go
  ASSERT_EQ(opened->erase(), Acad::eOk);
  opened->close();

  // A view without a bar mark has nothing to take over.
  const AcDbObjectId orphan = testsupport::appendEntityId(m_db->modelSpaceId(), new TRV_CRcBMView(View::kOrig_BM));

  // Four ids are queued but only two views are corrected: the erased one and the one without a
  // mark are skipped, yet their ids leave the queue too.
  AcDbObjectIdArray& queue = TRV_CRcBMView::getCorrDimList(m_db);
  for (const AcDbObjectId& id : {bare->objectId(), goneId, orphan, own->objectId()}) queue.append(id);
  EXPECT_EQ(TRV_CRcBMView::bmCorrDimLength(), 4u);
  EXPECT_EQ(TRV_CRcBMView::bmCorrDim(), 2u);
  EXPECT_EQ(TRV_CRcBMView::bmCorrDimLength(), 0u);

  // The one leg runs (2, 0) along x: its old offset was taken from its middle.
  const std::vector<TRV_CDimValues>& copied = bare->getVecDimValues();
  ASSERT_EQ(copied.size(), 2u);
  // Half the leg, (1, 0), is subtracted from the old offset: 0.5 - 1 = -0.5 in x, while y stays
  // 0.25.
  EXPECT_EQ(copied[0].m_PosLegDim, AcGeVector3d(-0.5, 0.25, 0));
  EXPECT_EQ(copied[0].m_ShowDim, 1);
  EXPECT_EQ(copied[1].m_PosLegDim, AcGeVector3d(0, 2, 0));  // no leg of its own
  const std::vector<TRV_CDimValues>& added = own->getVecDimValues();
  ASSERT_EQ(added.size(), 1u);
  // The view's own offset is kept and added: (0, 1) + (0.5, 0.25) - (1, 0) = (-0.5, 1.25). The
  // mark's second entry has no counterpart here and is not appended.
  EXPECT_EQ(added[0].m_PosLegDim, AcGeVector3d(-0.5, 1.25, 0));
  // The shown offset is the sum of the mark's and the view's, so the mark's must end at zero or
  // they would count twice. They may be cleared only after the last queued view has taken them, as
  // both views here share one mark.
  for (const TRV_CDimValues& value : mark->getDimData().getVecDimValues())
    EXPECT_EQ(value.m_PosLegDim, AcGeVector3d());
  EXPECT_EQ(TRV_CRcBMView::bmCorrDim(), 0u);
}
