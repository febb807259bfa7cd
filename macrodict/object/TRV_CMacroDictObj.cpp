#include "TRV_CMacroDictObj.h"

#include "AcDbAuditInfo.h"
#include "AcRxClass.h"
#include "AcRxDictionary.h"

HOST_RX_DEFINE_MEMBERS(TRV_CMacroDictObj)

namespace {

AcRxObject* makeMacroDictObj() { return new TRV_CMacroDictObj(); }

}  // namespace

void TRV_CMacroDictObj::rxInit() { rxInit(nullptr); }

// Stricter than the host's usual registration: any class under the name that is not the one
// this module registered is a clash, also when the module has not registered one yet.
void TRV_CMacroDictObj::rxInit(AppNameChangeFuncPtr appNameChange) {
  const AcRxObject* held = acrxClassDictionary->at("TRV_CMacroDictObj");
  if (gpDesc != nullptr && held == gpDesc) return;
  if (held != nullptr) acrx_abort("Class mismatch");
  gpDesc = newAcRxClass("TRV_CMacroDictObj", "AcDbObject", 25, 76, 0x81, makeMacroDictObj, "TRV_MACRO_DICT_OBJ",
                        "TRV_MacroDict", appNameChange);
  gpDesc->bindDescCache(&gpDesc);
}

TRV_CMacroDictObj::TRV_CMacroDictObj(const TRV_CMacroDictObj& other) : AcDbObject() { copyBlocks(other); }

TRV_CMacroDictObj& TRV_CMacroDictObj::operator=(const TRV_CMacroDictObj& other) {
  if (this != &other) copyBlocks(other);
  return *this;
}

TRV_CMacroDictObj::~TRV_CMacroDictObj() = default;

void TRV_CMacroDictObj::copyBlocks(const TRV_CMacroDictObj& other) {
  m_Kind0 = other.m_Kind0;
  m_Kind1 = other.m_Kind1;
  m_Kind2 = other.m_Kind2;
  m_Kind3 = other.m_Kind3;
  m_MacroKind = other.m_MacroKind;
}

// The host opens objects for write only for an audit that fixes errors, for read for one that
// only checks. The audit changes nothing, so the check neither records undo nor marks the
// object modified.
Acad::ErrorStatus TRV_CMacroDictObj::audit(AcDbAuditInfo* info) {
  if (info != nullptr && info->fixErrors())
    assertWriteEnabled(Adesk::kFalse, Adesk::kFalse);
  else
    assertReadEnabled();
  return AcDbObject::audit(info);
}
