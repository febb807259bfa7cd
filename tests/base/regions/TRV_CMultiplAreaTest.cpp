// The multiplier area: construction, its value, the drawing's list, listing and its records.
#include "TRV_CMultiplArea.h"

#include <gtest/gtest.h>

#include "HostCommandLine.h"
#include "RegionTestSupport.h"
#include "trv_moduleglue.h"

namespace {

using namespace regiontest;

// The fixture adds nothing to RegionDrawing; the drawing, append() and the message box count come
// from there.
class MultiplArea : public RegionDrawing {};

TEST_F(MultiplArea, ItIsLabelledWithItsMultiplierWhichKeeps16Bits) {
  TRV_CMultiplArea area(AcGePoint2d(0, 0), AcGePoint2d(10, 5), 3, 0);
  EXPECT_EQ(area.isRectangle(), 1);
  EXPECT_EQ(area.numVerts(), 4u);
  EXPECT_EQ(area.getMultiplier(), 3);
  EXPECT_STREQ(area.getText(), "3 X");
  // Just the low 16 bits are kept: 70000 - 65536 = 4464.
  area.setMultiplier(70000);
  EXPECT_EQ(area.getMultiplier(), 4464);
  EXPECT_STREQ(area.getText(), "3 X");  // the label is not rewritten
}

TEST_F(MultiplArea, RecordsRoundTripAndEveryAreaReadFromDwgEntersTheListOnce) {
  const AcDbObjectId id = append(new TRV_CMultiplArea(AcGePoint2d(0, 0), AcGePoint2d(10, 5), 0, 0));
  TRV_CMultiplArea* area = nullptr;
  ASSERT_EQ(acdbOpenObject(area, id, AcDb::kForWrite), Acad::eOk);
  area->setMultiplier(7);
  // The same object is written and read back twice. The second read meets an id that is already
  // listed, so a list length of 1 afterwards proves that duplicates are not added.
  for (int pass = 0; pass < 2; ++pass) {
    HostDwgItemFiler dwg;
    ASSERT_EQ(area->dwgOutFields(&dwg), Acad::eOk);
    // The multiplier is the last item of the DWG record, an unsigned 16-bit value behind
    // everything the region writes.
    const HostDwgItem& last = dwg.items().back();
    EXPECT_EQ(last.type, HostDwgItemType::kUInt16);
    EXPECT_EQ(last.integer, 7);
    ASSERT_EQ(area->dwgInFields(&dwg), Acad::eOk);
    EXPECT_TRUE(dwg.atEnd());
  }
  ASSERT_EQ(get_MultiplList().length(), 1);
  EXPECT_EQ(get_MultiplList()[0], id);

  HostDxfItemFiler dxf;
  ASSERT_EQ(area->dxfOutFields(&dxf), Acad::eOk);
  const std::size_t m = dxf.items().size();
  // The area's own DXF part is the last three items: it opens with the class marker and ends with
  // group code 71.
  EXPECT_EQ(dxf.items()[m - 3].bytes, "TRV_CMultiplArea");
  EXPECT_EQ(dxf.items()[m - 1].code, 71);
  TRV_CMultiplArea copy;
  ASSERT_EQ(copy.dxfInFields(&dxf), Acad::eOk);
  EXPECT_EQ(copy.getMultiplier(), 7);
  area->close();

  // An area with multiplier 0 enters too.
  const AcDbObjectId zero = append(new TRV_CMultiplArea(AcGePoint2d(0, 0), AcGePoint2d(1, 1), 0, 0));
  ASSERT_EQ(acdbOpenObject(area, zero, AcDb::kForWrite), Acad::eOk);
  HostDwgItemFiler dwg;
  area->dwgOutFields(&dwg);
  EXPECT_EQ(area->dwgInFields(&dwg), Acad::eOk);
  area->close();
  // The two areas read from DWG are counted. The copy read from DXF belongs to no drawing and has
  // not been added.
  EXPECT_EQ(get_MultiplList().length(), 2);
}

TEST_F(MultiplArea, AnOlderRecordWarnsAndANewerOneStaysAProxy) {
  // Version 0 stored no multiplier; version 2 is unknown.
  for (Adesk::UInt16 version : {Adesk::UInt16(0), Adesk::UInt16(2)}) {
    SCOPED_TRACE(version);
    HostDwgItemFiler filer;
    AcDbPolyline outline;
    addOutline(outline, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // The first U16 is the region's version and the last one the area's own. No multiplier follows
    // it, so in both cases the value stays 0.
    writeDwg(filer, outline,
             {U16{2}, Adesk::Int16(1), std::string("5 X"), AcGePoint3d(), 0.0, 0.8, U16{version}});
    TRV_CMultiplArea area;
    EXPECT_EQ(area.dwgInFields(&filer), version == 0 ? Acad::eOk : Acad::eMakeMeProxy);
    EXPECT_EQ(area.getMultiplier(), 0);
  }
  // The count is taken after the loop, so the two reads together raise one box.
  EXPECT_EQ(boxes(), 1u);
}

TEST_F(MultiplArea, ListingAddsTheAreaAndItsMultiplier) {
  TRV_CMultiplArea area(AcGePoint2d(0, 0), AcGePoint2d(10, 5), 3, 0);
  host::CommandLineCapture capture;
  area.list();
  // The text is built from the same string resources as the listing and searched for, so whatever
  // else is listed around it does not matter.
  const std::string expected = std::string("\n\t") + static_cast<const char*>(trvLoadString(1, "")) + "\n\t" +
                               static_cast<const char*>(trvLoadString(3, "")) + ": 3";
  EXPECT_NE(capture.text().find(expected), std::string::npos) << capture.text();
}

}  // namespace
