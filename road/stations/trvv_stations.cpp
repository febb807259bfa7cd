#include "trvv_stations.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbUcs.h"
#include "TRV_CV164StCrSect.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"
#include "trv_regionlookups.h"
#include "trvv_profilevalues.h"

namespace {

constexpr const char* kSource = "TRVVUTIL_DBX";
// Metres this close below the next unit carry into it.
constexpr double kCarry = 1e-7;
// What the scale lookup answers where no carrier gives a ratio.
constexpr double kNoRatio = 1e10;
constexpr double kNoRatioTolerance = 2.220446049250313e-10;
constexpr double kNoRatioRelative = 2.220446049250313e-12;

AcDbDatabase* workingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// A precision taken from the drawing or the caller, kept where a format can take it.
int usablePrecision(int precision) { return std::clamp(precision, 0, 16); }

CString stationText(const char* format, double units, int precision, double metres) {
  CString text;
  text.Format(format, units, precision, metres);
  return text;
}

// The factor from radians to the drawing's angular units.
double angleFactor() {
  const AcDbDatabase* db = workingDatabase();
  switch (db != nullptr ? db->aunits() : 0) {
    case 0: return 57.29577951308232;
    case 2: return 63.66197723675813;
    default: return 1.0;
  }
}

// The object under `key` of the dictionary opened in scope, or null: a key that is missing
// or an object that does not open ends the lookup.
AcDbObject* openEntry(TRV_DAVTransactionManager& scope, const AcDbDictionary* dictionary, const char* key) {
  AcDbObjectId id;
  if (dictionary == nullptr || dictionary->getAt(key, id) != Acad::eOk) return nullptr;
  AcDbObject* object = nullptr;
  const Acad::ErrorStatus es = scope.getObject(object, id, AcDb::kForRead, true, 1);
  if (es != Acad::eOk) {
    trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    return nullptr;
  }
  return object;
}

}  // namespace

void trvv_station_real2cstr(double station, CString& text, int precision, int hecto) {
  if (precision == kTrvvFromDrawing) precision = workingDatabase() != nullptr ? workingDatabase()->luprec() : 4;
  precision = usablePrecision(precision);
  const double a = std::fabs(station);
  double k = std::floor(a);
  double m = (a - k) * 1000.0;
  double h = std::floor(a * 10.0) / 10.0;
  double n = (a - h) * 1000.0;
  if (1000.0 - m < kCarry) {
    k += 1.0;
    m = 0.0;
  }
  if (100.0 - n < kCarry) {
    h += 0.1;
    n = 0.0;
  }
  const bool negative = station < 0.0;
  const CString kilometres = stationText(negative ? "-%.0f+%.*f" : "%.0f+%.*f", k, precision, m);
  const CString hectometres = stationText(negative ? "-%.1f+%.*f" : "%.1f+%.*f", h, precision, n);
  if (hecto == kTrvvFromDrawing) hecto = trv_getStationInHektoFrom0001STCS();
  text = hecto == 1 ? hectometres : kilometres;
}

// A station without a key (not finite, or beyond an int's millimetres) is clamped to the
// range rather than converted past it; readers refuse such stations (trvv_station_hasKey).
int trvv_station_real2sword(double station) {
  const double y = station * 1000000.0;
  if (std::isnan(y)) return 0;
  const double f = std::floor(y);
  const double key = y - f < 0.5 ? f : std::ceil(y);
  return static_cast<int>(std::clamp(key, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

bool trvv_station_hasKey(double station) {
  const double y = std::ceil(station * 1000000.0);
  return std::isfinite(y) && y >= static_cast<double>(INT_MIN) && y <= static_cast<double>(INT_MAX);
}

void trvv_angleInAunitsToRad(double angle, double& radians) { radians = angle / angleFactor(); }

void trvv_angleInRadToAunits(double radians, double& angle) { angle = radians * angleFactor(); }

double trvv_GetNmForPoint(const AcGePoint3d& point) {
  const double world[3] = {point.x, point.y, point.z};
  double ucs[3] = {point.x, point.y, point.z};
  if (acdbWcs2Ucs(world, ucs, Adesk::kFalse) != Adesk::kTrue)
    trvAssertFailed("acdbWcs2Ucs(asDblArray(point), asDblArray(pointUCS), Adesk::kFalse) == Adesk::kTrue",
                    kSource, __LINE__);
  const double ratio = trv_nm_checkEnt(ucs, 0, nullptr);
  const double off = std::fabs(ratio - kNoRatio);
  if (off <= kNoRatioTolerance || off <= kNoRatioRelative * std::fabs(ratio)) return 1.0;
  return ratio;
}

int trv_getStationInHektoFrom0001STCS() {
  AcDbDatabase* db = workingDatabase();
  if (db == nullptr) return 0;
  TRV_DAVTransactionManager scope(db);
  AcDbObject* root = nullptr;
  const Acad::ErrorStatus es = scope.getObject(root, db->namedObjectsDictionaryId(), AcDb::kForRead, false, 1);
  if (es != Acad::eOk) {
    trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    return 0;
  }
  // Something else than a dictionary or a definition under these keys counts as none.
  const auto* tarplanv = AcDbDictionary::cast(openEntry(scope, AcDbDictionary::cast(root), "TARPLANV"));
  const auto* stcs = AcDbDictionary::cast(openEntry(scope, tarplanv, "STCS"));
  const auto* first = TRV_CV164StCrSect::cast(openEntry(scope, stcs, "0001"));
  return first != nullptr && first->getBoolHektoOption() ? 1 : 0;
}

void trvv_registerOrdinate(TRV_OrdinateMap& ordinates, double station, const AcGePoint3d& position,
                           double value) {
  const int key = trvv_station_real2sword(station);
  if (ordinates.count(key) != 0) return;
  ORDINATE_VALUE& entry = ordinates[key];
  trvv_station_real2cstr(station, entry.stationText, kTrvvFromDrawing, kTrvvFromDrawing);
  entry.position = position;
  entry.crossFall = value;
}
