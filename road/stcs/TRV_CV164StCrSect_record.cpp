// The standard cross-section definition's records, after the object part.
//
//  #   item                                     DWG                 read when
//  1   version 105                              Int32
//  2   name                                     String
//  3   cross-fall definition left, right        Double, Double
//  5   insertion point                          Point3d
//  6   animation maximum, minimum, maximum
//      and minimum with stress points           Point3d each
// 10   number of polylines                      Int32
// 11   per polyline: number of elements, then
//      per element the marker and its record    Int32, (Int32, record)
// 12   number of stress points                  Int32
// 13   per stress point: name, point            String, Point2d
// 14   reserved byte                            chunk of 1 byte     version > 102
// 15   hectometre option                        Boolean             version > 102
// 16   end marker 123456789                     Int32               read, not compared
//
// A newer record is read in the layout of 105. The DXF record holds the subclass marker and
// the marker only: a definition passed through DXF keeps its defaults.
#include "AcDbDxfFiler.h"
#include "TRV_CV164StCrSect.h"
#include "trv_recordframe.h"
#include "trv_road.h"
#include "trv_stcsrecord.h"
#include "trv_utilities.h"

// ---- DWG ----

Acad::ErrorStatus TRV_CV164StCrSect::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    kStcsFiled(AcDbObject::dwgOutFields(filer));
    kStcsFiled(filer->writeInt32(kStcsVersion));
    kStcsFiled(filer->writeString(m_Name));
    kStcsFiled(filer->writeDouble(m_QuerDefLinks));
    kStcsFiled(filer->writeDouble(m_QuerDefRechts));
    kStcsFiled(filer->writePoint3d(m_PointInsert));
    kStcsFiled(filer->writePoint3d(m_PointMaxForAnim));
    kStcsFiled(filer->writePoint3d(m_PointMinForAnim));
    kStcsFiled(filer->writePoint3d(m_PointMaxWithStrPoint));
    kStcsFiled(filer->writePoint3d(m_PointMinWithStrPoint));
    kStcsFiled(filer->writeInt32(static_cast<Adesk::Int32>(m_Polylines.size())));
    for (const Polyline& polyline : m_Polylines) {
      kStcsFiled(filer->writeInt32(static_cast<Adesk::Int32>(polyline.size())));
      for (const TRV_CV164StCrSectElem* element : polyline) {
        kStcsFiled(filer->writeInt32(kStcsMarker));
        element->dwgOut(filer);
      }
    }
    kStcsFiled(filer->writeInt32(static_cast<Adesk::Int32>(m_StressPoints.size())));
    for (const auto& [name, point] : m_StressPoints) {
      filer->writeString(name.c_str());
      filer->writePoint2d(point);
    }
    m_ReservedBlock.dwgOutFields(filer);
    kStcsFiled(filer->writeBoolean(m_HektoOption));
    kStcsFiled(filer->writeInt32(kStcsMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CV164StCrSect::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] { return readDwg(filer); });
}

Acad::ErrorStatus TRV_CV164StCrSect::readDwg(AcDbDwgFiler* filer) {
  const Acad::ErrorStatus base = AcDbObject::dwgInFields(filer);
  if (!kStcsFiled(base)) return base;
  TRV_DwgItemReader in(filer, kStcsSource);
  Adesk::Int32 version = 0;
  if (!in.readInt32(version)) return filer->filerStatus();
  // Newer records are read as the current layout, not left to a proxy.
  trv_warnOnNewVersion(version, kStcsVersion, kTrvRoadCompanion);

  // Reading replaces: undo and restore read into live definitions.
  clearContent();
  m_HektoOption = 0;
  in.readString(m_Name);
  in.readDouble(m_QuerDefLinks);
  in.readDouble(m_QuerDefRechts);
  in.readPoint3d(m_PointInsert);
  in.readPoint3d(m_PointMaxForAnim);
  in.readPoint3d(m_PointMinForAnim);
  in.readPoint3d(m_PointMaxWithStrPoint);
  in.readPoint3d(m_PointMinWithStrPoint);
  if (in.ok() && readPolylines(in, version) && readStressPoints(in) &&
      version > kStcsLastWithoutOption) {
    in.check(m_ReservedBlock.dwgInFields(filer));
    in.readBoolean(m_HektoOption);
  }
  Adesk::Int32 marker = 0;
  in.readInt32(marker);
  if (!in.ok())
    return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : Acad::eDwgObjectImproperlyRead;
  return filer->filerStatus();
}

bool TRV_CV164StCrSect::readPolylines(TRV_DwgItemReader& in, int version) {
  Adesk::Int32 count = 0;
  if (in.readInt32(count) && !trvCountFits(count)) in.fail();
  for (Adesk::Int32 i = 0; in.ok() && i < count; ++i) {
    Adesk::Int32 length = 0;
    if (in.readInt32(length) && !trvCountFits(length)) in.fail();
    m_Polylines.emplace_back();
    for (Adesk::Int32 k = 0; in.ok() && k < length; ++k) {
      Adesk::Int32 marker = 0;
      if (!in.readInt32(marker)) break;
      auto* element = new TRV_CV164StCrSectElem();
      m_Polylines.back().push_back(element);
      element->dwgIn(in, version);
    }
  }
  return in.ok();
}

bool TRV_CV164StCrSect::readStressPoints(TRV_DwgItemReader& in) {
  Adesk::Int32 count = 0;
  if (in.readInt32(count) && !trvCountFits(count)) in.fail();
  for (Adesk::Int32 i = 0; in.ok() && i < count; ++i) {
    CString name;
    AcGePoint2d point;
    if (in.readString(name) && in.check(in.filer()->readPoint2d(&point)))
      m_StressPoints[static_cast<const char*>(name)] = point;
  }
  return in.ok();
}

// ---- DXF ----

Acad::ErrorStatus TRV_CV164StCrSect::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    kStcsFiled(AcDbObject::dxfOutFields(filer));
    kStcsFiled(filer->writeString(AcDb::kDxfSubclass, "TRV_CV164StCrSect"));
    kStcsFiled(filer->writeInt32(trvDxfCode(90), kStcsMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CV164StCrSect::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    const Acad::ErrorStatus base = AcDbObject::dxfInFields(filer);
    if (!kStcsFiled(base)) return base;
    if (!filer->atSubclassData("TRV_CV164StCrSect")) return Acad::eBadDxfSequence;
    TRV_DxfItemReader in(filer, kStcsSource);
    Adesk::Int32 marker = 0;
    if (!in.readInt32(marker) && filer->filerStatus() == Acad::eOk) return Acad::eBadDxfSequence;
    return filer->filerStatus();
  });
}
