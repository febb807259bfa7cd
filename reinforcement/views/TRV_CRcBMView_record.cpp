// The bar-mark view's record, after the view-object part.
//
//  #   item                              DWG                  DXF          read when
//  1   view-object part (version 807)    -                    -            always
//  2   text-block data per viewport      map (Int32, id,      map (90,     version >= 800; older:
//                                        Vector3d, Double)    330, 210,40) one Vector3d, null viewport
//  3-4 n, n leg-dimension offsets        Int32, n Vector3d    90, n 210    always
//  5   n show-dimension flags            n Boolean            n 70 Bool    version > 118
//  6   mirror flag                       Boolean              90 Bool      version > 101 (102-105:
//                                                                          one more vector, skipped)
//  7-8 bar mark, style                   soft, hard pointer   330, 340     version >= 200
//  9   set of bars                       soft pointer         330          version >= 300
//  10  scale factor                      Double               40           version >= 400 (10-14)
//  11  per end: end marker, and when     Boolean, 2 Vector3d  70 Bool,     version >= 400
//      set its two vectors                                    2 x 210
//  12  bending symbols start, end        2 Int16              2 x 70 Bool  version >= 400
//  13  capping start, end                2 Double             2 x 40       version >= 400
//  14  E1 view toggled                   Boolean              70 Bool      version >= 400
//  15  label mode of a stirrup           Int32                90 Bool      version >= 700
//  16  3D bar: count, points             Int32, n Point3d     90, n x 10   version >= 700
//  17  show additions                    Boolean              290 Bool     version >= 703
//  18  re-establish block (4 bytes)      binary chunk         310          always
//  19  one-shot flags (copy filer)       4 Int32              -            copy filers only
//  20  end marker 48664173               Int32                90           always, not compared
//  21  purge references (purge filer)    -                    -            purge filers only
//
// The DXF flags, symbols and label modes go through the Boolean writer, which keeps the
// whole integer. The 3D bar is filed as its points: the host filer has no form of its own
// for a polyline in space.
#include "TRV_CBarMark.h"
#include "TRV_CRcBMView.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_COStream.h"
#include "TRV_CVpDepData_record.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_linksread.h"
#include "trv_recordfields.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = TRV_CRcBMView::kSource;

template <class Io, class Data>
Acad::ErrorStatus viewDataFields(Io&& io, Data& data) {
  io.vector(210, data.m_VecToBlock);
  io.real(40, data.m_Angle4Block);
  return io.status();
}

}  // namespace

// ---- the text-block data of one viewport ----

Acad::ErrorStatus TRV_CBMViewData::dwgOutFields(AcDbDwgFiler* filer) const {
  return viewDataFields(TRV_DwgOut(filer, kSource), *this);
}
Acad::ErrorStatus TRV_CBMViewData::dxfOutFields(AcDbDxfFiler* filer) const {
  return viewDataFields(TRV_DxfOut(filer, kSource), *this);
}
Acad::ErrorStatus TRV_CBMViewData::dwgInFields(AcDbDwgFiler* filer, long /*version*/) {
  return viewDataFields(TRV_DwgIn(filer, kSource), *this);
}
Acad::ErrorStatus TRV_CBMViewData::dxfInFields(AcDbDxfFiler* filer, long /*version*/) {
  return viewDataFields(TRV_DxfIn(filer, kSource), *this);
}

// ---- the view's own items ----

template <class Io, class View>
void TRV_CRcBMView::fields(Io& io, View& view) {
  if (io.version() >= 800) {
    io.nested(view.m_BMViewData);
  } else if constexpr (Io::kReading) {
    io.vector(210, view.m_BMViewData.getDataIdNc(AcDbObjectId::kNull).getVecToBlockNc());
  }
  Adesk::Int32 count = static_cast<Adesk::Int32>(view.m_VecDimValues.size());
  io.count(90, count);
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    view.m_VecDimValues.resize(static_cast<size_t>(count));
  }
  for (auto& dim : view.m_VecDimValues) io.vector(210, dim.m_PosLegDim);
  if (io.version() > 118)
    for (auto& dim : view.m_VecDimValues) io.boolean(70, dim.m_ShowDim);
  if (io.version() > 101) {
    io.boolean(90, view.m_IsMirrored);
    AcGeVector3d skipped;
    if (io.version() >= 102 && io.version() <= 105) io.vector(210, skipped);
  }
  if (io.version() >= 200) {
    io.softId(330, view.m_BarMarkId);
    io.hardId(340, view.m_RcStyleId);
  }
  if (io.version() >= 300) io.softId(330, view.m_SetOfBarId);
  if (io.version() >= 400) {
    io.real(40, view.m_rScaleFactor);
    for (int end = 0; end < 2; ++end) {
      io.boolean(70, view.m_bEndMarkerExist[end]);
      if (!io.ok() || view.m_bEndMarkerExist[end] == 0) continue;
      if (Io::kReading && view.m_bEndMarkerExist[end] != 1)
        trvAssertFailed("m_bEndMarkerExist[i] == Adesk::kTrue || m_bEndMarkerExist[i] == Adesk::kFalse", kSource,
                        __LINE__);
      io.vector(210, view.m_EndMarkerVec[end * 2]);
      io.vector(210, view.m_EndMarkerVec[end * 2 + 1]);
    }
    // 16 bits in DWG; DXF files them through the Boolean writer.
    for (auto& symbol : view.m_BendingSymbol) io.item(trv_kind::Int16{}, trv_kind::BoolInt16{}, 70, symbol);
    for (auto& capped : view.m_Capped) io.real(40, capped);
    io.boolean(70, view.m_bE1ViewToggled);
  }
  if (io.version() >= 700) {
    io.item(trv_kind::Int32{}, trv_kind::Bool{}, 90, view.m_SMMBView);
    // The 3D bar is filed as its points: the host filer has no form of its own for a
    // polyline in space.
    count = view.m_3DBar.numFitPoints();
    io.count(90, count);
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      AcGePoint3dArray points;
      points.setLogicalLength(count);
      for (int i = 0; i < count; ++i) io.point(10, points[i]);
      if (io.ok()) view.m_3DBar = AcGePolyline3d(points);
    } else {
      for (int i = 0; i < count; ++i) io.point(10, view.m_3DBar.fitPointAt(i));
    }
  }
  if (io.version() >= 703) io.boolean(290, view.m_bShowAddition);
  io.block(view.m_ExInFwBlock);
}

void TRV_CRcBMView::queueForLegCorrection(long version) {
  if (version >= kFirstCorrectLegDims || (m_ViewType != kOrig_BM && m_ViewType != kCopy_BM)) return;
  // Queued by id in its own drawing's list only.
  if (database() == nullptr || objectId().isNull()) return;
  AcDbObjectIdArray& list = getCorrDimList(database());
  if (!list.contains(objectId())) list.append(objectId());
}

// ---- DWG ----

Acad::ErrorStatus TRV_CRcBMView::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    TRV_DAVTransactionManager scope(database());
    dwgOutFieldsVO(filer);
    TRV_DwgOut io(filer, kSource);
    io.assumeVersion(kCurrentVersion);
    fields(io, *this);
    // A copy filer carries the one-shot flags.
    if (io.filerType() == AcDb::kCopyFiler)
      for (Adesk::Int32 flag : {m_WdNoBlock, m_WdOutLine, m_WdNoOutLine, m_WasOnceABMOrig}) io.int32(90, flag);
    io.marker();
    if (io.filerType() == AcDb::kPurgeFiler) dwgOutFieldsPurge(filer);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CRcBMView::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    TRV_DAVTransactionManager scope(database());
    long version = 0;
    // The part has shown its box for a failure; a newer record stays a proxy.
    const Acad::ErrorStatus es = dwgInFieldsVO(filer, version);
    if (es != Acad::eOk) return es;
    TRV_DwgIn io(filer, kSource);
    io.assumeVersion(version);
    fields(io, *this);
    if (io.filerType() == AcDb::kCopyFiler)
      for (Adesk::Int32* flag : {&m_WdNoBlock, &m_WdOutLine, &m_WdNoOutLine, &m_WasOnceABMOrig}) {
        Adesk::Int32 stored = 0;
        io.int32(90, stored);
        if (io.ok()) *flag = stored != 0 ? 1 : 0;
      }
    io.marker();
    if (io.ok()) queueForLegCorrection(version);
    if (io.ok()) trvNoteRecordLinksRead(*this, io.filerType());
    return io.status();
  });
}

// ---- DXF ----

Acad::ErrorStatus TRV_CRcBMView::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    TRV_DAVTransactionManager scope(database());
    dxfOutFieldsVO(filer, "TRV_CRcBMView");
    TRV_DxfOut io(filer, kSource);
    io.assumeVersion(kCurrentVersion);
    fields(io, *this);
    io.marker();
    return io.status();
  });
}

Acad::ErrorStatus TRV_CRcBMView::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    // An extract the companion is working on is not changed from outside.
    if (TRV_CViewObject2ARX* protExt = getProtExt();
        protExt != nullptr && m_ExInFwReestablish != 0 && protExt->activeCommand() == "TRVCMDACTIVE" &&
        getBarMark() != nullptr) {
      trvBeep << trvLoadString(10708, "Dieser Auszug kann so nicht ver\xE4ndert werden") << kTrvHint;
      return filer->filerStatus();
    }
    assertWriteEnabled();
    long version = 0;
    const Acad::ErrorStatus es = dxfInFieldsVO(filer, "TRV_CRcBMView", version);
    if (es != Acad::eOk) return es;
    TRV_DxfIn io(filer, kSource);
    io.assumeVersion(version);
    fields(io, *this);
    io.marker();
    if (!io.ok()) return io.status();
    AcGePoint3d start;
    if (isA3DBar())
      m_InsertPt = m_3DBar.startPoint();
    else if (AcDbPolyline::getStartPoint(start) == Acad::eOk)
      m_InsertPt = start;
    queueForLegCorrection(version);
    trvNoteRecordLinksRead(*this, filer->filerType());
    return filer->filerStatus();
  });
}
