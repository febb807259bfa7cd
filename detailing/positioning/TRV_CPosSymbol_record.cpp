// The positioning symbol's records, after the entity part. No end marker.
//
//  #   item                  DWG            DXF
//  -   subclass marker       -              100 "TRV_CPosSymbol"
//  1   version 1             UInt32         90
//  2   style                 hard id        340
//  3   normal                Vector3d       210
//  4   position              Point3d        10
//  5   label direction       Vector3d       210
//  6-9 label, sub-label, text lines 1, 2   String  1
// 10-13 their offsets        Vector3d       210
// 14   turn upside-down texts  chunk of 4   310
//
// The DXF reader looks only at the version's group; the rest is taken by position (the kinds
// are checked). A DWG record of version 0 holds nothing more; a DXF record without the marker
// is damage. Reading copies the style again.
#include "TRV_CPosSymbol.h"
#include "trv_positioninglinks.h"

struct TRV_CPosSymbol::Record {
  using Parent = AcDbEntity;
  static constexpr const char* kSource = TRV_CPosSymbol::kSource;
  static constexpr const char* kSubclass = "TRV_CPosSymbol";

  template <class Io, class Symbol>
  static void fields(Io& io, Symbol& symbol) {
    recordVersion(io);
    // Nothing more of a DWG record of version 0, nor of a newer or damaged version item.
    if (io.version() == 0 && (!Io::kDxf || !io.ok())) return;
    io.hardId(340, symbol.PosDictId);
    io.vector(210, symbol.Normal);
    io.point(10, symbol.Position);
    io.vector(210, symbol.Xdir);
    for (auto* text : {&symbol.strLabel, &symbol.strSubLabel, &symbol.strTxtTop, &symbol.strTxtDown})
      io.text(1, *text);
    for (auto* offset : {&symbol.vecLabel, &symbol.vecSubLabel, &symbol.vecTxtTop, &symbol.vecTxtDown})
      io.vector(210, *offset);
    if constexpr (Io::kReading) {
      // A shorter stored flag leaves the rest of it 0.
      if (io.ok()) symbol.bCorrectText = 0;
      // The copy is taken in DXF before the flag, in DWG after it; both before the status.
      if (Io::kDxf) symbol.initFromStyle(symbol.PosDictId);
      io.block(symbol.m_CorrectTextBlock);
      if (!Io::kDxf) symbol.initFromStyle(symbol.PosDictId);
      if (io.ok()) trvNotePositioningSymbolRead(symbol, io.filerType());
    } else {
      io.block(symbol.m_CorrectTextBlock);
    }
  }
};

Acad::ErrorStatus TRV_CPosSymbol::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvDwgOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CPosSymbol::dwgInFields(AcDbDwgFiler* filer) {
  return trvDwgInRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CPosSymbol::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvDxfOutRecord<Record>(this, filer);
}

// A record without the subclass marker, or of another subclass, is damage (52).
Acad::ErrorStatus TRV_CPosSymbol::dxfInFields(AcDbDxfFiler* filer) {
  return trvDxfInRecord<Record>(this, filer);
}
