#include "TRV_CMacroDictObj.h"

#include "AcDbAuditInfo.h"
#include "AcRxClass.h"

HOST_RX_DEFINE_MEMBERS(TRV_CMacroDictObj)
HOST_RX_DEFINE_RXINIT(TRV_CMacroDictObj, AcDbObject, 25, 76, 0x81, "TRV_MACRO_DICT_OBJ", "TRV_MacroDict")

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

Acad::ErrorStatus TRV_CMacroDictObj::audit(AcDbAuditInfo* info) {
  assertWriteEnabled();
  return AcDbObject::audit(info);
}
