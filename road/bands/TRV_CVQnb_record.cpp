// The cross-slope band's records, after the entity part.
//
//  #   item                               DWG           DXF       read when
//  -   subclass marker                    -             100 "TRV_CVQnb"
//  1   version 105                        Int32         70        always
//  2   normal                             Vector3d      210       always; DXF: only when not (0, 0, 1)
//                                                                 or when the filer asks for defaults
//  3   number of left points              Int32         90        always
//  4   number of right points             Int32         90        always
//  5   name                               String        1         always
//  6   superelevation                     Double        40        always
//  7   assigned axis                      SoftPointer   330       always
//  8   start point                        Point3d       10        always
//  9   NmRelation                         Double        40        version > 1
// 10   text size in mm                    Double        40        version > 2 (DXF: else 3.5 mm)
// 11   per left point: cross fall, station    Double, Double  40, 40    always
// 12   per right point: cross fall, station   Double, Double  40, 40    always
// 13   end marker 0xFAED01A4              UInt32        90        version >= 100, not compared
//
// The DXF reader takes the items by position and looks at no group code but 210; each item's
// value kind is checked. Counts are 16-bit there: a side of more than 32767 points is refused
// as a bad sequence rather than read short. Reading replaces the points a live band held. The
// DIN flag is not filed. The text size read is kept in millimetres for the next display to
// convert: a drawing is read before it is the working one, whose scale would be the wrong one.
#include <utility>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "HostResbuf.h"
#include "TRV_CVQnb.h"
#include "trv_moduleglue.h"
#include "trv_recorditems.h"
#include "trv_recordframe.h"
#include "trv_road.h"
#include "trv_utilities.h"

namespace {

// Records before this version carry no end marker.
constexpr Adesk::Int32 kFirstWithMarker = 100;
// The text size of a DXF record that files none.
constexpr double kOldDxfTextSizeMm = 3.5;
const AcGeVector3d kDefaultNormal(0.0, 0.0, 1.0);

// A failing call of a writer or of the end-marker reader: the box, and on.
void reportFiling(Acad::ErrorStatus status, int line) {
  if (status != Acad::eOk) trvAssertFailed(acadErrorStatusText(status), TRV_CVQnb::kSource, line);
}

template <class Map, class Write>
void writePairs(const Map& map, Write&& write) {
  for (const auto& [key, point] : map) write(point->getCrossFall(), point->getStation());
}

}  // namespace

// Undo and restore read into live bands: the points read replace those held.
template <class Reader>
bool TRV_CVQnb::readPoints(Reader& in, Adesk::Int32 left, Adesk::Int32 right) {
  clearPoints();
  for (auto [map, count] : {std::pair{&m_PointsLeft, left}, std::pair{&m_PointsRight, right}}) {
    for (Adesk::Int32 i = 0; i < count; ++i) {
      double crossFall = 0.0, station = 0.0;
      if (!(in.readDouble(crossFall) && in.readDouble(station))) return false;
      insertRead(*map, crossFall, station);
    }
  }
  return true;
}

// ---- DWG ----

Acad::ErrorStatus TRV_CVQnb::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    AcDbEntity::dwgOutFields(filer);
    filer->writeInt32(kCurrentVersion);
    filer->writeVector3d(m_Normal);
    filer->writeInt32(static_cast<Adesk::Int32>(m_PointsLeft.size()));
    filer->writeInt32(static_cast<Adesk::Int32>(m_PointsRight.size()));
    filer->writeString(m_Name);
    filer->writeDouble(m_Superelevation);
    filer->writeSoftPointerId(AcDbSoftPointerId(m_AssAxisId));
    filer->writePoint3d(m_StartPoint);
    filer->writeDouble(m_NmRelation);
    filer->writeDouble(getTextSize());
    auto pair = [&](double crossFall, double station) {
      filer->writeDouble(crossFall);
      filer->writeDouble(station);
    };
    writePairs(m_PointsLeft, pair);
    writePairs(m_PointsRight, pair);
    reportFiling(filer->writeUInt32(kEndMarker), __LINE__);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CVQnb::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    AcDbEntity::dwgInFields(filer);
    TRV_DwgItemReader in(filer, kSource);
    Adesk::Int32 version = 0;
    if (!in.readInt32(version)) return Acad::eDwgObjectImproperlyRead;
    if (version > kCurrentVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(version, kCurrentVersion, kTrvRoadCompanion);

    Adesk::Int32 left = 0, right = 0;
    if (in.readVector3d(m_Normal) && in.readInt32(left) && in.readInt32(right) &&
        !(trvCountFits(left) && trvCountFits(right)))
      in.fail();
    in.readString(m_Name);
    in.readDouble(m_Superelevation);
    in.readSoftPointer(m_AssAxisId);
    in.readPoint3d(m_StartPoint);
    if (version > 1) in.readDouble(m_NmRelation);
    double textSize = 0.0;
    if (version > 2 && in.readDouble(textSize)) keepTextSizeForDisplay(textSize);
    if (!in.ok()) return Acad::eDwgObjectImproperlyRead;

    if (!readPoints(in, left, right)) return Acad::eDwgObjectImproperlyRead;
    Adesk::UInt32 marker = 0;
    if (version >= kFirstWithMarker && !in.readUInt32(marker)) return Acad::eDwgObjectImproperlyRead;
    return filer->filerStatus();
  });
}

// ---- DXF ----

Acad::ErrorStatus TRV_CVQnb::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    if (trvWritesOnlyTheObjectPart(this, filer)) return Acad::eOk;
    AcDbEntity::dxfOutFields(filer);
    filer->writeString(AcDb::kDxfSubclass, "TRV_CVQnb");
    filer->writeInt32(trvDxfCode(70), kCurrentVersion);
    if (filer->includesDefaultValues() || m_Normal != kDefaultNormal) filer->writeVector3d(trvDxfCode(210), m_Normal);
    filer->writeInt32(trvDxfCode(90), static_cast<Adesk::Int32>(m_PointsLeft.size()));
    filer->writeInt32(trvDxfCode(90), static_cast<Adesk::Int32>(m_PointsRight.size()));
    filer->writeString(trvDxfCode(1), m_Name);
    filer->writeDouble(trvDxfCode(40), m_Superelevation);
    filer->writeObjectId(trvDxfCode(330), m_AssAxisId);
    filer->writePoint3d(trvDxfCode(10), m_StartPoint);
    filer->writeDouble(trvDxfCode(40), m_NmRelation);
    filer->writeDouble(trvDxfCode(40), getTextSize());
    auto pair = [&](double crossFall, double station) {
      filer->writeDouble(trvDxfCode(40), crossFall);
      filer->writeDouble(trvDxfCode(40), station);
    };
    writePairs(m_PointsLeft, pair);
    writePairs(m_PointsRight, pair);
    reportFiling(filer->writeUInt32(trvDxfCode(90), kEndMarker), __LINE__);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CVQnb::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    reportFiling(AcDbEntity::dxfInFields(filer), __LINE__);
    if (!filer->atSubclassData("TRV_CVQnb")) return Acad::eBadDxfSequence;
    TRV_DxfItemReader in(filer, kSource);
    auto damaged = [&] { return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : Acad::eBadDxfSequence; };
    Adesk::Int32 version = 0;
    if (!in.readInt16(version)) return damaged();
    if (version > kCurrentVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(version, kCurrentVersion, kTrvRoadCompanion);

    // The normal is there only when it differs from the default or defaults were asked for.
    resbuf item{};
    if (filer->readItem(&item) != Acad::eOk) return damaged();
    if (item.restype == 210 && hostItemKindIs(item, HostResbufKind::kPoint))
      m_Normal.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
    else
      filer->pushBackItem();
    Adesk::Int32 left = 0, right = 0;
    if (in.readInt16(left) && in.readInt16(right) && !(trvCountFits(left) && trvCountFits(right))) in.fail();
    in.readString(m_Name);
    in.readDouble(m_Superelevation);
    in.readObjectId(m_AssAxisId);
    AcGeVector3d start(m_StartPoint.x, m_StartPoint.y, m_StartPoint.z);
    if (in.readVector3d(start)) m_StartPoint.set(start.x, start.y, start.z);
    if (version > 1) in.readDouble(m_NmRelation);
    double textSize = kOldDxfTextSizeMm;
    if (version > 2) in.readDouble(textSize);
    if (!in.ok()) return damaged();
    keepTextSizeForDisplay(textSize);

    if (!readPoints(in, left, right)) return damaged();
    Adesk::UInt32 marker = 0;
    if (version >= kFirstWithMarker && !in.readUInt32(marker)) return damaged();
    return filer->filerStatus();
  });
}
