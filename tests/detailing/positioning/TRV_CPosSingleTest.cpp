// Single positioning: its record with the arrow list, the leaders, the arrow points' edits and
// the labels that always read from left to right.
#include "TRV_CPosSingle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AcGiTextStyle.h"
#include "AcGiTextStyleRecord.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "PositioningFixture.h"
#include "RecordItems.h"

namespace {

class PosSingle : public PositioningFixture {
 protected:
  AcDbObjectId addSingle(std::initializer_list<AcGePoint3d> arrows, const char* top = "") {
    auto* single = new TRV_CPosSingle();
    single->put_Position(AcGePoint3d(50, 50, 0));
    single->put_strTxtTop(top);
    for (const AcGePoint3d& arrow : arrows) single->addArrow(arrow);
    return addSymbol(single, "S4");
  }
  static std::vector<HostDrawRecord> ofKind(const TRV_CPosSingle& single, HostDrawPrimitive kind) {
    HostRecordingViewportDraw draw;
    const_cast<TRV_CPosSingle&>(single).viewportDraw(&draw);
    std::vector<HostDrawRecord> found;
    for (const HostDrawRecord& r : draw.records())
      if (r.kind == kind) found.push_back(r);
    return found;
  }
};

// The count goes through the Boolean writer in DXF; reading again replaces the list.
TEST_F(PosSingle, RoundTripsItsArrowsAndAReReadReplacesThem) {
  Opened<TRV_CPosSingle> single(addSingle({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}), AcDb::kForRead);
  HostDwgItemFiler dwg;
  ASSERT_EQ(single->dwgOutFields(&dwg), Acad::eOk);
  HostDxfItemFiler dxf;
  ASSERT_EQ(single->dxfOutFields(&dxf), Acad::eOk);
  TRV_CPosSingle read;
  for (int pass = 0; pass < 2; ++pass) {
    dwg.rewind();
    ASSERT_EQ(read.dwgInFields(&dwg), Acad::eOk);
    EXPECT_EQ(read.arrows(), single->arrows());
    dxf.rewind();
    ASSERT_EQ(read.dxfInFields(&dxf), Acad::eOk);
    EXPECT_EQ(read.arrows(), single->arrows());
  }
  EXPECT_EQ(read.get_Position(), AcGePoint3d(50, 50, 0));
}

// A negative count or one beyond any list is damage: the reader stops without reading on.
TEST_F(PosSingle, ADamagedArrowCountIsRefused) {
  for (const Adesk::Int32 count : {-1, 1000000}) {
    SCOPED_TRACE(count);
    TRV_CPosSingle plain;
    HostDwgItemFiler dwg;
    plain.TRV_CPosSymbol::dwgOutFields(&dwg);
    dwg.writeUInt32(1);
    dwg.writeInt32(count);
    dwg.rewind();
    TRV_CPosSingle read;
    EXPECT_EQ(read.dwgInFields(&dwg), Acad::eDwgObjectImproperlyRead);
    HostDxfItemFiler dxf;
    plain.TRV_CPosSymbol::dxfOutFields(&dxf);
    recorditems::writeDxf(dxf, {{100, std::string("TRV_CPosSingle")}, {90, recorditems::I32{1}},
                                {90, recorditems::I32{count}}});
    dxf.rewind();
    EXPECT_EQ(read.dxfInFields(&dxf), Acad::eBadDxfSequence);
    EXPECT_EQ(read.numbArrow(), 0);
  }
}

TEST_F(PosSingle, ArrowListAndTheLeaderClosestToAPoint) {
  Opened<TRV_CPosSingle> single(addSingle({}), AcDb::kForWrite);
  EXPECT_EQ(single->numbArrow(), 0);
  EXPECT_EQ(single->getNumberOfArrows(), 1);
  EXPECT_TRUE(single->addArrow(AcGePoint3d(150, 50, 0)));
  EXPECT_FALSE(single->addArrow(AcGePoint3d(150, 50, 0)));
  EXPECT_TRUE(single->addArrow(AcGePoint3d(50, 150, 0)));
  EXPECT_EQ(single->numbArrow(), 2);
  // 5 cm are 50 units here.
  EXPECT_EQ(single->getArrowNumb(AcGePoint3d(100, 60, 0)), 0);
  EXPECT_EQ(single->getArrowNumb(AcGePoint3d(60, 100, 0)), 1);
  EXPECT_EQ(single->getArrowNumb(AcGePoint3d(100, 120, 0)), -1);   // too far
  EXPECT_EQ(single->getArrowNumb(AcGePoint3d(200, 50, 0)), -1);    // beyond the arrow point
}

// Without arrows: label and outline only; with them a leader each, from the outline.
TEST_F(PosSingle, LeadersStartOnTheOutline) {
  Opened<TRV_CPosSingle> none(addSingle({}), AcDb::kForRead);
  EXPECT_EQ(ofKind(*none, HostDrawPrimitive::kPolyline).size(), 0u);
  EXPECT_EQ(ofKind(*none, HostDrawPrimitive::kCircle).size(), 1u);
  EXPECT_EQ(ofKind(*none, HostDrawPrimitive::kText).size(), 1u);
  Opened<TRV_CPosSingle> two(addSingle({{150, 50, 0}, {50, 150, 0}}), AcDb::kForRead);
  double rad = 0, width = 0, height = 0, angle = 0;
  two->getRadWidthHeight(rad, width, height, angle);
  const std::vector<HostDrawRecord> leaders = ofKind(*two, HostDrawPrimitive::kPolyline);
  ASSERT_EQ(leaders.size(), 2u);
  EXPECT_TRUE(leaders[0].points[0].isEqualTo(AcGePoint3d(50 + rad, 50, 0)));
  EXPECT_TRUE(leaders[1].points[0].isEqualTo(AcGePoint3d(50, 50 + rad, 0)));
}

// Grip 0 moves all, the symbol's grip the symbol alone, higher ones their arrow point.
TEST_F(PosSingle, GripMovesAndStretchPoints) {
  const struct {
    int index;
    AcGePoint3d position, arrow;
  } cases[] = {
      {0, {60, 50, 0}, {160, 50, 0}},
      {1, {60, 50, 0}, {150, 50, 0}},
      {2, {50, 50, 0}, {160, 50, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    Opened<TRV_CPosSingle> single(addSingle({{150, 50, 0}}), AcDb::kForWrite);
    single->moveGripStretchPointsAt(c.index, AcGeVector3d(10, 0, 0));
    EXPECT_EQ(single->get_Position(), c.position);
    EXPECT_EQ(single->arrows()[0], c.arrow);
    AcGePoint3dArray stretch;
    single->getStretchPoints(stretch);
    ASSERT_EQ(stretch.length(), 2);
    EXPECT_EQ(stretch[1], c.arrow);
    AcDbVoidPtrArray exploded;
    EXPECT_EQ(single->explode(exploded), Acad::eOk);
    EXPECT_EQ(exploded.length(), 0);
  }
}

// A label pointing left reads from left to right; its text line goes to the left of the
// outline and ends at its start point.
TEST_F(PosSingle, LabelsPointingLeftReadFromLeftToRightWithRightAlignedTextLines) {
  auto* made = new TRV_CPosSingle();
  made->put_Position(AcGePoint3d(50, 50, 0));
  made->put_Xdir(AcGeVector3d(-1, 0, 0));
  made->put_strTxtTop("Zeile");
  Opened<TRV_CPosSingle> single(addSymbol(made, "S4"), AcDb::kForRead);
  const std::vector<HostDrawRecord> texts = ofKind(*single, HostDrawPrimitive::kText);
  ASSERT_EQ(texts.size(), 2u);
  for (const HostDrawRecord& text : texts) EXPECT_TRUE(text.direction.isEqualTo(AcGeVector3d(1, 0, 0)));
  double rad = 0, width = 0, height = 0, angle = 0;
  single->getRadWidthHeight(rad, width, height, angle);
  AcGiTextStyle style;
  fromAcDbTextStyle(style, "");
  style.setTextSize(2.5);
  const double lineWidth = style.extents("Zeile", Adesk::kFalse, -1, Adesk::kFalse).x;
  EXPECT_NEAR(texts[1].points[0].x + lineWidth, 50 - 1.9 * rad, 1e-9);
  host::CommandLineCapture printed;
  single->list();
  EXPECT_NE(printed.text().find("gepunkt    : X = 50.000000, Y = 50.000000"), std::string::npos) << printed.text();
}

}  // namespace
