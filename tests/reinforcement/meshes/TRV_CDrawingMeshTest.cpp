// Drawing meshes: the record with the bars its reader drops, bar-by-bar editing, the matrix
// into the drawing and the helpers of the dimensions.
#include "TRV_CDrawingMesh.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CMesh.h"
#include "gl_tolerances.h"

namespace {

TRV_CPtsDiam bar(double x0, double y0, double x1, double y1, double diameter = 0.008) {
  TRV_CPtsDiam b;
  b.m_Start.set(x0, y0, 0.0);
  b.m_End.set(x1, y1, 0.0);
  b.m_Diameter = diameter;
  return b;
}

void setKind(TRV_CAcMeshField& field, TRV_CNBEnums::KindOfMesh kind) {
  field.initMesh(TRV_CMesh(nullptr, nullptr, nullptr, nullptr, nullptr, &kind));
}

template <class Filer>
void writeAndRead(const TRV_CDrawingMesh& mesh, TRV_CDrawingMesh& read) {
  Filer filer;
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

template <class Filer>
void expectRoundTripDroppingCrossBars() {
  TRV_CAcMeshField owner;
  TRV_CDrawingMesh mesh;
  mesh.setName("ZM1");
  mesh.setUsedFlag(true);
  mesh.setExtents(AcDbExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 5, 0)));
  // The owner's list-mesh kind lets every bar in; the reader still sorts them out.
  setKind(owner, TRV_CNBEnums::kListMesh);
  mesh.setMeshField(&owner);
  ASSERT_EQ(mesh.addBar(bar(0.1, 0, 0.1, 5)), 1);
  ASSERT_EQ(mesh.addBar(bar(0.3, 0, 0.3, 5)), 1);
  ASSERT_EQ(mesh.addBar(bar(0, 1, 2, 1)), 1);
  TRV_CDrawingMesh stored = mesh;
  // Slip bars into the record that the reader must drop, and a point bar it keeps.
  const_cast<std::vector<TRV_CPtsDiam>&>(stored.getYBars()).insert(
      stored.getYBars().begin() + 1, bar(0, 0, 5, 0));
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

TEST(DrawingMesh, AListMeshTakesAnyBarOtherMeshesOnlyBarsCrossingTwoOfTheOtherSet) {
  TRV_CAcMeshField owner;
  setKind(owner, TRV_CNBEnums::kListMesh);
  TRV_CDrawingMesh mesh(&owner);
  EXPECT_EQ(mesh.addBar(bar(0, 1, 2, 1)), 1);  // the first bar founds the Y set
  EXPECT_EQ(mesh.addBar(bar(0.5, 0, 0.5, 2)), 1);
  EXPECT_EQ(mesh.addBar(bar(0, 1.5, 2, 1.5)), 1);
  EXPECT_EQ(mesh.getYBars().size(), 2u);
  EXPECT_EQ(mesh.getXBars().size(), 1u);
  EXPECT_EQ(mesh.addBar(bar(0, 0, 1, 1)), 0);  // parallel to neither set

  setKind(owner, TRV_CNBEnums::kDrawingMesh);
  TRV_CDrawingMesh empty(&owner);
  EXPECT_EQ(empty.addBar(bar(0, 1, 2, 1)), 0);
  // Crossing both Y bars (y = 1 and 1.5) lets an X bar in; one crossing is not enough.
  EXPECT_EQ(mesh.addBar(bar(1, 0, 1, 2)), 1);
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
  mesh.deleteBar(bar(0.001, 1.001, 2.001, 1.001, 0.0089));
  ASSERT_EQ(mesh.getYBars().size(), 2u);
  mesh.deleteBar(bar(0, 3, 2, 3));  // equal to none
  EXPECT_EQ(mesh.getYBars().size(), 2u);
  mesh.deleteBar(bar(0, 1, 2, 1, 0.010));  // another diameter
  EXPECT_EQ(mesh.getYBars().size(), 2u);
  mesh.invertYBarSequence();
  EXPECT_EQ(mesh.getYBars()[0].m_Start.y, 2.0);
}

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
  mesh.getTransformMat(m, 0, &base);
  EXPECT_TRUE((m * AcGePoint3d(0, 0, 0)).isEqualTo(base));
  mesh.getTransformMat(m, 1, &base);
  EXPECT_TRUE((m * base).isEqualTo(AcGePoint3d(0, 0, 0)));
}

TEST(DrawingMesh, DimensionHelpersCompareBarsAndSpacings) {
  TRV_CPtsDiam flagged = bar(0, 0, 0, 4.5);
  flagged.m_Flag = true;
  EXPECT_EQ(equalBar(bar(0, 0, 0, 4.5), bar(1, 0, 1, 4.5005)), 1);
  EXPECT_EQ(equalBar(bar(0, 0, 0, 4.5), bar(1, 0, 1, 4.6)), 0);
  EXPECT_EQ(equalBar(bar(0, 0, 0, 4.5), bar(1, 0, 1, 4.5, 0.01)), 0);
  EXPECT_EQ(equalBar(bar(0, 0, 0, 4.5), flagged), 0);

  double dist = 0.0;
  EXPECT_EQ(equalDist(bar(0.15, 0, 0.15, 5), bar(0, 0, 0, 5), dist), 1);
  EXPECT_NEAR(dist, 0.15, 1e-12);
  EXPECT_EQ(equalDist(bar(0.30, 0, 0.30, 5), bar(0.15, 0, 0.15, 5), dist), 1);
  EXPECT_EQ(equalDist(bar(0.50, 0, 0.50, 5), bar(0.30, 0, 0.30, 5), dist), 0);

  const std::vector<TRV_CPtsDiam> bars = {bar(0, 0, 0, 5), bar(0, 1, 0, 4), bar(0.1, 0, 0.1, 5)};
  std::vector<const TRV_CPtsDiam*> apart;
  copyNonZero(bars, apart);
  ASSERT_EQ(apart.size(), 2u);  // the second lies on the first's line
  EXPECT_EQ(apart[1], &bars[2]);

  std::map<AcGePoint3d, int, TRV_CDimPts> places;
  places[AcGePoint3d(1, 2, 0)] = 1;
  places[AcGePoint3d(1, 2 + 1e-11, 0)] = 2;  // the same place
  places[AcGePoint3d(1, 1, 5)] = 3;
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places.begin()->second, 3);
}

}  // namespace
