// Frames round label texts: the vertices and bulges of every form, turned and moved, the
// reference point, and the forms that draw nothing.
#include "trv_meshframes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbPolyline.h"
#include "AcGeMatrix3d.h"
#include "HostRecordingDraw.h"
#include "TRV_CDictRcParam.h"
#include "TRV_CRcParam.h"

namespace {

// Checks the outline that drawFrame puts round a text of given width and height, with 0.5 as the
// distance on each side. A test passes in a polyline for drawFrame to fill; verticesOf reads it
// back as Vertex records and expectVertices compares them in order. The recording draw context
// shows whether anything was drawn, and the return value is the reference point. The fixture makes
// a fresh database the working one, because the alignment setting that changes the round forms is
// stored per database.
struct Vertex {
  double x, y, bulge;
};

class MeshFrames : public testing::Test {
 protected:
  void SetUp() override {
    // Registration has to come before acrxBuildClassHierarchy, which links the registered classes
    // into the runtime class tree.
    TRV_CDictRcParam::rxInit();
    acrxBuildClassHierarchy();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
  }
  void TearDown() override {
    // The previous database goes back first; deleting m_db before that would leave the host
    // pointing at freed memory.
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
  }

  static std::vector<Vertex> verticesOf(const AcDbPolyline& outline) {
    std::vector<Vertex> result;
    for (unsigned int i = 0; i < outline.numVerts(); ++i) {
      AcGePoint3d point;
      double bulge = 0.0;
      outline.getPointAt(i, point);
      outline.getBulgeAt(i, bulge);
      result.push_back({point.x, point.y, bulge});
    }
    return result;
  }
  static void expectVertices(const AcDbPolyline& outline, const std::vector<Vertex>& expected) {
    const std::vector<Vertex> actual = verticesOf(outline);
    // Differing counts end the helper here, so the loop below can't index past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12);
      EXPECT_NEAR(actual[i].y, expected[i].y, 1e-12);
      EXPECT_NEAR(actual[i].bulge, expected[i].bulge, 1e-12);
    }
  }

  AcDbDatabase* m_db = new AcDbDatabase();
  AcDbDatabase* m_previous = nullptr;
};

TEST_F(MeshFrames, EachFormGivesItsVerticesAndReferencePoint) {
  struct Case {
    int form;
    double w, h;
    std::vector<Vertex> vertices;
    AcGePoint3d reference;
  };
  // A bulge is the tangent of a quarter of the arc's angle, so a quarter circle has tan(22.5
  // degrees) = 0.41421. The forms use four digits of it, and at a tolerance of 1e-12 the exact
  // tangent would fail.
  const double b = 0.4142;
  const std::vector<Case> cases = {
      {0, 4, 2, {{-2.5, -1.5, 0}, {2.5, -1.5, 0}, {2.5, 1.5, 0}, {-2.5, 1.5, 0}}, {2.5, 1.5, 0}},
      {1, 4, 2, {{-2.5, -1, 0}, {-2, -1.5, 0}, {2, -1.5, 0}, {2.5, -1, 0}, {2.5, 1, 0}, {2, 1.5, 0}, {-2, 1.5, 0},
                 {-2.5, 1, 0}}, {2, 1, 0}},
      {2, 4, 2, {{-2, -1.5, 0}, {2, -1.5, 0}, {3.25, 0, 0}, {2, 1.5, 0}, {-2, 1.5, 0}, {-3.25, 0, 0}}, {2, 1.5, 0}},
      // New alignment: half circles of radius h/2 + g end a slot from -3 to 3.
      {3, 4, 2, {{-1.5, -1.5, 0}, {1.5, -1.5, 1}, {1.5, 1.5, 0}, {-1.5, 1.5, 1}}, {1.5, 1.5, 0}},
      {3, 2, 2, {{1.75, 0, 1}, {-1.75, 0, 1}}, {1.75, 1.75, 0}},
      {4, 4, 2, {{-2, -1.5, 0}, {2, -1.5, b}, {2.5, -1, 0}, {2.5, 1, b}, {2, 1.5, 0}, {-2, 1.5, b}, {-2.5, 1, 0},
                 {-2.5, -1, b}}, {2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    AcDbPolyline outline;
    outline.addVertexAt(0, AcGePoint2d(7, 7));  // an earlier frame's vertices go
    HostRecordingWorldDraw draw;
    const AcGePoint3d reference =
        drawFrame(&draw, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin, AcGePoint2d(c.w, c.h), 0.5,
                  AcGeMatrix3d::kIdentity, static_cast<TRV_CMSEnums::FrameForm>(c.form), outline);
    EXPECT_EQ(reference, c.reference);
    EXPECT_TRUE(outline.isClosed());
    expectVertices(outline, c.vertices);
    EXPECT_FALSE(draw.records().empty());
  }
}

TEST_F(MeshFrames, OldAlignmentSizesTheRoundFormsDifferently) {
  TRV_CRcParam::instanceNc(m_db)->setOldTBAlign(1);
  AcDbPolyline outline;
  drawFrame(nullptr, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin, AcGePoint2d(2, 2), 0.5, AcGeMatrix3d::kIdentity,
            TRV_CMSEnums::kFrameForm5, outline);
  expectVertices(outline, {{1.5, 0, 1}, {-1.5, 0, 1}});
  // The arc has radius 2/2 + 0.5 = 1.5, so at the text's corner height of 1 it reaches sqrt(1.5 *
  // 1.5 - 1) = sqrt(2.5 * 0.5) = 1.118 beyond its centre. With the centre at a = 1.382 that is
  // 2.5, half the width plus 0.5. The new alignment has the centre at 1.5.
  const double a = 2 + 0.5 - std::sqrt(2.5 * 0.5);
  drawFrame(nullptr, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin, AcGePoint2d(4, 2), 0.5, AcGeMatrix3d::kIdentity,
            TRV_CMSEnums::kFrameForm5, outline);
  expectVertices(outline, {{-a, -1.5, 0}, {a, -1.5, 1}, {a, 1.5, 0}, {-a, 1.5, 1}});
}

TEST_F(MeshFrames, TheFrameIsTurnedThenMovedAndForm5DrawsNothing) {
  AcDbPolyline outline;
  HostRecordingWorldDraw draw;
  const AcGePoint3d reference =
      drawFrame(&draw, AcGeVector3d::kZAxis, AcGePoint3d(10, 20, 0), AcGePoint2d(4, 2), 0.5,
                AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kZAxis), TRV_CMSEnums::kFrameForm5, outline);
  EXPECT_EQ(reference, AcGePoint3d(1.5, 1.5, 0));  // unturned frame coordinates
  AcGePoint3d first;
  outline.getPointAt(0, first);
  // The quarter turn takes the corner to (1.5, -1.5) and adding (10, 20) gives (11.5, 18.5);
  // moving first would end at (-18.5, 8.5).
  EXPECT_NEAR(first.x, 11.5, 1e-12);  // (-1.5, -1.5) turned by 90 degrees, then moved
  EXPECT_NEAR(first.y, 18.5, 1e-12);
  EXPECT_TRUE(draw.records().empty());
}

TEST_F(MeshFrames, UnknownFormsLeaveThePolylineAndAnswerTheOrigin) {
  // One number above and one below the known forms. The vertex at (7, 7) has to survive here,
  // while a known form replaces it.
  for (int form : {6, -1}) {
    AcDbPolyline outline;
    outline.addVertexAt(0, AcGePoint2d(7, 7));
    HostRecordingWorldDraw draw;
    EXPECT_EQ(drawFrame(&draw, AcGeVector3d::kZAxis, AcGePoint3d(1, 1, 0), AcGePoint2d(4, 2), 0.5,
                        AcGeMatrix3d::kIdentity, static_cast<TRV_CMSEnums::FrameForm>(form), outline),
              AcGePoint3d::kOrigin);
    expectVertices(outline, {{7, 7, 0}});
    EXPECT_TRUE(draw.records().empty());
  }
}

}  // namespace
