#include "TRV_CDictRcParam.h"

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbHostApplicationServices.h"
#include "AcUt.h"
#include "TRV_CRcParam.h"
#include "trv_barfunctions.h"
#include "trv_messages.h"
#include "trv_moduleglue.h"

HOST_RX_DEFINE_MEMBERS(TRV_CDictRcParam);
HOST_RX_DEFINE_RXINIT(TRV_CDictRcParam, AcDbObject, 25, 76, 0, "TRV_CDictRcParam", "VEDEDERI_ROD");

namespace {
const char* const kSubclass = "TRV_CDictRcParam";
}  // namespace

TRV_CDictRcParam::TRV_CDictRcParam() = default;

TRV_CDictRcParam::~TRV_CDictRcParam() = default;

Acad::ErrorStatus TRV_CDictRcParam::subClose() {
  m_Params.adopt(database());
  return AcDbObject::subClose();
}

Acad::ErrorStatus TRV_CDictRcParam::dwgInFields(AcDbDwgFiler* filer) {
  static bool s_reported = false;
  try {
    assertReadEnabled();
    const Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, __LINE__);
    // A drawing-database engine reads drawings that are not its working database.
    if (acdbHostApplicationServices()->prodcode() == AcDbHostApplicationServices::kProd_AcDb &&
        filer->filerType() == AcDb::kFileFiler && database() != nullptr)
      acdbHostApplicationServices()->setWorkingDatabase(database());
    if (m_Params.readTarget(database())->dwgInFields(filer) == Acad::eMakeMeProxy)
      return Acad::eMakeMeProxy;
    return filer->filerStatus();
  } catch (...) {
    trv_reportCriticalError(s_reported);
    return Acad::eDwgObjectImproperlyRead;
  }
}

Acad::ErrorStatus TRV_CDictRcParam::dwgOutFields(AcDbDwgFiler* filer) const {
  static bool s_reported = false;
  try {
    assertReadEnabled();
    AcDbObject::dwgOutFields(filer);
    m_Params.writeSource(database())->dwgOutFields(filer);
    return filer->filerStatus();
  } catch (...) {
    trv_reportCriticalError(s_reported);
    return Acad::eNotApplicable;
  }
}

// A newer record is passed on as eMakeMeProxy, as the DWG reader does, so that a drawing
// saved again keeps the newer parameters.
Acad::ErrorStatus TRV_CDictRcParam::dxfInFields(AcDbDxfFiler* filer) {
  static bool s_reported = false;
  try {
    assertWriteEnabled();
    if (AcDbObject::dxfInFields(filer) == Acad::eOk && filer->atSubclassData(kSubclass)) {
      if (m_Params.readTarget(database())->dxfInFields(filer) == Acad::eMakeMeProxy)
        return Acad::eMakeMeProxy;
    }
    return filer->filerStatus();
  } catch (...) {
    trv_reportCriticalError(s_reported);
    return Acad::eNotApplicable;
  }
}

Acad::ErrorStatus TRV_CDictRcParam::dxfOutFields(AcDbDxfFiler* filer) const {
  static bool s_reported = false;
  try {
    assertReadEnabled();
    if (avoidR12DXFOUT(this, filer)) return Acad::eOk;
    AcDbObject::dxfOutFields(filer);
    filer->writeString(AcDb::kDxfSubclass, kSubclass);
    m_Params.writeSource(database())->dxfOutFields(filer);
    return filer->filerStatus();
  } catch (...) {
    trv_reportCriticalError(s_reported);
    return Acad::eNotApplicable;
  }
}
