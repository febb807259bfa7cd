// Line positioning: its record, the symbol beside its line, the line's arrowheads and edits.
#include "TRV_CPosLine.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostRecordingDraw.h"
#include "PositioningFixture.h"
#include "RecordItems.h"

namespace {

// Fixture for the line tests: addLine puts a line with its symbol into the drawing, and drawn
// collects what viewportDraw emits, so that tests can count strokes.
class PosLine : public PositioningFixture {
 protected:
  // The order of the points matters: the direction from start to end decides on which side the
  // symbol sits.
  AcDbObjectId addLine(const AcGePoint3d& start, const AcGePoint3d& end, const char* label = "5") {
    auto* line = new TRV_CPosLine();
    line->put_StartPoint(start);
    line->put_EndPoint(end);
    return addSymbol(line, label);
  }
  // The recorder is local, so the records are returned by value. The caller keeps the line open
  // for as long as the test needs it.
  static std::vector<HostDrawRecord> drawn(TRV_CPosLine& line) {
    HostRecordingViewportDraw draw;
    line.viewportDraw(&draw);
    return draw.records();
  }
};

TEST_F(PosLine, RoundTripsThroughBothFormatsAndRefusesNewerOrUnmarkedRecords) {
  const AcDbObjectId id = addLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0));
  {
    Opened<TRV_CPosLine> line(id, AcDb::kForWrite);
    line->put_moveSymbol(1);
    line->put_SymbolDist(30.0);
  }
  Opened<TRV_CPosLine> line(id, AcDb::kForRead);
  // The position is compared with that of the source line, not with a worked number, because
  // setSymbolPosition() is not called here after the distance changes.
  auto expectSame = [&](const TRV_CPosLine& read) {
    EXPECT_EQ(read.get_StartPoint(), AcGePoint3d(0, 0, 0));
    EXPECT_EQ(read.get_EndPoint(), AcGePoint3d(100, 0, 0));
    EXPECT_EQ(read.get_moveSymbol(), 1);
    EXPECT_EQ(read.get_SymbolDist(), 30.0);
    EXPECT_EQ(read.get_Position(), line->get_Position());
    EXPECT_EQ(read.get_strLabel(), CString("5"));
  };
  HostDwgItemFiler dwg;
  ASSERT_EQ(line->dwgOutFields(&dwg), Acad::eOk);
  dwg.rewind();
  TRV_CPosLine fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Acad::eOk);
  expectSame(fromDwg);
  HostDxfItemFiler dxf;
  ASSERT_EQ(line->dxfOutFields(&dxf), Acad::eOk);
  dxf.rewind();
  TRV_CPosLine fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Acad::eOk);
  expectSame(fromDxf);

  // The first record has the right group code but version 2, the second a known version under
  // group code 70. A newer version asks for a proxy, while a wrong code is an error.
  for (const auto& [version, code, status] :
       {std::tuple{2, 90, Acad::eMakeMeProxy}, std::tuple{1, 70, Acad::eInvalidDxfCode}}) {
    SCOPED_TRACE(code);
    HostDxfItemFiler damaged;
    // The qualified call bypasses the override and writes just the base class's part, so the
    // line's own part can be made up by hand behind it.
    line->TRV_CPosSymbol::dxfOutFields(&damaged);
    recorditems::writeDxf(damaged, {{100, std::string("TRV_CPosLine")}, {code, recorditems::I32{version}}});
    damaged.rewind();
    TRV_CPosLine read;
    EXPECT_EQ(read.dxfInFields(&damaged), status);
  }
  HostDwgItemFiler newer;
  line->TRV_CPosSymbol::dwgOutFields(&newer);
  // The version directly follows the base part in DWG too, and nothing needs to follow it, since
  // the reader stops there.
  newer.writeUInt32(2);
  newer.rewind();
  TRV_CPosLine read;
  EXPECT_EQ(read.dwgInFields(&newer), Acad::eMakeMeProxy);
}

// A circle of radius r sits r beside the middle, on the side of Normal × direction; at a
// distance from the start when asked.
TEST_F(PosLine, TheSymbolTouchesItsLineFromTheLeft) {
  const AcDbObjectId id = addLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0));
  Opened<TRV_CPosLine> line(id, AcDb::kForWrite);
  double rad = 0, width = 0, height = 0, angle = 0;
  // The radius depends on the label's measured text, so it is asked for and not written as a
  // number. With Normal Z and direction X, Z × X is Y, which puts the symbol at (50, rad).
  line->getRadWidthHeight(rad, width, height, angle);
  EXPECT_NEAR(line->get_Position().x, 50.0, 1e-9);
  EXPECT_NEAR(line->get_Position().y, rad, 1e-9);
  EXPECT_EQ(line->get_Xdir(), AcGeVector3d(1, 0, 0));
  line->put_moveSymbol(1);
  line->put_SymbolDist(20.0);
  // The position is computed anew after both values are set; it then uses distance 20 and gives
  // (20, rad).
  line->setSymbolPosition();
  EXPECT_NEAR(line->get_Position().x, 20.0, 1e-9);
  EXPECT_NEAR(line->get_Position().y, rad, 1e-9);
}

// Two paper millimetres in a drawing, 0.1 m outside one: 2 units and 100 units here.
TEST_F(PosLine, ArrowheadsAreTwoPaperMillimetresOrATenthOfAMetreOutsideADrawing) {
  for (const bool inDrawing : {true, false}) {
    SCOPED_TRACE(inDrawing);
    // This line never enters a drawing, so it gets its style id directly. It is drawn in the
    // second pass.
    TRV_CPosLine loose;
    loose.put_StartPoint(AcGePoint3d(0, 0, 0));
    loose.put_EndPoint(AcGePoint3d(500, 0, 0));
    loose.put_strLabel("5");
    loose.put_PosDictId(m_Standard);
    const double expected = inDrawing ? 2.0 : 100.0;
    std::vector<HostDrawRecord> records;
    if (inDrawing) {
      auto* line = new TRV_CPosLine();
      line->put_StartPoint(AcGePoint3d(0, 0, 0));
      line->put_EndPoint(AcGePoint3d(500, 0, 0));
      // The temporary Opened lives until the end of the full expression, so the line stays open
      // while it is drawn.
      records = drawn(*Opened<TRV_CPosLine>(addSymbol(line), AcDb::kForRead));
    } else {
      records = drawn(loose);
    }
    int barbs = 0;
    for (const HostDrawRecord& r : records) {
      if (r.kind != HostDrawPrimitive::kPolyline || r.points.size() != 2) continue;
      const double length = r.points[0].distanceTo(r.points[1]);
      // The line itself is 500 long and matches neither expected length. Two arrowheads of two
      // strokes leave 4.
      if (std::abs(length - expected) < 1e-9) ++barbs;
    }
    EXPECT_EQ(barbs, 4);
  }
}

// The host draws and saves entities without opening them.
TEST_F(PosLine, DrawsWhileNotOpen) {
  const AcDbObjectId id = addLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0));
  TRV_CPosLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
  // The pointer stays usable after closing because the drawing owns the object. Drawing must
  // therefore not depend on the line being open.
  line->close();
  HostRecordingViewportDraw draw;
  line->viewportDraw(&draw);
  int lines = 0;
  for (const HostDrawRecord& r : draw.records()) lines += r.kind == HostDrawPrimitive::kPolyline;
  EXPECT_EQ(lines, 5);  // the line and four barbs
}

TEST_F(PosLine, WithoutTheCompanionNoGripsNoStretchPointsAndExplodeAnswersOne) {
  const AcDbObjectId id = addLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0));
  Opened<TRV_CPosLine> line(id, AcDb::kForRead);
  AcDbGripDataPtrArray grips;
  line->getGripPoints(grips, 1.0, 1, AcGeVector3d::kZAxis, 0);
  EXPECT_EQ(grips.length(), 0);
  AcGePoint3dArray stretch;
  line->getStretchPoints(stretch);
  EXPECT_EQ(stretch.length(), 0);
  AcDbVoidPtrArray exploded;
  EXPECT_EQ(line->explode(exploded), Acad::eNotImplementedYet);
  // The capture has to exist before list() prints.
  host::CommandLineCapture printed;
  line->list();
  EXPECT_NE(printed.text().find("Startpunkt      : X = 0.000000, Y = 0.000000"), std::string::npos);
  EXPECT_NE(printed.text().find("Endpunkt        : X = 100.000000, Y = 0.000000"), std::string::npos);
}

// Index convention: 0 the whole object, 1 the text lines (with a line 1), then start, end and
// the symbol, which slides along the line.
TEST_F(PosLine, GripAndStretchMovesByIndex) {
  // The second and the fifth row use the same index 1: without a text line it is the start point,
  // which moves to y = 10, and with "T" it is the text lines, so both ends stay. The dist column
  // is checked in the row for index 3 alone.
  const struct {
    const char* top;
    std::vector<int> indices;
    AcGePoint3d start, end;
    double dist;
  } cases[] = {
      {"", {0}, {0, 10, 0}, {100, 10, 0}, 0.0},
      {"", {1}, {0, 10, 0}, {100, 0, 0}, 0.0},
      {"", {2}, {0, 0, 0}, {100, 10, 0}, 0.0},
      {"", {3}, {0, 0, 0}, {100, 0, 0}, 50.0},
      {"T", {1}, {0, 0, 0}, {100, 0, 0}, 0.0},
      {"", {1, 2, 3, 4}, {0, 10, 0}, {100, 10, 0}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.indices.size());
    AcDbIntArray indices;
    for (const int index : c.indices) indices.append(index);
    auto* made = new TRV_CPosLine();
    made->put_StartPoint(AcGePoint3d(0, 0, 0));
    made->put_EndPoint(AcGePoint3d(100, 0, 0));
    made->put_strTxtTop(c.top);
    // Placing the symbol by distance is what gives SymbolDist a meaning when index 3 is moved.
    made->put_moveSymbol(1);
    Opened<TRV_CPosLine> line(addSymbol(made), AcDb::kForWrite);
    ASSERT_EQ(line->moveStretchPointsAt(indices, AcGeVector3d(0, 10, 0)), Acad::eOk);
    EXPECT_EQ(line->get_StartPoint(), c.start);
    EXPECT_EQ(line->get_EndPoint(), c.end);
    if (c.indices == std::vector<int>{3}) {
      // The stretch before this went at right angles to the line and added nothing to the
      // distance. Of this move the 50 along X counts and the 30 across it drops out, so the
      // distance goes from 0 to 50.
      line->moveGripStretchPointsAt(3, AcGeVector3d(50, 30, 0));
      EXPECT_NEAR(line->get_SymbolDist(), c.dist, 1e-9);
    }
  }
}

}  // namespace
