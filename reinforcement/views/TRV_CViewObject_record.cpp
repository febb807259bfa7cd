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
#include "TRV_CVpDepData_record.h"
#include "trv_moduleglue.h"
#include "trv_polyline.h"
#include "trv_recordfields.h"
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

}  // namespace

template <class Io, class View>
void TRV_CViewObject::partFields(Io& io, View& view) {
  io.version(kCurrentVersion, kCompanion, Io::kDxf ? kFirstNewLayout : 0);
  if constexpr (Io::kReading && !Io::kDxf)
    if (io.ok() && io.version() < kFirstClampedVertices) resetHugeVertices(view);
  io.point(10, view.m_InsertPt);
  io.real(50, view.m_Angle);
  io.real(50, view.m_AnglePoly);
  // The ids of the oldest layout (DWG only: DXF keeps no record that old).
  AcDbObjectId oldBarMark;
  AcDbObjectId oldStyle;
  if (io.version() < kFirstNewLayout) io.softId(330, oldBarMark);
  io.int32(90, view.m_ViewType);
  io.real(40, view.m_nmCorrection);
  // The text-block vectors: per viewport from 800 on, before that one record that becomes
  // the null viewport's.
  if (io.version() >= kFirstPerViewport) {
    io.nested(view.m_TextBlockVecs);
  } else if constexpr (Io::kReading) {
    TRV_CTextBlockVecs vecs;
    io.nested(vecs);
    if (io.ok()) view.m_TextBlockVecs.entriesNc()[AcDbObjectId::kNull] = vecs;
  }
  if (io.version() < kFirstNewLayout) io.hardId(340, oldStyle);
  // DWG drops the null ids for good before writing them.
  if constexpr (!Io::kReading && !Io::kDxf) removeNullIds(const_cast<TRV_CViewObject&>(view).m_AdditionsIdList);
  Adesk::Int32 count = view.m_AdditionsIdList.length();
  io.count(90, count);
  if constexpr (Io::kReading)
    if (io.ok()) view.m_AdditionsIdList.setLogicalLength(count);
  for (int i = 0; i < count && io.ok(); ++i) io.softId(330, view.m_AdditionsIdList[i]);
  if constexpr (Io::kReading && !Io::kDxf)
    if (io.ok()) removeNullIds(view.m_AdditionsIdList);
  // A copy filer carries the source's id.
  if (io.filerType() == AcDb::kCopyFiler) {
    if constexpr (Io::kReading)
      io.softId(330, view.m_SourceId);
    else
      io.softId(330, view.objectId());
  }
  if constexpr (Io::kDxf) {
    // Written always, but only records from version 800 on hold a meaningful value.
    Adesk::Int16 kind = static_cast<Adesk::Int16>(view.m_KindOfBlock);
    io.int16(70, kind);
    if constexpr (Io::kReading)
      if (io.ok() && io.version() >= kFirstPerViewport) view.m_KindOfBlock = static_cast<TRV_CNBEnums::KindOfBlock>(kind);
  } else if (io.filerType() != AcDb::kDeepCloneFiler && io.version() >= kFirstPerViewport) {
    io.int32(90, view.m_KindOfBlock);
  }
  io.block(view.m_ReservedBlock);
  io.marker();
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    // The ids of the oldest layout belong to the bar-mark view, the style also to a laying line.
    if (io.version() < kFirstNewLayout) {
      if (auto* barView = dynamic_cast<TRV_CRcBMView*>(&view)) barView->setBarMarkId(oldBarMark);
      view.setRcStyleId(oldStyle);
    }
    view.setThickness(0.0);
  }
}

Acad::ErrorStatus TRV_CViewObject::dwgOutFieldsVO(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  filed(AcDbPolyline::dwgOutFields(filer));
  TRV_DwgOut io(filer, kSource);
  partFields(io, *this);
  return io.status();
}

Acad::ErrorStatus TRV_CViewObject::dwgInFieldsVO(AcDbDwgFiler* filer, long& version) {
  assertWriteEnabled();
  const Acad::ErrorStatus es = AcDbPolyline::dwgInFields(filer);
  if (!trvCheckFiling(es, kSource)) return es;
  TRV_DwgIn io(filer, kSource);
  partFields(io, *this);
  version = io.version();
  return io.status();
}

Acad::ErrorStatus TRV_CViewObject::dxfOutFieldsVO(AcDbDxfFiler* filer, const char* subclassName) const {
  assertReadEnabled();
  filed(AcDbPolyline::dxfOutFields(filer));
  TRV_DxfOut io(filer, kSource);
  io.subclass(subclassName);
  partFields(io, *this);
  return io.status();
}

Acad::ErrorStatus TRV_CViewObject::dxfInFieldsVO(AcDbDxfFiler* filer, const char* subclassName, long& version) {
  assertWriteEnabled();
  const Acad::ErrorStatus es = AcDbPolyline::dxfInFields(filer);
  if (!trvCheckFiling(es, kSource)) return es;
  TRV_DxfIn io(filer, kSource);
  io.subclass(subclassName);
  partFields(io, *this);
  version = io.version();
  return io.status();
}

void TRV_CViewObject::dwgOutFieldsPurge(AcDbDwgFiler* filer) const {
  if (TRV_CViewObject2ARX* protExt = getProtExt()) protExt->purgeReferences(this, filer);
}
