#include "trv_barfunctions.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "AcDbDxfFiler.h"
#include "AcDbObject.h"
#include "TRV_CRcParam.h"
#include "TRV_CRcStyle.h"
#include "gl_tolerances.h"
#include "trv_moduleglue.h"
#include "trv_utilities.h"

int avoidR12DXFOUT(const AcDbObject* object, AcDbDxfFiler* filer) {
  AcDb::AcDbDwgVersion version = AcDb::kDHL_CURRENT;
  AcDb::MaintenanceReleaseVersion maintenance = AcDb::kMReleaseCurrent;
  Acad::ErrorStatus es = filer->dwgVersion(version, maintenance);
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, __LINE__);
  if (version > AcDb::kDHL_1012) return 0;
  es = object->AcDbObject::dxfOutFields(filer);
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, __LINE__);
  return 1;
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
  const double tolerance = step / 10.0;
  const double difference = std::fabs(length - whole);
  const bool equal = difference <= tolerance ||
                     (length != 0.0 && whole != 0.0 && tolerance != 0.0 &&
                      std::fabs(length) * tolerance * 0.01 >= difference);
  if (equal)
    // Lengths beyond the int range cannot be converted as they are.
    text.Format("%d", static_cast<int>(std::clamp(length, static_cast<double>(INT_MIN),
                                                  static_cast<double>(INT_MAX))));
  else
    text.Format("%.8g", trv_round1(length, step));
  return text;
}

const TRV_CRcParam* trvGetRcParam() { return TRV_CRcParam::instance(nullptr); }

TRV_CRcParam* trvGetRcParamNc() { return TRV_CRcParam::instanceNc(nullptr); }
