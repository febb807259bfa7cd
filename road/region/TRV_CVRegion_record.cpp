// The road region's records, after the entity part. No end marker.
//
//  #   item                                DWG                    DWG read when   DXF
//  -   subclass marker                     -                                      100
//  1   version 105                         Int32                  always; > 105: proxy   70 (16-bit read)
//  2   region name                         String                 always          1
//  3   region type                         Int32                  version > 4     90
//  4   name point                          Point3d                always          10
//  5   factor                              Double                 always          40, after the points
//  6   normal                              Vector3d               always          210, see below
//  7   start point                         Point3d                always          10
//  8   start direction                     Point3d                version > 1     10
//  9   end point                           Point3d                always          10
// 10   end direction                       Point3d                version > 1     10
// 11   assigned axis                       soft pointer           always          330
// 12   standard cross-section name         String                 always          1
// 13   standard cross section              soft pointer           version > 5     330
// 14   3D solids: count, ids               Int32, soft pointers   version > 100   90, 330
// 15   text size                           Double                 version > 2     40; else 3.5
// 16   horizontal axes: count, name, id    Int32, String, soft    version > 4     90, 1, 330
// 17   vertical axes: count, name, id      Int32, String, soft    version > 4     90, 1, 330
//
// DXF files the normal only when it is not (0, 0, 1) or the filer asks for defaults; the
// reader looks at the item after the solids: group 210 is the normal, followed by the text
// size, any other item is the text size itself (from version 3; older records lose it). DXF
// files the axes in every version. Reading replaces the solids and axes a live region held.
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "TRV_CVRegion.h"
#include "trv_recordframe.h"
#include "trv_roadrecords.h"

namespace {

// Records up to this version file no start and end direction.
constexpr Adesk::Int32 kLastWithoutDirections = 1;
// Records up to this version file no text size: it is this.
constexpr Adesk::Int32 kLastWithoutTextSize = 2;
constexpr double kOldTextSize = 3.5;
// Records up to this version file neither the region type nor, in DWG, the axes.
constexpr Adesk::Int32 kLastWithoutTypeAndAxes = 4;
constexpr Adesk::Int32 kLastWithoutStcsId = 5;
constexpr Adesk::Int32 kLastWithoutSolids = 100;
constexpr TRV_FilingCheck kFiled(TRV_CVRegion::kSource);
constexpr const char* kSubclass = "TRV_CVRegion";

void writeDwgAxes(AcDbDwgFiler* filer, const TRV_CVRegion::AxesMap& axes) {
  kFiled(filer->writeInt32(static_cast<Adesk::Int32>(axes.size())));
  for (const auto& [name, id] : axes) {
    kFiled(filer->writeString(name.c_str()));
    kFiled(filer->writeSoftPointerId(id));
  }
}

void writeDxfAxes(AcDbDxfFiler* filer, const TRV_CVRegion::AxesMap& axes) {
  kFiled(filer->writeInt32(trvDxfCode(90), static_cast<Adesk::Int32>(axes.size())));
  for (const auto& [name, id] : axes) {
    kFiled(filer->writeString(trvDxfCode(1), name.c_str()));
    kFiled(filer->writeObjectId(trvDxfCode(330), id));
  }
}

// A name met twice keeps its first id.
template <class Reader>
bool readAxes(Reader& in, TRV_CVRegion::AxesMap& axes) {
  return trvReadCounted(in, [&] {
    CString name;
    AcDbObjectId id;
    if (in.readString(name) && trvReadRoadId(in, id)) axes.emplace(static_cast<const char*>(name), id);
  });
}

bool readDxfPoint(TRV_DxfItemReader& in, AcGePoint3d& point) {
  AcGeVector3d read;
  if (!in.readVector3d(read)) return false;
  point.set(read.x, read.y, read.z);
  return true;
}

}  // namespace

// ---- DWG ----

Acad::ErrorStatus TRV_CVRegion::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    kFiled(AcDbEntity::dwgOutFields(filer));
    kFiled(filer->writeInt32(kTrvRoadVersion));
    kFiled(filer->writeString(m_RegionName));
    kFiled(filer->writeInt32(m_RegionTyp));
    kFiled(filer->writePoint3d(m_NamePoint));
    kFiled(filer->writeDouble(m_Factor));
    kFiled(filer->writeVector3d(m_Normal));
    kFiled(filer->writePoint3d(m_StartPoint));
    kFiled(filer->writePoint3d(m_PtRiwiTangenteStart));
    kFiled(filer->writePoint3d(m_EndPoint));
    kFiled(filer->writePoint3d(m_PtRiwiTangenteEnd));
    kFiled(filer->writeSoftPointerId(m_AssAxisId));
    kFiled(filer->writeString(m_StCrSectName));
    kFiled(filer->writeSoftPointerId(m_StcsId));
    kFiled(filer->writeInt32(static_cast<Adesk::Int32>(m_3dSolids.size())));
    for (const AcDbObjectId& id : m_3dSolids) kFiled(filer->writeSoftPointerId(AcDbSoftPointerId(id)));
    kFiled(filer->writeDouble(m_TextStyle.textSize()));
    writeDwgAxes(filer, m_HorAxes);
    writeDwgAxes(filer, m_VertAxes);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CVRegion::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] { return readDwg(filer); });
}

Acad::ErrorStatus TRV_CVRegion::readDwg(AcDbDwgFiler* filer) {
  const Acad::ErrorStatus base = AcDbEntity::dwgInFields(filer);
  if (!kFiled(base)) return base;
  TRV_DwgItemReader in(filer, kSource);
  Adesk::Int32 version = 0;
  const bool read = in.readInt32(version);
  const Acad::ErrorStatus versionRead =
      trvRoadVersionRead(read, version, filer->filerStatus(), Acad::eDwgObjectImproperlyRead);
  if (versionRead != Acad::eOk) return versionRead;

  // Reading replaces: undo and restore read into live regions.
  m_3dSolids.clear();
  m_HorAxes.clear();
  m_VertAxes.clear();
  in.readString(m_RegionName);
  if (version > kLastWithoutTypeAndAxes) in.readInt32(m_RegionTyp);
  in.readPoint3d(m_NamePoint);
  in.readDouble(m_Factor);
  in.readVector3d(m_Normal);
  in.readPoint3d(m_StartPoint);
  if (version > kLastWithoutDirections) in.readPoint3d(m_PtRiwiTangenteStart);
  in.readPoint3d(m_EndPoint);
  if (version > kLastWithoutDirections) in.readPoint3d(m_PtRiwiTangenteEnd);
  AcDbObjectId id;
  if (in.readSoftPointer(id)) m_AssAxisId = id;
  in.readString(m_StCrSectName);
  if (version > kLastWithoutStcsId && in.readSoftPointer(id)) m_StcsId = id;
  if (in.ok() && version > kLastWithoutSolids) trvReadRoadIds(in, m_3dSolids);
  double textSize = kOldTextSize;
  if (version > kLastWithoutTextSize) in.readDouble(textSize);
  m_TextStyle.setTextSize(textSize);
  if (in.ok() && version > kLastWithoutTypeAndAxes && readAxes(in, m_HorAxes)) readAxes(in, m_VertAxes);
  check();
  if (!in.ok()) return trvRoadDamaged(filer->filerStatus(), Acad::eDwgObjectImproperlyRead);
  return filer->filerStatus();
}

// ---- DXF ----

Acad::ErrorStatus TRV_CVRegion::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    kFiled(AcDbEntity::dxfOutFields(filer));
    kFiled(filer->writeString(AcDb::kDxfSubclass, kSubclass));
    kFiled(filer->writeInt32(trvDxfCode(70), kTrvRoadVersion));
    kFiled(filer->writeString(trvDxfCode(1), m_RegionName));
    kFiled(filer->writeInt32(trvDxfCode(90), m_RegionTyp));
    kFiled(filer->writePoint3d(trvDxfCode(10), m_NamePoint));
    kFiled(filer->writePoint3d(trvDxfCode(10), m_StartPoint));
    kFiled(filer->writePoint3d(trvDxfCode(10), m_PtRiwiTangenteStart));
    kFiled(filer->writePoint3d(trvDxfCode(10), m_EndPoint));
    kFiled(filer->writePoint3d(trvDxfCode(10), m_PtRiwiTangenteEnd));
    kFiled(filer->writeDouble(trvDxfCode(40), m_Factor));
    kFiled(filer->writeObjectId(trvDxfCode(330), m_AssAxisId));
    kFiled(filer->writeString(trvDxfCode(1), m_StCrSectName));
    kFiled(filer->writeObjectId(trvDxfCode(330), m_StcsId));
    kFiled(filer->writeInt32(trvDxfCode(90), static_cast<Adesk::Int32>(m_3dSolids.size())));
    for (const AcDbObjectId& id : m_3dSolids) kFiled(filer->writeObjectId(trvDxfCode(330), id));
    if (filer->includesDefaultValues() || m_Normal != AcGeVector3d::kZAxis)
      kFiled(filer->writeVector3d(trvDxfCode(210), m_Normal));
    kFiled(filer->writeDouble(trvDxfCode(40), m_TextStyle.textSize()));
    writeDxfAxes(filer, m_HorAxes);
    writeDxfAxes(filer, m_VertAxes);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CVRegion::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] { return readDxf(filer); });
}

Acad::ErrorStatus TRV_CVRegion::readDxf(AcDbDxfFiler* filer) {
  kFiled(AcDbEntity::dxfInFields(filer));
  if (!filer->atSubclassData(kSubclass)) return Acad::eBadDxfSequence;
  TRV_DxfItemReader in(filer, kSource);
  Adesk::Int32 version = 0;
  const bool read = in.readInt16(version);
  const Acad::ErrorStatus versionRead = trvRoadVersionRead(read, version, filer->filerStatus(), Acad::eBadDxfSequence);
  if (versionRead != Acad::eOk) return versionRead;

  m_3dSolids.clear();
  m_HorAxes.clear();
  m_VertAxes.clear();
  in.readString(m_RegionName);
  if (version > kLastWithoutTypeAndAxes) in.readInt32(m_RegionTyp);
  readDxfPoint(in, m_NamePoint);
  readDxfPoint(in, m_StartPoint);
  if (version > kLastWithoutDirections) readDxfPoint(in, m_PtRiwiTangenteStart);
  readDxfPoint(in, m_EndPoint);
  if (version > kLastWithoutDirections) readDxfPoint(in, m_PtRiwiTangenteEnd);
  in.readDouble(m_Factor);
  AcDbObjectId id;
  if (in.readObjectId(id)) m_AssAxisId = id;
  in.readString(m_StCrSectName);
  if (version > kLastWithoutStcsId && in.readObjectId(id)) m_StcsId = id;
  if (in.ok() && version > kLastWithoutSolids) trvReadRoadIds(in, m_3dSolids);
  m_TextStyle.setTextSize(readDxfNormalAndTextSize(in, version));
  if (in.ok() && readAxes(in, m_HorAxes)) readAxes(in, m_VertAxes);
  if (!in.ok()) return trvRoadDamaged(filer->filerStatus(), Acad::eBadDxfSequence);
  return filer->filerStatus();
}

// The item after the solids decides: 210 is the normal, with the text size after it; any
// other is the text size itself. Records before version 3 have no text size, so that item is
// gone. The item is put back and read through the reader, which checks its kind.
double TRV_CVRegion::readDxfNormalAndTextSize(TRV_DxfItemReader& in, Adesk::Int32 version) {
  double textSize = kOldTextSize;
  if (!in.ok()) return textSize;
  resbuf item{};
  AcDbDxfFiler* filer = in.filer();
  if (filer->readItem(&item) != Acad::eOk) {
    in.fail();
    return textSize;
  }
  const bool normal = item.restype == 210;
  if (!normal && version <= kLastWithoutTextSize) return textSize;
  filer->pushBackItem();
  if (normal) in.readVector3d(m_Normal);
  if (version > kLastWithoutTextSize) in.readDouble(textSize);
  return textSize;
}
