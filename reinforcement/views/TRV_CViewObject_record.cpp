// The record part of every view, filed before the view's own fields.
//
//  #  item                          DWG                  DXF        read when
//  1  AcDbPolyline part             host                 host       always
//  2  version (807)                 Int32                90         always (DXF: 200 to 807)
//  3  insert point                  Point3d              10         always
//  4  angle, polyline angle         Double, Double       50, 50     always
//  5  old bar-mark id               soft pointer         -          DWG version < 200
//  6  view type                     Int32                90         always
//  7  secondary-scale correction    Double               40         always
//  8  text-block vectors per        map                  map        version > 799; older
//     viewport                                                      records: one record for
//                                                                   the null viewport id
//  9  old style id                  hard pointer         -          DWG version < 200
// 10  number of additions, ids      Int32, soft pointers 90, 330s   always (DWG drops null ids)
// 11  own id / source id            soft pointer         330        copy filers only
// 12  kind of block                 Int32                70 (Int16) not deep-clone filers (DWG);
//                                                                   read from version 800
// 13  reserved block (1 byte)       binary chunk         310        always
// 14  end marker 48664173           Int32                90         always, not compared
#include <cfloat>
#include <cmath>

#include "TRV_CRcBMView.h"
#include "TRV_CViewObject.h"
#include "TRV_CViewObject2ARX.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_recorditems.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "viewobjdbx";
constexpr TRV_FilingCheck filed(kSource);
constexpr long kFirstNewLayout = 200;
constexpr long kFirstPerViewport = 800;
// Records before 700 may hold vertices beyond single precision.
constexpr long kFirstClampedVertices = 700;
constexpr const char* kCompanion = "VuzudirE.VAD";

void removeNullIds(AcDbObjectIdArray& ids) {
  for (int i = ids.length() - 1; i >= 0; --i)
    if (ids[i].isNull()) ids.removeAt(i);
}

// Old records may carry vertices far outside the drawing: they go to the origin.
void resetHugeVertices(AcDbPolyline& pl) {
  for (unsigned i = 0; i < pl.numVerts(); ++i) {
    AcGePoint3d point;
    if (pl.getPointAt(i, point) != Acad::eOk) continue;
    if (std::fabs(point.x) > FLT_MAX || std::fabs(point.y) > FLT_MAX || std::fabs(point.z) > FLT_MAX) {
      const Acad::ErrorStatus es = trvSetPointAt(pl, i, AcGePoint3d::kOrigin);
      if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    }
  }
}

// The text-block vectors: per viewport from 800 on, before that one record that becomes
// the null viewport's.
template <class In>
bool readTextBlockVecs(In& in, TRV_CVpDepData<TRV_CTextBlockVecs>& map, long version) {
  if (version >= kFirstPerViewport) return in.take(trvReadNested(map, in.filer(), version));
  TRV_CTextBlockVecs vecs;
  if (!in.take(trvReadNested(vecs, in.filer(), version))) return false;
  map.entriesNc()[AcDbObjectId::kNull] = vecs;
  return true;
}

template <class In>
bool readAdditionIds(In& in, AcDbObjectIdArray& ids) {
  Adesk::Int32 count = 0;
  if (!in.readInt32(count)) return false;
  if (!trvCountFits(count)) {
    in.fail();
    return false;
  }
  ids.setLogicalLength(count);
  for (int i = 0; i < count; ++i)
    if (!trvReadId(in, ids[i])) return false;
  return true;
}

}  // namespace

Acad::ErrorStatus TRV_CViewObject::dwgOutFieldsVO(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  filed(AcDbPolyline::dwgOutFields(filer));
  filed(filer->writeInt32(static_cast<Adesk::Int32>(kCurrentVersion)));
  filed(filer->writePoint3d(m_InsertPt));
  filed(filer->writeDouble(m_Angle));
  filed(filer->writeDouble(m_AnglePoly));
  filed(filer->writeInt32(m_ViewType));
  filed(filer->writeDouble(m_nmCorrection));
  filed(m_TextBlockVecs.dwgOutFields(filer));
  // The null entries go for good before the ids are written.
  removeNullIds(const_cast<TRV_CViewObject*>(this)->m_AdditionsIdList);
  filed(filer->writeInt32(m_AdditionsIdList.length()));
  for (int i = 0; i < m_AdditionsIdList.length(); ++i)
    filed(filer->writeSoftPointerId(AcDbSoftPointerId(m_AdditionsIdList[i])));
  if (filer->filerType() == AcDb::kCopyFiler) filed(filer->writeSoftPointerId(AcDbSoftPointerId(objectId())));
  if (filer->filerType() != AcDb::kDeepCloneFiler) filed(filer->writeInt32(m_KindOfBlock));
  m_ReservedBlock.dwgOutFields(filer);
  filed(filer->writeInt32(kTrvEndMarker));
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CViewObject::dwgInFieldsVO(AcDbDwgFiler* filer, long& version) {
  assertWriteEnabled();
  const Acad::ErrorStatus es = AcDbPolyline::dwgInFields(filer);
  if (!trvCheckFiling(es, kSource)) return es;
  TRV_DwgItemReader in(filer, kSource);
  if (!in.readInt32(version)) return Acad::eDwgObjectImproperlyRead;
  if (version > kCurrentVersion) return Acad::eMakeMeProxy;
  if (version < kFirstClampedVertices) resetHugeVertices(*this);
  trv_warnOnNewVersion(static_cast<int>(version), static_cast<int>(kCurrentVersion), kCompanion);
  in.check(filer->readPoint3d(&m_InsertPt));
  in.readDouble(m_Angle);
  in.readDouble(m_AnglePoly);
  AcDbObjectId oldBarMark;
  if (version < kFirstNewLayout) in.readSoftPointer(oldBarMark);
  in.readInt32(m_ViewType);
  in.readDouble(m_nmCorrection);
  if (!in.ok() || !readTextBlockVecs(in, m_TextBlockVecs, version)) return Acad::eDwgObjectImproperlyRead;
  AcDbHardPointerId oldStyle;
  if (version < kFirstNewLayout) in.check(filer->readHardPointerId(&oldStyle));
  if (!readAdditionIds(in, m_AdditionsIdList)) return Acad::eDwgObjectImproperlyRead;
  removeNullIds(m_AdditionsIdList);
  if (filer->filerType() == AcDb::kCopyFiler) in.readSoftPointer(m_SourceId);
  if (filer->filerType() != AcDb::kDeepCloneFiler && version >= kFirstPerViewport) in.readInt32(m_KindOfBlock);
  if (!in.ok() || !in.check(m_ReservedBlock.dwgInFields(filer))) return Acad::eDwgObjectImproperlyRead;
  Adesk::Int32 marker = 0;
  if (!in.readInt32(marker)) return Acad::eDwgObjectImproperlyRead;
  // The ids of the oldest layout belong to the bar-mark view, the style also to a laying line.
  if (version < kFirstNewLayout) {
    if (auto* view = dynamic_cast<TRV_CRcBMView*>(this)) view->setBarMarkId(oldBarMark);
    setRcStyleId(oldStyle);
  }
  setThickness(0.0);
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CViewObject::dxfOutFieldsVO(AcDbDxfFiler* filer, const char* subclassName) const {
  assertReadEnabled();
  filed(AcDbPolyline::dxfOutFields(filer));
  filed(filer->writeString(AcDb::kDxfSubclass, subclassName));
  filed(filer->writeInt32(trvDxfCode(90), static_cast<Adesk::Int32>(kCurrentVersion)));
  filed(filer->writePoint3d(trvDxfCode(10), m_InsertPt));
  filed(filer->writeDouble(trvDxfCode(50), m_Angle));
  filed(filer->writeDouble(trvDxfCode(50), m_AnglePoly));
  filed(filer->writeInt32(trvDxfCode(90), m_ViewType));
  filed(filer->writeDouble(trvDxfCode(40), m_nmCorrection));
  filed(m_TextBlockVecs.dxfOutFields(filer));
  filed(filer->writeInt32(trvDxfCode(90), m_AdditionsIdList.length()));
  for (int i = 0; i < m_AdditionsIdList.length(); ++i)
    filed(filer->writeObjectId(trvDxfCode(330), m_AdditionsIdList[i]));
  if (filer->filerType() == AcDb::kCopyFiler) filed(filer->writeObjectId(trvDxfCode(330), objectId()));
  filed(filer->writeInt16(trvDxfCode(70), static_cast<Adesk::Int16>(m_KindOfBlock)));
  m_ReservedBlock.dxfOutFields(filer);
  filed(filer->writeInt32(trvDxfCode(90), kTrvEndMarker));
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CViewObject::dxfInFieldsVO(AcDbDxfFiler* filer, const char* subclassName, long& version) {
  assertWriteEnabled();
  const Acad::ErrorStatus es = AcDbPolyline::dxfInFields(filer);
  if (!trvCheckFiling(es, kSource)) return es;
  if (!filer->atSubclassData(subclassName)) return Acad::eBadDxfSequence;
  TRV_DxfItemReader in(filer, kSource);
  if (!in.readInt32(version)) return Acad::eBadDxfSequence;
  if (version > kCurrentVersion || version < kFirstNewLayout) return Acad::eMakeMeProxy;
  trv_warnOnNewVersion(static_cast<int>(version), static_cast<int>(kCurrentVersion), kCompanion);
  AcGeVector3d insert;
  if (in.readVector3d(insert)) m_InsertPt.set(insert.x, insert.y, insert.z);
  in.readDouble(m_Angle);
  in.readDouble(m_AnglePoly);
  in.readInt32(m_ViewType);
  in.readDouble(m_nmCorrection);
  if (!in.ok() || !readTextBlockVecs(in, m_TextBlockVecs, version) || !readAdditionIds(in, m_AdditionsIdList))
    return Acad::eBadDxfSequence;
  if (filer->filerType() == AcDb::kCopyFiler) in.readObjectId(m_SourceId);
  // Written always, but only records from version 800 on hold a meaningful value.
  Adesk::Int16 kind = 0;
  if (in.readInt16(kind) && version >= kFirstPerViewport) m_KindOfBlock = static_cast<TRV_CNBEnums::KindOfBlock>(kind);
  const resbuf* block = in.readBinary();
  if (block == nullptr) return Acad::eBadDxfSequence;
  m_ReservedBlock.dxfInFields(*block);
  Adesk::Int32 marker = 0;
  if (!in.readInt32(marker)) return Acad::eBadDxfSequence;
  setThickness(0.0);
  return filer->filerStatus();
}

void TRV_CViewObject::dwgOutFieldsPurge(AcDbDwgFiler* filer) const {
  if (TRV_CViewObject2ARX* protExt = getProtExt()) protExt->purgeReferences(this, filer);
}
