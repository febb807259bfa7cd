// The laying's part of every laying view's record, filed after the view-object part.
//
//  #  item                          DWG                  DXF        read when
//  1  view-object part              see there            see there  always
//  2  parent id                     soft pointer         330        version >= 200
//  3  style of the laying line      hard pointer         -          wblock-clone filers only
//                                                                   (read and dropped)
//  4  length n of the child list    Int32                90         version >= 200
//  5  number m of filed child ids   Int32                90         version >= 200
//  6  m child ids                   soft pointers        330s       version >= 200; entries m
//                                                                   to n - 1 stay null (m < n
//                                                                   only for a set-of-bars
//                                                                   view, else damage); m > n
//                                                                   is damage
//  7  reserved block (1 byte)       binary chunk         310        version >= 200
//  8  end marker 48664173           Int32                90         version >= 200, not compared
#include "TRV_CLayingBase.h"
#include "TRV_CRcSLView.h"
#include "trv_linksread.h"
#include "trv_recordfields.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\layingbasedbx";
constexpr long kFirstLayingPart = 200;

}  // namespace

template <class Io, class View>
void TRV_CLayingBase::layingFields(Io& io, View& view) {
  if (io.version() < kFirstLayingPart) return;
  io.softId(330, view.m_ParentId);
  // A wblock clone takes the laying line's style with it.
  if constexpr (!Io::kDxf) {
    if (io.filerType() == AcDb::kWblockCloneFiler) {
      AcDbObjectId style;
      if constexpr (!Io::kReading)
        if (const TRV_CRcSLView* line = view.getRcSLView()) style = line->getRcStyleId();
      io.hardId(340, style);
    }
  }
  Adesk::Int32 length = view.m_ChildIdList.length();
  Adesk::Int32 filed = Io::kReading ? 0 : view.filedChildCount();
  // The list's tail of dummies is not filed.
  io.listLength(90, length);
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    view.m_ChildIdList.setLogicalLength(length);
    for (int i = 0; i < length; ++i) view.m_ChildIdList[i] = AcDbObjectId();
  }
  io.count(90, filed);
  if constexpr (Io::kReading) {
    // Nothing is made up to fill a length (only a view that leaves its tail unfiled has one),
    // and no filed id is dropped for want of one: no writer files more ids than the length.
    if (io.ok() && ((filed < length && !view.leavesTailUnfiled()) || filed > length)) io.fail();
    view.m_ChildIdsFiledOnRead = io.ok() ? filed : -1;
  }
  for (int i = 0; i < filed && io.ok(); ++i) {
    if constexpr (Io::kReading) {
      AcDbObjectId id;
      io.softId(330, id);
      if (io.ok()) view.m_ChildIdList[i] = id;
    } else {
      io.softId(330, view.m_ChildIdList[i]);
    }
  }
  io.block(view.m_ReservedBlock);
  io.marker();
}

Acad::ErrorStatus TRV_CLayingBase::dwgOutFieldsRc(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    const Acad::ErrorStatus es = dwgOutFieldsVO(filer);
    if (es != Acad::eOk) return es;
    TRV_DwgOut io(filer, kSource);
    io.assumeVersion(kCurrentVersion);
    layingFields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CLayingBase::dwgInFieldsRc(AcDbDwgFiler* filer, long& version) {
  trvNoteLinksRead(this, filer->filerType());
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    // The part has shown its box for a failure; a newer record stays a proxy.
    const Acad::ErrorStatus es = dwgInFieldsVO(filer, version);
    if (es != Acad::eOk) return es;
    TRV_DwgIn io(filer, kSource);
    io.assumeVersion(version);
    layingFields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CLayingBase::dxfOutFieldsRc(AcDbDxfFiler* filer, const char* subclassName) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    const Acad::ErrorStatus es = dxfOutFieldsVO(filer, subclassName);
    if (es != Acad::eOk) return es;
    TRV_DxfOut io(filer, kSource);
    io.assumeVersion(kCurrentVersion);
    layingFields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CLayingBase::dxfInFieldsRc(AcDbDxfFiler* filer, const char* subclassName, long& version) {
  trvNoteLinksRead(this, filer->filerType());
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    const Acad::ErrorStatus es = dxfInFieldsVO(filer, subclassName, version);
    if (es != Acad::eOk) return es;
    TRV_DxfIn io(filer, kSource);
    io.assumeVersion(version);
    layingFields(io, *this);
    return io.status();
  });
}
