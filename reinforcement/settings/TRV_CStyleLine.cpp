#include "TRV_CStyleLine.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbSymbolTable.h"
#include "trv_moduleglue.h"
#include "trv_recorditems.h"
#include "trv_styleelementname.h"

namespace {

// The assertion box names the style elements' source by this.
constexpr const char* kSource = "msobjdbx";
constexpr long kLineWeightSince = 200;

// Loaded at the first construction and kept while the module is loaded, so the language
// of that moment decides the default of every later record.
const CString& defaultLinetype() {
  static const CString linetype = trvLoadString(4, "AUSGEZOGEN");
  return linetype;
}

}  // namespace

TRV_CStyleLine::TRV_CStyleLine() : m_Linetype(defaultLinetype()) {}

Acad::ErrorStatus TRV_CStyleLine::dwgInFields(AcDbDwgFiler* filer, long version,
                                              AcDbLinetypeTable* table,
                                              const CString& replacement, CString& lastMissing,
                                              int& repeatCount) {
  TRV_DwgItemReader in(filer, kSource);
  CString stored;
  in.readString(stored);
  if (!in.ok()) return in.status();
  const bool missing = table != nullptr && !table->has(stored);
  m_Linetype = trvCheckStyleElementName(stored, missing, 1036, "Linientyp", replacement,
                                        lastMissing, repeatCount);
  in.readInt16(m_Color);
  in.readDouble(m_Length);
  if (version >= kLineWeightSince) in.readInt16(m_LineWeight);
  return in.status();
}

Acad::ErrorStatus TRV_CStyleLine::dwgOutFields(AcDbDwgFiler* filer) const {
  trvCheckFiling(filer->writeString(m_Linetype), kSource);
  trvCheckFiling(filer->writeInt16(m_Color), kSource);
  trvCheckFiling(filer->writeDouble(m_Length), kSource);
  trvCheckFiling(filer->writeInt16(static_cast<Adesk::Int16>(m_LineWeight)), kSource);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CStyleLine::dxfInFields(AcDbDxfFiler* filer, long version) {
  TRV_DxfItemReader in(filer, kSource);
  in.readString(m_Linetype);
  in.readInt16(m_Color);
  in.readDouble(m_Length);
  if (version >= kLineWeightSince) in.readInt16(m_LineWeight);
  return in.status();
}

Acad::ErrorStatus TRV_CStyleLine::dxfOutFields(AcDbDxfFiler* filer) const {
  trvCheckFiling(filer->writeString(trvDxfCode(1), m_Linetype), kSource);
  trvCheckFiling(filer->writeInt16(trvDxfCode(70), m_Color), kSource);
  trvCheckFiling(filer->writeDouble(trvDxfCode(40), m_Length), kSource);
  trvCheckFiling(filer->writeInt16(trvDxfCode(70), static_cast<Adesk::Int16>(m_LineWeight)), kSource);
  return filer->filerStatus();
}
