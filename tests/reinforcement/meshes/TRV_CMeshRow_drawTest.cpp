// Rows and laid meshes drawn: which sheets are drawn as one piece under one selection marker,
// the outline of a run, the lap lines inside it and the repair of unset lap-text places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostRecordingDraw.h"
#include "MeshStyleDrawing.h"
#include "TRV_CMeshPlaced.h"

namespace {

using Corner = TRV_CNBEnums::CornerPT;

// One row of sheets 2 wide and 3 long, side by side along x.
class MeshRowDrawing : public MeshStyleDrawing {
 protected:
  void SetUp() override {
    // The base class set-up runs first, since the lines after it change the field it provides.
    // Staggering 0 is the one in x, which the lap-line test switches per case.
    MeshStyleDrawing::SetUp();
    m_field.resize(1);
    m_field.setDisplace2nd(0);
  }
  // Each sheet starts where the one before it ends, with no lap: widths 2, 2, 2 give offsets 0, 2,
  // 4 and a row 6 wide. Calling it again resizes the row, so one test can go through several
  // layouts.
  void sheets(const std::vector<double>& widths) {
    m_field[0].resize(static_cast<unsigned>(widths.size()));
    double x = 0.0;
    for (size_t i = 0; i < widths.size(); ++i) {
      const double length = 3.0, width = widths[i];
      const AcGeVector2d offset(x, 0.0);
      m_field[0][static_cast<int>(i)]->initGeoPL(&offset, &length, &width);
      x += widths[i];
    }
  }
  std::vector<int> markers() const {
    std::vector<int> found;
    for (int i = 0; i < m_field[0].getSize(); ++i) found.push_back(m_field[0][i]->getGSMarker());
    return found;
  }
  // The point count picks the kind of line: five points for a closed rectangle, two for a single
  // lap line.
  static std::vector<std::vector<AcGePoint3d>> polylines(const HostRecordingWorldDraw& draw, size_t count) {
    std::vector<std::vector<AcGePoint3d>> found;
    for (const HostDrawRecord& r : draw.records())
      if (r.kind == HostDrawPrimitive::kPolyline && r.points.size() == count) found.push_back(r.points);
    return found;
  }
};

TEST_F(MeshRowDrawing, LikeSheetsShareOnePieceAndUnlikeEndsStandAlone) {
  struct Case {
    const char* name;
    std::vector<double> widths;
    int mfdt;
    std::vector<int> markers;
  };
  // Like neighbours share a marker, and an unlike end sheet gets its own: widths 1, 2, 2, 2 give
  // 1, 2, 2, 2. With 2 as the second argument, even like sheets are numbered one by one.
  const std::vector<Case> cases = {
      {"three like sheets", {2, 2, 2}, 0, {1, 1, 1}},
      {"the last one unlike", {2, 2, 2, 1}, 0, {1, 1, 1, 2}},
      {"the first one unlike", {1, 2, 2, 2}, 0, {1, 2, 2, 2}},
      {"two unlike sheets", {1, 2}, 0, {1, 2}},
      {"one sheet", {2}, 0, {1}},
      {"sheet by sheet asked for", {2, 2, 2}, 2, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sheets(c.widths);
    HostRecordingWorldDraw draw;
    int counter = 0;
    m_field[0].commonDraw(&draw, c.mfdt, counter);
    EXPECT_EQ(markers(), c.markers);
    // The counter comes back holding the last marker given out, so a caller can go on numbering
    // from there.
    EXPECT_EQ(counter, c.markers.back());
  }
}

TEST_F(MeshRowDrawing, TheRunIsOutlinedOnceAroundItsSheets) {
  sheets({2, 2, 2});
  HostRecordingWorldDraw draw;
  int counter = 0;
  m_field[0].commonDraw(&draw, 0, counter);
  const auto outlines = polylines(draw, 5);
  ASSERT_FALSE(outlines.empty());
  // Three sheets of width 2 and length 3 give one rectangle of 6 x 3, with the first point
  // repeated to close it.
  const std::vector<AcGePoint3d> expected = {{0, 0, 0}, {6, 0, 0}, {6, 3, 0}, {0, 3, 0}, {0, 0, 0}};
  ASSERT_EQ(outlines[0].size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(outlines[0][i].isEqualTo(expected[i])) << i;
  // Sheet by sheet, each sheet has an outline of its own.
  HostRecordingWorldDraw single;
  m_field[0].commonDrawSingleMeshes(&single, counter);
  EXPECT_EQ(polylines(single, 5).size(), 3u);
}

TEST_F(MeshRowDrawing, AnUnsetLapTextPlaceIsRepairedToTenPercent) {
  sheets({2, 2});
  m_style.getMSText(5).m_Factor = -3.4028234663852886e+38;
  HostRecordingWorldDraw draw;
  int counter = 0;
  m_field[0].commonDraw(&draw, 0, counter);
  // Drawing writes the repaired value back into the style itself, so the change outlasts this one
  // draw.
  EXPECT_DOUBLE_EQ(m_style.getMSText(5).m_Factor, 10.0);
}

TEST_F(MeshRowDrawing, LapLinesInsideARowFollowTheStaggering) {
  sheets({2, 2, 2});
  struct Case {
    const char* name;
    int displace;
    int notFirst, notLast;
    size_t lines;
  };
  // The same sheet is drawn every time; the two flags alone tell it whether it has neighbours.
  // Each neighbour adds one lap line when the row is staggered, and staggering 2 adds none.
  const std::vector<Case> cases = {
      {"staggered in x, a middle sheet", 0, 1, 1, 2},
      {"staggered in x, the first sheet", 0, 0, 1, 1},
      {"staggered in y, the last sheet", 1, 1, 0, 1},
      {"not staggered", 2, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_field.setDisplace2nd(c.displace);
    HostRecordingWorldDraw draw;
    m_field[0][1]->commonDraw(&draw, 1, 0, c.notFirst, c.notLast);
    EXPECT_EQ(polylines(draw, 2).size(), c.lines);
  }
}

TEST_F(MeshRowDrawing, ASheetOutsideTheVisibleLabelsIsNotDrawnAndOldViewsDrawNothing) {
  sheets({2});
  TRV_CMeshPlaced& sheet = *m_field[0][0];
  // The set of visible labels is static and shared by all fields. Once it holds a label, a sheet
  // without that label is left out, so it must be cleared again or later drawings would lose their
  // sheets.
  TRV_CAcMeshField::getStaticVisibleLabels().insert("99");
  HostRecordingWorldDraw hidden;
  EXPECT_EQ(sheet.commonDraw(&hidden, 0, 0, 0, 0), 0);
  EXPECT_TRUE(hidden.records().empty());
  EXPECT_EQ(sheet.getNotDrawnTillNow(), 1);
  TRV_CAcMeshField::getStaticVisibleLabels().clear();
  m_field.setMeshView(static_cast<TRV_CNBEnums::MeshView>(4));
  HostRecordingWorldDraw old;
  // View 4 draws no outline, yet the call returns 1 and the not-drawn mark is taken back, unlike
  // for a hidden sheet.
  EXPECT_EQ(sheet.commonDraw(&old, 0, 0, 0, 0), 1);
  EXPECT_TRUE(polylines(old, 5).empty());
  EXPECT_EQ(sheet.getNotDrawnTillNow(), 0);
}

TEST_F(MeshRowDrawing, TheOutlineLiesInTheLabelsPlaneWhenItsNormalDiffers) {
  sheets({2});
  TRV_CMeshPlaced& sheet = *m_field[0][0];
  AcGePoint3d outline[5], diagonal[2];
  AcGeVector3d dir;
  sheet.getTextBlockVecsNc(nullptr).getNormalNc() = AcGeVector3d::kZAxis;
  sheet.getPtsMesh(outline, dir, diagonal, nullptr);
  EXPECT_TRUE(outline[2].isEqualTo(AcGePoint3d(2, 3, 0)));
  // Looked at from a plane tilted about x, the far corners come out of the field's plane.
  sheet.getTextBlockVecsNc(nullptr).getNormalNc() = AcGeVector3d(0, 1, 1).normal();
  sheet.getPtsMesh(outline, dir, diagonal, nullptr);
  // The corner (2, 3, 0) dropped at right angles onto the plane through the origin with normal (0,
  // 1, 1) lands on (2, 1.5, -1.5). The corner (2, 0, 0) already lies in that plane and stays put.
  EXPECT_NEAR(outline[2].z, -1.5, 1e-9);
  EXPECT_TRUE(outline[1].isEqualTo(AcGePoint3d(2, 0, 0)));
}

}  // namespace
