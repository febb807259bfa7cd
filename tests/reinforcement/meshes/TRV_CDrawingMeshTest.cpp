// Drawing meshes: the record with the bars its reader drops, bar-by-bar editing, the matrix
// into the drawing, the helpers of the dimensions, and the drawing: single bars, diameter
// labels of runs of equal bars, spacing chains from edge to edge, and the list-mesh bars of
// laid meshes.
#include "TRV_CDrawingMesh.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "HostRecordingDraw.h"
#include "MeshStyleDrawing.h"
#include "RecordItems.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CAllLima.h"
#include "TRV_CLimaData.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "gl_tolerances.h"

namespace {

// Builds a flat bar at z = 0, with coordinates and diameter in metres. The default is an 8 mm bar.
TRV_CPtsDiam bar(double x0, double y0, double x1, double y1, double diameter = 0.008) {
  TRV_CPtsDiam b;
  b.m_Start.set(x0, y0, 0.0);
  b.m_End.set(x1, y1, 0.0);
  b.m_Diameter = diameter;
  return b;
}

// Gives the field a mesh type of which only the kind is set. The drawing meshes that point to the
// field ask it for that kind when a bar is added.
void setKind(TRV_CAcMeshField& field, TRV_CNBEnums::KindOfMesh kind) {
  field.initMesh(TRV_CMesh(nullptr, nullptr, nullptr, nullptr, nullptr, &kind));
}

// The result comes back through a reference because a fatal assertion needs a function returning
// void. Such an assertion leaves only this function, and the caller goes on with whatever was read
// so far.
template <class Filer>
void writeAndRead(const TRV_CDrawingMesh& mesh, TRV_CDrawingMesh& read) {
  Filer filer;
  // The choice has to be made at compile time: with a plain if, both branches would be compiled
  // for both filers, and each filer fits only its own pair of calls.
  if constexpr (std::is_same_v<Filer, HostDwgItemFiler>) {
    ASSERT_EQ(mesh.dwgOutFields(&filer), Acad::eOk);
    filer.rewind();
    ASSERT_EQ(read.dwgInFields(&filer, 0), Acad::eOk);
  } else {
    ASSERT_EQ(mesh.dxfOutFields(&filer), Acad::eOk);
    filer.rewind();
    ASSERT_EQ(read.dxfInFields(&filer, 0), Acad::eOk);
  }
}

// Writes a mesh whose sets hold bars running the wrong way, and reads it back into a mesh with
// another owner. What returns must be the bars added regularly, the point bar, and the reader's
// own owner.
template <class Filer>
void expectRoundTripDroppingCrossBars() {
  TRV_CAcMeshField owner;
  TRV_CDrawingMesh mesh;
  mesh.setName("ZM1");
  mesh.setUsedFlag(true);
  mesh.setExtents(AcDbExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 5, 0)));
  // The owner's list-mesh kind lets every bar in; the reader still sorts them out.
  setKind(owner, TRV_CNBEnums::kListMesh);
  // The owner has to be set before the bars are added, because its kind decides which bars addBar
  // accepts.
  mesh.setMeshField(&owner);
  ASSERT_EQ(mesh.addBar(bar(0.1, 0, 0.1, 5)), 1);
  ASSERT_EQ(mesh.addBar(bar(0.3, 0, 0.3, 5)), 1);
  ASSERT_EQ(mesh.addBar(bar(0, 1, 2, 1)), 1);
  // The foreign bars go into a copy, so the original stays as the measure for what is read. They
  // are put straight into the vectors because addBar would sort them into the set they are
  // parallel to.
  TRV_CDrawingMesh stored = mesh;
  // Slip bars into the record that the reader must drop, and a point bar it keeps.
  const_cast<std::vector<TRV_CPtsDiam>&>(stored.getYBars()).insert(
      stored.getYBars().begin() + 1, bar(0, 0, 5, 0));
  // A bar without length has no direction, so it cannot be found to run across its set and is
  // kept.
  const_cast<std::vector<TRV_CPtsDiam>&>(stored.getYBars()).push_back(bar(0, 0, 0, 0));
  const_cast<std::vector<TRV_CPtsDiam>&>(stored.getXBars()).push_back(bar(0, 0, 0, 5));
  stored.setMeshField(nullptr);

  TRV_CAcMeshField other;
  TRV_CDrawingMesh read(&other);
  writeAndRead<Filer>(stored, read);
  EXPECT_STREQ(read.getName(), "ZM1");
  EXPECT_TRUE(read.getUsedFlag());
  EXPECT_EQ(read.getExtents().maxPoint(), AcGePoint3d(2, 5, 0));
  EXPECT_EQ(read.getMeshField(), &other);  // the owner is not filed
  ASSERT_EQ(read.getYBars().size(), 3u);
  // The dropped bar stood at index 1, so the bar at x = 0.3 moves up to that place: the reader
  // skips a cross bar, goes on, and keeps the order of the rest.
  EXPECT_TRUE(read.getYBars()[1] == mesh.getYBars()[1]);
  EXPECT_EQ(read.getYBars()[2].m_End, AcGePoint3d(0, 0, 0));
  ASSERT_EQ(read.getXBars().size(), 1u);
  EXPECT_TRUE(read.getXBars()[0] == mesh.getXBars()[0]);
}

TEST(DrawingMesh, RecordsRoundTripAndDropBarsThatRunAcrossTheirSet) {
  {
    SCOPED_TRACE("DWG");
    expectRoundTripDroppingCrossBars<HostDwgItemFiler>();
  }
  {
    SCOPED_TRACE("DXF");
    expectRoundTripDroppingCrossBars<HostDxfItemFiler>();
  }
}

// Both filers get the same items and must stop at the same place, each with its own error status.
// A bar added before reading shows how far the reader came, since a set is emptied once its count
// has been accepted.
TEST(DrawingMesh, ADamagedRecordStopsAtItsFirstBadItemAndKeepsTheSetsItDidNotReach) {
  using namespace recorditems;
  const AcGePoint3d origin;
  struct Case {
    const char* name;
    std::vector<Item> items;  // after the name
    // True where the fault lies at the count of the Y bars itself, so that the earlier bar is
    // still there. Once that count is accepted the old bar is gone, even if the fault comes only
    // in the count of the X bars.
    bool yBarsKept;
  };
  // After the name a record holds the count of the Y bars, their items, then the count of the X
  // bars and theirs. In the second case the Y count of 0 is good and empties that set before the X
  // count goes over the limit. In the last two, the bar that was begun is not kept.
  const std::vector<Case> cases = {
      {"a negative count", {{90, I32(-1)}}, true},
      {"more bars than a mesh holds", {{90, I32(0)}, {90, I32(TRV_CDrawingMesh::kMaxBars + 1)}}, false},
      {"a real where the count stands", {{40, 2.0}}, true},
      {"a text where a bar's end stands", {{90, I32(1)}, {210, origin}, {1, std::string("end")}}, false},
      {"a record ending inside a bar", {{90, I32(1)}, {210, origin}, {210, AcGePoint3d(0, 5, 0)}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Item> items = {{1, std::string("ZM1")}};
    items.insert(items.end(), c.items.begin(), c.items.end());
    HostDwgItemFiler dwg;
    HostDxfItemFiler dxf;
    writeItems(dwg, items);
    writeItems(dxf, items);
    TRV_CAcMeshField owner;
    setKind(owner, TRV_CNBEnums::kListMesh);
    TRV_CDrawingMesh fromDwg(&owner), fromDxf(&owner);
    // The list-mesh kind of the owner lets this lone bar in; a drawing mesh would refuse it for
    // want of bars to cross.
    for (TRV_CDrawingMesh* mesh : {&fromDwg, &fromDxf}) mesh->addBar(bar(0.1, 0, 0.1, 5));
    host::MessageBoxes::reset();
    EXPECT_EQ(fromDwg.dwgInFields(&dwg, 0), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(fromDxf.dxfInFields(&dxf, 0), Acad::eBadDxfSequence);
    EXPECT_EQ(host::MessageBoxes::log().size(), 2u);  // once per record
    for (const TRV_CDrawingMesh* mesh : {&fromDwg, &fromDxf}) {
      EXPECT_EQ(mesh->getYBars().size(), c.yBarsKept ? 1u : 0u);
      EXPECT_TRUE(mesh->getXBars().empty());
    }
  }
  host::MessageBoxes::reset();
}

// A filer whose point writes fail, and the other writes still land.
class FailingPointFiler : public HostDwgItemFiler {
 public:
  // The status is set on the filer as well as returned, because dwgOutFields answers with the
  // filer's status at the end. The point is not recorded, so the item count falls by one for each
  // failed write.
  Acad::ErrorStatus writePoint3d(const AcGePoint3d&) override {
    setFilerStatus(Acad::eInvalidInput);
    return Acad::eInvalidInput;
  }
};

// Every failing write raises the box, naming the record's source, and writing goes on: the
// items after it are written all the same, and the answer is the filer's status.
TEST(DrawingMesh, AFailedWriteRaisesItsBoxAndWritingGoesOn) {
  TRV_CAcMeshField owner;
  setKind(owner, TRV_CNBEnums::kListMesh);
  TRV_CDrawingMesh mesh(&owner);
  mesh.setName("ZM1");
  ASSERT_EQ(mesh.addBar(bar(0.1, 0, 0.1, 5)), 1);
  // The same mesh written without failures gives the item count to compare with.
  HostDwgItemFiler whole;
  ASSERT_EQ(mesh.dwgOutFields(&whole), Acad::eOk);
  host::MessageBoxes::reset();
  FailingPointFiler failing;
  EXPECT_EQ(mesh.dwgOutFields(&failing), Acad::eInvalidInput);
  // The bar's two ends and the extents' two corners are not written; everything else is.
  EXPECT_EQ(failing.itemCount(), whole.itemCount() - 4);
  // One box stands for each failed point, so four in all; a writer that stopped at its first
  // failure would raise only one.
  ASSERT_EQ(host::MessageBoxes::log().size(), 4u);
  EXPECT_NE(host::MessageBoxes::log()[0].text.find("File: \\src\\b\\DBX\\zmeditdbx"), std::string::npos)
      << host::MessageBoxes::log()[0].text;
  host::MessageBoxes::reset();
}

// Extents whose minimum lies beyond their maximum do not set: the box names its line, and
// reading goes on to the used flag and answers the filer's status.
TEST(DrawingMesh, ExtentsThatDoNotSetRaiseTheirBoxAndReadingGoesOn) {
  using namespace recorditems;
  // Both sets are empty, so the extents follow the two counts directly. Their minimum (2, 5) lies
  // beyond their maximum (0, 0), and the used flag comes right after them.
  const std::vector<Item> items = {{1, std::string("ZM1")}, {90, I32(0)}, {90, I32(0)},
                                   {210, AcGePoint3d(2, 5, 0)}, {210, AcGePoint3d(0, 0, 0)},
                                   {290, Bool32{1}}, {310, Chunk{std::string(1, '\0')}}, {90, I32(34445663)}};
  HostDwgItemFiler dwg;
  HostDxfItemFiler dxf;
  writeItems(dwg, items);
  writeItems(dxf, items);
  TRV_CDrawingMesh fromDwg, fromDxf;
  host::MessageBoxes::reset();
  EXPECT_EQ(fromDwg.dwgInFields(&dwg, 0), Acad::eOk);
  EXPECT_EQ(fromDxf.dxfInFields(&dxf, 0), Acad::eOk);
  ASSERT_EQ(host::MessageBoxes::log().size(), 2u);
  for (const auto& box : host::MessageBoxes::log())
    EXPECT_NE(box.text.find("File: \\src\\b\\DBX\\zmeditdbx\nLine 160"), std::string::npos) << box.text;
  // The flag stands behind the bad extents in the record, so finding it set proves that the reader
  // went on past them.
  EXPECT_TRUE(fromDwg.getUsedFlag());
  EXPECT_TRUE(fromDxf.getUsedFlag());
  host::MessageBoxes::reset();
}

// The set a bar joins depends on the bars already there, not on the axes: the first bar here is
// horizontal and still founds the Y set, so the vertical bar after it goes to the X set.
TEST(DrawingMesh, AListMeshTakesAnyBarOtherMeshesOnlyBarsCrossingTwoOfTheOtherSet) {
  TRV_CAcMeshField owner;
  setKind(owner, TRV_CNBEnums::kListMesh);
  TRV_CDrawingMesh mesh(&owner);
  EXPECT_EQ(mesh.addBar(bar(0, 1, 2, 1)), 1);  // the first bar founds the Y set
  EXPECT_EQ(mesh.addBar(bar(0.5, 0, 0.5, 2)), 1);
  EXPECT_EQ(mesh.addBar(bar(0, 1.5, 2, 1.5)), 1);
  EXPECT_EQ(mesh.getYBars().size(), 2u);
  EXPECT_EQ(mesh.getXBars().size(), 1u);
  // The list-mesh kind waives the crossings but not the direction: a bar at 45 degrees belongs to
  // neither set and is refused.
  EXPECT_EQ(mesh.addBar(bar(0, 0, 1, 1)), 0);  // parallel to neither set

  // The mesh keeps pointing to this field, so the new kind holds at once for its later bars, while
  // those it already has stay.
  setKind(owner, TRV_CNBEnums::kDrawingMesh);
  TRV_CDrawingMesh empty(&owner);
  // Under the drawing-mesh kind an empty mesh cannot take a first bar through addBar, since there
  // is nothing to cross.
  EXPECT_EQ(empty.addBar(bar(0, 1, 2, 1)), 0);
  // Crossing both Y bars (y = 1 and 1.5) lets an X bar in; one crossing is not enough.
  EXPECT_EQ(mesh.addBar(bar(1, 0, 1, 2)), 1);
  // This bar ends at y = 1.2, so it crosses the bar at y = 1 but not the one at 1.5.
  EXPECT_EQ(mesh.addBar(bar(1.5, 0, 1.5, 1.2)), 0);
  EXPECT_EQ(mesh.getNrOfAllBars(), 4);
}

TEST(DrawingMesh, DeleteRemovesOneEqualBarWithinTheTolerance) {
  TRV_CAcMeshField owner;
  setKind(owner, TRV_CNBEnums::kListMesh);
  TRV_CDrawingMesh mesh(&owner);
  mesh.addBar(bar(0, 1, 2, 1));
  mesh.addBar(bar(0, 1, 2, 1));
  mesh.addBar(bar(0, 2, 2, 2));
  // The ends are off by 1 mm and the diameter by 0.9 mm, which still counts as equal. Two stored
  // bars match, but only one of them goes.
  mesh.deleteBar(bar(0.001, 1.001, 2.001, 1.001, 0.0089));
  ASSERT_EQ(mesh.getYBars().size(), 2u);
  mesh.deleteBar(bar(0, 3, 2, 3));  // equal to none
  EXPECT_EQ(mesh.getYBars().size(), 2u);
  // The ends match exactly, but the diameters differ by 2 mm, which is beyond the tolerance.
  mesh.deleteBar(bar(0, 1, 2, 1, 0.010));  // another diameter
  EXPECT_EQ(mesh.getYBars().size(), 2u);
  mesh.invertYBarSequence();
  // The bars at y = 1 and y = 2 were left, so after the inversion the one at y = 2 comes first.
  EXPECT_EQ(mesh.getYBars()[0].m_Start.y, 2.0);
}

// The point (1, 0) shows all three parts: scaled by 2 it is (2, 0), turned by 90 degrees (0, 2),
// and moved to the insertion point (10, 22).
TEST(DrawingMesh, TheMatrixMovesScalesAndTurnsAboutTheInsertionPoint) {
  TRV_CAcMeshField owner;
  owner.setPtInsert(AcGePoint3d(10, 20, 0));
  owner.setAngle(GL_PI / 2);
  owner.setNmCorrect(2.0);
  TRV_CDrawingMesh mesh(&owner);
  AcGeMatrix3d m;
  mesh.getTransformMat(m, 0, nullptr);
  EXPECT_TRUE((m * AcGePoint3d(0, 0, 0)).isEqualTo(AcGePoint3d(10, 20, 0)));
  EXPECT_TRUE((m * AcGePoint3d(1, 0, 0)).isEqualTo(AcGePoint3d(10, 22, 0)));
  const AcGePoint3d base(1, 1, 0);
  // A base point given by the caller takes the place of the field's insertion point.
  mesh.getTransformMat(m, 0, &base);
  EXPECT_TRUE((m * AcGePoint3d(0, 0, 0)).isEqualTo(base));
  // With 1 as second argument the matrix runs the other way, from the drawing back into the mesh,
  // so the base point returns to the origin.
  mesh.getTransformMat(m, 1, &base);
  EXPECT_TRUE((m * base).isEqualTo(AcGePoint3d(0, 0, 0)));
}

// equalBar decides which bars share a diameter label: length, diameter and flag must agree, while
// the position does not count. The bars at x = 0 and x = 1 are equal although their lengths differ
// by half a millimetre.
TEST(DrawingMesh, DimensionHelpersCompareBarsAndSpacings) {
  TRV_CPtsDiam flagged = bar(0, 0, 0, 4.5);
  flagged.m_Flag = true;
  EXPECT_EQ(equalBar(bar(0, 0, 0, 4.5), bar(1, 0, 1, 4.5005)), 1);
  EXPECT_EQ(equalBar(bar(0, 0, 0, 4.5), bar(1, 0, 1, 4.6)), 0);
  EXPECT_EQ(equalBar(bar(0, 0, 0, 4.5), bar(1, 0, 1, 4.5, 0.01)), 0);
  EXPECT_EQ(equalBar(bar(0, 0, 0, 4.5), flagged), 0);

  // The distance is carried from call to call. Starting from 0 the first call accepts its spacing
  // and stores 0.15; the second pair has the same spacing; the third is 0.20 apart and ends the
  // run.
  double dist = 0.0;
  EXPECT_EQ(equalDist(bar(0.15, 0, 0.15, 5), bar(0, 0, 0, 5), dist), 1);
  EXPECT_NEAR(dist, 0.15, 1e-12);
  EXPECT_EQ(equalDist(bar(0.30, 0, 0.30, 5), bar(0.15, 0, 0.15, 5), dist), 1);
  EXPECT_EQ(equalDist(bar(0.50, 0, 0.50, 5), bar(0.30, 0, 0.30, 5), dist), 0);

  const std::vector<TRV_CPtsDiam> bars = {bar(0, 0, 0, 5), bar(0, 1, 0, 4), bar(0.1, 0, 0.1, 5)};
  // The result holds pointers into the vector of bars, so that vector must stay alive and
  // unchanged while they are used.
  std::vector<const TRV_CPtsDiam*> apart;
  copyNonZero(bars, apart);
  ASSERT_EQ(apart.size(), 2u);  // the second lies on the first's line
  EXPECT_EQ(apart[1], &bars[2]);

  // The comparison treats points that differ by a rounding error as one key, so the second
  // assignment overwrites the first entry. At equal x the smaller y comes first, and the z of 5
  // does not push the last point back.
  std::map<AcGePoint3d, int, TRV_CDimPts> places;
  places[AcGePoint3d(1, 2, 0)] = 1;
  places[AcGePoint3d(1, 2 + 1e-11, 0)] = 2;  // the same place
  places[AcGePoint3d(1, 1, 5)] = 3;
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places.begin()->second, 3);
}

// The companion shows a sheet's single bars through the sheet's record: the flag follows its
// displacement, size, labels, multiplier and text.
void showSingleBars(TRV_CMeshPlaced& sheet) {
  HostDxfItemFiler out(AcDb::kFileFiler);
  sheet.dxfOutFields(&out);
  std::vector<HostDxfItem> items = out.items();
  // The flag is found by its position among the written items, so an item added to the record
  // before it would shift this index.
  items[7].integer = 1;
  HostDxfItemFiler in(AcDb::kFileFiler);
  for (const HostDxfItem& item : items) in.appendItem(item);
  in.rewind();
  long version = TRV_CAcMeshField::kCurrentVersion;
  // The record is read back into the sheet it came from, with its own row, so only the changed
  // flag makes a difference.
  ASSERT_EQ(sheet.dxfInFields(&in, sheet.getMeshRowNc(), version), Acad::eOk);
  ASSERT_EQ(sheet.singleBarsDrawn(), 1);
}

// A field of one sheet 0.7 wide and 5 long of a drawing-mesh type that asks for dimensions.
class DrawingMeshDrawing : public MeshStyleDrawing {
 protected:
  // The base class sets up first, because the field configured here belongs to it. The field gets
  // one row with a single sheet, and the mesh is tied to the field last.
  void SetUp() override {
    MeshStyleDrawing::SetUp();
    meshType(TRV_CNBEnums::kDrawingMesh);
    m_field.setDrawZMDim(1);
    m_field.resize(1);
    m_field[0].resize(1);
    const double length = 5.0, width = 0.7;
    m_field[0][0]->initGeoPL(nullptr, &length, &width);
    m_mesh.setMeshField(&m_field);
  }
  // Can be called again within a test to change the kind. The sheet size stays 0.7 by 5, the size
  // the expected edge distances are based on.
  void meshType(TRV_CNBEnums::KindOfMesh kind) {
    const CString type("ZM-1"), material("B500A");
    const double length = 5.0, width = 0.7;
    TRV_CMesh mesh(&type, &material, &length, &width, nullptr, &kind);
    mesh.setType(type);
    mesh.setMaterial(material);
    m_field.initMesh(mesh);
  }
  // Y bars 5 long at x = 0.05 + 0.15 i, one diameter per bar.
  void yBars(const std::vector<double>& diameters, double spacing = 0.15) {
    // Bars are appended, so a test with several cases has to empty the set first. Five bars at the
    // default spacing end at x = 0.65, as far from the right edge as the first is from the left.
    for (size_t i = 0; i < diameters.size(); ++i) {
      const double x = 0.05 + spacing * static_cast<double>(i);
      bars(0).push_back(bar(x, 0, x, 5, diameters[i]));
    }
  }
  // Set 0 is the Y bars, any other number the X bars. Writing to the vector directly goes round
  // addBar, which would refuse the first bar of an empty drawing mesh.
  std::vector<TRV_CPtsDiam>& bars(int set) {
    return const_cast<std::vector<TRV_CPtsDiam>&>(set == 0 ? m_mesh.getYBars() : m_mesh.getXBars());
  }
  // Texts come in drawing order. Empty ones are left out, but a text of one blank stays in the
  // list, and the spacing test relies on that.
  static std::vector<std::string> texts(const HostRecordingWorldDraw& draw) {
    std::vector<std::string> found;
    for (const HostDrawRecord& r : draw.records())
      if (r.kind == HostDrawPrimitive::kText && !r.text.empty()) found.push_back(r.text);
    return found;
  }
  // Bars, dimension lines and extension strokes are all polylines and are all counted, so the
  // number means something only when the caller knows which of them were drawn.
  static size_t lines(const HostRecordingWorldDraw& draw) {
    size_t n = 0;
    for (const HostDrawRecord& r : draw.records()) n += r.kind == HostDrawPrimitive::kPolyline ? 1 : 0;
    return n;
  }

  TRV_CDrawingMesh m_mesh;
};

TEST_F(DrawingMeshDrawing, BarsAreDrawnThroughTheMatrixEachUnderAMarkerOfItsOwn) {
  m_field.setPtInsert(AcGePoint3d(10, 20, 0));
  m_field.setAngle(GL_PI / 2);
  yBars({0.008, 0.008});
  bars(1).push_back(bar(0, 1, 0.7, 1));
  // The field is turned by 90 degrees about (10, 20), so a bar starting at (0.05, 0) starts at
  // (10, 20.05) in the drawing, and the X bar starting at (0, 1) starts at (9, 20).
  AcGeMatrix3d matrix;
  m_mesh.getTransformMat(matrix, 0, nullptr);
  HostRecordingWorldDraw draw;
  // The marker is passed by reference and goes up by one per drawn bar across both calls: two Y
  // bars and one X bar take 3, 4 and 5 and leave it at 6.
  int marker = 3;
  m_mesh.cDrawSingleBars(&draw, 0, marker, nullptr, matrix);
  std::list<TRV_CPtsDiam> out;
  m_mesh.cDrawSingleBars(&draw, 1, marker, &out, matrix);
  ASSERT_EQ(draw.records().size(), 3u);
  EXPECT_EQ(marker, 6);
  const std::vector<AcGePoint3d> starts = {{10, 20.05, 0}, {10, 20.2, 0}, {9, 20, 0}};
  for (size_t i = 0; i < starts.size(); ++i) {
    EXPECT_EQ(draw.records()[i].traits.selectionMarker, static_cast<int>(3 + i));
    EXPECT_TRUE(draw.records()[i].points[0].isEqualTo(starts[i])) << i;
  }
  // The X bar was drawn and collected in the same call; its collected points are already in
  // drawing coordinates.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out.front().m_End.isEqualTo(AcGePoint3d(9, 20.7, 0)));
  // Collected without a draw context, the markers stay.
  m_mesh.cDrawSingleBars(nullptr, 0, marker, &out, matrix);
  EXPECT_EQ(marker, 6);
  // Collecting appends: the two Y bars join the X bar that was already in the list.
  EXPECT_EQ(out.size(), 3u);
}

// Diameter labels and spacings of a set lie on opposite sides of the sheet, so they do not meet.
// With an offset of 0.2 the Y labels stand at y = 5 + 0.2 and the Y spacings at -0.2; for the X
// bars the width 0.7 gives x = 0.9 and -0.2.
TEST_F(DrawingMeshDrawing, DimensionLinesLieOutsideTheEdgeTheyMeasureFrom) {
  yBars({0.008, 0.008, 0.008});
  bars(1).push_back(bar(0, 1, 0.7, 1));
  bars(1).push_back(bar(0, 2, 0.7, 2));
  struct Case {
    const char* name;
    int set, diameterMode;
    AcGePoint3d first, second;
    AcGeVector3d perpendicular;
  };
  const std::vector<Case> cases = {
      {"Y labels above the sheet", 0, 1, {0.05, 5.2, 0}, {0.35, 5.2, 0}, {0, 1, 0}},
      {"Y spacings below it", 0, 0, {0.05, -0.2, 0}, {0.35, -0.2, 0}, {0, -1, 0}},
      {"X labels right of it", 1, 1, {0.9, 1, 0}, {0.9, 2, 0}, {1, 0, 0}},
      {"X spacings left of it", 1, 0, {-0.2, 1, 0}, {-0.2, 2, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TRV_CPtsDiam>& set = c.set == 0 ? m_mesh.getYBars() : m_mesh.getXBars();
    // A group points at bars inside the mesh's vector, so no bar may be added while it is in use.
    // The first and last bar are enough to give the two ends of the dimension line.
    const TRV_CDrawingMesh::BarGroup group = {&set.front(), &set.back()};
    AcGePoint3d pts[2];
    AcGeVector3d perpendicular, along;
    ASSERT_TRUE(m_mesh.getDimBLPts(group, c.set, 0.2, c.diameterMode, pts, perpendicular, along));
    EXPECT_TRUE(pts[0].isEqualTo(c.first)) << pts[0].x << " " << pts[0].y;
    EXPECT_TRUE(pts[1].isEqualTo(c.second)) << pts[1].x << " " << pts[1].y;
    EXPECT_TRUE(perpendicular.isEqualTo(c.perpendicular));
  }
  // Scaled with the field.
  m_field.setNmCorrect(2.0);
  // The last Y bar lies at x = 0.35. The factor 2 applies to bar position and offset alike, so the
  // point moves from (0.35, -0.2) to (0.7, -0.4).
  const TRV_CDrawingMesh::BarGroup group = {&m_mesh.getYBars().back()};
  AcGePoint3d pts[2];
  AcGeVector3d perpendicular, along;
  ASSERT_TRUE(m_mesh.getDimBLPts(group, 0, 0.2, 0, pts, perpendicular, along));
  EXPECT_TRUE(pts[0].isEqualTo(AcGePoint3d(0.7, -0.4, 0)));
}

TEST_F(DrawingMeshDrawing, RunsOfEqualBarsGetOneDiameterLabelEach) {
  struct Case {
    const char* name;
    std::vector<double> diameters;
    bool flag;
    std::vector<std::string> labels;
  };
  // A change of diameter ends a run and starts the next label. The text has the diameter in
  // millimetres after %%c, AutoCAD's code for the diameter sign, and the length in metres; flagged
  // bars show two lengths.
  const std::vector<Case> cases = {
      {"one run", {0.008, 0.008, 0.008}, false, {"%%c8 l=5.00m "}},
      {"two runs", {0.008, 0.008, 0.010, 0.010}, false, {"%%c8 l=5.00m ", "%%c10 l=5.00m "}},
      {"flagged bars", {0.012}, true, {"%%c12 l=5.00/5.00m "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bars(0).clear();
    yBars(c.diameters);
    for (TRV_CPtsDiam& b : bars(0)) b.m_Flag = c.flag;
    // The field remembers the place of each dimension, so the places of the case before must go or
    // this one would start from them.
    m_field.getVecPosZMDimNc().clear();
    HostRecordingWorldDraw draw;
    // Starting at 2 shows that numbering goes on from the caller's count: one label leaves it at
    // 3, and the field's list of places grows to that size, including the two numbers skipped.
    int dimension = 2;
    m_mesh.cDrawDimDiam(&draw, 0, dimension, AcGeVector3d::kXAxis);
    EXPECT_EQ(texts(draw), c.labels);
    EXPECT_EQ(dimension, 2 + static_cast<int>(c.labels.size()));
    // Each label has its line and two extension strokes, and a place of its own.
    EXPECT_EQ(lines(draw), 3 * c.labels.size());
    ASSERT_EQ(m_field.getVecPosZMDim().size(), static_cast<size_t>(dimension));
    // Direction 0 marks the diameter labels of the Y bars.
    EXPECT_EQ(m_field.getVecPosZMDim().back().m_Direction, 0);
  }
}

TEST_F(DrawingMeshDrawing, LabelsThatShareAPlaceStandOneBehindTheOther) {
  // Two runs of one bar each at the same x: both labels come to one place.
  bars(1).push_back(bar(0, 1, 0.7, 1, 0.008));
  bars(1).push_back(bar(0, 1, 0.7, 1, 0.010));
  HostRecordingWorldDraw draw;
  int dimension = 0;
  m_mesh.cDrawDimDiam(&draw, 1, dimension, AcGeVector3d::kXAxis);
  std::vector<AcGePoint3d> at;
  for (const HostDrawRecord& r : draw.records())
    if (r.kind == HostDrawPrimitive::kText) at.push_back(r.points[0]);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_GT(at[1].x - at[0].x, GL_EPS);  // moved along the perpendicular, away from the sheet
  EXPECT_NEAR(at[1].y, at[0].y, 1e-9);
  const std::vector<TRV_CPosZMDim>& places = m_field.getVecPosZMDim();
  ASSERT_EQ(places.size(), 2u);
  // Only the label that had to give way has a shift; the first stays where its bar puts it.
  EXPECT_TRUE(places[0].m_TextShift.isZeroLength());
  EXPECT_NEAR(places[1].m_TextShift.x, at[1].x - at[0].x, 1e-9);
  // Drawn again, the second label keeps its place by its shift.
  HostRecordingWorldDraw again;
  // Numbering starts at 0 again, so the second drawing meets the places stored by the first. It
  // must use the stored shift as it is and not push the label out once more.
  dimension = 0;
  m_mesh.cDrawDimDiam(&again, 1, dimension, AcGeVector3d::kXAxis);
  std::vector<AcGePoint3d> kept;
  for (const HostDrawRecord& r : again.records())
    if (r.kind == HostDrawPrimitive::kText) kept.push_back(r.points[0]);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_TRUE(kept[1].isEqualTo(at[1]));
}

// The numbers are centimetres, and a run of equal spacings is written as count times spacing. For
// five bars from 0.05 to 0.65 on a sheet 0.7 wide this gives 5, then 4*15, then 5 up to the far
// edge.
TEST_F(DrawingMeshDrawing, SpacingChainsRunFromEdgeToEdgeOverRunsOfEqualSpacing) {
  struct Case {
    const char* name;
    std::vector<double> xs;
    std::vector<std::string> texts;
    double startEdge, endEdge;
  };
  // A spacing of 0.125 is written as 12 with the half centimetre as a separate small text 5, so
  // the chain has one text more than it has sections. A bar on the edge keeps its section of
  // length zero, with a blank as its text.
  const std::vector<Case> cases = {
      {"five bars at 0.15", {0.05, 0.2, 0.35, 0.5, 0.65}, {"5", "4*15", "5"}, 50, 50},
      {"a half centimetre", {0.1, 0.225, 0.35, 0.6}, {"10", "2*12", "5", "25", "10"}, 100, 100},
      {"two spacings of 0.10", {0.2, 0.3, 0.4, 0.5}, {"20", "3*10", "20"}, 200, 200},
      {"one bar", {0.3}, {"30", "40"}, 300, 400},
      {"a bar on the edge", {0.0, 0.35}, {" ", "35", "35"}, 0, 350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bars(0).clear();
    for (double x : c.xs) bars(0).push_back(bar(x, 0, x, 5));
    HostRecordingWorldDraw draw;
    int dimension = 0;
    // The edge distances come back in millimetres, the start in element 0 and the end in element
    // 2. Filling with -1 shows which elements the call leaves alone: for the Y set element 1
    // stays.
    double edges[4] = {-1, -1, -1, -1};
    m_mesh.cDrawDimDist(&draw, 0, dimension, AcGeVector3d::kXAxis, edges);
    EXPECT_EQ(texts(draw), c.texts);
    EXPECT_NEAR(edges[0], c.startEdge, 1e-9);
    EXPECT_NEAR(edges[2], c.endEdge, 1e-9);
    EXPECT_EQ(edges[1], -1);
    // Direction 2 marks the spacings of the Y bars.
    EXPECT_EQ(m_field.getVecPosZMDim().front().m_Direction, 2);
  }
}

TEST_F(DrawingMeshDrawing, TheMeshDrawsBarsAndNumbersDimensionsAcrossBothSets) {
  yBars({0.008, 0.008, 0.008, 0.008, 0.008});
  bars(1).push_back(bar(0, 0.1, 0.7, 0.1, 0.006));
  bars(1).push_back(bar(0, 4.9, 0.7, 4.9, 0.006));
  // More places than needed, as if an earlier drawing had had more dimensions; the drawing has to
  // cut the list to the eight it uses.
  m_field.getVecPosZMDimNc().resize(20);
  HostRecordingWorldDraw draw;
  EXPECT_EQ(m_mesh.commonDraw(&draw, nullptr, nullptr, 1, nullptr), 1);
  // Each set gives its labels first and its spacings after, the Y bars before the X bars. The two
  // X bars are 4.8 apart, and a single spacing is written without a count, as 480.
  const std::vector<std::string> expected = {"%%c8 l=5.00m ", "5", "4*15", "5",
                                             "%%c6 l=0.70m ", "10", "480", "10"};
  EXPECT_EQ(texts(draw), expected);
  // The surplus places went; each dimension has its own, in drawing order.
  std::vector<int> directions;
  for (const TRV_CPosZMDim& place : m_field.getVecPosZMDim()) directions.push_back(place.m_Direction);
  // The directions name set and sort: 0 and 1 are the diameter labels of Y and X bars, 2 and 3
  // their spacings.
  EXPECT_EQ(directions, (std::vector<int>{0, 2, 2, 2, 1, 3, 3, 3}));
}

TEST_F(DrawingMeshDrawing, WhatTheMeshDrawsDependsOnTheCaller) {
  yBars({0.008, 0.008});
  struct Case {
    const char* name;
    bool dragging;
    bool collect;
    bool edges;
    bool ownDrawingMesh;
    size_t bars;  // drawn or collected
    bool dimensions;
  };
  // Bars and dimensions are switched separately: dragging or asking for edges leaves out the bars
  // but keeps the dimensions, while collecting, or a drawing mesh set on the field, leaves out the
  // dimensions but keeps the bars.
  const std::vector<Case> cases = {
      {"drawn", false, false, false, false, 2, true},
      {"dragged", true, false, false, false, 0, true},
      {"collected", false, true, false, false, 2, false},
      {"edges asked for", false, false, true, false, 0, true},
      {"the field edits a drawing mesh of its own", false, false, false, true, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.ownDrawingMesh) m_field.setDrawingMesh(new TRV_CDrawingMesh(&m_field));
    HostRecordingWorldDraw draw;
    draw.settings.dragging = c.dragging;
    std::list<TRV_CPtsDiam> out;
    double edges[4] = {};
    m_mesh.commonDraw(&draw, c.collect ? &out : nullptr, c.edges ? edges : nullptr, 1, nullptr);
    // Dimension strokes are polylines too, so a bar is recognised by its shape: two points at the
    // same x, running from y = 0 to y = 5.
    size_t drawnBars = 0;
    for (const HostDrawRecord& r : draw.records())
      drawnBars += r.kind == HostDrawPrimitive::kPolyline && r.points.size() == 2 &&
                           r.points[0].isEqualTo(AcGePoint3d(r.points[0].x, 0, 0)) &&
                           r.points[1].isEqualTo(AcGePoint3d(r.points[0].x, 5, 0))
                       ? 1
                       : 0;
    EXPECT_EQ(c.collect ? out.size() : drawnBars, c.bars);
    EXPECT_EQ(!texts(draw).empty(), c.dimensions);
    if (c.edges) {
      EXPECT_NEAR(edges[0], 50, 1e-9);
    }
    // The field goes back to having no drawing mesh, so a case that follows does not inherit one.
    m_field.setDrawingMesh(nullptr);
  }
}

TEST_F(DrawingMeshDrawing, AListMeshSheetDrawsTheBarsOfItsParameterSet) {
  // The sheet stays the same, but its field is now of the list-mesh kind, so its bars come from
  // the parameter set and not from m_mesh.
  meshType(TRV_CNBEnums::kListMesh);
  m_field.setDrawZMDim(0);
  TRV_CLimaData data;
  // The set has the same name as the mesh type given by the fixture.
  data.setName("ZM-1");
  data.setLaengsMaxLaenge(5.0);
  data.setLaengsAbstand(0.15);
  data.setLaengsDurchmesser(8.0);
  data.setLaengsAbstandAnfang(0.05);
  data.setLaengsAbstandEnde(0.05);
  data.setLaengsRandDurchmesser(10.0);
  data.setLaengsAnzahlAnfang(2);
  // The spacings fit the sheet exactly: 0.7 less 0.05 at both ends leaves four longitudinal
  // spacings of 0.15, and 5.0 less 0.125 at both ends leaves 19 transverse ones of 0.25. Diameters
  // are given in millimetres here, lengths in metres.
  data.setLaengsAnzahlEnde(2);
  data.setQuerMaxLaenge(0.7);
  data.setQuerAbstand(0.25);
  data.setQuerDurchmesser(6.0);
  data.setQuerAbstandAnfang(0.125);
  data.setQuerAbstandEnde(0.125);
  TRV_CMeshParam::instanceNc(m_db)->getAllLimaNc().addLimaData(data);
  m_field.setPtInsert(AcGePoint3d(10, 20, 0));
  TRV_CMeshPlaced& sheet = *m_field[0][0];

  std::list<TRV_CPtsDiam> collected;
  TRV_CDrawingMesh mesh(&m_field);
  // The bars go both into the list and into the mesh passed along. Equal counts show that the mesh
  // refused none of them, which depends on its owner being of the list-mesh kind.
  sheet.getEndPointsLima(collected, &mesh, 0);
  ASSERT_FALSE(collected.empty());
  EXPECT_EQ(static_cast<size_t>(mesh.getNrOfAllBars()), collected.size());
  // In the drawing every bar lies on the sheet, 0.7 by 5 from the field's insertion point.
  for (const TRV_CPtsDiam& b : collected) {
    for (const AcGePoint3d& p : {b.m_Start, b.m_End}) {
      EXPECT_GE(p.x, 10 - 1e-9);
      EXPECT_LE(p.x, 10.7 + 1e-9);
      EXPECT_GE(p.y, 20 - 1e-9);
      EXPECT_LE(p.y, 25 + 1e-9);
    }
  }
  // The sheet draws nothing without single bars, and the collected bars once each with them.
  HostRecordingWorldDraw none;
  sheet.cDrawSingleMesh(&none);
  // What the sheet draws without the flag is the base line; the bars must come on top of it.
  const size_t withoutBars = none.records().size();
  showSingleBars(sheet);
  HostRecordingWorldDraw drawn;
  sheet.cDrawSingleMesh(&drawn);
  // At least one record more per bar is asked for, not an exact number, so other records may be
  // drawn along with the bars.
  EXPECT_GE(drawn.records().size(), withoutBars + collected.size());
  std::list<TRV_CPtsDiam> again;
  // Without a draw context the sheet only collects, and it must find the same number of bars as
  // the direct request above.
  EXPECT_EQ(sheet.cDrawSingleBars(nullptr, &again), 1);
  EXPECT_EQ(again.size(), collected.size());
}

}  // namespace
