// The older set list's record, after the model-object part (v: its version); read only, never
// written.
//
//  #   item                       DWG            DXF           read when
//  1   diameter                   Double         40            always
//  2   multiplier                 Int32          90            always
//  3-5 material, label, text      3 String       3 x 1         always
//  6   laying type                Int32          90            always
//  7   draw the text block        Boolean        70 (16 bits)  v > 104 (else 1)
//  -   a reference, dropped       soft pointer   330           v > 111
//  8   chunk (1 byte)             chunk          310           always
//  9   end marker                 Int32          90            always, not compared
#include "TRV_CSetList.h"

#include "AcDbObjectId.h"
#include "trv_moduleglue.h"
#include "trv_recordfields.h"

HOST_RX_DEFINE_MEMBERS(TRV_CSetList);
HOST_RX_DEFINE_RXINIT(TRV_CSetList, AcDbEntity, 25, 76, 0, "TRV_B_CADSRC_SETLIST", "VEDEDERI_ROD");

// The description a set list hands to its view.
struct TRV_CSetList::Record {
  static constexpr const char* kSubclass = "TRV_CSetList";
  double diameter = 0.0;
  int multiplier = 0;
  CString material, label, text;
  int layingType = 0;
  int drawTextBlock = 1;

  template <class Io>
  void fields(Io& io, TRV_CSetList& list) {
    io.real(40, diameter);
    io.int32(90, multiplier);
    io.text(1, material);
    io.text(1, label);
    io.text(1, text);
    io.int32(90, layingType);
    if (io.version() > 104) io.item(trv_kind::Bool{}, trv_kind::Int16{}, 70, drawTextBlock);
    AcDbObjectId dropped;
    if (io.version() > 111) io.softId(330, dropped);
    io.block(list.m_ChunkBlock);
    io.marker();
  }
};

TRV_CSetList::~TRV_CSetList() = default;

Acad::ErrorStatus TRV_CSetList::dwgInFields(AcDbDwgFiler* filer) {
  return readRecord<Record>(*this, filer, [&](const Record& d) {
    if (m_ChildIdList.isEmpty() && filer->filerType() == AcDb::kFileFiler) eraseLegacy(kSource);
    connect2Format15_2(d.diameter, d.multiplier, d.material, d.label, d.text, d.layingType, d.drawTextBlock);
  });
}

// A set list from DXF stays unconverted; it is erased all the same, so that it is never
// saved as an empty record.
Acad::ErrorStatus TRV_CSetList::dxfInFields(AcDbDxfFiler* filer) {
  return readRecord<Record>(*this, filer, [&](const Record&) { eraseLegacy(kSource); });
}
