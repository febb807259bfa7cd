// Laid meshes in the numbering they share with the bar marks: registering under corrected
// labels, leaving it again, equality with size harmonisation, stirrup piece counts, re-reading
// a live field, and the sheet's texts.
#include "TRV_CMeshPlaced.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../barmarks/BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "RecordingReinforcement.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshRow.h"
#include "TRV_COStream.h"
#include "TRV_CPM.h"

namespace {

struct Sheet {
  double length;
  double width;
  const char* label;
};

class MeshNumbering : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    registerBarClasses();
    TRV_CAcMeshField::rxInit();
    acrxBuildClassHierarchy();
    TRV_CMeshParam* param = TRV_CMeshParam::instanceNc();
    param->setPrefix("M");
    param->setSuffix("");
    param->setCountMode(TRV_CParamEnums::kNumbers);
    param->setCountVar("1");
  }

  // A field of the type in model space with one row of the sheets (closed, as drawn).
  TRV_CAcMeshField* addField(const char* type, const std::vector<Sheet>& sheets, int stirrup = 0) {
    auto* field = new TRV_CAcMeshField();
    field->getMeshNc().setType(type);
    field->setIsAStirrup(stirrup);
    TRV_CMeshRow& row = (*field)[0];
    row.resize(static_cast<unsigned>(sheets.size()));
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      row[static_cast<int>(i)]->initGeoPL(nullptr, &sheets[i].length, &sheets[i].width);
      row[static_cast<int>(i)]->setLabelSubLabel({sheets[i].label, ""});
    }
    testsupport::appendEntityId(m_db->modelSpaceId(), field);
    return field;
  }

  // A stirrup bar mark registered as its own registration does (in the mesh numbering).
  TRV_CBarMark* addStirrupMark(const char* label, const char* type, bool lengthwise, double smLength) {
    auto* mark = new TRV_CBarMark();
    mark->setLabelSubLabel({label, ""});
    mark->setSMTypeDBX(type);
    mark->setSMLongDBX(lengthwise);
    mark->setSMLength(smLength);
    testsupport::appendEntityId(m_db->modelSpaceId(), mark);
    EXPECT_EQ(mark->correctPM(0), 1);
    return mark;
  }

  static std::vector<std::string> labelsInOrder() {
    std::vector<std::string> labels;
    TRV_CPM<TRV_CMeshBarBase>* positions = trv_getPM()->start();
    while (positions->nextLabel() != 0) labels.emplace_back(positions->current()->getLabelSubLabel().first);
    return labels;
  }
};

// Equal sheets share a label, a label in use by another size gives the next free one, a stirrup
// sheet joins its bar mark and one without an extract waits; an empty label is never counted.
TEST_F(MeshNumbering, NumberingADrawingWithBarMarksAndLaidMeshesGivesTheirLabels) {
  TRV_CBarMark* mark = addStirrupMark("M3", "Q257", true, 0.5);
  TRV_CAcMeshField* plain = addField("Q188A", {{5.0, 2.15, "M1"}, {5.0, 2.15, "M5"}, {3.0, 2.15, "M1"}, {4.0, 2.15, ""}});
  TRV_CAcMeshField* stirrup = addField("Q257-B", {{2.0, 1.5, "M3"}, {2.0, 1.5, "M7"}}, 1);
  for (int pass = 0; pass < 2; ++pass) {  // a second drawing changes nothing
    SCOPED_TRACE(pass);
    EXPECT_EQ(plain->correctPM(nullptr), 1);
    EXPECT_EQ(stirrup->correctPM(nullptr), 1);

    struct Expected {
      const TRV_CMeshPlaced* sheet;
      const char* label;
      int registered;
      TRV_CNBEnums::MBView view;
    };
    const TRV_CMeshRow& row = (*plain)[0];
    const TRV_CMeshRow& stirrupRow = (*stirrup)[0];
    const Expected expected[] = {
        {row[0], "M1", 1, TRV_CNBEnums::kPosTypeSize},
        {row[1], "M1", 1, TRV_CNBEnums::kPosType},  // joins the equal sheet
        {row[2], "M2", 1, TRV_CNBEnums::kPosTypeSize},
        {row[3], "", 0, TRV_CNBEnums::kPosTypeSize},
        {stirrupRow[0], "M3", 1, TRV_CNBEnums::kPosType},  // its bar mark came first
        {stirrupRow[1], "M7", 0, TRV_CNBEnums::kUndefined},
    };
    for (const Expected& e : expected) {
      SCOPED_TRACE(e.label);
      EXPECT_EQ(std::string(e.sheet->getLabel()), e.label);
      EXPECT_EQ(trv_getPM()->contains(const_cast<TRV_CMeshPlaced*>(e.sheet)), e.registered);
      EXPECT_EQ(e.sheet->getPlDataId().m_MBView, e.view);
    }
    EXPECT_EQ(row.getRwDataId().m_MBView, TRV_CNBEnums::kPosTypeSize);  // the field's first row
    EXPECT_EQ(labelsInOrder(), (std::vector<std::string>{"M1", "M2", "M3"}));
    EXPECT_EQ(trv_getPM()->countOf({"M3", ""}), 2);
    EXPECT_EQ(stirrup->getExtract(), mark);
    // The long stirrup mesh counts its width by the stirrup-mesh length: 1.5 / 0.5.
    EXPECT_DOUBLE_EQ(stirrup->getTotalNr({"M3", ""}), 3.0);
    const TRV_CMeshBarBase& asPosition = *stirrupRow[0];
    EXPECT_DOUBLE_EQ(asPosition.getRealMulti(""), 3.0);
  }
  EXPECT_EQ(boxes(), 0u);
}

// A stirrup-mesh length of 0, unset or not finite, or a sheet of no size, counts no
// pieces instead of an infinite or negative number.
TEST_F(MeshNumbering, AStirrupSheetWithoutAUsableLengthCountsNoPieces) {
  struct Case {
    double smLength;
    double width;
    double pieces;
  };
  const Case cases[] = {{0.5, 1.5, 3.0},       {0.0, 1.5, 0.0},        {-3.4028234663852886e38, 1.5, 0.0},
                        {1e-12, 1.5, 0.0},     {INFINITY, 1.5, 0.0},   {NAN, 1.5, 0.0},
                        {0.5, -3.4028234663852886e38, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.smLength);
    TRV_CBarMark* mark = addStirrupMark("M4", "Q257", true, c.smLength);
    TRV_CAcMeshField* field = addField("Q257-B", {{2.0, c.width, "M4"}}, 1);
    field->correctPM(nullptr);
    const double pieces = field->getTotalNr({"M4", ""});
    EXPECT_TRUE(std::isfinite(pieces));
    EXPECT_DOUBLE_EQ(pieces, c.pieces);
    field->resize(0);
    trv_getPM()->remove(mark);
  }
}

// A sheet never stays in the numbering under a label or size it no longer has, nor once it is
// gone; the sanitizers see a stale entry when the numbering is walked afterwards.
TEST_F(MeshNumbering, ASheetLeavesTheNumberingWhenItsLabelOrSizeChangesOrItGoes) {
  struct Case {
    const char* name;
    std::function<void(TRV_CAcMeshField&, TRV_CMeshPlaced&)> change;
    int stays;
  };
  const double same = 5.0, longer = 6.0;
  const Case cases[] = {
      {"same size", [&](TRV_CAcMeshField&, TRV_CMeshPlaced& s) { s.initGeoPL(nullptr, &same, nullptr); }, 1},
      {"longer", [&](TRV_CAcMeshField&, TRV_CMeshPlaced& s) { s.initGeoPL(nullptr, &longer, nullptr); }, 0},
      {"wider", [&](TRV_CAcMeshField&, TRV_CMeshPlaced& s) { s.initGeoPL(nullptr, nullptr, &longer); }, 0},
      {"relabelled", [](TRV_CAcMeshField&, TRV_CMeshPlaced& s) { s.setLabelSubLabel({" M9 ", " g "}); }, 0},
      {"erased", [](TRV_CAcMeshField&, TRV_CMeshPlaced& s) { EXPECT_EQ(s.subErase(true), Acad::eOk); }, 0},
      {"unerased",
       [](TRV_CAcMeshField&, TRV_CMeshPlaced& s) {
         s.subErase(true);
         EXPECT_EQ(s.subErase(false), Acad::eOk);
       },
       1},
      {"row emptied", [](TRV_CAcMeshField& f, TRV_CMeshPlaced&) { f[0].resize(0); }, -1},
      {"rows gone", [](TRV_CAcMeshField& f, TRV_CMeshPlaced&) { f.resize(0); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRV_CAcMeshField* field = addField("Q188A", {{5.0, 2.0, "M1"}});
    field->correctPM(nullptr);
    TRV_CMeshPlaced& sheet = *(*field)[0][0];
    ASSERT_EQ(trv_getPM()->contains(&sheet), 1);
    c.change(*field, sheet);
    if (c.stays >= 0) {
      EXPECT_EQ(trv_getPM()->contains(&sheet), c.stays);
    }
    for (const std::string& label : labelsInOrder()) EXPECT_FALSE(label.empty());
    EXPECT_EQ(trv_getPM()->countOf({"M1", ""}), c.stays == 1 ? 1 : -1);
    if (field->getSize() > 0 && (*field)[0].getSize() > 0) field->resize(0);
  }
  TRV_CAcMeshField* field = addField("Q188A", {{5.0, 2.0, "M1"}});
  (*field)[0][0]->setLabelSubLabel({"  M9 ", " g\t"});
  EXPECT_EQ((*field)[0][0]->getLabelSubLabel(), (TRV_LabelPair{"M9", "g"}));
  EXPECT_EQ(boxes(), 0u);
}

// Reading a record into a live field replaces its sheets, holes and numbering entries: the
// old sheets leave the numbering as they go, and no duplicate is left behind (the leak check
// sees what is not deleted).
TEST_F(MeshNumbering, ReadingALiveFieldTwiceLeavesNoDuplicateInTheNumbering) {
  TRV_CAcMeshField* field = addField("Q188A", {{5.0, 2.0, "M1"}, {5.0, 2.0, "M1"}});
  field->setRectangular(0);
  auto* hole = new AcDbPolyline();
  hole->addVertexAt(0, AcGePoint2d(1, 1));
  hole->addVertexAt(1, AcGePoint2d(2, 1));
  hole->addVertexAt(2, AcGePoint2d(2, 2));
  field->getPolyMeshDataNc().addHole(hole);
  field->resize(2);
  field->correctPM(nullptr);
  ASSERT_EQ(trv_getPM()->countOf({"M1", ""}), 2);  // the new row's sheet has no label

  AcDbObject* opened = nullptr;  // read again as undo and entity modification do
  ASSERT_EQ(acdbOpenAcDbObject(opened, field->objectId(), AcDb::kForWrite), Acad::eOk);
  HostDwgItemFiler dwg;
  HostDxfItemFiler dxf;
  ASSERT_EQ(field->dwgOutFields(&dwg), Acad::eOk);
  ASSERT_EQ(field->dxfOutFields(&dxf), Acad::eOk);
  for (int read = 0; read < 4; ++read) {
    SCOPED_TRACE(read);
    if (read % 2 == 0) {
      dwg.rewind();
      ASSERT_EQ(field->dwgInFields(&dwg), Acad::eOk);
    } else {
      dxf.rewind();
      ASSERT_EQ(field->dxfInFields(&dxf), Acad::eOk);
    }
    EXPECT_EQ(trv_getPM()->countOf({"M1", ""}), -1);  // the sheets read register when drawn
    ASSERT_EQ(field->getSize(), 2);
    EXPECT_EQ((*field)[0].getSize(), 2);
    EXPECT_EQ(field->getPolyMeshData().getNrOfHoles(), 1);
    field->correctPM(nullptr);
    EXPECT_EQ(trv_getPM()->countOf({"M1", ""}), 2);
  }
  field->close();
  EXPECT_EQ(boxes(), 0u);
}

// Equality: the equality tolerances in a rectangular field, the similarity ones in a polygonal
// field, where similar sheets grow to the larger size with the companion installed; stirrup
// sheets compare their length or width by their extract.
TEST_F(MeshNumbering, SheetsCompareByTheirFieldsTolerancesAndTheirExtract) {
  TRV_CMeshParam* param = TRV_CMeshParam::instanceNc();
  param->setTolEqLong(3);
  param->setTolEqCross(3);
  param->setTolSimLong(5);
  param->setTolSimCross(5);
  param->setUseLike4Poly(1);
  struct Case {
    int rectangular;
    bool companion;
    Sheet b;
    int equal;
    double aLength, aWidth, bLength, bWidth;  // afterwards
  };
  const Case cases[] = {
      {1, true, {5.04, 2.0, "M1"}, 0, 5.0, 2.0, 5.04, 2.0},    // 0.04 beyond 3 %
      {1, true, {5.02, 2.0, "M1"}, 1, 5.0, 2.0, 5.02, 2.0},    // equal, each keeps its size
      {0, false, {5.04, 2.03, "M1"}, 1, 5.0, 2.0, 5.04, 2.03},  // similar, nobody to harmonise
      {0, true, {5.04, 2.03, "M1"}, 1, 5.04, 2.03, 5.04, 2.03},
      {0, true, {5.06, 2.0, "M1"}, 0, 5.0, 2.0, 5.06, 2.0},    // beyond 5 %
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rectangular << c.companion << c.b.length);
    std::optional<companion::InstalledMeshField> meshField;
    if (c.companion) meshField.emplace();
    TRV_CAcMeshField* field = addField("Q188A", {{5.0, 2.0, "M1"}, c.b});
    field->setRectangular(c.rectangular);
    TRV_CMeshPlaced& a = *(*field)[0][0];
    TRV_CMeshPlaced& b = *(*field)[0][1];
    EXPECT_EQ(a == b, c.equal);
    EXPECT_DOUBLE_EQ(a.getRealLength(), c.aLength);
    EXPECT_DOUBLE_EQ(a.getRealWidth(), c.aWidth);
    EXPECT_DOUBLE_EQ(b.getRealLength(), c.bLength);
    EXPECT_DOUBLE_EQ(b.getRealWidth(), c.bWidth);
  }

  // Stirrup sheets: the long mesh compares lengths, the other one widths, each by the
  // longitudinal tolerance.
  for (const bool lengthwise : {true, false}) {
    SCOPED_TRACE(lengthwise);
    TRV_CBarMark* mark = addStirrupMark(lengthwise ? "M5" : "M6", "Q257", lengthwise, 0.5);
    const char* label = lengthwise ? "M5" : "M6";
    TRV_CAcMeshField* field = addField("Q257-B", {{2.0, 1.5, label}, {2.0, 1.0, label}, {1.0, 1.5, label}}, 1);
    field->correctPM(nullptr);
    const TRV_CMeshRow& row = (*field)[0];
    EXPECT_EQ(*row[0] == *row[1], lengthwise ? 1 : 0);
    EXPECT_EQ(*row[0] == *row[2], lengthwise ? 0 : 1);
    field->resize(0);
    trv_getPM()->remove(mark);
  }
}

// A stirrup sheet without an extract takes over the label the companion changed its label to;
// it registers when the new label has an extract, and keeps the label even when it has none.
TEST_F(MeshNumbering, ALabelChangedByTheCompanionFindsTheStirrupSheetsExtract) {
  TRV_CBarMark* mark = addStirrupMark("M8", "Q257", true, 0.5);
  TRV_CAcMeshField::addLabel2Change({{"M8", ""}, {"M2", ""}});
  TRV_CAcMeshField::addLabel2Change({{"M6", ""}, {"M3", ""}});
  struct Case {
    const char* label;
    const char* taken;
    int registered;
  };
  for (const Case& c : {Case{"M2", "M8", 1}, Case{"M3", "M6", 0}, Case{"M4", "M4", 0}}) {
    SCOPED_TRACE(c.label);
    TRV_CAcMeshField* field = addField("Q257-B", {{2.0, 1.5, c.label}}, 1);
    TRV_CMeshPlaced& sheet = *(*field)[0][0];
    field->correctPM(nullptr);
    EXPECT_EQ(std::string(sheet.getLabel()), c.taken);
    EXPECT_EQ(trv_getPM()->contains(&sheet), c.registered);
    EXPECT_EQ(sheet.getExtract(), c.registered != 0 ? mark : nullptr);
  }
  TRV_CAcMeshField::clearLabels2Change();
}

TEST_F(MeshNumbering, TheSheetsLineAndDumpNameItsValues) {
  TRV_CAcMeshField* field = addField("Q188A", {{5.0, 2.15, "M1"}});
  field->getMeshNc().setMaterial("B500A");
  const TRV_CMeshPlaced& sheet = *(*field)[0][0];
  trvBeep.del();
  trvBeep << sheet;
  const std::string dump = trvBeep.getStr();
  trvBeep.del();
  EXPECT_EQ(dump.rfind("\nOffset:         ", 0), 0u) << dump;
  for (const char* line : {"\nReal length: 5.000000", "\nReal width:2.150000", "\nPosition:           \"M1\"",
                           "\nMultiplier:      1", "\nText:               "})
    EXPECT_NE(dump.find(line), std::string::npos) << line;

  trvBeep << (*field)[0];
  const std::string row = trvBeep.getStr();
  trvBeep.del();
  EXPECT_EQ(row.rfind("\nOffset vector:  ", 0), 0u) << row;
  EXPECT_NE(row.find("\nLayed meshes:   \nLayed mesh Nr.:  1\nOffset:         "), std::string::npos) << row;

  host::CommandLineCapture output;
  EXPECT_EQ(sheet.printInfo(0, nullptr), 1);
  EXPECT_EQ(output.text(), "\tType : Q188A   \tL/W : 5.00/2.15\tB500A\n");
}

}  // namespace
