// The record of a text kind, filed inside a style's record (v: the style's stored version).
//
//  #  item          DWG      DXF  read when
//  1  text style    String   1    always; in DWG checked against the drawing's text styles
//  2  height        Double   40   always
//  3  colour        Int16    70   always
//  4  width factor  Double   40   always
//  5  lineweight    Int16    70   v >= 401
#include "TRV_CStyleText.h"

#include "AcDbSymbolTable.h"
#include "trv_nestedrecord.h"
#include "trv_styleelementname.h"

struct TRV_CStyleText::Record {
  // The assertion box names the style elements' source by this.
  static constexpr const char* kSource = "msobjdbx";
  static constexpr long kLineWeightSince = 401;

  // `named(read, stored, name)` takes the stored text-style name into the field.
  template <class Io, class Self, class Named = decltype((trvTakeStoredName))>
  static void fields(Io& io, Self& text, Named&& named = trvTakeStoredName) {
    trvStyleElementNameItem(io, text.m_Textstyle, named);
    io.real(40, text.m_Height);
    io.int16(70, text.m_Color);
    io.real(40, text.m_Factor);
    if (!Io::kReading || io.version() >= kLineWeightSince) io.int16(70, text.m_LineWeight);
  }
};

Acad::ErrorStatus TRV_CStyleText::dwgInFields(AcDbDwgFiler* filer, long version, AcDbTextStyleTable* table,
                                              const CString& replacement, CString& lastMissing,
                                              int& repeatCount) {
  TRV_DwgIn io(filer, Record::kSource);
  io.assumeVersion(version);
  bool checked = false;
  Record::fields(io, *this, [&](bool read, const CString& stored, CString& name) {
    if (!read) return;
    name = stored;
    checkTextStyle(table, replacement, lastMissing, repeatCount);
    checked = true;
  });
  // The table was handed over for this record: it is closed even when the name was not read.
  if (!checked && table != nullptr) trvCheckFiling(table->close(), Record::kSource);
  return io.status();
}

void TRV_CStyleText::checkTextStyle(AcDbTextStyleTable* table, const CString& replacement, CString& lastMissing,
                                    int& repeatCount) {
  const bool missing = table != nullptr && !table->has(m_Textstyle);
  m_Textstyle = trvCheckStyleElementName(m_Textstyle, missing, 268, "Textstil", replacement, lastMissing, repeatCount);
  if (table != nullptr) trvCheckFiling(table->close(), Record::kSource);
}

Acad::ErrorStatus TRV_CStyleText::dwgOutFields(AcDbDwgFiler* filer) const { return trvNestedOut<Record>(*this, filer); }
Acad::ErrorStatus TRV_CStyleText::dxfInFields(AcDbDxfFiler* filer, long version) {
  return trvNestedIn<Record>(*this, filer, version);
}
Acad::ErrorStatus TRV_CStyleText::dxfOutFields(AcDbDxfFiler* filer) const { return trvNestedOut<Record>(*this, filer); }
