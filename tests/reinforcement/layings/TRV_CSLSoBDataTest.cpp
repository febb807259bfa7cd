// Label angle per viewport of layings: the record in both formats, and DWG angles brought
// into one turn.
#include "TRV_CSLSoBData.h"

#include <gtest/gtest.h>

#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "HostMessageBoxes.h"
#include "RecordItems.h"
#include "gl_tolerances.h"

using namespace recorditems;

// Writes one angle through both filers, expecting a single item of code 40 from each, then reads a
// negative angle back through both, where only the DWG path changes it.
TEST(LayingLabelData, RecordsOneAngleAndTurnsDwgAnglesIntoOneTurn) {
  // The message log is shared static state, so entries left by earlier tests would break the
  // empty-log check at the end.
  host::MessageBoxes::reset();
  TRV_CSLSoBData data;
  EXPECT_EQ(data.getAngle4Block(), 0.0);
  data.setAngle4Block(1.25);
  HostDwgItemFiler dwg;
  HostDxfItemFiler dxf;
  ASSERT_EQ(data.dwgOutFields(&dwg), Acad::eOk);
  ASSERT_EQ(data.dxfOutFields(&dxf), Acad::eOk);
  expectSameItems(dwg, std::vector<Item>{{40, 1.25}});
  expectSameItems(dxf, std::vector<Item>{{40, 1.25}});

  const double outside = -GL_PI / 2;
  HostDwgItemFiler dwgIn;
  writeItems(dwgIn, std::vector<Item>{{40, outside}});
  HostDxfItemFiler dxfIn;
  writeItems(dxfIn, std::vector<Item>{{40, outside}});
  TRV_CSLSoBData fromDwg, fromDxf;
  EXPECT_EQ(fromDwg.dwgInFields(&dwgIn, 807), Acad::eOk);
  EXPECT_EQ(fromDxf.dxfInFields(&dxfIn, 807), Acad::eOk);
  // One full turn is added: -π/2 + 2π = 1.5π, compared with a tolerance because the sum rounds.
  EXPECT_NEAR(fromDwg.getAngle4Block(), 1.5 * GL_PI, 1e-12);
  // DXF input keeps the angle exactly as filed, negative included.
  EXPECT_EQ(fromDxf.getAngle4Block(), outside);
  EXPECT_TRUE(host::MessageBoxes::log().empty());
}
