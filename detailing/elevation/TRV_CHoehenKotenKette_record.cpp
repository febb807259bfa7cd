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
// by group code, in any order, up to the first group it does not know, and then the block: its
// reader alone is written out by hand, since the declared items are taken in their order.
#include <cmath>
#include <cstdint>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "HostResbuf.h"
#include "TRV_CHoehenKotenKette.h"
#include "TRV_CInfoDialogBase.h"
#include "trv_detailing.h"
#include "trv_elevationlinks.h"
#include "trv_recordframe.h"
#include "trv_recordfields.h"
#include "trv_setupaccess.h"
#include "trv_utilities.h"

namespace {

constexpr TRV_FilingCheck kFiled(TRV_CHoehenKotenKette::kSource);

bool hasKind(const resbuf& item, HostResbufKind kind) { return hostResbufKind(item.restype) == kind; }

// An integer item whose whole value fits 32 bits (the filer's error set otherwise).
bool isInt32(AcDbDxfFiler* filer, const resbuf& item) {
  return (hasKind(item, HostResbufKind::kInt16) || hasKind(item, HostResbufKind::kInt32)) &&
         trvDxfIntegerFits(filer, item, INT32_MIN, INT32_MAX);
}

// Refuses the record as a bad sequence that names the group.
Acad::ErrorStatus refuse(AcDbDxfFiler* filer, const resbuf& item) {
  if (filer->filerStatus() == Acad::eOk)
    filer->setError(Acad::eBadDxfSequence, "Error: unexpected group code %d", int{item.restype});
  trvCheckFiling(filer->filerStatus(), TRV_CHoehenKotenKette::kSource);
  return filer->filerStatus();
}

}  // namespace

struct TRV_CHoehenKotenKette::Record {
  using Parent = AcDbEntity;
  static constexpr const char* kSource = TRV_CHoehenKotenKette::kSource;
  static constexpr const char* kSubclass = "TRV_CHoehenKotenKette";

  template <class Io, class Chain>
  static void fields(Io& io, Chain& chain) {
    io.version(kCurrentVersion, kTrvDetCompanion);
    io.vector(10, chain.m_ZeroDirection);
    io.real(40, chain.m_KoordinatenZuwachs);
    io.real(41, chain.m_BasisHoehe);
    io.point(11, chain.m_ReferenzPunkt);
    io.item(trv_kind::ByteBool{}, trv_kind::Bool{}, 70, chain.m_PlusPrefix);
    trvSoftIdList(io, 91, 330, chain.m_MarkIds);
    if constexpr (Io::kReading)
      if (io.ok()) chain.m_UseNormalAsDir = false;
    if (io.version() > kLastVersionWithoutNormalSwitch)
      io.item(trv_kind::ByteBool{}, trv_kind::Bool{}, 71, chain.m_UseNormalAsDir);
    options(io, chain);
    if constexpr (!Io::kDxf) {
      Adesk::Int32 marker = ms_kTestValue;
      io.int32(90, marker);
    }
    if constexpr (Io::kReading)
      if (io.ok()) trvNoteElevationLinksRead(chain, io.filerType());
  }

  // The DWG superscript byte follows the drawing's setup, or the companion's choice when
  // saving; read from a file, it goes to the companion.
  template <class Io, class Chain>
  static void options(Io& io, Chain& chain) {
    if constexpr (!Io::kDxf && !Io::kReading) {
      bool superscript = !trv_getSmallMmFromSetup(acdbHostApplicationServices()->workingDatabase());
      if (io.filerType() == AcDb::kFileFiler) superscript = trv_companionSuperscript(superscript);
      const_cast<char*>(chain.m_Options)[kSuperscriptByte] = superscript ? 1 : 0;
    }
    io.block(chain.m_OptionBlock);
    if constexpr (!Io::kDxf && Io::kReading)
      if (io.ok() && io.filerType() == AcDb::kFileFiler)
        if (TRV_CInfoDialogBase* companion = TRV_CInfoDialogBase::instance())
          companion->setSuperscript(chain.superscript());
  }
};

Acad::ErrorStatus TRV_CHoehenKotenKette::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvDwgOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CHoehenKotenKette::dwgInFields(AcDbDwgFiler* filer) {
  return trvReadRecordNotApplicableOnException<Record, TRV_DwgIn>(this, filer);
}

Acad::ErrorStatus TRV_CHoehenKotenKette::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvDxfOutRecord<Record>(this, filer);
}

// ---- the DXF reader, by group code ----

Acad::ErrorStatus TRV_CHoehenKotenKette::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] { return readDxf(filer); });
}

Acad::ErrorStatus TRV_CHoehenKotenKette::readDxf(AcDbDxfFiler* filer) {
  const Acad::ErrorStatus base = AcDbEntity::dxfInFields(filer);
  if (!kFiled(base)) return base;
  TRV_DxfItemReader in(filer, kSource);
  if (!in.readSubclass("TRV_CHoehenKotenKette")) return filer->filerStatus();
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
        if (!trvDxfRealFinite(filer, item)) return refuse(filer, item);
        if (item.restype == 10) m_ZeroDirection.set(p[0], p[1], p[2]);
        else m_ReferenzPunkt.set(p[0], p[1], p[2]);
        continue;
      case 40:
      case 41:
        if (kind != HostResbufKind::kReal || !trvDxfRealFinite(filer, item)) return refuse(filer, item);
        (item.restype == 40 ? m_KoordinatenZuwachs : m_BasisHoehe) = item.resval.rreal;
        continue;
      case 70:
      case 71:
        if (!isInt32(filer, item)) return refuse(filer, item);
        (item.restype == 70 ? m_PlusPrefix : m_UseNormalAsDir) = item.resval.rlong != 0;
        continue;
      case 90: {
        if (!isInt32(filer, item)) return refuse(filer, item);
        const Adesk::Int32 version = item.resval.rlong;
        if (version > kCurrentVersion) return Acad::eMakeMeProxy;
        trv_warnOnNewVersion(version, kCurrentVersion, kTrvDetCompanion);
        continue;
      }
      case 91: {
        // Written as a 32-bit count, read as one; then exactly that many references.
        if (!isInt32(filer, item) || !trvCountFits(item.resval.rlong, filer)) return refuse(filer, item);
        m_MarkIds.removeAll();
        // No writer files a null entry: the places of those the file holds are noted for the
        // check once the drawing is read, which names them.
        const Adesk::Int32 count = item.resval.rlong;
        std::vector<int> nulls;
        for (Adesk::Int32 i = 0; i < count; ++i) {
          if (filer->readItem(&item) != Acad::eOk || !hasKind(item, HostResbufKind::kEntityName))
            return refuse(filer, item);
          AcDbObjectId id;
          if (acdbGetObjectId(id, item.resval.rlname) == Acad::eOk && !id.isNull())
            m_MarkIds.append(AcDbSoftPointerId(id));
          else
            nulls.push_back(static_cast<int>(i));
        }
        trvNoteNullChainEntries(*this, filer->filerType(), count, nulls);
        continue;
      }
      default:
        break;
    }
    filer->pushBackItem();
    break;
  }
  if (const resbuf* chunk = in.readBinary()) m_OptionBlock.dxfInFields(*chunk);
  if (filer->filerStatus() == Acad::eOk) trvNoteElevationLinksRead(*this, filer->filerType());
  return filer->filerStatus();
}
