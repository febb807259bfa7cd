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

TRV_CDictParam::~TRV_CDictParam() { delete m_pPending; }

TRV_CMeshParam* TRV_CDictParam::readTarget() {
  adoptPending();
  if (database() != nullptr) return TRV_CMeshParam::instanceNc(database());
  if (m_pPending == nullptr) m_pPending = new TRV_CMeshParam(nullptr);
  return m_pPending;
}

const TRV_CMeshParam* TRV_CDictParam::writeSource() const {
  adoptPending();
  if (database() == nullptr && m_pPending != nullptr) return m_pPending;
  return TRV_CMeshParam::instance(database());
}

void TRV_CDictParam::adoptPending() const {
  AcDbDatabase* db = database();
  if (m_pPending == nullptr || db == nullptr) return;
  if (db == acdbHostApplicationServices()->workingDatabase()) TRV_CMeshParam::assertWriteEnabled();
  TRV_CMeshParam*& slot = TRV_CMeshParam::ms_pInstance.get(db);
  delete slot;
  slot = m_pPending;
  slot->setDatabase(db);
  m_pPending = nullptr;
}

Acad::ErrorStatus TRV_CDictParam::subClose() {
  adoptPending();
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
    const Acad::ErrorStatus es = readTarget()->dwgInFields(filer, database());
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
    writeSource()->dwgOutFields(filer);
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
      if (readTarget()->dxfInFields(filer) == Acad::eMakeMeProxy)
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
    writeSource()->dxfOutFields(filer);
    return filer->filerStatus();
  } catch (...) {
    trv_reportCriticalError(reported);
    return Acad::eNotApplicable;
  }
}
