// The grid axis's and the hatch-curve reactor's own 16-bit groups beyond 16 bits: refused
// as damaged, not cut to their low half.
#include "WideGroupValues.h"

namespace widegroups {
namespace {

TEST_F(WideGroupValues, TheAxisAndHatchCurveRecordsRefuseThem) {
  const Reader readers[] = {
      {"TRVIAXIS165.dbx", "axes.dxf", "TRV_CAxis", "TRV_AXIS", 71},
      {"TRVIAXIS165.dbx", "axes.dxf", "TRV_CAxis", "TRV_AXIS", 72},
      {"TARPLAN165.dbx", "detailing-rectangles.dxf", "TRVIhatchCurveReactor", "TRVIhatchCurveReactor", 71},
      {"TARPLAN165.dbx", "detailing-rectangles.dxf", "TRVIhatchCurveReactor", "TRVIhatchCurveReactor", 72},
      {"TARPLAN165.dbx", "detailing-rectangles.dxf", "TRVIhatchCurveReactor", "TRVIhatchCurveReactor", 73},
      {"TARPLAN165.dbx", "detailing-rectangles.dxf", "TRVIhatchCurveReactor", "TRVIhatchCurveReactor", 74},
      {"TARPLAN165.dbx", "detailing-rectangles.dxf", "TRVIhatchCurveReactor", "TRVIhatchCurveReactor", 75},
      {"TARPLAN165.dbx", "detailing-rectangles.dxf", "TRVIhatchCurveReactor", "TRVIhatchCurveReactor", 76},
  };
  for (const Reader& r : readers) expectRefused(r);
}

}  // namespace
}  // namespace widegroups
