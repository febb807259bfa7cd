// The elevation-mark chain's records, after the entity part.
//
//  #   item                        DWG               DXF      read when
//  -   subclass marker             -                 100 "TRV_CHoehenKotenKette"
//  1   version 2                   Int32             90
//  2   zero direction              Vector3d          10
//  3   angle of increase           Double            40
//  4   base height                 Double            41
//  5   reference point             Point3d           11
//  6   plus prefix                 Bool              70
//  7   number of ids               Int32             91 (non-null ids only)
//  8   the mark ids                soft pointers     330 each (non-null ids only)
//  9   normal as direction         Bool              71       version > 1 (else false)
// 10   option block (8 bytes)      chunk             310
// 11   end marker 1741791475       Int32             -        read, not compared
//
// The DWG record is read in order and stops at the first failing item; the DXF record is read
// by group code, in any order, up to the first group it does not know, and then the block.
#include <cmath>

#include "AcDbHostApplicationServices.h"
#include "HostResbuf.h"
#include "TRV_CHoehenKotenKette.h"
#include "TRV_CInfoDialogBase.h"
#include "trv_detailing.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_setupaccess.h"
#include "trv_utilities.h"

namespace {

constexpr TRV_FilingCheck kFiled(TRV_CHoehenKotenKette::kSource);

bool hasKind(const resbuf& item, HostResbufKind kind) { return hostResbufKind(item.restype) == kind; }

bool isInteger(const resbuf& item) {
  return hasKind(item, HostResbufKind::kInt16) || hasKind(item, HostResbufKind::kInt32);
}

// Refuses the record as a bad sequence that names the group.
Acad::ErrorStatus refuse(AcDbDxfFiler* filer, const resbuf& item) {
  if (filer->filerStatus() == Acad::eOk)
    filer->setError(Acad::eBadDxfSequence, "Error: unexpected group code %d", int{item.restype});
  trvCheckFiling(filer->filerStatus(), TRV_CHoehenKotenKette::kSource);
  return filer->filerStatus();
}

// The chain files its two switches as one-byte Booleans.
void readBool(TRV_DwgItemReader& in, bool& field) {
  bool stored = false;
  if (in.ok() && in.check(in.filer()->readBool(&stored))) field = stored;
}

}  // namespace

// ---- DWG ----

Acad::ErrorStatus TRV_CHoehenKotenKette::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    kFiled(AcDbEntity::dwgOutFields(filer));
    kFiled(filer->writeInt32(kCurrentVersion));
    kFiled(filer->writeVector3d(m_ZeroDirection));
    kFiled(filer->writeDouble(m_KoordinatenZuwachs));
    kFiled(filer->writeDouble(m_BasisHoehe));
    kFiled(filer->writePoint3d(m_ReferenzPunkt));
    kFiled(filer->writeBool(m_PlusPrefix));
    kFiled(filer->writeInt32(m_MarkIds.length()));
    for (int i = 0; i < m_MarkIds.length(); ++i) kFiled(filer->writeSoftPointerId(m_MarkIds[i]));
    kFiled(filer->writeBool(m_UseNormalAsDir));
    // The superscript flag follows the drawing's setup, or the companion's choice when saving.
    bool superscript = !trv_getSmallMmFromSetup(acdbHostApplicationServices()->workingDatabase());
    if (filer->filerType() == AcDb::kFileFiler) superscript = trv_companionSuperscript(superscript);
    const_cast<char*>(m_Options)[kSuperscriptByte] = superscript ? 1 : 0;
    m_OptionBlock.dwgOutFields(filer);
    kFiled(filer->writeInt32(ms_kTestValue));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CHoehenKotenKette::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] { return readDwg(filer); });
}

Acad::ErrorStatus TRV_CHoehenKotenKette::readDwg(AcDbDwgFiler* filer) {
  const Acad::ErrorStatus base = AcDbEntity::dwgInFields(filer);
  if (!kFiled(base)) return base;
  TRV_DwgItemReader in(filer, kSource);
  Adesk::Int32 version = 0;
  if (!in.readInt32(version)) return filer->filerStatus();
  if (version > kCurrentVersion) return Acad::eMakeMeProxy;
  trv_warnOnNewVersion(version, kCurrentVersion, kTrvDetCompanion);

  in.readVector3d(m_ZeroDirection);
  in.readDouble(m_KoordinatenZuwachs);
  in.readDouble(m_BasisHoehe);
  in.readPoint3d(m_ReferenzPunkt);
  readBool(in, m_PlusPrefix);
  Adesk::Int32 count = 0;
  if (in.readInt32(count) && !trvCountFits(count)) in.fail();
  // Reading replaces the list; an id that is not read or not valid is dropped.
  m_MarkIds.removeAll();
  for (Adesk::Int32 i = 0; in.ok() && i < count; ++i) {
    AcDbObjectId id;
    if (in.readSoftPointer(id) && id.isValid()) m_MarkIds.append(AcDbSoftPointerId(id));
  }
  m_UseNormalAsDir = false;
  if (version > kLastVersionWithoutNormalSwitch) readBool(in, m_UseNormalAsDir);
  if (in.ok()) {
    in.check(m_OptionBlock.dwgInFields(filer));
    if (in.ok() && filer->filerType() == AcDb::kFileFiler)
      if (TRV_CInfoDialogBase* companion = TRV_CInfoDialogBase::instance())
        companion->setSuperscript(superscript());
  }
  Adesk::Int32 marker = 0;
  in.readInt32(marker);
  if (!in.ok()) return filer->filerStatus() != Acad::eOk ? filer->filerStatus()
                                                        : Acad::eDwgObjectImproperlyRead;
  return filer->filerStatus();
}

// ---- DXF ----

Acad::ErrorStatus TRV_CHoehenKotenKette::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    kFiled(AcDbEntity::dxfOutFields(filer));
    kFiled(filer->writeString(AcDb::kDxfSubclass, "TRV_CHoehenKotenKette"));
    kFiled(filer->writeInt32(trvDxfCode(90), kCurrentVersion));
    kFiled(filer->writeVector3d(trvDxfCode(10), m_ZeroDirection));
    kFiled(filer->writeDouble(trvDxfCode(40), m_KoordinatenZuwachs));
    kFiled(filer->writeDouble(trvDxfCode(41), m_BasisHoehe));
    kFiled(filer->writePoint3d(trvDxfCode(11), m_ReferenzPunkt));
    kFiled(filer->writeBool(trvDxfCode(70), m_PlusPrefix));
    Adesk::Int32 filed = 0;
    for (int i = 0; i < m_MarkIds.length(); ++i)
      if (!m_MarkIds[i].isNull()) ++filed;
    kFiled(filer->writeInt32(trvDxfCode(91), filed));
    for (int i = 0; i < m_MarkIds.length(); ++i)
      if (!m_MarkIds[i].isNull()) kFiled(filer->writeObjectId(trvDxfCode(330), m_MarkIds[i]));
    kFiled(filer->writeBool(trvDxfCode(71), m_UseNormalAsDir));
    m_OptionBlock.dxfOutFields(filer);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CHoehenKotenKette::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] { return readDxf(filer); });
}

Acad::ErrorStatus TRV_CHoehenKotenKette::readDxf(AcDbDxfFiler* filer) {
  const Acad::ErrorStatus base = AcDbEntity::dxfInFields(filer);
  if (!kFiled(base)) return base;
  if (!filer->atSubclassData("TRV_CHoehenKotenKette")) return Acad::eBadDxfSequence;
  m_KoordinatenZuwachs = 1.5707963267948966;
  m_BasisHoehe = 0.0;
  m_ReferenzPunkt = AcGePoint3d::kOrigin;
  m_UseNormalAsDir = false;

  resbuf item{};
  while (filer->readItem(&item) == Acad::eOk) {
    const HostResbufKind kind = hostResbufKind(item.restype);
    const double* p = item.resval.rpoint;
    switch (item.restype) {
      case 10:
      case 11:
        if (kind != HostResbufKind::kPoint) return refuse(filer, item);
        if (item.restype == 10) m_ZeroDirection.set(p[0], p[1], p[2]);
        else m_ReferenzPunkt.set(p[0], p[1], p[2]);
        continue;
      case 40:
      case 41:
        if (kind != HostResbufKind::kReal) return refuse(filer, item);
        (item.restype == 40 ? m_KoordinatenZuwachs : m_BasisHoehe) = item.resval.rreal;
        continue;
      case 70:
      case 71:
        if (!isInteger(item)) return refuse(filer, item);
        (item.restype == 70 ? m_PlusPrefix : m_UseNormalAsDir) = item.resval.rlong != 0;
        continue;
      case 90: {
        if (!isInteger(item)) return refuse(filer, item);
        const Adesk::Int32 version = item.resval.rlong;
        if (version > kCurrentVersion) return Acad::eMakeMeProxy;
        trv_warnOnNewVersion(version, kCurrentVersion, kTrvDetCompanion);
        continue;
      }
      case 91: {
        // Written as a 32-bit count, read as one; then exactly that many references.
        if (!isInteger(item) || !trvCountFits(item.resval.rlong)) return refuse(filer, item);
        m_MarkIds.removeAll();
        for (Adesk::Int32 i = item.resval.rlong; i > 0; --i) {
          if (filer->readItem(&item) != Acad::eOk || !hasKind(item, HostResbufKind::kEntityName))
            return refuse(filer, item);
          AcDbObjectId id;
          if (acdbGetObjectId(id, item.resval.rlname) == Acad::eOk && !id.isNull())
            m_MarkIds.append(AcDbSoftPointerId(id));
        }
        continue;
      }
      default:
        break;
    }
    filer->pushBackItem();
    break;
  }
  TRV_DxfItemReader in(filer, kSource);
  if (const resbuf* chunk = in.readBinary()) m_OptionBlock.dxfInFields(*chunk);
  return filer->filerStatus();
}
