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
#include <cstdint>

#include "TRV_CBarMark.h"
#include "TRV_CRcBMView.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_COStream.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = TRV_CRcBMView::kSource;

struct DwgViewOut {
  AcDbDwgFiler* filer;
  TRV_FilingCheck filed{kSource};
  void count(Adesk::Int32 value) { filed(filer->writeInt32(value)); }
  void flag(int /*code*/, Adesk::Int32 value) { filed(filer->writeBoolean(static_cast<Adesk::Boolean>(value))); }
  void symbol(Adesk::Int32 value) { filed(filer->writeInt16(static_cast<Adesk::Int16>(value))); }
  void mode(Adesk::Int32 value) { filed(filer->writeInt32(value)); }
  void real(double value) { filed(filer->writeDouble(value)); }
  void vector(const AcGeVector3d& value) { filed(filer->writeVector3d(value)); }
  void point(const AcGePoint3d& value) { filed(filer->writePoint3d(value)); }
  void softId(const AcDbObjectId& id) { filed(filer->writeSoftPointerId(AcDbSoftPointerId(id))); }
  void hardId(const AcDbObjectId& id) { filed(filer->writeHardPointerId(AcDbHardPointerId(id))); }
  // A nested record shows its own boxes.
  template <class Record>
  void nested(const Record& record) {
    record.dwgOutFields(filer);
  }
};

struct DxfViewOut {
  AcDbDxfFiler* filer;
  TRV_FilingCheck filed{kSource};
  void count(Adesk::Int32 value) { filed(filer->writeInt32(trvDxfCode(90), value)); }
  void flag(int code, Adesk::Int32 value) { filed(filer->writeBool(trvDxfCode(code), value)); }
  void symbol(Adesk::Int32 value) { filed(filer->writeBool(trvDxfCode(70), value)); }
  void mode(Adesk::Int32 value) { filed(filer->writeBool(trvDxfCode(90), value)); }
  void real(double value) { filed(filer->writeDouble(trvDxfCode(40), value)); }
  void vector(const AcGeVector3d& value) { filed(filer->writeVector3d(trvDxfCode(210), value)); }
  void point(const AcGePoint3d& value) { filed(filer->writePoint3d(trvDxfCode(10), value)); }
  void softId(const AcDbObjectId& id) { filed(filer->writeObjectId(trvDxfCode(330), id)); }
  void hardId(const AcDbObjectId& id) { filed(filer->writeObjectId(trvDxfCode(340), id)); }
  template <class Record>
  void nested(const Record& record) {
    record.dxfOutFields(filer);
  }
};

// The items both readers take alike. Flags are read whole: the DXF Boolean writer keeps the
// full integer. The bending symbols are 16 bits in the DWG record, so a wider one in DXF
// refuses the record.
template <class Reader>
class ViewIn : public Reader {
 public:
  using Reader::Reader;
  template <class T>
  void count(T& value) { this->readInt32(value); }
  template <class T>
  void flag(T& value) { this->readBoolean(value); }
  template <class T>
  void symbol(T& value) { this->readInt16(value); }
  template <class T>
  void mode(T& value) { this->readInt32(value); }
  void real(double& value) { this->readDouble(value); }
  void vector(AcGeVector3d& value) { this->readVector3d(value); }
};

class DwgViewIn : public ViewIn<TRV_DwgItemReader> {
 public:
  explicit DwgViewIn(AcDbDwgFiler* filer) : ViewIn(filer, kSource) {}
  void point(AcGePoint3d& value) {
    if (ok()) check(filer()->readPoint3d(&value));
  }
  void softId(AcDbObjectId& id) { readSoftPointer(id); }
  void hardId(AcDbObjectId& id) {
    AcDbHardPointerId stored;
    if (ok() && check(filer()->readHardPointerId(&stored))) id = stored;
  }
  void block(TRV_CBinBlock<4>& block) {
    if (ok()) check(block.dwgInFields(filer()));
  }
};

class DxfViewIn : public ViewIn<TRV_DxfItemReader> {
 public:
  explicit DxfViewIn(AcDbDxfFiler* filer) : ViewIn(filer, kSource) {}
  void point(AcGePoint3d& value) {
    AcGeVector3d read;
    if (readVector3d(read)) value.set(read.x, read.y, read.z);
  }
  void softId(AcDbObjectId& id) { readObjectId(id); }
  void hardId(AcDbObjectId& id) { readObjectId(id); }
  void block(TRV_CBinBlock<4>& block) {
    if (const resbuf* chunk = readBinary()) block.dxfInFields(*chunk);
  }
};

template <class In>
bool readCount(In& in, Adesk::Int32& count) {
  in.count(count);
  if (!in.ok()) return false;
  if (trvCountFits(count)) return true;
  in.fail();
  return false;
}

}  // namespace

// ---- the text-block data of one viewport ----

Acad::ErrorStatus TRV_CBMViewData::dwgOutFields(AcDbDwgFiler* filer) const {
  DwgViewOut out{filer};
  out.vector(m_VecToBlock);
  out.real(m_Angle4Block);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CBMViewData::dxfOutFields(AcDbDxfFiler* filer) const {
  DxfViewOut out{filer};
  out.vector(m_VecToBlock);
  out.real(m_Angle4Block);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CBMViewData::dwgInFields(AcDbDwgFiler* filer, long /*version*/) {
  DwgViewIn in(filer);
  in.vector(m_VecToBlock);
  in.real(m_Angle4Block);
  return in.ok() ? filer->filerStatus() : Acad::eDwgObjectImproperlyRead;
}

Acad::ErrorStatus TRV_CBMViewData::dxfInFields(AcDbDxfFiler* filer, long /*version*/) {
  DxfViewIn in(filer);
  in.vector(m_VecToBlock);
  in.real(m_Angle4Block);
  return in.ok() ? filer->filerStatus() : Acad::eBadDxfSequence;
}

// ---- both writers ----

template <class Out>
Acad::ErrorStatus TRV_CRcBMView::writeRecord(Out& out) const {
  out.nested(m_BMViewData);
  out.count(static_cast<Adesk::Int32>(m_VecDimValues.size()));
  for (const TRV_CDimValues& dim : m_VecDimValues) out.vector(dim.m_PosLegDim);
  for (const TRV_CDimValues& dim : m_VecDimValues) out.flag(70, dim.m_ShowDim);
  out.flag(90, m_IsMirrored);
  out.softId(m_BarMarkId);
  out.hardId(m_RcStyleId);
  out.softId(m_SetOfBarId);
  out.real(m_rScaleFactor);
  for (int end = 0; end < 2; ++end) {
    out.flag(70, m_bEndMarkerExist[end]);
    if (m_bEndMarkerExist[end] == 0) continue;
    out.vector(m_EndMarkerVec[end * 2]);
    out.vector(m_EndMarkerVec[end * 2 + 1]);
  }
  for (BendingSymbol symbol : m_BendingSymbol) out.symbol(symbol);
  for (double capped : m_Capped) out.real(capped);
  out.flag(70, m_bE1ViewToggled);
  out.mode(m_SMMBView);
  out.count(m_3DBar.numFitPoints());
  for (int i = 0; i < m_3DBar.numFitPoints(); ++i) out.point(m_3DBar.fitPointAt(i));
  out.flag(290, m_bShowAddition);
  out.nested(m_ExInFwBlock);
  return out.filer->filerStatus();
}

// ---- both readers ----

template <class In>
void TRV_CRcBMView::readRecord(In& in, long version) {
  if (version >= 800) {
    if (!in.take(trvReadNested(m_BMViewData, in.filer(), version))) return;
  } else {
    in.vector(m_BMViewData.getDataIdNc(AcDbObjectId::kNull).getVecToBlockNc());
  }
  Adesk::Int32 count = 0;
  if (!readCount(in, count)) return;
  m_VecDimValues.resize(static_cast<size_t>(count));
  for (TRV_CDimValues& dim : m_VecDimValues) in.vector(dim.m_PosLegDim);
  if (version > 118)
    for (TRV_CDimValues& dim : m_VecDimValues) in.flag(dim.m_ShowDim);
  if (version > 101) {
    in.flag(m_IsMirrored);
    AcGeVector3d skipped;
    if (version >= 102 && version <= 105) in.vector(skipped);
  }
  if (version >= 200) {
    in.softId(m_BarMarkId);
    in.hardId(m_RcStyleId);
  }
  if (version >= 300) in.softId(m_SetOfBarId);
  if (version >= 400) {
    in.real(m_rScaleFactor);
    for (int end = 0; end < 2; ++end) {
      in.flag(m_bEndMarkerExist[end]);
      if (!in.ok() || m_bEndMarkerExist[end] == 0) continue;
      if (m_bEndMarkerExist[end] != 1)
        trvAssertFailed("m_bEndMarkerExist[i] == Adesk::kTrue || m_bEndMarkerExist[i] == Adesk::kFalse", kSource,
                        __LINE__);
      in.vector(m_EndMarkerVec[end * 2]);
      in.vector(m_EndMarkerVec[end * 2 + 1]);
    }
    for (BendingSymbol& symbol : m_BendingSymbol) in.symbol(symbol);
    for (double& capped : m_Capped) in.real(capped);
    in.flag(m_bE1ViewToggled);
  }
  if (version >= 700) {
    in.mode(m_SMMBView);
    if (!readCount(in, count)) return;
    AcGePoint3dArray points;
    points.setLogicalLength(count);
    for (int i = 0; i < count; ++i) in.point(points[i]);
    if (in.ok()) m_3DBar = AcGePolyline3d(points);
  }
  if (version >= 703) in.flag(m_bShowAddition);
  in.block(m_ExInFwBlock);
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
    DwgViewOut out{filer};
    writeRecord(out);
    if (filer->filerType() == AcDb::kCopyFiler)
      for (Adesk::Int32 flag : {m_WdNoBlock, m_WdOutLine, m_WdNoOutLine, m_WasOnceABMOrig}) out.count(flag);
    out.count(kTrvEndMarker);
    if (filer->filerType() == AcDb::kPurgeFiler) dwgOutFieldsPurge(filer);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRcBMView::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    TRV_DAVTransactionManager scope(database());
    long version = 0;
    // The part has shown its box for a failure; a newer record stays a proxy.
    const Acad::ErrorStatus es = dwgInFieldsVO(filer, version);
    if (es != Acad::eOk) return es;
    DwgViewIn in(filer);
    readRecord(in, version);
    if (filer->filerType() == AcDb::kCopyFiler)
      for (Adesk::Int32* flag : {&m_WdNoBlock, &m_WdOutLine, &m_WdNoOutLine, &m_WasOnceABMOrig}) {
        Adesk::Int32 stored = 0;
        in.count(stored);
        if (in.ok()) *flag = stored != 0 ? 1 : 0;
      }
    Adesk::Int32 marker = 0;
    in.count(marker);
    if (!in.ok()) return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : Acad::eDwgObjectImproperlyRead;
    queueForLegCorrection(version);
    return filer->filerStatus();
  });
}

// ---- DXF ----

Acad::ErrorStatus TRV_CRcBMView::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    TRV_DAVTransactionManager scope(database());
    dxfOutFieldsVO(filer, "TRV_CRcBMView");
    DxfViewOut out{filer};
    writeRecord(out);
    out.count(kTrvEndMarker);
    return filer->filerStatus();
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
    DxfViewIn in(filer);
    readRecord(in, version);
    Adesk::Int32 marker = 0;
    in.count(marker);
    if (!in.ok()) return in.status() != Acad::eOk ? in.status() : Acad::eBadDxfSequence;
    AcGePoint3d start;
    if (isA3DBar())
      m_InsertPt = m_3DBar.startPoint();
    else if (AcDbPolyline::getStartPoint(start) == Acad::eOk)
      m_InsertPt = start;
    queueForLegCorrection(version);
    return filer->filerStatus();
  });
}
