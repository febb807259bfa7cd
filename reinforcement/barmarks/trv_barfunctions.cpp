#include "trv_barfunctions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <strings.h>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbDxfFiler.h"
#include "AcDbObject.h"
#include "AcDbPolyline.h"
#include "AcDbSymbolTableRecord.h"
#include "TRV_CModuleState.h"
#include "TRV_CDocData.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "TRV_CStliTab.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_utilities.h"

namespace {
// Nominal diameter -> real diameter, and -> bar-number text, per drawing.
TRV_CDocData<std::map<double, double>> s_RealDiameters TRV_INIT_RC_GLOBAL(50);
TRV_CDocData<std::map<double, CString>> s_BarNumbers TRV_INIT_RC_GLOBAL(51);

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, line);
}

bool equalWithin(double a, double b, double tolerance) {
  const double difference = std::fabs(a - b);
  return difference <= tolerance || (a != 0.0 && b != 0.0 && tolerance != 0.0 &&
                                     std::fabs(a) * tolerance * 0.01 >= difference);
}

// `path` holds the blocks whose inserts are being counted: a damaged drawing whose block
// inserts itself, directly or through others, adds nothing through that insert instead of
// recursing without end. `known` holds the factors found so far, so that a block reached
// through many inserts of many blocks is counted once; a factor beyond an int stays at its end.
int insertFactor(const AcDbObjectId& blockId, std::vector<AcDbObjectId>& path, std::map<AcDbObjectId, int>& known) {
  if (std::find(path.begin(), path.end(), blockId) != path.end()) return 0;
  if (const auto found = known.find(blockId); found != known.end()) return found->second;
  TRV_DAVTransactionManager scope(blockId.database());
  const AcDbBlockTableRecord* block =
      trvGetObject<AcDbBlockTableRecord>(scope, blockId, AcDb::kForRead, false, 1);
  if (block == nullptr) return 0;
  const char* name = nullptr;
  assertStatus(block->getName(name), __LINE__);
  if (name != nullptr && (strcasecmp(name, "*Model_Space") == 0 ||
                          strcasecmp(name, "*Paper_Space") == 0))
    return 1;
  AcDbObjectIdArray references;
  assertStatus(block->getBlockReferenceIds(references, true, false), __LINE__);
  path.push_back(blockId);
  long long sum = 0;
  for (int i = 0; i < references.length(); ++i) {
    AcDbObject* object = nullptr;
    const Acad::ErrorStatus es = scope->getObject(object, references[i], AcDb::kForRead, false, 1);
    assertStatus(es, __LINE__);
    if (es != Acad::eOk) continue;
    if (const AcDbBlockReference* reference = AcDbBlockReference::cast(object))
      sum = std::min<long long>(sum + insertFactor(reference->ownerId(), path, known), INT_MAX);
  }
  path.pop_back();
  known.emplace(blockId, static_cast<int>(sum));
  return static_cast<int>(sum);
}

// A value of a nominal diameter from the drawing's cache, computed on first use.
template <typename Value, typename Compute>
Value cachedByDiameter(TRV_CDocData<std::map<double, Value>>& cache, double nominal,
                       Compute compute) {
  std::map<double, Value>& values = cache.get();
  if (nominal < 0.0) {
    values.clear();
    return Value();
  }
  // NaN would break the order of the cache; nothing is known of such a diameter.
  if (!std::isfinite(nominal)) return Value();
  auto entry = values.find(nominal);
  if (entry == values.end()) entry = values.emplace(nominal, compute()).first;
  return entry->second;
}

// The installed companion's steel-list table and its row of a nominal diameter (-1 when the
// table lacks it or there is none).
const TRV_CStliTab* companionTable(double nominal, int& row) {
  row = -1;
  const TRV_CStliTab* table = TRV_CModuleState::getProtExt()->getStliTab();
  if (table != nullptr) row = table->typeIdDiam(nominal);
  return table;
}
}  // namespace

int insertFactorOfBlock(const AcDbObjectId& blockId) {
  std::vector<AcDbObjectId> path;
  std::map<AcDbObjectId, int> known;
  return insertFactor(blockId, path, known);
}

const TRV_CRcParam* trvGetRcParam() { return TRV_CRcParam::instance(nullptr); }

TRV_CRcParam* trvGetRcParamNc() { return TRV_CRcParam::instanceNc(nullptr); }

CString getCurrentCmd() {
  if (TRV_CViewObject2ARX* companion = TRV_CModuleState::getViewProtExt())
    return companion->currentCommand();
  return CString();
}

CString trv_GetStr4Block(double length, const TRV_CRcStyle* style, TRV_CNBEnums::Units* unit) {
  const int kind = unit != nullptr ? static_cast<int>(*unit)
                                   : (style != nullptr ? static_cast<int>(style->getUnit()) : 0);
  // Metres and centimetres round to the style's laying-distance step.
  double step = 0.0;
  switch (kind) {
    case TRV_CNBEnums::kMeter: step = style != nullptr ? style->getLayDistRound() : 0.5; break;
    case TRV_CNBEnums::kMillimeter: step = 1.0; break;
    case TRV_CNBEnums::kInch: step = 0.1; break;
    case TRV_CNBEnums::kCentimeter: step = style != nullptr ? style->getLayDistRound() : 1.0; break;
    default: step = 0.0; break;
  }
  length += GL_EPS;
  const double whole = std::floor(length);
  CString text;
  if (std::fabs(length) <= GL_EPS) return text;
  if (equalWithin(length, whole, step / 10.0))
    // The whole number itself: truncating a negative length would print -2 for -3.0. Lengths
    // beyond the int range cannot be converted as they are.
    text.Format("%d", static_cast<int>(std::clamp(whole, static_cast<double>(INT_MIN),
                                                  static_cast<double>(INT_MAX))));
  else
    text.Format("%.8g", trv_round1(length, step));
  return text;
}

double correctStyleUnit(double length, const TRV_CRcStyle* style, int inverse) {
  double factor = 1.0;
  switch (style->getUnit()) {
    case TRV_CNBEnums::kMeter:
    case TRV_CNBEnums::kCentimeter: factor = inverse ? 0.01 : 100.0; break;
    case TRV_CNBEnums::kMillimeter: factor = inverse ? 0.001 : 1000.0; break;
    case TRV_CNBEnums::kInch: factor = inverse ? 0.0254 : 39.37; break;
    default: return length;
  }
  return length * factor;
}

void trvGetLengthInUnit(TRV_CNBEnums::Units unit, double& length, CString& unitName) {
  switch (unit) {
    case TRV_CNBEnums::kMeter: unitName = "m"; break;
    case TRV_CNBEnums::kMillimeter: length *= 1000.0; unitName = "mm"; break;
    case TRV_CNBEnums::kInch: length *= 39.37; unitName = "inch"; break;
    case TRV_CNBEnums::kCentimeter: length *= 100.0; unitName = "cm"; break;
    default: break;
  }
}

double trvRealHookLength(double a, double b, double c, TRV_CNBEnums::HookType type, double e) {
  double length = a * b / 1000.0;
  switch (type) {
    case TRV_CNBEnums::kStdHook:
      length += (b / 1000.0 + e) * 1.73205080757;
      // Down to whole centimetres, with 2 mm to spare.
      length = std::floor(length * 100.0 + 0.2) / 100.0;
      break;
    case TRV_CNBEnums::kAngleHook: length += b / 1000.0 + e; break;
    case TRV_CNBEnums::k180Hook: length += (b / 1000.0 + e) + 2.0 * (c / 1000.0 + e); break;
    default: break;
  }
  return length;
}

double getRealBarDiameter(double nominal) {
  return cachedByDiameter(s_RealDiameters, nominal, [nominal] {
    if (TRV_CModuleState::getProtExt() == nullptr)
      return trvGetRcParamNc()->getSTLIinDWG().getRealDiameter(nominal);
    int row = -1;
    const TRV_CStliTab* table = companionTable(nominal, row);
    double real = nominal;
    CString number;
    if (row >= 0) {
      real = table->diamRealDiameter(row);
      number = table->diamBarNumber(row);
    } else {
      char buffer[64];
      number = trv_ftos(nominal, 0, 2, buffer);
    }
    trvGetRcParamNc()->getSTLIinDWG().addDiameter(nominal, real, number);
    return real;
  });
}

CString getBarNumber(double nominal, const TRV_CRcStyle* style) {
  return cachedByDiameter(s_BarNumbers, nominal, [nominal, style] {
    if (TRV_CModuleState::getProtExt() == nullptr)
      return CString(trvGetRcParamNc()->getSTLIinDWG().getBarNumber(nominal));
    int row = -1;
    const TRV_CStliTab* table = companionTable(nominal, row);
    CString number = row >= 0 ? table->diamBarNumber(row) : trv_GetStr4Block(nominal, style, nullptr);
    // A real diameter of 0 lets the store take it from its built-in list.
    trvGetRcParamNc()->getSTLIinDWG().addDiameter(nominal, 0.0, number);
    return number;
  });
}

int getNrOfArcsInPoly(const AcDbPolyline& polyline) {
  if (!polyline.hasBulges()) return 0;
  int arcs = 0;
  for (unsigned int i = 0; i < polyline.numVerts(); ++i)
    if (polyline.segType(i) == AcDbPolyline::kArc) ++arcs;
  return arcs;
}

CString layingTypeAsStr(TRV_CRcEnums::LayingType type) {
  switch (type) {
    case TRV_CRcEnums::kLT_BV1: return trvLoadString(1437, "Pfeil");
    case TRV_CRcEnums::kLT_BV2: return trvLoadString(23515, "Schr\xE4gstrich");
    case TRV_CRcEnums::kLT_BV3: return trvLoadString(23568, "Zeiger");
    case TRV_CRcEnums::kLT_Harp: return trvLoadString(23488, "Harfe");
    case TRV_CRcEnums::kLT_S1: return trvLoadString(23510, "Schnitt");
    case TRV_CRcEnums::kLT_S1S: return trvLoadString(23511, "Schnitt Schema");
    case TRV_CRcEnums::kLT_VE: return "VE";
    default: return CString();
  }
}

CString getUnitStr() {
  const double factor = TRV_CDrawScaler::getScaleFactor();
  if (equalWithin(100.0, factor, GL_EPS)) return "[cm]";
  if (equalWithin(1000.0, factor, GL_EPS)) return "[mm]";
  return "[m]";
}
