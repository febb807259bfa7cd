// The mesh type as a value: what a type built without the companion holds, the type name
// without a stirrup ending, the dump and the check of a filled type.
#include "TRV_CMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../barmarks/BarMarkValueFixture.h"
#include "HostMessageBoxes.h"
#include "RecordingReinforcement.h"
#include "TRV_CBarMark.h"
#include "TRV_COStream.h"

namespace {

class MeshType : public BarMarkValueFixture {};

const double kUnset = -3.4028234663852886e38;

TEST_F(MeshType, WithoutTheCompanionOnlyTheSizesAndRulesGiven) {
  const TRV_CMesh empty;
  EXPECT_TRUE(empty.getType().IsEmpty());
  EXPECT_TRUE(empty.getMaterial().IsEmpty());
  for (int direction : {0, 1}) {
    EXPECT_EQ(empty.getAs(direction), kUnset);
    EXPECT_EQ(empty.getLapLength(direction), kUnset);
    EXPECT_EQ(empty.getDiameter(direction), kUnset);
  }
  EXPECT_EQ(empty.getMaxLength(), kUnset);
  EXPECT_EQ(empty.onlyAsFullMesh(), 0);
  EXPECT_EQ(empty.kindOfMesh(), TRV_CNBEnums::kStandardMesh);

  const CString type("Q188A");
  const double length = 6.0;
  const int whole = 1;
  const TRV_CNBEnums::KindOfMesh list = TRV_CNBEnums::kListMesh;
  const TRV_CMesh given(&type, nullptr, &length, nullptr, &whole, &list);
  EXPECT_TRUE(given.getType().IsEmpty());  // the companion names the type
  EXPECT_EQ(given.getMaxLength(), 6.0);
  EXPECT_EQ(given.getMaxWidth(), kUnset);
  EXPECT_EQ(given.onlyAsFullMesh(), 1);
  EXPECT_EQ(given.kindOfMesh(), TRV_CNBEnums::kListMesh);

  // With the companion the value constructor asks it once; copies do not.
  companion::InstalledMeshField meshField;
  const TRV_CMesh asked(&type, nullptr, &length, nullptr);
  const TRV_CMesh copy(asked);
  TRV_CMesh assigned;
  const std::size_t calls = meshField.calls().size();
  assigned = asked;
  EXPECT_EQ(meshField.calls().size(), calls);
  EXPECT_EQ(std::count(meshField.calls().begin(), meshField.calls().end(), "initMesh"), 2);
}

TEST_F(MeshType, TheNakedTypeLosesTheEndingOfItsStirrupMark) {
  registerBarClasses();
  struct Case {
    const char* type;
    const char* smType;  // "" makes no stirrup mark
    bool smLong;
    bool withMark;
    const char* naked;
  };
  const Case cases[] = {
      {"Q257-B", "Q257", true, true, "Q257"},    {"Q257-B", "Q257", false, true, "Q257-B"},
      {"Q257-BT", "Q257", false, true, "Q257"},  {"Q257-BT", "Q257", true, true, "Q257-BT"},
      {"Q257-BT", "", false, true, "Q257-BT"},   {"Q257-B", "", true, false, "Q257-B"},
      {"-B", "Q257", true, true, ""},            {"B", "Q257", true, true, "B"},
      {"Q257-b", "Q257", true, true, "Q257-b"},  // the ending is compared with its case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TRV_CMesh mesh;
    mesh.setType(c.type);
    TRV_CBarMark mark;
    if (*c.smType != '\0') mark.setSMTypeDBX(c.smType);
    mark.setSMLongDBX(c.smLong);
    EXPECT_EQ(std::string(mesh.getTypeNaked(c.withMark ? &mark : nullptr)), c.naked);
  }
}

TEST_F(MeshType, TheDumpNamesEveryValueInTheModulesTexts) {
  TRV_CMesh mesh;
  mesh.setType("Q188A");
  mesh.setMaterial("B500A");
  trvBeep.del();
  trvBeep << mesh;
  const std::string text = trvBeep.getStr();
  trvBeep.del();
  EXPECT_EQ(text.rfind("\nType:               Q188A\nMax. Length:        ", 0), 0u) << text;
  for (const char* line : {"\nMax. Width:       ", "\nlongitudinal:               ", "\ntransversal:               ",
                           "\nOverlapping length in X: ", "\nOverlapping length in Y: ",
                           "\nMaterial:          B500A", "\nOnly complete meshes: NO"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_NE(text.back(), '\n');  // the caller ends the line
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(MeshType, TheCheckAcceptsMinusOneAsACrossSectionOnly) {
  // A filled type through its record: the catalogue values as the companion would give them.
  const auto boxesFor = [&](double as0) {
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    const CString type("Q188A");
    const double size = 2.0;
    TRV_CMesh filled(&type, nullptr, &size, &size);
    filled.setType("Q188A");
    filled.setAs(0, as0);
    filled.setAs(1, 1.88);
    filled.setLapLength(0, 0.3);
    filled.setLapLength(1, 0.3);
    filled.check();
    return boxes();
  };
  EXPECT_EQ(boxesFor(1.88), 0u);
  EXPECT_EQ(boxesFor(-1.0), 0u);
  EXPECT_EQ(boxesFor(-0.5), 1u);
}

}  // namespace
