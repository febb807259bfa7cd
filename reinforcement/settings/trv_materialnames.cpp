/*
 * Derives steel material names and shape-form names from the current settings. The bar and mesh
 * steel names share one test on the mesh parameters' steel-list table, while the shape conversions
 * use two separate tables that must be kept in step by hand. Converting back is not always exact:
 * form 25 gives "12", which reads back as 24.
 */
#include "trv_materialnames.h"

#include <cstring>

#include "AcUt.h"
#include "TRV_CMeshParam.h"
#include "TRV_CRcParam.h"
#include "trv_moduleglue.h"

namespace {
constexpr const char* kUserSource = "\\src\\b\\DBX\\NBUSERDBX";
}  // namespace

namespace {
// Asks the mesh parameters at every call and caches nothing, so a changed table name takes effect
// at once. Upper and lower case count.
bool usesTable43() {
  return std::strcmp(TRV_CMeshParam::instance(nullptr)->getUsedStliTab(), "trvstli_43.tab") == 0;
}
}  // namespace

void trv_bmmatrDBX(CString& material) { material = usesTable43() ? "550M" : "500M"; }

void trv_bsmatrDBX(CString& material) { material = usesTable43() ? "550S" : "500S"; }

// The buffer must hold at least 5 chars: four for the text and one for the terminating null.
char* trv_bbmatrDBX(char* buffer) {
  std::strcpy(buffer, "B 25");
  return buffer;
}

// ---- shape names ----

namespace {

// Names by form; null for the forms without one (9, 10). Form 40 depends on the norm.
constexpr const char* kShapeNames[] = {
    "B1", "B2", "B3", "C1", "C2", "C3", "D1", "E2", "X1", nullptr, nullptr, "D2", "E1", "E3",
    "B4", "D3", "D3a", "A1", "A2", "A3", "A4", "VE", "00", "11", "12", "12", "13", "15",
    "21", "25", "26", "31", "33", "41", "44", "46", "51", "67", "77", "99"};
// Also the length of kShapeNames, whose indices run from 0 to 39, so it serves as the bound in
// trvGetShapeAsStr.
constexpr int kFormWithNormName = 40;

// The order in which names are tried: "12" finds 24 before 25.
constexpr struct {
  const char* name;
  int form;
} kNameLookup[] = {{"A1", 17}, {"A2", 18}, {"A3", 19}, {"A4", 20}, {"B1", 0},  {"B2", 1},  {"B3", 2},
                   {"B4", 14}, {"C1", 3},  {"C2", 4},  {"C3", 5},  {"D1", 6},  {"D2", 11}, {"D3", 15},
                   {"D3a", 16}, {"E1", 12}, {"E2", 7},  {"E3", 13}, {"VE", 21}, {"X1", 8},  {"00", 22},
                   {"11", 23}, {"12", 24}, {"13", 26}, {"15", 27}, {"21", 28}, {"25", 29}, {"26", 30},
                   {"31", 31}, {"33", 32}, {"41", 33}, {"44", 34}, {"46", 35}, {"51", 36}, {"67", 37},
                   {"77", 38}, {"99", 39}};

}  // namespace

CString trvGetShapeAsStr(TRV_CNBEnums::ShapeForm form) {
  const int value = static_cast<int>(form);
  if (value == kFormWithNormName)
    return TRV_CRcParam::instance()->getNorm4Shape() != 0 ? "99-3D" : "X3D";
  // The range is tested before indexing; forms 9 and 10 pass it but hold null and fall through to
  // the assertion.
  if (value >= 0 && value < kFormWithNormName && kShapeNames[value] != nullptr) return kShapeNames[value];
  trvAssertFailed("0", kUserSource, 253);
  return "Never to reach!";
}

TRV_CNBEnums::ShapeForm trvGetStrAsShape(const CString& name) {
  if (name.IsEmpty()) return static_cast<TRV_CNBEnums::ShapeForm>(21);
  for (const auto& entry : kNameLookup)
    if (std::strcmp(name, entry.name) == 0) return static_cast<TRV_CNBEnums::ShapeForm>(entry.form);
  // Form 10 has no name, so passing this result to trvGetShapeAsStr raises the assertion box.
  return static_cast<TRV_CNBEnums::ShapeForm>(10);
}

