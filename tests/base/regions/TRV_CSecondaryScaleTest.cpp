// The secondary scale: construction, the drawing's list, listing, proxy graphics and its
// records.
#include "TRV_CSecondaryScale.h"

#include <gtest/gtest.h>

#include "AcDbLine.h"
#include "DxfFile.h"
#include "HostCommandLine.h"
#include "HostProxyGraphics.h"
#include "HostReadReport.h"
#include "NativeFile.h"
#include "RegionTestSupport.h"
#include "TRV_CSaveProxyDbx.h"
#include "trv_moduleglue.h"

namespace {

using namespace regiontest;
using Points = std::vector<AcGePoint2d>;

// Builds stored records item by item, so a test can present versions and values that the class
// itself does not write. A record is the outline's part, then regionItems(), then the secondary
// scale's own items.
class SecondaryScale : public RegionDrawing {
 protected:
  static const AcDbPolyline& outline() {
    // Made by the lambda on the first call and kept until the process ends. The tests share it, so
    // it is handed out as const.
    static const AcDbPolyline* pline = [] {
      auto* made = new AcDbPolyline();
      addOutline(*made, {{0, 0}, {10, 0}, {10, 5}, {0, 5}});
      return made;
    }();
    return *pline;
  }
  // The region part of a record: rectangle, label "L", label point, height, width.
  static std::vector<Item> regionItems() {
    // The list stops before the derived class's part. Each test appends that part itself: the
    // version number and, from version 1 on, the scale.
    return {U16{2}, Adesk::Int16(1), std::string("L"), AcGePoint3d(9, 4, 0), 0.5, 0.8};
  }
  // Reads a stored record into the object (the way undo re-reads a live object).
  static Acad::ErrorStatus reread(AcDbObjectId id, const std::vector<Item>& own) {
    TRV_CSecondaryScale* region = nullptr;
    EXPECT_EQ(acdbOpenObject(region, id, AcDb::kForWrite), Acad::eOk);
    std::vector<Item> items = regionItems();
    // The reader takes items strictly in the order they were written, so the derived part has to
    // follow the region's.
    items.insert(items.end(), own.begin(), own.end());
    HostDwgItemFiler filer;
    writeDwg(filer, outline(), items);
    // The object is open for write and already has an id in a drawing, which is what lets this
    // read enter it in a scale list.
    const Acad::ErrorStatus es = region->dwgInFields(&filer);
    // Closed before the status is returned, whatever that status is, so that the next reread of
    // the same id can open it for write again.
    region->close();
    return es;
  }
};

TEST_F(SecondaryScale, BuiltFromTwoCornersItIsALabelledRectangle) {
  TRV_CSecondaryScale region(AcGePoint2d(0, 0), AcGePoint2d(10, 5), 20.0, 0);
  EXPECT_EQ(vertices(region), (Points{{0, 0}, {10, 0}, {10, 5}, {0, 5}}));
  EXPECT_TRUE(region.isClosed());
  EXPECT_EQ(region.isRectangle(), 1);
  EXPECT_EQ(region.getScaleFactor(), 20.0);
  // The label is the scale with two decimals behind a leading space: 20.0 gives " 20.00", and 12.5
  // below gives " 12.50".
  EXPECT_STREQ(region.getText(), " 20.00");
  EXPECT_EQ(region.getTextWidth(), 0.8);

  AcGePoint2dArray points;
  for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(4, 0), AcGePoint2d(0, 3)}) points.append(p);
  // Three points make a triangle, so this constructor must leave the rectangle flag at 0.
  TRV_CSecondaryScale polygon(points, 12.5, 0);
  EXPECT_EQ(polygon.isRectangle(), 0);
  EXPECT_STREQ(polygon.getText(), " 12.50");

  TRV_CSecondaryScale copy(region);
  EXPECT_EQ(copy.getScaleFactor(), 20.0);
  EXPECT_EQ(vertices(copy), vertices(region));
  EXPECT_STREQ(copy.getText(), " 20.00");
}

TEST_F(SecondaryScale, BuiltFromAPolylineItTakesItsOutlineOverAndErasesIt) {
  auto* source = new AcDbPolyline();
  // The widths sit on vertex 0 and the bulge on vertex 1, so a transfer that mixed up the vertex
  // indices would fail the checks below.
  source->addVertexAt(0, AcGePoint2d(0, 0), 0.0, 0.1, 0.2);
  source->addVertexAt(1, AcGePoint2d(4, 0), 0.5);
  source->addVertexAt(2, AcGePoint2d(4, 3));
  source->setElevation(2.0);
  source->setColorIndex(3);
  const AcDbObjectId sourceId = append(source);

  TRV_CSecondaryScale region(sourceId, 50.0);
  EXPECT_EQ(vertices(region), (Points{{0, 0}, {4, 0}, {4, 3}}));
  double bulge = 0.0, start = 0.0, end = 0.0;
  region.getBulgeAt(1, bulge);
  region.getWidthsAt(0, start, end);
  EXPECT_EQ(bulge, 0.5);
  EXPECT_EQ(start, 0.1);
  EXPECT_EQ(end, 0.2);
  EXPECT_EQ(region.elevation(), 2.0);
  EXPECT_EQ(region.colorIndex(), 3);
  // The source polyline was never closed. The region closes the outline it takes over.
  EXPECT_TRUE(region.isClosed());
  EXPECT_EQ(region.isRectangle(), 0);
  EXPECT_STREQ(region.getText(), " 50.00");
  EXPECT_TRUE(sourceId.isErased());

  // A line is no polyline: the constructor then leaves the region without vertices and does not
  // erase the entity it was given.
  const AcDbObjectId lineId = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  TRV_CSecondaryScale fromLine(lineId, 50.0);
  EXPECT_EQ(fromLine.numVerts(), 0u);
  EXPECT_FALSE(lineId.isErased());
}

// get_SecScaleList answers for the working drawing. A DWG read enters an object there if the
// object belongs to that drawing, has a scale other than 0 and is not listed yet.
TEST_F(SecondaryScale, ADwgReadEntersTheWorkingDrawingsListOnceAndOnlyWithAScale) {
  const AcDbObjectId id = append(new TRV_CSecondaryScale(AcGePoint2d(0, 0), AcGePoint2d(10, 5), 20.0, 0));
  const AcDbObjectId noScale = append(new TRV_CSecondaryScale(AcGePoint2d(0, 0), AcGePoint2d(1, 1), 0.0, 0));
  EXPECT_EQ(get_SecScaleList().length(), 0);  // a new object enters only through a read

  EXPECT_EQ(reread(id, {U16{1}, 20.0}), Acad::eOk);
  // Undo can read the same object again and again. This second read must find the id already in
  // the list, which is why the length below is 1 and not 2.
  EXPECT_EQ(reread(id, {U16{1}, 20.0}), Acad::eOk);
  EXPECT_EQ(reread(noScale, {U16{1}, 0.0}), Acad::eOk);
  ASSERT_EQ(get_SecScaleList().length(), 1);
  EXPECT_EQ(get_SecScaleList()[0], id);

  // A DXF read, a read outside any drawing and one into another drawing change no list.
  TRV_CSecondaryScale region;
  HostDxfItemFiler dxf;
  ASSERT_EQ(region.dxfOutFields(&dxf), Acad::eOk);
  TRV_CSecondaryScale copy;
  ASSERT_EQ(copy.dxfInFields(&dxf), Acad::eOk);
  HostDwgItemFiler dwg;
  ASSERT_EQ(region.dwgOutFields(&dwg), Acad::eOk);
  ASSERT_EQ(copy.dwgInFields(&dwg), Acad::eOk);
  AcDbDatabase other;
  // The other drawing is current only while the region is made. By the time of the read m_db is
  // current again, so the object's drawing and the working drawing differ. Switching back also
  // matters because `other` ends with this test.
  acdbHostApplicationServices()->setWorkingDatabase(&other);
  const AcDbObjectId elsewhere = append(new TRV_CSecondaryScale(AcGePoint2d(0, 0), AcGePoint2d(1, 1), 5.0, 0),
                                        other.modelSpaceId());
  acdbHostApplicationServices()->setWorkingDatabase(m_db.get());
  EXPECT_EQ(reread(elsewhere, {U16{1}, 5.0}), Acad::eOk);
  EXPECT_EQ(get_SecScaleList().length(), 1);
}

TEST_F(SecondaryScale, ANativeDrawingReadFillsTheListOfTheDrawingItMakes) {
  append(new TRV_CSecondaryScale(AcGePoint2d(0, 0), AcGePoint2d(10, 5), 20.0, 0));
  std::string bytes, error;
  ASSERT_TRUE(writeNativeBuffer(*m_db, bytes, error)) << error;
  HostReadReport report;
  std::unique_ptr<AcDbDatabase> read =
      readNativeBuffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), report);
  ASSERT_TRUE(read);
  // The reader has to leave the working drawing as it found it. The next check relies on this,
  // since the list it asks for is the working drawing's.
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), m_db.get());
  // The region in m_db was only constructed, never read, so its own drawing's list stays empty
  // while the drawing that was read has one entry.
  EXPECT_EQ(get_SecScaleList().length(), 0);
  acdbHostApplicationServices()->setWorkingDatabase(read.get());
  EXPECT_EQ(get_SecScaleList().length(), 1);
  // The read drawing is destroyed at the end of this test, so it must not stay the working one.
  acdbHostApplicationServices()->setWorkingDatabase(m_db.get());
}

TEST_F(SecondaryScale, RecordsFollowTheRegionsAndRoundTripInBothFormats) {
  TRV_CSecondaryScale region(AcGePoint2d(0, 0), AcGePoint2d(10, 5), 20.0, 0);
  HostDwgItemFiler dwg;
  ASSERT_EQ(region.dwgOutFields(&dwg), Acad::eOk);
  // The derived part is the last in the record. Counting back from the end keeps the checks
  // independent of how many items the host and the region write before it.
  const std::size_t n = dwg.items().size();
  ASSERT_GE(n, 2u);
  EXPECT_EQ(dwg.items()[n - 2].type, HostDwgItemType::kUInt16);
  EXPECT_EQ(dwg.items()[n - 2].integer, 1);
  EXPECT_EQ(dwg.items()[n - 1].values[0], 20.0);
  TRV_CSecondaryScale fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  EXPECT_TRUE(dwg.atEnd());
  EXPECT_EQ(fromDwg.getScaleFactor(), 20.0);
  EXPECT_STREQ(fromDwg.getText(), " 20.00");
  EXPECT_EQ(vertices(fromDwg), vertices(region));

  HostDxfItemFiler dxf;
  ASSERT_EQ(region.dxfOutFields(&dxf), Acad::eOk);
  const std::size_t m = dxf.items().size();
  ASSERT_GE(m, 3u);
  // Group 100 opens the subclass part, 70 holds the version and 40 the scale.
  EXPECT_EQ(dxf.items()[m - 3].code, 100);
  EXPECT_EQ(dxf.items()[m - 3].bytes, "TRV_CSecondaryScale");
  EXPECT_EQ(dxf.items()[m - 2].code, 70);
  EXPECT_EQ(dxf.items()[m - 2].integer, 1);
  EXPECT_EQ(dxf.items()[m - 1].code, 40);
  EXPECT_EQ(dxf.items()[m - 1].coordinates[0], 20.0);
  TRV_CSecondaryScale fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  EXPECT_EQ(fromDxf.getScaleFactor(), 20.0);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(SecondaryScale, OlderRecordsWarnOnceAndNewerOnesStayProxies) {
  std::vector<Item> v0 = regionItems();
  v0.push_back(U16{0});  // version 0 stored no scale
  // Each pass uses a fresh filer and a fresh object, so a single box after both shows that the
  // warning is remembered outside the object.
  for (int pass = 0; pass < 2; ++pass) {
    HostDwgItemFiler filer;
    writeDwg(filer, outline(), v0);
    TRV_CSecondaryScale region;
    ASSERT_EQ(region.dwgInFields(&filer), Acad::eOk);
    EXPECT_TRUE(filer.atEnd());
    EXPECT_EQ(region.getScaleFactor(), 0.0);
  }
  EXPECT_EQ(boxes(), 1u);

  std::vector<Item> v2 = regionItems();
  v2.push_back(U16{2});
  v2.push_back(20.0);
  HostDwgItemFiler dwg;
  writeDwg(dwg, outline(), v2);
  TRV_CSecondaryScale fromDwg;
  EXPECT_EQ(fromDwg.dwgInFields(&dwg), Acad::eMakeMeProxy);

  // The last group is the marker of the derived part, so each case below supplies only what
  // follows it.
  const std::vector<DxfItem> regionGroups = {
      {100, std::string("TRV_CRegion")}, {70, U16{2}}, {71, Adesk::Int16(1)}, {1, std::string("L")},
      {10, AcGePoint3d(9, 4, 0)}, {41, 0.5}, {42, 0.8}, {100, std::string("TRV_CSecondaryScale")}};
  struct Case {
    const char* what;
    std::vector<DxfItem> own;
    Acad::ErrorStatus status;
  };
  // In "no version" group 40 stands where 70 is required. In "no scale" the version is accepted
  // and the record ends before group 40.
  const Case cases[] = {
      {"newer", {{70, U16{2}}, {40, 20.0}}, Acad::eMakeMeProxy},
      {"no version", {{40, 20.0}}, Acad::eInvalidDxfCode},
      {"no scale", {{70, U16{1}}}, Acad::eInvalidDxfCode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<DxfItem> items = regionGroups;
    items.insert(items.end(), c.own.begin(), c.own.end());
    HostDxfItemFiler dxf;
    writeDxf(dxf, outline(), items);
    TRV_CSecondaryScale region;
    EXPECT_EQ(region.dxfInFields(&dxf), c.status);
  }
}

TEST_F(SecondaryScale, ListingAddsTheScaleLine) {
  // The scale 20.7 tells cutting from rounding: the listed line must show 20, not 21.
  TRV_CSecondaryScale region(AcGePoint2d(0, 0), AcGePoint2d(10, 5), 20.7, 0);
  host::CommandLineCapture capture;
  region.list();
  CString expected;
  expected.Format(trvLoadString(2, ""), 20);  // cut to an integer
  // The expected line is formatted from the program's own string, so the test does not depend on
  // its wording. It is searched for because the listing holds other text too.
  EXPECT_NE(capture.text().find(std::string("\n\t") + static_cast<const char*>(expected)), std::string::npos)
      << capture.text();
}

TEST_F(SecondaryScale, ProxyGraphicsAreTheOutlineSegmentBySegmentWhenTheDrawingKeepsThem) {
  TRV_CSecondaryScale region;
  // The closing segment bulges out to the left: a half circle from (0,2) to (0,0).
  addOutline(region, {{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 3, 1.0);

  trv_setSaveProxy(0);
  // Two conditions must hold before anything is drawn: the flag is set and the save type is 2.
  // Here the type fits but the flag is 0; the next block has it the other way round.
  HostProxyGraphicsWorldDraw off;
  region.saveAs(&off, static_cast<AcDb::SaveType>(2));
  EXPECT_TRUE(off.records().empty());

  trv_setSaveProxy(1);
  HostProxyGraphicsWorldDraw otherType;
  region.saveAs(&otherType, static_cast<AcDb::SaveType>(1));
  EXPECT_TRUE(otherType.records().empty());

  HostProxyGraphicsWorldDraw on;
  region.saveAs(&on, static_cast<AcDb::SaveType>(2));
  std::size_t lines = 0;
  std::vector<const HostDrawRecord*> arcs;
  for (const HostDrawRecord& record : on.records()) {
    // A straight segment arrives as a polyline of two points. Records of other kinds are passed
    // over here.
    if (record.kind == HostDrawPrimitive::kPolyline && record.points.size() == 2) ++lines;
    if (record.kind == HostDrawPrimitive::kCircularArcThreePoints) arcs.push_back(&record);
  }
  // The closed outline of four vertices has four segments: three straight ones and the arc that
  // closes it.
  EXPECT_EQ(lines, 3u);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0]->points.size(), 3u);
  // Bulge 1 is a half circle, counterclockwise when positive. The chord from (0, 2) to (0, 0) has
  // its middle at (0, 1) and the radius is 1, so the arc's middle lies at (-1, 1).
  EXPECT_TRUE(arcs[0]->points[1].isEqualTo(AcGePoint3d(-1, 1, 0)));  // the arc's own middle
  EXPECT_FALSE(on.toBytes(m_db.get()).empty());

  TRV_CSecondaryScale empty;
  HostProxyGraphicsWorldDraw none;
  empty.saveAs(&none, static_cast<AcDb::SaveType>(2));
  EXPECT_TRUE(none.records().empty());
}

TEST_F(SecondaryScale, TheHostAsksForTheProxyGraphicsOfItsFilesWithTheTypeThatDrawsThem) {
  TRV_CSecondaryScale region;
  addOutline(region, {{0, 0}, {4, 0}, {4, 2}, {0, 2}});
  trv_setSaveProxy(1);
  // The host picks the save type itself. A result that is not empty shows that it picks the one
  // for which saveAs draws.
  EXPECT_FALSE(hostProxyGraphicsOf(&region).empty());
}

}  // namespace
