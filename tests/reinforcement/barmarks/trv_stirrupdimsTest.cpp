// Where the text of each leg dimension sits on the drawn polyline, and the conversion of
// text offsets from older drawings.
#include "trv_stirrupdims.h"

#include <gtest/gtest.h>

#include "AcDbPolyline.h"
#include "BarMarkValueFixture.h"
#include "TestGeometry.h"

namespace {

// Slot 0 is the start of the bar and slot 1 its end. The two ends get different hook types, so
// tests that set both flags run with a standard and an angle hook together.
TRV_CHookValues hooksAt(bool start, bool end) {
  TRV_CHookValues hooks;
  hooks.m_HookType[0] = start ? TRV_CNBEnums::kStdHook : TRV_CNBEnums::kNoHook;
  hooks.m_HookType[1] = end ? TRV_CNBEnums::kAngleHook : TRV_CNBEnums::kNoHook;
  return hooks;
}

// The first four members are the input and the last three the expected output. Form 2 shows why
// the hooks matter: dimension 0 lies on index 1 without a start hook and on index 2 with one,
// because the hook takes a segment of its own in front.
struct IndexRow {
  int shape;
  bool startHook;
  bool endHook;
  int dim;
  int index;
  int second;
  int rotate;
};

// Unlisted cases keep the caller's dim, dim, 0.
const IndexRow kIndexRows[] = {
    {0, false, false, 0, 1, 2, 0},  {0, false, false, 1, 2, 3, 0},  {0, false, false, 2, 0, 0, 0},
    {1, false, false, 0, 0, 0, 0},  {36, false, false, 2, 3, 3, 0}, {2, false, false, 0, 1, 1, 0},
    {2, true, false, 0, 2, 2, 0},   {2, false, false, 3, 3, 1, 0},  {2, true, false, 3, 4, 2, 0},
    {3, false, false, 2, 1, 0, 0},  {27, true, false, 4, 3, 1, 0},  {3, false, true, 4, 2, 2, 0},
    {3, true, true, 5, 3, 3, 0},    {3, false, false, 4, 4, 4, 0},  {4, false, false, 3, 1, 0, 0},
    {30, true, false, 5, 3, 1, 0},  {4, false, true, 5, 3, 3, 0},   {4, true, true, 6, 4, 4, 0},
    {5, false, false, 5, 1, 0, 0},  {5, false, false, 7, 3, 2, 0},  {35, true, false, 8, 4, 3, 0},
    {5, false, false, 9, 5, 5, 0},  {5, false, false, 2, 2, 2, 0},  {6, false, false, 4, 1, 1, 0},
    {7, false, false, 0, 0, 0, 0},  {7, true, false, 1, 1, 1, 0},   {7, false, false, 1, 2, 2, 0},
    {7, true, false, 2, 3, 2, 0},   {7, false, false, 3, 2, 2, 0},  {7, true, false, 4, 3, 3, 0},
    {7, false, false, 5, 3, 3, 0},  {11, false, false, 0, 2, 2, 0}, {11, false, false, 1, 1, 1, 0},
    {11, false, false, 2, 4, 4, 0}, {11, false, false, 3, 3, 3, 0}, {13, true, false, 1, 2, 2, 1},
    {13, true, false, 2, 4, 4, 0},  {13, true, false, 0, 0, 0, 0},  {13, false, false, 0, 1, 1, 1},
    {16, false, false, 2, 2, 2, 1}, {16, false, false, 1, 1, 1, 0}, {20, true, true, 3, 3, 3, 0},
};

TEST(StirrupDimensions, IndexAndRotationPerShapeForm) {
  for (const IndexRow& row : kIndexRows) {
    // setIndexRotate returns its results through these references, so they must hold the fallback
    // before the call. Form 20, dimension 3 expects exactly this seed back: 3, 3, 0.
    int index = row.dim;
    int second = row.dim;
    int rotate = 0;
    setIndexRotate(static_cast<TRV_CNBEnums::ShapeForm>(row.shape), row.dim, index, second, rotate,
                   hooksAt(row.startHook, row.endHook));
    EXPECT_EQ(index, row.index) << "form " << row.shape << " dim " << row.dim << " hook " << row.startHook;
    EXPECT_EQ(second, row.second) << "form " << row.shape << " dim " << row.dim << " hook " << row.startHook;
    EXPECT_EQ(rotate, row.rotate) << "form " << row.shape << " dim " << row.dim;
  }
}

class OldDimensions : public BarMarkValueFixture {
 protected:
  // (0,0) -> (1,0) -> (1,1) -> (0,1) -> (0,2)
  static void stairs(AcDbPolyline& polyline) {
    // The four segments run right, up, left and up, each of length 1. Half a segment is therefore
    // 0.5, and a mistake in direction shows as a swapped axis or sign.
    const double xy[][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2}};
    for (unsigned i = 0; i < 5; ++i) polyline.addVertexAt(i, AcGePoint2d(xy[i][0], xy[i][1]));
  }
  // Equal offsets in all entries mean that differing results can only come from the segment that
  // carries each dimension.
  static std::vector<TRV_CDimValues> offsets(std::size_t n, const AcGeVector3d& offset) {
    return std::vector<TRV_CDimValues>(n, TRV_CDimValues{offset, Adesk::kTrue});
  }
};

// The old offset was taken from the middle of the carrying segment, along the segment.
TEST_F(OldDimensions, OffsetsMoveToTheSegmentAndTurnWithIt) {
  AcDbPolyline polyline;
  stairs(polyline);
  std::vector<TRV_CDimValues> values = offsets(2, AcGeVector3d(0, 0.2, 0));
  trvCorrOldDim(&polyline, 1.0, static_cast<TRV_CNBEnums::ShapeForm>(8), values, hooksAt(false, false));
  // Segment 0 runs along x, so nothing turns: half of (0,0) - (1,0) is (-0.5, 0), plus (0, 0.2)
  // gives (-0.5, 0.2). Segment 1 runs upwards: (0, -0.5) plus (0, 0.2) is (0, -0.3), and turning
  // it back by 90 degrees gives (-0.3, 0).
  EXPECT_POINT_NEAR(values[0].m_PosLegDim, -0.5, 0.2, 0.0, 1e-12);
  EXPECT_POINT_NEAR(values[1].m_PosLegDim, -0.3, 0.0, 0.0, 1e-12);

  // The correction divides the half segment; a correction of 0 counts as none.
  for (double nm : {2.0, 0.0}) {
    // The conversion overwrites the vector, so each pass needs a fresh one. With a zero offset
    // only the half segment remains: -0.5 / 2 = -0.25 for a correction of 2.
    values = offsets(1, AcGeVector3d());
    trvCorrOldDim(&polyline, nm, static_cast<TRV_CNBEnums::ShapeForm>(8), values, hooksAt(false, false));
    EXPECT_POINT_NEAR(values[0].m_PosLegDim, nm == 0.0 ? -0.5 : -0.25, 0.0, 0.0, 1e-12) << nm;
  }
}

TEST_F(OldDimensions, ShapeZeroTurnsByPiMore) {
  AcDbPolyline polyline;
  stairs(polyline);
  std::vector<TRV_CDimValues> b1 = offsets(4, AcGeVector3d(0.1, 0.2, 0));
  // The copy must be taken before the first conversion, which changes its vector in place. Both
  // forms then start from the same offset, whose x and y differ so that a swap of the axes would
  // show.
  std::vector<TRV_CDimValues> other = b1;
  trvCorrOldDim(&polyline, 1.0, static_cast<TRV_CNBEnums::ShapeForm>(0), b1, hooksAt(false, false));
  trvCorrOldDim(&polyline, 1.0, static_cast<TRV_CNBEnums::ShapeForm>(8), other, hooksAt(false, false));
  // Dimension 1 is carried by segment 1 in both: the results are opposite.
  EXPECT_POINT_NEAR(b1[1].m_PosLegDim, -other[1].m_PosLegDim.x, -other[1].m_PosLegDim.y, 0.0, 1e-12);
  // Dimension 0 of B1 is measured on segment 2 backwards: (V2 - V3) / 2 = (0.5, 0).
  EXPECT_POINT_NEAR(b1[0].m_PosLegDim, 0.4, -0.2, 0.0, 1e-12);
}

// These forms replace the stored offset with constants instead of computing from the polyline,
// hence the comparison with tolerance 0. Writing must stop both at the end of the form's own list
// and at the end of the vector.
TEST_F(OldDimensions, FixedFormsSetOnlyTheEntriesThatExist) {
  AcDbPolyline polyline;
  stairs(polyline);
  struct Fixed {
    int shape;
    std::vector<double> y;
  };
  const Fixed rows[] = {{2, {-0.1225, 0.1225, -0.1225, -0.1225}},
                        {27, {-0.1225, -0.1225, 0, 0}},
                        {4, {-0.1225, -0.1225, -0.1225, 0, 0}},
                        {35, {-0.1225, -0.1225, -0.1225, -0.1225, -0.1225, 0, 0, 0, 0}}};
  for (const Fixed& row : rows) {
    // Two entries more than the form has fixed values: form 2 fills four of six, and the last one
    // must still hold 7, 7, 7.
    std::vector<TRV_CDimValues> values = offsets(row.y.size() + 2, AcGeVector3d(7, 7, 7));
    trvCorrOldDim(&polyline, 1.0, static_cast<TRV_CNBEnums::ShapeForm>(row.shape), values, hooksAt(true, true));
    for (std::size_t d = 0; d < row.y.size(); ++d)
      EXPECT_POINT_NEAR(values[d].m_PosLegDim, 0.0, row.y[d], 0.0, 0.0) << row.shape << " " << d;
    EXPECT_POINT_NEAR(values.back().m_PosLegDim, 7, 7, 7, 0.0) << row.shape;  // past the fixed ones
    // One entry is fewer than any form in the table fixes. The conversion must neither write past
    // it nor enlarge the vector.
    std::vector<TRV_CDimValues> shorter = offsets(1, AcGeVector3d(7, 7, 7));
    trvCorrOldDim(&polyline, 1.0, static_cast<TRV_CNBEnums::ShapeForm>(row.shape), shorter, hooksAt(true, true));
    ASSERT_EQ(shorter.size(), 1u);
    EXPECT_POINT_NEAR(shorter[0].m_PosLegDim, 0.0, row.y[0], 0.0, 0.0);
  }
}

// A carrying segment past the polyline's end is reported and measured from the origin.
TEST_F(OldDimensions, MissingVertexIsReported) {
  AcDbPolyline polyline;
  polyline.addVertexAt(0, AcGePoint2d(0, 0));
  polyline.addVertexAt(1, AcGePoint2d(1, 0));
  polyline.addVertexAt(2, AcGePoint2d(1, 1));
  // By kIndexRows, dimension 0 of form 11 lies on segment 2, which would end at vertex 3, while
  // this polyline stops at vertex 2. Dimension 1 lies on segment 1, which exists.
  std::vector<TRV_CDimValues> values = offsets(2, AcGeVector3d());
  trvCorrOldDim(&polyline, 1.0, static_cast<TRV_CNBEnums::ShapeForm>(11), values, hooksAt(false, false));
  EXPECT_GE(boxes(), 1u);
  // This has to be an ASSERT, because front() on an empty log is undefined.
  ASSERT_FALSE(host::MessageBoxes::log().empty());
  EXPECT_NE(host::MessageBoxes::log().front().text.find("stirrupdbx"), std::string::npos);
}

}  // namespace
