#include "TRV_CStyleText.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbSymbolTable.h"
#include "trv_recorditems.h"
#include "trv_styleelementname.h"

namespace {

// The assertion box names the style elements' source by this.
constexpr const char* kSource = "msobjdbx";
constexpr long kLineWeightSince = 401;

}  // namespace

Acad::ErrorStatus TRV_CStyleText::dwgInFields(AcDbDwgFiler* filer, long version,
                                              AcDbTextStyleTable* table,
                                              const CString& replacement, CString& lastMissing,
                                              int& repeatCount) {
  TRV_DwgItemReader in(filer, kSource);
  CString stored;
  in.readString(stored);
  if (in.ok()) {
    const bool missing = table != nullptr && !table->has(stored);
    m_Textstyle = trvCheckStyleElementName(stored, missing, 268, "Textstil", replacement,
                                           lastMissing, repeatCount);
  }
  // The table was handed over for this record: it is closed even when the name was not read.
  if (table != nullptr) trvCheckFiling(table->close(), kSource);
  in.readDouble(m_Height);
  in.readInt16(m_Color);
  in.readDouble(m_Factor);
  if (version >= kLineWeightSince) in.readInt16(m_LineWeight);
  return in.status();
}

Acad::ErrorStatus TRV_CStyleText::dwgOutFields(AcDbDwgFiler* filer) const {
  trvCheckFiling(filer->writeString(m_Textstyle), kSource);
  trvCheckFiling(filer->writeDouble(m_Height), kSource);
  trvCheckFiling(filer->writeInt16(m_Color), kSource);
  trvCheckFiling(filer->writeDouble(m_Factor), kSource);
  trvCheckFiling(filer->writeInt16(static_cast<Adesk::Int16>(m_LineWeight)), kSource);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CStyleText::dxfInFields(AcDbDxfFiler* filer, long version) {
  TRV_DxfItemReader in(filer, kSource);
  in.readString(m_Textstyle);
  in.readDouble(m_Height);
  in.readInt16(m_Color);
  in.readDouble(m_Factor);
  if (version >= kLineWeightSince) in.readInt16(m_LineWeight);
  return in.status();
}

Acad::ErrorStatus TRV_CStyleText::dxfOutFields(AcDbDxfFiler* filer) const {
  trvCheckFiling(filer->writeString(trvDxfCode(1), m_Textstyle), kSource);
  trvCheckFiling(filer->writeDouble(trvDxfCode(40), m_Height), kSource);
  trvCheckFiling(filer->writeInt16(trvDxfCode(70), m_Color), kSource);
  trvCheckFiling(filer->writeDouble(trvDxfCode(40), m_Factor), kSource);
  trvCheckFiling(filer->writeInt16(trvDxfCode(70), static_cast<Adesk::Int16>(m_LineWeight)), kSource);
  return filer->filerStatus();
}
