// Which line or text record of the mesh style each drawing element of a mesh takes in each
// mesh view: every record gets a colour of its own, and the colour on the draw context shows
// the record applied (256, ByLayer, where none applies).
#include "trv_meshtextstyles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "HostRecordingDraw.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshRow.h"
#include "TRV_CMeshStyle.h"

namespace {

// Finds out which style record a drawing helper applied by reading the colour it left on a
// recording draw context. SetUp gives line record i the colour 100 + i and text record i the
// colour 150 + i; lineRecord and textRecord turn a colour back into the index, which the tests
// compare with a table of elements by views. The line helpers get the style and the view as
// arguments, whereas the text helpers get a laid mesh and depend on the style and view set on its
// field.
constexpr int kNone = -1;
// Also the colour a fresh recorder reports, so a helper that applies no record can be told from
// one that does.
constexpr Adesk::UInt16 kUntouched = 256;

class MeshTextStyles : public testing::Test {
 protected:
  void SetUp() override {
    TRV_CAcMeshField::rxInit();
    TRV_CMeshStyle::rxInit();
    acrxBuildClassHierarchy();
    m_previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(m_db);
    // Line record i has colour 100 + i and length i + 1; text record i colour 150 + i.
    for (int kind = 0; kind < TRV_CMeshStyle::kNrOfLines; ++kind) {
      // A line record is copied, changed and stored again with setMSLine; without that last step
      // the style would keep its old colour. Text records are changed in place.
      TRV_CStyleLine line = m_style.getMSLine(kind);
      line.m_Color = static_cast<Adesk::Int16>(100 + kind);
      // The lap lines use records 2 and 10, whose lengths become 3.0 and 11.0, so neither can be
      // mistaken for the fallback of 10.0.
      line.m_Length = kind + 1.0;
      m_style.setMSLine(kind, line);
    }
    for (int kind = 0; kind < TRV_CMeshStyle::kNrOfTexts; ++kind)
      m_style.getMSText(kind).m_Color = static_cast<Adesk::Int16>(150 + kind);
    m_field.setMeshStyle(&m_style);
  }
  void TearDown() override {
    // The field was given the address of m_style, so the link is cut before the fixture's members
    // are destroyed.
    m_field.setMeshStyle(nullptr);
    acdbHostApplicationServices()->setWorkingDatabase(m_previous);
    delete m_db;
  }

  // Colour 108 gives record 8, and the untouched colour gives kNone.
  static int lineRecord(Adesk::UInt16 color) { return color == kUntouched ? kNone : color - 100; }
  static int textRecord(Adesk::UInt16 color) { return color == kUntouched ? kNone : color - 150; }

  AcDbDatabase* m_db = new AcDbDatabase();
  AcDbDatabase* m_previous = nullptr;
  TRV_CMeshStyle m_style;
  TRV_CAcMeshField m_field;
  // Declared after m_field, whose address it takes, so the row is built after the field and
  // destroyed before it.
  TRV_CMeshRow m_row{&m_field};
};

TEST_F(MeshTextStyles, EachLineElementTakesItsRecordPerView) {
  using Apply = std::function<void(AcGiCommonDraw*, TRV_CNBEnums::MeshView)>;
  struct Case {
    const char* element;
    Apply apply;
    int records[6];  // views 0 to 5
  };
  // A reference, not a copy: the change made to m_style further down has to show in the last lap
  // length check.
  const TRV_CMeshStyle& style = m_style;
  const Case cases[] = {
      {"bars", [&](AcGiCommonDraw* d, TRV_CNBEnums::MeshView v) { setLCLine(style, d, nullptr, v); },
       {0, 8, 13, kNone, kNone, kNone}},
      {"excess", [&](AcGiCommonDraw* d, TRV_CNBEnums::MeshView v) { setLCExcess(style, d, nullptr, v); },
       {6, 12, kNone, kNone, kNone, kNone}},
      {"laps", [&](AcGiCommonDraw* d, TRV_CNBEnums::MeshView v) { setLCLapL(style, d, nullptr, v); },
       {2, 10, kNone, kNone, kNone, kNone}},
      {"diagonals", [&](AcGiCommonDraw* d, TRV_CNBEnums::MeshView v) { setLCDiag(style, d, nullptr, v); },
       {1, 9, 14, kNone, kNone, kNone}},
      {"frames", [&](AcGiCommonDraw* d, TRV_CNBEnums::MeshView v) { setLCFrame(style, d, nullptr, v); },
       {3, 11, 16, 22, 19, kNone}},
      {"arrows", [&](AcGiCommonDraw* d, TRV_CNBEnums::MeshView) { setLCArrow(style, d, nullptr); },
       {15, 15, 15, 15, 15, 15}},
  };
  for (const Case& c : cases) {
    for (int view = 0; view < 6; ++view) {
      SCOPED_TRACE(std::string(c.element) + " " + std::to_string(view));
      // A new recorder for each view; a reused one would still carry the colour of the view before
      // and hide a helper that applies nothing.
      HostRecordingWorldDraw draw;
      c.apply(&draw, static_cast<TRV_CNBEnums::MeshView>(view));
      EXPECT_EQ(lineRecord(draw.subEntityTraits().color()), c.records[view]);
    }
  }
  // The lap lines answer their record's length, else 10.0; the arrows theirs.
  EXPECT_DOUBLE_EQ(setLCLapL(style, nullptr, nullptr, static_cast<TRV_CNBEnums::MeshView>(1)), 11.0);
  // View 2 has no lap record, so the fallback answers. The draw context is null in these calls
  // because just the returned length matters.
  EXPECT_DOUBLE_EQ(setLCLapL(style, nullptr, nullptr, static_cast<TRV_CNBEnums::MeshView>(2)), 10.0);
  TRV_CStyleLine unset = m_style.getMSLine(2);
  // This is -FLT_MAX widened to double, the mark for an unset length. Record 2 is the one view 0
  // takes, so the answer drops from 3.0 to the fallback.
  unset.m_Length = -3.4028234663852886e38;
  m_style.setMSLine(2, unset);
  EXPECT_DOUBLE_EQ(setLCLapL(style, nullptr, nullptr, static_cast<TRV_CNBEnums::MeshView>(0)), 10.0);
}

TEST_F(MeshTextStyles, EachTextOfALaidMeshTakesItsRecordPerView) {
  using Apply = std::function<void(const TRV_CMeshPlaced&, AcGiCommonDraw*)>;
  struct Case {
    const char* element;
    Apply apply;
    int records[5];  // views 0 to 4
  };
  // The last argument of getTSLapL chooses between lap and distance: record 5 or 6 in view 0, 13
  // or 14 in view 1, but 20 for both in view 2.
  const Case cases[] = {
      {"position", [](const TRV_CMeshPlaced& p, AcGiCommonDraw* d) { getTSPos(&p, nullptr, d); },
       {0, 8, 15, 30, 22}},
      {"type", [](const TRV_CMeshPlaced& p, AcGiCommonDraw* d) { getTSType(&p, nullptr, d); }, {3, 11, 18, 33, 24}},
      {"size", [](const TRV_CMeshPlaced& p, AcGiCommonDraw* d) { getTSSize(&p, nullptr, d); }, {4, 12, 19, 34, 25}},
      {"text", [](const TRV_CMeshPlaced& p, AcGiCommonDraw* d) { getTSText(&p, nullptr, d); }, {2, 10, 17, 32, 23}},
      {"multiplier", [](const TRV_CMeshPlaced& p, AcGiCommonDraw* d) { getTSMult(p, d); }, {1, 9, 16, 31, kNone}},
      {"laying direction", [](const TRV_CMeshPlaced& p, AcGiCommonDraw* d) { getTSLayDir(p, d); },
       {21, 21, 21, 21, 21}},
      {"lap", [](const TRV_CMeshPlaced& p, AcGiCommonDraw* d) { getTSLapL(p, d, 0); }, {5, 13, 20, kNone, kNone}},
      {"distance", [](const TRV_CMeshPlaced& p, AcGiCommonDraw* d) { getTSLapL(p, d, 1); },
       {6, 14, 20, kNone, kNone}},
  };
  const TRV_CMeshPlaced& placed = *m_row[0];
  for (const Case& c : cases) {
    for (int view = 0; view < 5; ++view) {
      SCOPED_TRACE(std::string(c.element) + " " + std::to_string(view));
      // The helpers take no view argument, so the view is changed on the field that the laid mesh
      // belongs to through m_row.
      m_field.setMeshView(static_cast<TRV_CNBEnums::MeshView>(view));
      HostRecordingWorldDraw draw;
      c.apply(placed, &draw);
      EXPECT_EQ(textRecord(draw.subEntityTraits().color()), c.records[view]);
    }
  }
}

}  // namespace
