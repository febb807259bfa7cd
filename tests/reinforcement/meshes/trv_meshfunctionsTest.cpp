// The drawing helpers of laid meshes: the line of a view part by view type, the diagonal that
// carries a label, the double arrow of a side view and the label line of a section view.
#include "trv_meshfunctions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "HostRecordingDraw.h"
#include "MeshStyleDrawing.h"
#include "TRV_CMeshPlaced.h"
#include "gl_tolerances.h"

namespace {

class MeshHelpers : public MeshStyleDrawing {
 protected:
  const TRV_CMeshPlaced& placed() { return *m_field[0][0]; }
};

bool near(const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) < 1e-9; }

// Each line record of the style carries its own index as colour, so the colour set shows
// the record taken.
TEST_F(MeshHelpers, AViewPartTakesTheMeshLineOfItsViewType) {
  for (int kind = 0; kind < 24; ++kind) {
    TRV_CStyleLine line = m_style.getMSLine(kind);
    line.m_Color = static_cast<Adesk::Int16>(kind);
    m_style.setMSLine(kind, line);
  }
  struct Case {
    int viewType;
    int color;  // 256: left as it was
  };
  for (const Case& c : std::vector<Case>{{0, 18}, {1, 17}, {2, 18}, {3, 18}, {5, 256}, {8, 256}}) {
    SCOPED_TRACE(c.viewType);
    HostRecordingWorldDraw draw;
    setPolyLine(nullptr, &m_style, &draw, &m_field, static_cast<TRV_CViewObject::ViewType>(c.viewType));
    EXPECT_EQ(draw.traits().color(), c.color);
  }
}

// pts[0] at the origin, pts[2] at the angle a1; pts[1] and pts[3] make the other diagonal.
TEST_F(MeshHelpers, TheTiltAngleDecidesWhichDiagonalCarriesTheLabel) {
  struct Case {
    const char* name;
    double tilt, a1;
    int view;
    bool second;
  };
  const double half = GL_PI / 2;
  const std::vector<Case> cases = {
      {"flat", 0.2, GL_PI / 4, 0, false},
      {"just past the vertical", 0.2, half + 0.1, 0, true},
      {"past the tilt", 0.2, half + 0.3, 0, false},
      {"down at the vertical", 0.2, 3 * half, 0, true},
      {"down within the tilt", 0.2, 3 * half + 0.1, 0, true},
      {"down past the tilt", 0.2, 3 * half + 0.3, 0, false},
      {"no tilt, past the vertical", 0.0, half + 0.01, 0, false},
      {"no tilt, down at the vertical", 0.0, 3 * half, 0, true},
      {"other views take the other one", 0.2, GL_PI / 4, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_style.setTiltAngle(c.tilt);
    const AcGePoint3d pts[4] = {
        AcGePoint3d::kOrigin, {3, 0, 0}, {std::cos(c.a1), std::sin(c.a1), 0}, {3, 2, 0}};
    AcGeVector3d textDir;
    AcGePoint3d diag[2];
    getDiagonalPts(pts, textDir, diag, static_cast<TRV_CNBEnums::MeshView>(c.view), &m_style, 0.0, nullptr);
    EXPECT_EQ(diag[0], c.second ? pts[1] : pts[0]);
    EXPECT_EQ(diag[1], c.second ? pts[3] : pts[2]);
    EXPECT_TRUE(textDir.isParallelTo(diag[1] - diag[0]));
  }
  // A diagonal running to the left is read the other way round; without a style nothing is set.
  m_style.setTiltAngle(0.2);
  const AcGePoint3d left[4] = {AcGePoint3d::kOrigin, {0, 1, 0}, {-2, 0, 0}, {0, 3, 0}};
  AcGeVector3d textDir(7, 7, 7);
  AcGePoint3d diag[2];
  getDiagonalPts(left, textDir, diag, static_cast<TRV_CNBEnums::MeshView>(0), &m_style, 0.0, nullptr);
  EXPECT_TRUE(textDir.isEqualTo(AcGeVector3d(2, 0, 0)));
  AcGeVector3d untouched(7, 7, 7);
  getDiagonalPts(left, untouched, diag, static_cast<TRV_CNBEnums::MeshView>(0), nullptr, 0.0, nullptr);
  EXPECT_TRUE(untouched.isEqualTo(AcGeVector3d(7, 7, 7)));
}

TEST_F(MeshHelpers, ASideViewArrowIsACrossLineAndTwoStrokesAtEachEnd) {
  struct Case {
    const char* name;
    double length;  // of the arrow line record
    int adjust;
    double s;
  };
  // The field's scale correction is 2; an unset length is never corrected.
  for (const Case& c : std::vector<Case>{{"unset", kTrvUnsetDouble, 0, 0.05},
                                         {"unset, adjusted", kTrvUnsetDouble, 1, 0.05},
                                         {"set", 0.4, 0, 0.2},
                                         {"set, adjusted", 0.4, 1, 0.4}}) {
    SCOPED_TRACE(c.name);
    TRV_CStyleLine arrow = m_style.getMSLine(15);
    arrow.m_Length = c.length;
    m_style.setMSLine(15, arrow);
    m_style.setAdjSize(c.adjust);
    m_field.setNmCorrect(2.0);
    const AcGePoint3d pts[2] = {AcGePoint3d::kOrigin, {2, 0, 0}};
    HostRecordingWorldDraw draw;
    drawSVArrows(&draw, pts, placed());
    const double s = c.s;
    const std::vector<std::vector<AcGePoint3d>> expected = {
        {{0, s, 0}, {0, -s, 0}},
        {{0.75 * s, 0.375 * s, 0}, {0, 0, 0}},
        {{0.75 * s, -0.375 * s, 0}, {0, 0, 0}},
        {{2, s, 0}, {2, -s, 0}},
        {{2 - 0.75 * s, 0.375 * s, 0}, {2, 0, 0}},
        {{2 - 0.75 * s, -0.375 * s, 0}, {2, 0, 0}},
    };
    ASSERT_EQ(draw.records().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const HostDrawRecord& line = draw.records()[i];
      ASSERT_EQ(line.points.size(), 2u);
      EXPECT_TRUE(near(line.points[0], expected[i][0]) && near(line.points[1], expected[i][1])) << i;
    }
  }
}

TEST_F(MeshHelpers, ASectionLabelLineMovesAcrossByTheLabelDistance) {
  struct Case {
    const char* name;
    int side, askField;
    double dist, stored;
    int adjust;
    double offset;  // along y; the line runs along x
    bool textAlong;
  };
  const std::vector<Case> cases = {
      {"no side: one unit, text as it was", 2, 0, -FLT_MAX, -FLT_MAX, 0, 1.0, false},
      {"along the width", 1, 0, 0.5, -FLT_MAX, 0, -0.5, true},
      {"along the length", 0, 0, 0.5, -FLT_MAX, 0, -0.5, true},
      {"the field's distance", 1, 1, -FLT_MAX, 0.7, 0, -0.7, true},
      {"the field's distance, adjusted", 1, 1, -FLT_MAX, 0.7, 1, -1.4, true},
      {"unset everywhere", 1, 1, -FLT_MAX, -FLT_MAX, 0, -1.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_style.setAdjSize(c.adjust);
    m_field.setNmCorrect(2.0);
    m_field.getMeshFieldDataIdNc().m_DistLabelMem[0] = c.stored;
    m_field.setLabelDistSelector(1);
    const AcGePoint3d pts[2] = {{1, 1, 0}, {3, 1, 0}};
    AcGeVector3d textDir(7, 7, 7);
    AcGePoint3d out[2];
    double dist = c.dist;
    EXPECT_EQ(getSectionViewPts(pts, textDir, out, static_cast<TRV_CNBEnums::SideView>(c.side), placed(), dist,
                                nullptr, c.askField),
              1);
    EXPECT_TRUE(near(out[0], AcGePoint3d(1, 1 + c.offset, 0)));
    EXPECT_TRUE(near(out[1], AcGePoint3d(3, 1 + c.offset, 0)));
    EXPECT_TRUE(textDir.isEqualTo(c.textAlong ? AcGeVector3d::kXAxis : AcGeVector3d(7, 7, 7)));
  }
  // A laid mesh without a field has no distance to ask for.
  TRV_CMeshPlaced alone;
  const AcGePoint3d pts[2] = {{1, 1, 0}, {3, 1, 0}};
  AcGeVector3d textDir;
  AcGePoint3d out[2];
  double dist = -FLT_MAX;
  EXPECT_EQ(getSectionViewPts(pts, textDir, out, static_cast<TRV_CNBEnums::SideView>(1), alone, dist, nullptr, 1), 0);
}

}  // namespace
