// The bar-mark grid's record, after the entity part.
//
//  #   item                       DWG       DXF            read when
//  -   subclass marker            -         100 "TRV_CBMGridGrid"
//  1   version 807                Int32     90             always
//  2   insertion point            Point3d   10             always
//  3   cells in one row           Int16     70             always
//  4   grid type                  Int16     70             version > 699 (else kept)
//  5   reserved block (1 byte)    chunk     310            always
//  6   end marker 48664173        Int32     90             always, not compared
//
// DXF items are taken by position (their kinds are checked).
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "TRV_CBMGrid.h"
#include "trv_barfunctions.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = TRV_CBMGrid::kSource;
constexpr const char* kSubclass = "TRV_CBMGridGrid";
constexpr const char* kCompanion = "VuzudirE.VAD";
constexpr TRV_FilingCheck filed(kSource);

// A stored grid type outside the two kinds is kept as it is; check reports it.
TRV_CBMGrid::GRID_TYPE gridType(Adesk::Int16 stored) { return static_cast<TRV_CBMGrid::GRID_TYPE>(stored); }

}  // namespace

Acad::ErrorStatus TRV_CBMGrid::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    filed(AcDbEntity::dwgOutFields(filer));
    filed(filer->writeInt32(static_cast<Adesk::Int32>(kCurrentVersion)));
    filed(filer->writePoint3d(m_InsertPt));
    filed(filer->writeInt16(m_NrInOneRow));
    filed(filer->writeInt16(static_cast<Adesk::Int16>(m_GridType)));
    m_ReservedBlock.dwgOutFields(filer);
    filed(filer->writeInt32(kTrvEndMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CBMGrid::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    const Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (!trvCheckFiling(es, kSource)) return es;
    TRV_DwgItemReader in(filer, kSource);
    long version = 0;
    if (!in.readInt32(version)) return Acad::eDwgObjectImproperlyRead;
    if (version > kCurrentVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(static_cast<int>(version), static_cast<int>(kCurrentVersion), kCompanion);
    AcGePoint3d insertPt = m_InsertPt;
    if (in.check(filer->readPoint3d(&insertPt))) m_InsertPt = insertPt;
    in.readInt16(m_NrInOneRow);
    if (version > kLastUntypedVersion) {
      Adesk::Int16 stored = 0;
      if (in.readInt16(stored)) m_GridType = gridType(stored);
    }
    if (in.ok()) in.check(m_ReservedBlock.dwgInFields(filer));
    Adesk::Int32 marker = 0;
    in.readInt32(marker);
    if (!in.ok()) return Acad::eDwgObjectImproperlyRead;
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CBMGrid::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    if (avoidR12DXFOUT(this, filer)) return Acad::eOk;
    filed(AcDbEntity::dxfOutFields(filer));
    filed(filer->writeString(AcDb::kDxfSubclass, kSubclass));
    filed(filer->writeInt32(trvDxfCode(90), static_cast<Adesk::Int32>(kCurrentVersion)));
    filed(filer->writePoint3d(trvDxfCode(10), m_InsertPt));
    filed(filer->writeInt16(trvDxfCode(70), m_NrInOneRow));
    filed(filer->writeInt16(trvDxfCode(70), static_cast<Adesk::Int16>(m_GridType)));
    m_ReservedBlock.dxfOutFields(filer);
    filed(filer->writeInt32(trvDxfCode(90), kTrvEndMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CBMGrid::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    const Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
    if (!trvCheckFiling(es, kSource)) return es;
    if (!filer->atSubclassData(kSubclass)) return Acad::eBadDxfSequence;
    TRV_DxfItemReader in(filer, kSource);
    long version = 0;
    if (!in.readInt32(version)) return Acad::eBadDxfSequence;
    if (version > kCurrentVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(static_cast<int>(version), static_cast<int>(kCurrentVersion), kCompanion);
    AcGeVector3d insertPt;
    if (in.readVector3d(insertPt)) m_InsertPt = AcGePoint3d::kOrigin + insertPt;
    in.readInt16(m_NrInOneRow);
    if (version > kLastUntypedVersion) {
      Adesk::Int16 stored = 0;
      if (in.readInt16(stored)) m_GridType = gridType(stored);
    }
    if (const resbuf* block = in.readBinary()) m_ReservedBlock.dxfInFields(*block);
    Adesk::Int32 marker = 0;
    in.readInt32(marker);
    if (!in.ok()) return Acad::eBadDxfSequence;
    return filer->filerStatus();
  });
}
