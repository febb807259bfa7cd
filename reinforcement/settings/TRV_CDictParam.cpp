// The holder object of the mesh parameters and its records.
#include "TRV_CDictParam.h"

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbHostApplicationServices.h"
#include "TRV_CMeshParam.h"
#include "trv_messages.h"
#include "trv_recorditems.h"

// The source name the assertion boxes of this file's records show.
constexpr const char* kSource = "TRV_CDictParam.cpp";
constexpr TRV_FilingCheck check(kSource);

HOST_RX_DEFINE_MEMBERS(TRV_CDictParam);
HOST_RX_DEFINE_RXINIT(TRV_CDictParam, AcDbObject, 25, 76, 0, "TRV_CDictParam", "VEDEDERI_ROD");

namespace {
const char* const kSubclass = "TRV_CDictParam";
}  // namespace

TRV_CDictParam::TRV_CDictParam() = default;

TRV_CDictParam::~TRV_CDictParam() = default;

Acad::ErrorStatus TRV_CDictParam::subClose() {
  m_Params.adopt(database());
  return AcDbObject::subClose();
}

Acad::ErrorStatus TRV_CDictParam::dwgInFields(AcDbDwgFiler* filer) {
  static bool reported = false;
  try {
    assertWriteEnabled();
    AcDbObject::dwgInFields(filer);
    AcDbHostApplicationServices* services = acdbHostApplicationServices();
    // A database-engine host reads drawings that are not the working one.
    if (services->prodcode() == AcDbHostApplicationServices::kProd_AcDb &&
        filer->filerType() == AcDb::kFileFiler && database() != nullptr)
      services->setWorkingDatabase(database());
    const Acad::ErrorStatus es = m_Params.readTarget(database())->dwgInFields(filer, database());
    return es == Acad::eMakeMeProxy ? es : filer->filerStatus();
  } catch (...) {
    trv_reportCriticalError(reported);
    return Acad::eNotApplicable;
  }
}

Acad::ErrorStatus TRV_CDictParam::dwgOutFields(AcDbDwgFiler* filer) const {
  static bool reported = false;
  try {
    assertReadEnabled();
    AcDbObject::dwgOutFields(filer);
    m_Params.writeSource(database())->dwgOutFields(filer);
    return filer->filerStatus();
  } catch (...) {
    trv_reportCriticalError(reported);
    return Acad::eNotApplicable;
  }
}

Acad::ErrorStatus TRV_CDictParam::dxfInFields(AcDbDxfFiler* filer) {
  static bool reported = false;
  try {
    assertWriteEnabled();
    if (AcDbObject::dxfInFields(filer) == Acad::eOk && filer->atSubclassData(kSubclass)) {
      // A newer record stays a proxy here too, so that saving does not replace it.
      if (m_Params.readTarget(database())->dxfInFields(filer) == Acad::eMakeMeProxy)
        return Acad::eMakeMeProxy;
    }
    return filer->filerStatus();
  } catch (...) {
    trv_reportCriticalError(reported);
    return Acad::eNotApplicable;
  }
}

Acad::ErrorStatus TRV_CDictParam::dxfOutFields(AcDbDxfFiler* filer) const {
  static bool reported = false;
  try {
    assertReadEnabled();
    AcDbObject::dxfOutFields(filer);
    check(filer->writeString(AcDb::kDxfSubclass, kSubclass));
    m_Params.writeSource(database())->dxfOutFields(filer);
    return filer->filerStatus();
  } catch (...) {
    trv_reportCriticalError(reported);
    return Acad::eNotApplicable;
  }
}
