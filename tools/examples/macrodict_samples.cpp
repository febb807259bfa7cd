// The sample of the macro module: one macro dictionary object of each of the four kinds,
// filed under a dictionary of the named objects as the companion application files them. DXF
// keeps the objects with their class and version only: their parameters live in the native
// format alone.
#include "AcDbText.h"
#include "TRV_CMacroDictObj.h"
#include "sample_building.h"

namespace {

using namespace samples;
using namespace TRV_Dorvik;

ciReinf reinforcement(double diameter, double spacing, const char* steel) {
  ciReinf reinf;
  reinf.real1 = diameter;
  reinf.real2 = spacing;
  reinf.real3 = 0.03;
  reinf.flag1 = true;
  reinf.text1 = steel;
  return reinf;
}

ciGeneral general(const char* name, const char* position) {
  ciGeneral data;
  data.flag1 = true;
  data.text1 = name;
  data.text2 = position;
  data.text3 = "sample";
  data.number1 = 1;
  return data;
}

TRV_CMacroDictObj* wallMacro() {
  auto* macro = new TRV_CMacroDictObj();
  macro->m_MacroKind = 0;
  auto& block = macro->m_Kind0;
  block.geo = {6.0, 0.25, 2.8};
  block.wdi = {{0.0, 0.25, 1}, {3.0, 0.3, 2}};
  block.wab = {{1, 0.0, 6.0, 2.8, 0}};
  block.whoe = {{1, 0.0, 2.8, 0.0, false}};
  block.waus = {{1, 2.0, 0.0, 1.0, 2.1, 0.0, true, false}};
  block.reinf[0] = reinforcement(12.0, 0.15, "B500B");
  block.reinf[1] = reinforcement(10.0, 0.2, "B500B");
  block.reinf[2] = reinforcement(8.0, 0.25, "B500A");
  block.general = general("WALL W1", "1");
  block.valueSet.flag1 = true;
  block.valueSet.values = {0.03, 0.03, 0.05, 0.05, 0.0, 0.0};
  block.hook = {2, 0.12};
  return macro;
}

TRV_CMacroDictObj* stairMacro() {
  auto* macro = new TRV_CMacroDictObj();
  macro->m_MacroKind = 1;
  auto& block = macro->m_Kind1;
  block.general = general("STAIR S1", "10");
  block.stairGeo = {12, 0.175, 0.28, 1.2, 0.18, 0.2, 3.08, 2.1, 0.0, 0.0};
  block.stairConnec = {true, 0.2, 0.2, 1, 1, 0.0, 0.0};
  for (int i = 0; i < 6; ++i) block.reinf[i] = reinforcement(10.0 + 2 * (i % 2), 0.15, "B500B");
  return macro;
}

TRV_CMacroDictObj* shaftMacro() {
  auto* macro = new TRV_CMacroDictObj();
  macro->m_MacroKind = 2;
  auto& block = macro->m_Kind2;
  block.general = general("SHAFT P1", "20");
  block.shaftGeo = {2.0, 2.0, 0.2, 0.2, 3.5, 0.25, true};
  block.shaftGeoPump = {0.6, 0.6, 0.5, 0.1, 0.1, 0.0, 0.0, false};
  for (int i = 0; i < 4; ++i) block.reinf[i] = reinforcement(10.0, 0.15, "B500B");
  return macro;
}

TRV_CMacroDictObj* columnMacro() {
  auto* macro = new TRV_CMacroDictObj();
  macro->m_MacroKind = 3;
  auto& block = macro->m_Kind3;
  block.general = general("COLUMN C1", "30");
  block.valueSet.flag1 = true;
  block.valueSet.values[0] = 0.035;
  block.columnGeo = {0.3, 0.3, 2.8, 0.0, 0.0, 4, 0};
  block.reinf = reinforcement(16.0, 0.0, "B500B");
  block.real1 = 0.2;
  block.real2 = 0.6;
  return macro;
}

void buildMacroDrawing(AcDbDatabase& db) {
  addLayer(db, "TEXT", 3);
  append(db, db.modelSpaceId(),
         new AcDbText(AcGePoint3d(0, 0, 0), "MACRO PARAMETERS: WALL, STAIR, SHAFT, COLUMN", AcDbObjectId::kNull, 0.5,
                      0.0),
         "TEXT");
  const char* keys[] = {"W1", "S1", "P1", "C1"};
  TRV_CMacroDictObj* macros[] = {wallMacro(), stairMacro(), shaftMacro(), columnMacro()};
  for (int i = 0; i < 4; ++i) addToDictionary(namedDictionary(db, "TRV_MACROS"), keys[i], macros[i]);
}

const SampleRegistration kSamples("TRV_ZuvarEvuz165", {{"macro-parameters.dxf", buildMacroDrawing, nullptr}});

}  // namespace
