// The record of a line kind, filed inside a style's record (v: the style's stored version).
//
//  #  item          DWG      DXF  read when
//  1  linetype      String   1    always; in DWG checked against the drawing's linetypes
//  2  colour        Int16    70   always
//  3  length        Double   40   always
//  4  lineweight    Int16    70   v >= 200
#include "TRV_CStyleLine.h"

#include "AcDbSymbolTable.h"
#include "trv_moduleglue.h"
#include "trv_nestedrecord.h"
#include "trv_styleelementname.h"

namespace {

// Loaded at the first construction and kept while the module is loaded, so the language
// of that moment decides the default of every later record.
const CString& defaultLinetype() {
  static const CString linetype = trvLoadString(4, "AUSGEZOGEN");
  return linetype;
}

}  // namespace

TRV_CStyleLine::TRV_CStyleLine() : m_Linetype(defaultLinetype()) {}

struct TRV_CStyleLine::Record {
  // The assertion box names the style elements' source by this.
  static constexpr const char* kSource = "msobjdbx";
  static constexpr long kLineWeightSince = 200;

  // `named(read, stored, name)` takes the stored linetype name into the field.
  template <class Io, class Self, class Named = decltype((trvTakeStoredName))>
  static void fields(Io& io, Self& line, Named&& named = trvTakeStoredName) {
    trvStyleElementNameItem(io, line.m_Linetype, named);
    io.int16(70, line.m_Color);
    io.real(40, line.m_Length);
    if (!Io::kReading || io.version() >= kLineWeightSince) io.int16(70, line.m_LineWeight);
  }
};

Acad::ErrorStatus TRV_CStyleLine::dwgInFields(AcDbDwgFiler* filer, long version, AcDbLinetypeTable* table,
                                              const CString& replacement, CString& lastMissing,
                                              int& repeatCount) {
  TRV_DwgIn io(filer, Record::kSource);
  io.assumeVersion(version);
  Record::fields(io, *this, [&](bool read, const CString& stored, CString& name) {
    if (!read) return;
    name = stored;
    checkLinetype(table, replacement, lastMissing, repeatCount);
  });
  return io.status();
}

void TRV_CStyleLine::checkLinetype(AcDbLinetypeTable* table, const CString& replacement, CString& lastMissing,
                                   int& repeatCount) {
  const bool missing = table != nullptr && !table->has(m_Linetype);
  m_Linetype = trvCheckStyleElementName(m_Linetype, missing, 1036, "Linientyp", replacement, lastMissing, repeatCount);
}

Acad::ErrorStatus TRV_CStyleLine::dwgOutFields(AcDbDwgFiler* filer) const { return trvNestedOut<Record>(*this, filer); }
Acad::ErrorStatus TRV_CStyleLine::dxfInFields(AcDbDxfFiler* filer, long version) {
  return trvNestedIn<Record>(*this, filer, version);
}
Acad::ErrorStatus TRV_CStyleLine::dxfOutFields(AcDbDxfFiler* filer) const { return trvNestedOut<Record>(*this, filer); }
