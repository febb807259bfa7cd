// Drawings made by an independent DXF library (python3-ezdxf), read and drawn: a spline known
// only by fit points and tangents follows the library's own interpolation, and an MTEXT's
// inline formats reach the SVG run by run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "AcDbSymbolTableRecord.h"
#include "AcDbDatabase.h"
#include "AcDbSpline.h"
#include "AcGePoint2d.h"
#include "AcGeVector2d.h"
#include "DrawingFile.h"
#include "EzdxfAudit.h"
#include "SvgRenderer.h"

namespace {

// Fit points, tangents and the MTEXT of the drawing; ezdxf prints its own curve through the
// fit points ("at <fraction of the parameter range> x y z").
const char* const kMakeDrawing = R"(
from ezdxf.math import fit_points_to_cad_cv
fit = [(0, 0, 0), (3, 4, 0), (7, 3, 0), (10, 8, 0), (14, 5, 0)]
tangents = [(1, 1, 0), (1, -2, 0)]
made = ezdxf.new('R2010')
msp = made.modelspace()
spline = msp.add_spline(fit_points=fit)
spline.dxf.start_tangent = tangents[0]
spline.dxf.end_tangent = tangents[1]
msp.add_mtext('{\\H2.5;\\C1;Big} plain \\c16711680;blue', dxfattribs={'char_height': 1, 'insert': (0, -10)})
made.saveas(sys.argv[1] + '.made.dxf')
curve = fit_points_to_cad_cv(fit, tangents=tangents)
for k in range(21):
    p = curve.point(curve.max_t * k / 20)
    print('at', k / 20, p.x, p.y, p.z)
)";

struct EzdxfDrawing : ::testing::Test {
  void SetUp() override {
    if (!testsupport::ezdxfAvailable())
      GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf (Debian package python3-ezdxf)";
    // ezdxf reads an empty drawing of ours first; the script then writes its own beside it.
    static int serial = 0;
    base = ::testing::TempDir() + "ezdxf_drawing_" + std::to_string(getpid()) + "_" + std::to_string(++serial) + ".dxf";
    AcDbDatabase empty;
    std::string error;
    ASSERT_TRUE(saveDrawing(empty, base, error)) << error;
    ASSERT_EQ(testsupport::ezdxfAudit(base, output, kMakeDrawing), 0) << output;
    HostReadReport report;
    db = openDrawing(base + ".made.dxf", report);
    ASSERT_NE(db, nullptr);
  }
  void TearDown() override {
    std::remove(base.c_str());
    std::remove((base + ".made.dxf").c_str());
  }

  AcDbSpline* firstSpline() {
    auto* space = static_cast<AcDbBlockTableRecord*>(db->modelSpaceId().hostObject());
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    AcDbSpline* spline = nullptr;
    for (; !it->done() && spline == nullptr; it->step()) {
      AcDbObjectId id;
      it->getEntityId(id);
      spline = AcDbSpline::cast(id.hostObject());
    }
    delete it;
    return spline;
  }

  std::string base;
  std::string output;
  std::unique_ptr<AcDbDatabase> db;
};

// The attributes of an element's start tag.
std::map<std::string, std::string> attributes(const std::string& tag) {
  std::map<std::string, std::string> out;
  static const std::regex attribute(R"(([\w:-]+)="([^"]*)\")");
  for (std::sregex_iterator it(tag.begin(), tag.end(), attribute), end; it != end; ++it) out[(*it)[1]] = (*it)[2];
  return out;
}

TEST_F(EzdxfDrawing, SplineByFitPointsFollowsTheLibrarysInterpolation) {
  AcDbSpline* spline = firstSpline();
  ASSERT_NE(spline, nullptr);
  ASSERT_EQ(spline->numControlPoints(), 0);  // fit data alone: the curve is the host's to make
  double start = 0.0, end = 0.0;
  ASSERT_EQ(spline->getStartParam(start), Acad::eOk);
  ASSERT_EQ(spline->getEndParam(end), Acad::eOk);
  std::istringstream lines(output);
  int compared = 0;
  for (std::string word; lines >> word;) {
    if (word != "at") continue;
    double fraction = 0.0;
    AcGePoint3d expected;
    lines >> fraction >> expected.x >> expected.y >> expected.z;
    AcGePoint3d p;
    ASSERT_EQ(spline->getPointAtParam(start + (end - start) * fraction, p), Acad::eOk);
    EXPECT_NEAR(p.distanceTo(expected), 0.0, 1e-6) << "at " << fraction;
    ++compared;
  }
  EXPECT_EQ(compared, 21) << output;
}

TEST_F(EzdxfDrawing, SvgHasTheSmoothSplineThroughEveryFitPointAndTheTextRuns) {
  std::string svg, error;
  ASSERT_TRUE(renderModelSpaceSvg(*db, svg, error)) << error;

  // The spline: one path with every fit point among many vertices (a first point, then steps).
  static const std::regex outline(R"re(<path d="M([^"A]*)")re");
  std::vector<std::string> outlines;
  for (std::sregex_iterator it(svg.begin(), svg.end(), outline), end; it != end; ++it) outlines.push_back((*it)[1]);
  ASSERT_EQ(outlines.size(), 1u) << svg;
  std::replace(outlines[0].begin(), outlines[0].end(), 'l', ' ');
  std::replace(outlines[0].begin(), outlines[0].end(), ',', ' ');
  std::vector<AcGePoint2d> vertices;
  std::istringstream steps(outlines[0]);
  for (double dx = 0, dy = 0; steps >> dx >> dy;)
    vertices.push_back(vertices.empty() ? AcGePoint2d(dx, dy) : vertices.back() + AcGeVector2d(dx, dy));
  EXPECT_GE(vertices.size(), 4u * 16u);
  for (const AcGePoint2d fitPoint : {AcGePoint2d(0, 0), AcGePoint2d(3, -4), AcGePoint2d(7, -3), AcGePoint2d(10, -8),
                                     AcGePoint2d(14, -5)})
    EXPECT_TRUE(std::any_of(vertices.begin(), vertices.end(),
                            [&](const AcGePoint2d& v) { return v.distanceTo(fitPoint) < 1e-9; }))
        << fitPoint.x << "," << fitPoint.y;

  // The text: a run per format, each with its height and colour.
  static const std::regex text(R"((<text [^>]*>)([^<]*)</text>)");
  std::map<std::string, std::map<std::string, std::string>> runs;
  for (std::sregex_iterator it(svg.begin(), svg.end(), text), end; it != end; ++it)
    runs[(*it)[2]] = attributes((*it)[1]);
  ASSERT_EQ(runs.size(), 3u) << svg;
  EXPECT_EQ(runs["Big"]["font-size"], "2.5");
  EXPECT_EQ(runs["Big"]["fill"], "#ff0000");
  EXPECT_EQ(runs[" plain "]["font-size"], "1");
  EXPECT_EQ(runs["blue"]["font-size"], "1");
  EXPECT_EQ(runs["blue"]["fill"], "#0000ff");
}

}  // namespace
