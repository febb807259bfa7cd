// What the creation mode makes of an entity's graphics, as the host's renderer and an
// independent reader (ezdxf) see it: the same picture, in plain DXF entities.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "CreateModeDrawing.h"
#include "DxfFile.h"
#include "EzdxfAudit.h"
#include "SvgRenderer.h"

namespace {

using CreateMode = CreateModeDrawing;

// Key points of what the host's renderer drew: vertices, circle quadrants, arc ends and
// middles, text positions.
std::vector<AcGePoint3d> keyPoints(const std::vector<HostDrawRecord>& records) {
  // Reduces a picture to a sorted set of points, so that two pictures built from different
  // primitives can be compared, such as a polygon and the separate lines it explodes into.
  std::vector<AcGePoint3d> points;
  for (const HostDrawRecord& r : records) {
    switch (r.kind) {
      case HostDrawPrimitive::kCircle:
        // Gives the four quadrants along the world X and Y axes, which fits circles parallel to
        // the XY plane. Centre (20,0) with radius 1 yields (19,0), (21,0), (20,-1) and (20,1).
        for (const AcGeVector3d& d : {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis})
          for (double s : {-1.0, 1.0}) points.push_back(r.points[0] + d * (s * r.radius));
        break;
      case HostDrawPrimitive::kCircularArc:
        // Turns the start direction about the normal by none, half and all of the sweep. With
        // centre (0,0), direction X, radius 2 and a sweep of pi about Z, the points are (2,0),
        // (0,2) and (-2,0). The middle one tells apart arcs that share both ends.
        for (double t : {0.0, 0.5, 1.0}) {
          AcGeVector3d d = r.direction;
          d.rotateBy(t * r.sweepAngle, r.normal);
          points.push_back(r.points[0] + d * r.radius);
        }
        break;
      default:
        points.insert(points.end(), r.points.begin(), r.points.end());
    }
  }
  // Points closer than 1e-6 count once, because a corner shared by two lines arrives twice while
  // the same corner of a polygon may arrive once.
  std::vector<AcGePoint3d> unique;
  for (const AcGePoint3d& p : points)
    if (std::none_of(unique.begin(), unique.end(), [&](const AcGePoint3d& q) { return p.distanceTo(q) < 1e-6; }))
      unique.push_back(p);
  // Nearly equal x values count as equal and y decides, so rounding noise cannot swap two points
  // on a vertical edge, such as x 4 and 4.0000000001.
  std::sort(unique.begin(), unique.end(), [](const AcGePoint3d& a, const AcGePoint3d& b) {
    return a.x < b.x - 1e-6 || (std::abs(a.x - b.x) <= 1e-6 && a.y < b.y);
  });
  return unique;
}

// A filled polygon, or the filled shell a solid hatch (what a filled polygon explodes into) draws.
bool hasFilledArea(const std::vector<HostDrawRecord>& records) {
  return std::any_of(records.begin(), records.end(), [](const HostDrawRecord& r) {
    return (r.kind == HostDrawPrimitive::kPolygon || r.kind == HostDrawPrimitive::kShell) &&
           r.traits.fillType == kAcGiFillAlways;
  });
}

TEST_F(CreateMode, ExplodedEntitiesRenderWhereTheEntityDrewAndReadBackInEzdxf) {
  CaptureFixtureEntity* fixture = addFixture();
  SvgRenderer before(m_db);
  before.drawEntity(fixture);
  const std::vector<HostDrawRecord> drawn = before.primitives();
  // Without a filled area in the first picture, the fill check after exploding would prove
  // nothing.
  ASSERT_TRUE(hasFilledArea(drawn));

  // The array is required by the signature but not read; the pieces are looked for in model space
  // instead.
  AcDbVoidPtrArray unused;
  ASSERT_EQ(fixture->explode(unused), Acad::eOk);
  // The original has to go before the second picture is drawn. Otherwise its own points would
  // stand in for those of missing pieces, as keyPoints drops duplicates.
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenObject(obj, fixture->objectId(), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(obj->erase(), Acad::eOk);
  obj->close();

  SvgRenderer after(m_db);
  std::string error;
  ASSERT_TRUE(after.drawModelSpace(error)) << error;
  const std::vector<AcGePoint3d> expected = keyPoints(drawn);
  const std::vector<AcGePoint3d> got = keyPoints(after.primitives());
  // Equal sizes are asserted first because the loop indexes both lists together; both are sorted,
  // so equal positions mean the same point.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_LT(got[i].distanceTo(expected[i]), 1e-6) << i;
  // Key points say nothing about fill, so an outline alone would pass the comparison above.
  EXPECT_TRUE(hasFilledArea(after.primitives()));
  const std::string svg = after.document();
  EXPECT_NE(svg.find("<circle"), std::string::npos);
  EXPECT_NE(svg.find(">AB<"), std::string::npos);

  if (!testsupport::ezdxfAvailable()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string path = "/tmp/trv-createmode-" + std::to_string(getpid()) + ".dxf";
  ASSERT_TRUE(writeDxfFile(m_db, path, error)) << error;
  std::string output;
  // The script rounds to six places and adds 0.0, which turns a negative zero into 0.0, so the
  // coordinates print in one fixed form for the text matches below.
  const int status =
      testsupport::ezdxfAudit(path, output,
                              "msp = doc.modelspace()\n"
                              "print('types', sorted(e.dxftype() for e in msp))\n"
                              "for a in msp.query('ARC'):\n"
                              "    print('arc', [round(v, 6) + 0.0 for v in (*a.start_point, *a.end_point)])\n"
                              "for c in msp.query('CIRCLE'):\n"
                              "    print('circle', [round(v, 6) + 0.0 for v in (*c.dxf.center, c.dxf.radius)])\n"
                              "for h in msp.query('HATCH'):\n"
                              "    print('hatch', h.dxf.solid_fill, len(h.paths))\n"
                              "for t in msp.query('TEXT'):\n"
                              "    print('text', t.dxf.text, [round(v, 6) + 0.0 for v in t.dxf.insert])\n");
  std::remove(path.c_str());
  EXPECT_EQ(status, 0) << output;
  // The full sorted list is matched, so a leftover custom entity or a seventh line would fail
  // here.
  EXPECT_NE(output.find("types ['ARC', 'CIRCLE', 'HATCH', 'LINE', 'LINE', 'LINE', 'LINE', 'LINE', 'LINE', 'TEXT']"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("arc [7.0, 5.0, 0.0, 3.0, 5.0, 0.0]"), std::string::npos) << output;
  EXPECT_NE(output.find("circle [20.0, 0.0, 0.0, 1.0]"), std::string::npos) << output;
  // The first 1 is the solid fill flag, the second the number of boundary paths.
  EXPECT_NE(output.find("hatch 1 1"), std::string::npos) << output;
  EXPECT_NE(output.find("text AB [0.0, 8.0, 0.0]"), std::string::npos) << output;
}

}  // namespace
