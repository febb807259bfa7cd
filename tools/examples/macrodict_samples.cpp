// The sample of the macro module: one macro dictionary object of each of the four kinds,
// filed under a dictionary of the named objects as the companion application files them. DXF
// keeps the objects with their class and version only: their parameters live in the native
// format alone.
#include <cstddef>
#include <string>
#include <vector>

#include "AcDbText.h"
#include "TRV_CMacroDictObj.h"
#include "sample_building.h"

namespace {

using namespace samples;
using namespace TRV_Dorvik;

// Fills four macro objects with fixed sample values, describes each in lines of text and files the
// objects in the drawing. Each builder sets m_MacroKind and fills the one block belonging to that
// kind; listMacro later chooses the block to read by the same number, so the two must agree.
// buildMacroDrawing runs the whole path, from building through listing and filing to the sheet
// that shows the collected lines.
ciReinf reinforcement(double diameter, double spacing, const char* steel) {
  ciReinf reinf;
  reinf.real1 = diameter;
  reinf.real2 = spacing;
  // The same value for every set; barsOf prints it as the cover, but only for bars that have a
  // spacing.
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

// Returns a bare pointer, as the other three builders do; the object stays with the caller until
// buildMacroDrawing files it.
TRV_CMacroDictObj* wallMacro() {
  auto* macro = new TRV_CMacroDictObj();
  macro->m_MacroKind = 0;
  auto& block = macro->m_Kind0;
  block.geo = {6.0, 0.25, 2.8};
  // Two entries here and one in waus below are listed as "2 thicknesses, 1 openings": the listing
  // counts them and shows none of their values.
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
  // The values depend on one another: 12 x 0.175 = 2.1 and 11 x 0.28 = 3.08, so a change to the
  // steps has to carry through to both.
  block.stairGeo = {12, 0.175, 0.28, 1.2, 0.18, 0.2, 3.08, 2.1, 0.0, 0.0};
  block.stairConnec = {true, 0.2, 0.2, 1, 1, 0.0, 0.0};
  // The diameters alternate over the six sets: 10, 12, 10, 12, 10, 12.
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
  // No spacing, so these bars are listed by diameter and steel alone; their number, 4, comes from
  // columnGeo.
  block.reinf = reinforcement(16.0, 0.0, "B500B");
  block.real1 = 0.2;
  block.real2 = 0.6;
  return macro;
}

// The format follows printf, where four percent signs leave two, so the text carries %%c, the
// drawing code for the diameter sign. Diameter 12 at 0.15 gives "%%c12 at 0.15 m B500B, cover
// 0.030 m".
std::string barsOf(const ciReinf& reinf) {
  if (reinf.real2 <= 0.0) return listed("%%%%c%.0f %s", reinf.real1, static_cast<const char*>(reinf.text1));
  return listed("%%%%c%.0f at %.2f m %s, cover %.3f m", reinf.real1, reinf.real2, static_cast<const char*>(reinf.text1),
                reinf.real3);
}

// What one macro holds: a heading of its kind and key, its name and position, its main sizes
// and the bars it gives (entries without a diameter give none).
template <std::size_t kBars>
void listMacro(std::vector<std::string>& lines, const char* kind, const char* key, const ciGeneral& general,
               const std::vector<std::string>& sizes, const ciReinf (&bars)[kBars]) {
  lines.push_back(listed("%s %s:", kind, key));
  lines.push_back(
      listed("%s, position %s", static_cast<const char*>(general.text1), static_cast<const char*>(general.text2)));
  lines.insert(lines.end(), sizes.begin(), sizes.end());
  for (const ciReinf& reinf : bars)
    if (reinf.real1 > 0) lines.push_back("bars " + barsOf(reinf));
}

// The lines of one macro, read back from its object.
void listMacro(const char* key, const TRV_CMacroDictObj& macro, std::vector<std::string>& lines) {
  // The default branch takes kind 3 and also any number other than 0, 1 and 2, reading m_Kind3 for
  // it.
  switch (macro.m_MacroKind) {
    case 0: {
      const auto& wall = macro.m_Kind0;
      listMacro(lines, "Wall", key, wall.general,
                {listed("%.2f m long, %.2f m thick, %.2f m high", wall.geo.real1, wall.geo.real2, wall.geo.real3),
                 listed("%zu thicknesses, %zu openings", wall.wdi.size(), wall.waus.size())},
                wall.reinf);
      break;
    }
    case 1: {
      const auto& stair = macro.m_Kind1;
      listMacro(lines, "Stair", key, stair.general,
                {listed("%d steps of %.3f x %.2f m, %.2f m wide", static_cast<int>(stair.stairGeo.number1),
                        stair.stairGeo.real1, stair.stairGeo.real2, stair.stairGeo.real3)},
                stair.reinf);
      break;
    }
    case 2: {
      const auto& shaft = macro.m_Kind2;
      listMacro(lines, "Shaft", key, shaft.general,
                {listed("%.2f x %.2f m, walls %.2f m, %.2f m deep", shaft.shaftGeo.real1, shaft.shaftGeo.real2,
                        shaft.shaftGeo.real3, shaft.shaftGeo.real5),
                 listed("pump sump %.2f x %.2f m, %.2f m deep", shaft.shaftGeoPump.real1, shaft.shaftGeoPump.real2,
                        shaft.shaftGeoPump.real3)},
                shaft.reinf);
      break;
    }
    default: {
      const auto& column = macro.m_Kind3;
      // A column has a single set, while the shared listMacro takes a reference to an array and
      // deduces its length; the copy into an array of one satisfies that.
      const ciReinf bars[1] = {column.reinf};
      listMacro(lines, "Column", key, column.general,
                {listed("%.2f x %.2f m, %.2f m high, %d bars", column.columnGeo.real1, column.columnGeo.real2,
                        column.columnGeo.real3, static_cast<int>(column.columnGeo.number1))},
                bars);
      break;
    }
  }
}

void buildMacroDrawing(AcDbDatabase& db) {
  addLayer(db, "TEXT", 3);
  append(db, db.modelSpaceId(),
         new AcDbText(AcGePoint3d(0, 0, 0), "MACRO PARAMETERS: WALL, STAIR, SHAFT, COLUMN", AcDbObjectId::kNull, 0.5,
                      0.0),
         "TEXT");
  // Keys and macros are paired by index, so both arrays must keep the same order and the length of
  // 4 used by the loops.
  const char* keys[] = {"W1", "S1", "P1", "C1"};
  TRV_CMacroDictObj* macros[] = {wallMacro(), stairMacro(), shaftMacro(), columnMacro()};
  // The objects draw nothing: the sheet lists what each holds.
  std::vector<std::string> lines;
  // Listing comes first, while the objects are still held here; the next loop hands them over to
  // the dictionary.
  for (int i = 0; i < 4; ++i) listMacro(keys[i], *macros[i], lines);
  for (int i = 0; i < 4; ++i) addToDictionary(namedDictionary(db, "TRV_MACROS"), keys[i], macros[i]);
  listingSheet(db, "MACRO PARAMETERS", lines);
}

// Constructed before main runs, so the sample is known when main asks for it. The module name must
// be in the module list, or main reports it and writes no samples.
const SampleRegistration kSamples("TRV_ZuvarEvuz165", {{"macro-parameters.dxf", buildMacroDrawing, nullptr}});

}  // namespace
