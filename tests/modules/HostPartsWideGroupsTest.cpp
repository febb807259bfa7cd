// The host's polyline and hatch parts of the custom entities built on them refuse a 16-bit
// group beyond 16 bits, as the modules' own parts do, where a 16-bit read would cut it.
#include "WideGroupValues.h"

namespace widegroups {
namespace {

TEST_F(WideGroupValues, TheHostsPolylineAndHatchPartsOfCustomEntitiesRefuseThem) {
  // A bar view reads its polyline part through the record frame, which shows the box.
  expectRefused({"RIRIZURA165.dbx", "reinforcement-barmarks.dxf", "TRV_CRcBMView", "AcDbPolyline", 70});
  // These hand the host part's status back as it is.
  const Reader handWritten[] = {
      {"VOZIDODA165.dbx", "regions.dxf", "TRV_CRegion", "AcDbPolyline", 70},
      {"VOZIDODA165.dbx", "regions.dxf", "TRV_CSecondaryScale", "AcDbPolyline", 70},
      {"VOZIDODA165.dbx", "regions.dxf", "TRV_CMultiplArea", "AcDbPolyline", 70},
      {"TARPLAN165.dbx", "detailing-rectangles.dxf", "TRV_CRectangle", "AcDbPolyline", 70},
      {"TARPLAN165.dbx", "detailing-rectangles.dxf", "TRV_CWoodHatch", "AcDbHatch", 70},
      {"TARPLAN165.dbx", "detailing-rectangles.dxf", "TRV_CWoodHatch", "AcDbHatch", 71},
      {"TARPLAN165.dbx", "detailing-rectangles.dxf", "TRV_CWoodHatch", "AcDbHatch", 72},
      {"TARPLAN165.dbx", "detailing-rectangles.dxf", "TRV_CWoodHatch", "AcDbHatch", 75},
      {"TARPLAN165.dbx", "detailing-rectangles.dxf", "TRV_CWoodHatch", "AcDbHatch", 76},
      {"TARPLAN165.dbx", "detailing-rectangles.dxf", "TRV_CWoodHatch", "AcDbHatch", 77},
      {"TARPLAN165.dbx", "detailing-rectangles.dxf", "TRV_CWoodHatch", "AcDbHatch", 78},
  };
  for (const Reader& r : handWritten) expectRefused(r, true);
}

}  // namespace
}  // namespace widegroups
