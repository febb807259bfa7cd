// The positioning style's records, after the object part.
//
//  #   item                    DWG             DXF
//  -   subclass marker         -               100 "TRVCPositioningStyle"
//  1   version 2               UInt32          90
//  2   label height            Double          40
//  3   label colour            UInt16          70
//  4   sub-label height        Double          40
//  5   sub-label colour        UInt16          70
//  6   shape                   Int8 (v1: Boolean)  70 (Boolean writer)
//  7   text-line height        Double          40
//  8   text-line colour        Int16           70
//  9   label text style        hard id         340
// 10   sub-label text style    hard id         340
// 11   text-line text style    hard id         340
// 12   outline colour          Int16           70
// 13   outline linetype        hard id         340
// 14   outline lineweight      Int32           370 (Boolean writer)
// 15   current-style flag      Boolean         290
// 16   reserved byte           chunk           310
// 17   end marker              Int32 (v2 only) -
//
// The DXF reader takes the items by position (their kinds are checked); a record without its
// subclass marker is refused as a bad sequence. A DWG record of version 0 holds nothing more.
#include "TRVCPositioningStyle.h"
#include "trv_recordfields.h"

struct TRVCPositioningStyle::Record {
  using Parent = AcDbObject;
  static constexpr const char* kSource = TRVCPositioningStyle::kSource;
  static constexpr const char* kSubclass = "TRVCPositioningStyle";

  template <class Io, class Style>
  static void fields(Io& io, Style& style) {
    trvVersionItem(io, trv_kind::UInt32{}, trv_kind::UInt32{}, 90, kCurrentVersionNumber);
    if (!Io::kDxf && io.version() == 0) return;
    io.real(40, style.ThLabel);
    io.item(trv_kind::UInt16{}, trv_kind::UInt16{}, 70, style.ColIndexLabel);
    io.real(40, style.ThSubLabel);
    io.item(trv_kind::UInt16{}, trv_kind::UInt16{}, 70, style.ColIndexSubLabel);
    if (!Io::kDxf && io.version() == 1)
      io.item(trv_kind::Bool{}, trv_kind::BoolInt16{}, 70, style.m_Shape);
    else
      io.item(trv_kind::Int8{}, trv_kind::BoolInt16{}, 70, style.m_Shape);
    io.real(40, style.ThTextLine);
    io.int16(70, style.ColTextLine);
    io.hardId(340, style.LabelTextStyleId);
    io.hardId(340, style.SubLabelTextStyleId);
    io.hardId(340, style.TextLineTextStyleId);
    io.int16(70, style.ColSymbol);
    io.hardId(340, style.SymbolLinetype);
    io.item(trv_kind::Int32{}, trv_kind::BoolInt16{}, 370, style.SymbolLineweight);
    io.item(trv_kind::Bool{}, trv_kind::BoolInt16{}, 290, style.isActual);
    io.block(style.m_ReservedBlock);
    if (!Io::kDxf && io.version() >= 2) {
      Adesk::Int32 marker = ms_kTestValue;
      io.int32(90, marker);
    }
  }
};

Acad::ErrorStatus TRVCPositioningStyle::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvDwgOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRVCPositioningStyle::dwgInFields(AcDbDwgFiler* filer) {
  return trvDwgInRecord<Record>(this, filer);
}

Acad::ErrorStatus TRVCPositioningStyle::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvDxfOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRVCPositioningStyle::dxfInFields(AcDbDxfFiler* filer) {
  return trvDxfInRecord<Record>(this, filer);
}
