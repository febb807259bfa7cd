// The older set list's records, after the model-object part (v: its version).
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

#include <type_traits>

#include "AcDbObjectId.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"

HOST_RX_DEFINE_MEMBERS(TRV_CSetList);
HOST_RX_DEFINE_RXINIT(TRV_CSetList, AcDbEntity, 25, 76, 0, "TRV_B_CADSRC_SETLIST", "VEDEDERI_ROD");

namespace {

// The description a set list hands to its view.
struct Description {
  double diameter = 0.0;
  int multiplier = 0;
  CString material, label, text;
  int layingType = 0;
  int drawTextBlock = 1;
};

template <class In>
void readDescription(In& in, long version, Description& d) {
  in.readDouble(d.diameter);
  in.readInt32(d.multiplier);
  in.readString(d.material);
  in.readString(d.label);
  in.readString(d.text);
  in.readInt32(d.layingType);
  AcDbObjectId dropped;
  if constexpr (std::is_same_v<In, TRV_DwgItemReader>) {
    if (version > 104) in.readBoolean(d.drawTextBlock);
    if (version > 111) in.readSoftPointer(dropped);
  } else {
    if (version > 104) in.readInt16(d.drawTextBlock);
    if (version > 111) in.readObjectId(dropped);
  }
}

}  // namespace

TRV_CSetList::~TRV_CSetList() = default;

Acad::ErrorStatus TRV_CSetList::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    Description d;
    return readDwgRecord(
        filer, kSource, m_ChunkBlock, [&](auto& in, long version) { readDescription(in, version, d); },
        [&] {
          if (m_ChildIdList.isEmpty() && filer->filerType() == AcDb::kFileFiler) eraseLegacy(kSource);
          connect2Format15_2(d.diameter, d.multiplier, d.material, d.label, d.text, d.layingType, d.drawTextBlock);
        });
  });
}

// A set list from DXF stays unconverted; it is erased all the same, so that it is never
// saved as an empty record.
Acad::ErrorStatus TRV_CSetList::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    Description d;
    return readDxfRecord(
        filer, "TRV_CSetList", kSource, m_ChunkBlock, [&](auto& in, long version) { readDescription(in, version, d); },
        [&] { eraseLegacy(kSource); });
  });
}
