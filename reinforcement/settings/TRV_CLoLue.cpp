#include "TRV_CLoLue.h"

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "trv_recorditems.h"

namespace {

constexpr const char* kSource = __FILE__;
// Members 10 and 11 came with this version of the parameters record.
constexpr long kMembers10And11Since = 709;

Adesk::Int16 low16(Adesk::Int32 value) { return static_cast<Adesk::Int16>(value); }

}  // namespace

TRV_CLoLue1045::TRV_CLoLue1045() : m_Reserved{}, m_ReservedBlock(m_Reserved) {}

TRV_CLoLue1045::TRV_CLoLue1045(const TRV_CLoLue1045& other) : TRV_CLoLue1045() { *this = other; }

TRV_CLoLue1045& TRV_CLoLue1045::operator=(const TRV_CLoLue1045& other) {
  m_Int1 = other.m_Int1;
  m_Int2 = other.m_Int2;
  m_Real3 = other.m_Real3;
  m_Int4 = other.m_Int4;
  m_Int5 = other.m_Int5;
  m_Real6 = other.m_Real6;
  m_Int7 = other.m_Int7;
  m_Flag8 = other.m_Flag8;
  m_Int9 = other.m_Int9;
  m_Flag10 = other.m_Flag10;
  m_Real11 = other.m_Real11;
  m_Reserved[0] = other.m_Reserved[0];
  return *this;
}

Acad::ErrorStatus TRV_CLoLue1045::dwgInFields(AcDbDwgFiler* filer, long version) {
  TRV_DwgItemReader in(filer, kSource);
  in.readInt16(m_Int1);
  in.readInt16(m_Int2);
  in.readDouble(m_Real3);
  in.readInt16(m_Int4);
  in.readInt16(m_Int5);
  in.readDouble(m_Real6);
  in.readInt16(m_Int7);
  in.readBoolean(m_Flag8);
  in.readInt16(m_Int9);
  if (version >= kMembers10And11Since) {
    in.readBoolean(m_Flag10);
    in.readDouble(m_Real11);
  }
  // The block reports its own failure.
  if (in.ok()) m_ReservedBlock.dwgInFields(filer);
  return in.status();
}

Acad::ErrorStatus TRV_CLoLue1045::dwgOutFields(AcDbDwgFiler* filer) const {
  trvCheckFiling(filer->writeInt16(low16(m_Int1)), kSource);
  trvCheckFiling(filer->writeInt16(low16(m_Int2)), kSource);
  trvCheckFiling(filer->writeDouble(m_Real3), kSource);
  trvCheckFiling(filer->writeInt16(low16(m_Int4)), kSource);
  trvCheckFiling(filer->writeInt16(low16(m_Int5)), kSource);
  trvCheckFiling(filer->writeDouble(m_Real6), kSource);
  trvCheckFiling(filer->writeInt16(low16(m_Int7)), kSource);
  trvCheckFiling(filer->writeBoolean(m_Flag8), kSource);
  trvCheckFiling(filer->writeInt16(low16(m_Int9)), kSource);
  trvCheckFiling(filer->writeBoolean(m_Flag10), kSource);
  trvCheckFiling(filer->writeDouble(m_Real11), kSource);
  m_ReservedBlock.dwgOutFields(filer);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CLoLue1045::dxfInFields(AcDbDxfFiler* filer, long version) {
  TRV_DxfItemReader in(filer, kSource);
  in.readInt16(m_Int1);
  in.readInt16(m_Int2);
  in.readDouble(m_Real3);
  in.readInt16(m_Int4);
  in.readInt16(m_Int5);
  in.readDouble(m_Real6);
  in.readInt16(m_Int7);
  in.readInt16(m_Flag8);
  in.readInt16(m_Int9);
  if (version >= kMembers10And11Since) {
    in.readInt32(m_Flag10);
    in.readDouble(m_Real11);
  }
  if (const resbuf* block = in.readBinary()) m_ReservedBlock.dxfInFields(*block);
  return in.status();
}

Acad::ErrorStatus TRV_CLoLue1045::dxfOutFields(AcDbDxfFiler* filer) const {
  trvCheckFiling(filer->writeInt16(trvDxfCode(70), low16(m_Int1)), kSource);
  trvCheckFiling(filer->writeInt16(trvDxfCode(70), low16(m_Int2)), kSource);
  trvCheckFiling(filer->writeDouble(trvDxfCode(40), m_Real3), kSource);
  trvCheckFiling(filer->writeInt16(trvDxfCode(70), low16(m_Int4)), kSource);
  trvCheckFiling(filer->writeInt16(trvDxfCode(70), low16(m_Int5)), kSource);
  trvCheckFiling(filer->writeDouble(trvDxfCode(40), m_Real6), kSource);
  trvCheckFiling(filer->writeInt16(trvDxfCode(70), low16(m_Int7)), kSource);
  trvCheckFiling(filer->writeInt16(trvDxfCode(70), low16(m_Flag8)), kSource);
  trvCheckFiling(filer->writeInt16(trvDxfCode(70), low16(m_Int9)), kSource);
  trvCheckFiling(filer->writeBoolean(trvDxfCode(290), m_Flag10), kSource);
  trvCheckFiling(filer->writeDouble(trvDxfCode(40), m_Real11), kSource);
  m_ReservedBlock.dxfOutFields(filer);
  return filer->filerStatus();
}
