// The polygon data of a mesh field and the dimension positions of a drawing mesh: what a new
// record files, round trips with holes, reads that replace, damaged counts and the checks.
#include "TRV_CPolyMesh.h"

#include <gtest/gtest.h>

#include <string>

#include "../barmarks/BarMarkValueFixture.h"
#include "AcDbPolyline.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "RecordItems.h"
#include "trv_recorditems.h"
#include "TRV_CPosZMDim.h"

using namespace recorditems;

namespace {

// Writes polygon data and dimension positions to recording filers in both formats, then reads them
// back or feeds the readers damaged item lists. The order of the items is the contract: the
// in-methods must consume exactly what the out-methods file, since the owner's next item follows
// directly. Helpers build hole outlines and compare them vertex by vertex. The number of message
// boxes tells whether a failure was reported, and reported once; tests that run several cases in a
// loop empty the log between them where they count per case.
class PolyMeshRecord : public BarMarkValueFixture {};

// A chunk of one zero byte. ads_binary holds a non-const pointer, hence the cast; the literal
// behind it must only be read.
const ads_binary kReservedByte{1, const_cast<char*>("\0")};

// A hole outline: a closed polygon, with a bulge on its first edge so that arcs come back too.
AcDbPolyline* hole(double x, int corners) {
  // The callers pass the outline straight to addHole and do not delete it.
  auto* outline = new AcDbPolyline();
  // With x = 0 the corners run (0,0), (1,0), (1,1), (0,1). Three corners give a triangle; a fifth
  // falls on the fourth point again, which does for a hole that is only to be replaced.
  for (int i = 0; i < corners; ++i)
    outline->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(x + (i == 1 || i == 2 ? 1.0 : 0.0), i >= 2 ? 1.0 : 0.0),
                         i == 0 ? 0.5 : 0.0, -1.0, -1.0);
  outline->setClosed(Adesk::kTrue);
  return outline;
}

void expectSameHole(const AcDbPolyline& read, const AcDbPolyline& written) {
  // The assertion leaves this helper on a mismatch, so the loop below never asks the read outline
  // for a vertex it lacks. The calling test goes on.
  ASSERT_EQ(read.numVerts(), written.numVerts());
  EXPECT_EQ(read.isClosed(), written.isClosed());
  // A hole read back belongs to its mesh data and is not an object of the drawing.
  EXPECT_TRUE(read.objectId().isNull());
  for (unsigned i = 0; i < written.numVerts(); ++i) {
    AcGePoint2d a, b;
    double bulgeA = 0.0, bulgeB = 0.0;
    read.getPointAt(i, a);
    written.getPointAt(i, b);
    read.getBulgeAt(i, bulgeA);
    written.getBulgeAt(i, bulgeB);
    EXPECT_EQ(a, b);
    EXPECT_EQ(bulgeA, bulgeB);
  }
}

TEST_F(PolyMeshRecord, ANewRecordFilesItsDefaults) {
  const TRV_CPolyMesh poly;
  HostDwgItemFiler dwg;
  ASSERT_EQ(poly.dwgOutFields(&dwg), Acad::eOk);
  HostDwgItemFiler expectedDwg;
  expectedDwg.writeBoolean(Adesk::kTrue);
  expectedDwg.writeInt32(0);
  expectedDwg.writePoint2d(AcGePoint2d(-1.0, -1.0));
  expectedDwg.writeInt16(0);
  expectedDwg.writeBChunk(kReservedByte);
  expectedDwg.writeInt32(12345663);
  expectSameItems(dwg, expectedDwg);

  HostDxfItemFiler dxf;
  ASSERT_EQ(poly.dxfOutFields(&dxf), Acad::eOk);
  HostDxfItemFiler expectedDxf;
  expectedDxf.writeBool(trvDxfCode(290), Adesk::kTrue);
  expectedDxf.writeInt32(trvDxfCode(90), 0);
  // DXF files the size as a 3D point with z = 0, where DWG has a 2D point.
  expectedDxf.writePoint3d(trvDxfCode(10), AcGePoint3d(-1.0, -1.0, 0.0));
  expectedDxf.writeInt16(trvDxfCode(70), 0);
  expectedDxf.writeBinaryChunk(trvDxfCode(310), kReservedByte);
  expectedDxf.writeInt32(trvDxfCode(90), 12345663);
  expectSameItems(dxf, expectedDxf);
  EXPECT_EQ(boxes(), 0u);
}

// The item behind the record is the field's next one: the holes' readers must leave it.
TEST_F(PolyMeshRecord, HolesAndSizesComeBackInBothFormatsAndReplaceTheHeldHoles) {
  TRV_CPolyMesh poly;
  // The values set here differ from those a new record files, so a reader that skipped one would
  // be found out.
  poly.setDrawExcess(0);
  poly.addHole(hole(0.0, 4));
  poly.addHole(hole(5.0, 3));
  poly.setMinimalSize(AcGePoint2d(0.75, 0.3));
  poly.setMinSizeRaster(2);
  HostDwgItemFiler dwg;
  HostDxfItemFiler dxf;
  ASSERT_EQ(poly.dwgOutFields(&dwg), Acad::eOk);
  ASSERT_EQ(poly.dxfOutFields(&dxf), Acad::eOk);
  dwg.writeString("next");
  dxf.writeString(trvDxfCode(1), "next");
  dxf.rewind();

  TRV_CPolyMesh fromDwg, fromDxf;
  // Both readers start with a hole of five corners. Appending instead of replacing would give
  // three holes, and the first would have the wrong number of vertices.
  for (TRV_CPolyMesh* read : {&fromDwg, &fromDxf}) read->addHole(hole(9.0, 5));
  ASSERT_EQ(fromDwg.dwgInFields(&dwg, 807), Acad::eOk);
  ASSERT_EQ(fromDxf.dxfInFields(&dxf, 807), Acad::eOk);
  char* next = nullptr;
  ASSERT_EQ(dwg.readString(&next), Acad::eOk);
  EXPECT_STREQ(next, "next");
  // readString hands over a buffer that the caller must free.
  acad_free(next);
  resbuf item{};
  ASSERT_EQ(dxf.readItem(&item), Acad::eOk);
  EXPECT_EQ(item.restype, 1);
  for (const TRV_CPolyMesh* read : {&fromDwg, &fromDxf}) {
    EXPECT_EQ(read->getDrawExcess(), 0);
    ASSERT_EQ(read->getNrOfHoles(), 2);
    expectSameHole(read->getaHole(0), poly.getaHole(0));
    expectSameHole(read->getaHole(1), poly.getaHole(1));
    EXPECT_EQ(read->getMinimalSize(), AcGePoint2d(0.75, 0.3));
    EXPECT_EQ(read->getMinSizeRaster(), 2);
    read->check();
  }
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(PolyMeshRecord, DamagedHoleCountsStopTheReadAndKeepTheHeldHoles) {
  for (const I32 count : {I32(-1), I32(100000)}) {
    SCOPED_TRACE(count);
    host::MessageBoxes::reset();
    // The flag is stored in a different width in each format, so it is listed once for each. The
    // point goes to DXF only, as the item a reader must not reach after refusing the count.
    const std::vector<Item> items = {{290, Flag{1}, kDwgOnly}, {290, Bool32{1}, kDxfOnly}, {90, count},
                                     {10, AcGePoint3d(2, 3, 0), kDxfOnly}};
    HostDwgItemFiler dwg;
    HostDxfItemFiler dxf;
    writeItems(dwg, items);
    writeItems(dxf, items);
    TRV_CPolyMesh fromDwg, fromDxf;
    for (TRV_CPolyMesh* read : {&fromDwg, &fromDxf}) read->addHole(hole(0.0, 3));
    // The formats report the same damage with different codes, and each failed read raises one
    // box, two in all.
    EXPECT_EQ(fromDwg.dwgInFields(&dwg, 807), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf, 807), Acad::eBadDxfSequence);
    EXPECT_EQ(boxes(), 2u);
    EXPECT_FALSE(dxf.atEOF());  // nothing read past the count
    for (const TRV_CPolyMesh* read : {&fromDwg, &fromDxf}) {
      // The count is refused before the held holes are dropped, and the size stays at its default
      // instead of becoming (2, 3).
      EXPECT_EQ(read->getNrOfHoles(), 1);
      EXPECT_EQ(read->getMinimalSize(), AcGePoint2d(-1.0, -1.0));
    }
  }
}

TEST_F(PolyMeshRecord, ADxfHoleWithoutItsClosingMarkerIsABadSequence) {
  TRV_CPolyMesh poly;
  poly.addHole(hole(0.0, 3));
  HostDxfItemFiler written;
  poly.dxfOutFields(&written);
  // The same items with the marker behind the hole left out.
  HostDxfItemFiler dxf;
  bool dropped = false;
  for (const HostDxfItem& item : written.items()) {
    if (!dropped && item.code == 100 && item.bytes == "TRV_CPolyMeshHole") {
      dropped = true;
      continue;
    }
    dxf.appendItem(item);
  }
  // Guards against an empty test: if the marker were named otherwise, nothing would be dropped and
  // the record would be whole.
  ASSERT_TRUE(dropped);
  dxf.rewind();
  TRV_CPolyMesh read;
  EXPECT_NE(read.dxfInFields(&dxf, 807), Acad::eOk);
  EXPECT_EQ(boxes(), 1u);
}

TEST_F(PolyMeshRecord, CheckNamesEachBrokenInvariant) {
  struct Case {
    const char* invariant;
    // The lambdas capture nothing, so they convert to this plain function pointer.
    void (*breakIt)(TRV_CPolyMesh& poly);
  };
  // A size of zero is allowed and -0.5 is not. The cases for the other two members keep the
  // default size (-1, -1) and still expect a single box, so that pair passes as unset.
  const Case cases[] = {
      {nullptr, [](TRV_CPolyMesh& poly) { poly.setMinimalSize(AcGePoint2d(0.0, 2.0)); }},
      {"m_DrawExcess", [](TRV_CPolyMesh& poly) { poly.setDrawExcess(2); }},
      {"m_MinimalSize", [](TRV_CPolyMesh& poly) { poly.setMinimalSize(AcGePoint2d(-0.5, 1.0)); }},
      {"m_MinSizeRaster", [](TRV_CPolyMesh& poly) { poly.setMinSizeRaster(4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.invariant != nullptr ? c.invariant : "sound");
    host::MessageBoxes::reset();
    TRV_CPolyMesh poly;
    c.breakIt(poly);
    poly.check();
    if (c.invariant == nullptr) {
      EXPECT_EQ(boxes(), 0u);
    } else {
      ASSERT_EQ(boxes(), 1u);
      EXPECT_NE(host::MessageBoxes::log()[0].text.find(c.invariant), std::string::npos);
    }
  }
}

// ---- dimension positions ----

TEST_F(PolyMeshRecord, OnlyACopyTakesTheDimensionDirectionAlong) {
  TRV_CPosZMDim dim;
  dim.m_Dist = 0.35;
  dim.m_TextShift.set(1.0, -2.0, 0.0);
  dim.m_Direction = 3;
  struct Case {
    AcDb::FilerType type;
    Adesk::Int32 direction;
  };
  for (const Case& c : {Case{AcDb::kFileFiler, 0}, Case{AcDb::kCopyFiler, 3}, Case{AcDb::kUndoFiler, 0}}) {
    SCOPED_TRACE(c.type);
    HostDwgItemFiler dwg(c.type);
    ASSERT_EQ(dim.dwgOutFields(&dwg), Acad::eOk);
    // The copy filer gets the direction as a third item. The reader has to make the same choice by
    // filer type, or atEnd() below fails.
    EXPECT_EQ(dwg.items().size(), c.type == AcDb::kCopyFiler ? 3u : 2u);
    TRV_CPosZMDim read;
    ASSERT_EQ(read.dwgInFields(&dwg, 807), Acad::eOk);
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_EQ(read.m_Dist, 0.35);
    EXPECT_EQ(read.m_TextShift, AcGeVector3d(1.0, -2.0, 0.0));
    EXPECT_EQ(read.m_Direction, c.direction);
  }
  HostDxfItemFiler dxf;
  ASSERT_EQ(dim.dxfOutFields(&dxf), Acad::eOk);
  expectSameItems(dxf, std::vector<Item>{{40, 0.35}, {210, AcGeVector3d(1.0, -2.0, 0.0)}});
  TRV_CPosZMDim read;
  ASSERT_EQ(read.dxfInFields(&dxf, 807), Acad::eOk);
  EXPECT_EQ(read.m_TextShift, AcGeVector3d(1.0, -2.0, 0.0));
  EXPECT_EQ(read.m_Direction, 0);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(PolyMeshRecord, ADimensionItemOfTheWrongKindIsRefusedOnce) {
  HostDxfItemFiler dxf;
  writeItems(dxf, {{40, 0.5}, {1, std::string("no vector")}});
  TRV_CPosZMDim read;
  EXPECT_EQ(read.dxfInFields(&dxf, 807), Acad::eBadDxfSequence);
  // The distance was read before the bad item and is kept: a failed read does not roll back.
  EXPECT_EQ(read.m_Dist, 0.5);
  EXPECT_EQ(read.m_TextShift, AcGeVector3d());
  EXPECT_EQ(boxes(), 1u);
}

}  // namespace
