// The elevation mark's records, after the entity part.
//
//  #   item                           DWG          DXF                read when (DWG)
//  -   subclass marker                -            100 "TRV_CHoehenKote"
//  1   version 6                      Int32        90
//  2   normal                         Vector3d     210
//  3   symbol base point              Point3d      10
//  4   reference point                Point3d      11
//  5   text base point                Point3d      12
//  6   text placed by the user        Boolean      290 (70 before R2000)
//  7   direction                      Int16        71
//  8   kind                           Int16        72
//  9   user-defined block name        String       2
// 10   symbol block                   hard id      -                  version > 3
// 11   chain                          hard id      330
// 12   drawing scale                  Double       40
// 13   factor                         Double       -                  version > 1 (else 0.0)
// 14   dimension style                hard id      3 (its name)
// 15   prefix                         String       300
// 16   suffix                         String       301
// 17   show height                    Boolean      291 (73)
// 18   symbol line                    Boolean      292 (74)
// 19   first extension segment        Boolean      294 (77), after 76   version > 4 (19-23)
// 20   knee at the reference point    Point3d      13
// 21   that knee placed               Boolean      294 (77)
// 22   knee at the symbol             Point3d      13
// 23   that knee placed               Boolean      294 (77)
// 24   viewport scale                 Double       43                 version > 5 (else 1.0)
// 25   height fixed                   Boolean      293 (75)
// 26   height shown                   Double       41
// 27   height last computed           Double       42                 version > 2
// 28   reserved byte                  chunk        310
// 29   end marker -441903892          Int32        -                  read, not compared
//
// In DXF the items 25 to 28 follow the symbol line flag, and the extension-line items and the
// viewport scale come after a sub-version in group 76. The DXF reader takes its items by
// position (their kinds are checked); only group 76 is looked at.
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AfxWin.h"
#include "HostResbuf.h"
#include "TRV_CDocData.h"
#include "TRV_CHoehenKote.h"
#include "trv_detailing.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_utilities.h"

namespace {

constexpr TRV_FilingCheck kFiled(TRV_CHoehenKote::kSource);

// The sub-version after which the DXF record carries the extension-line items, and the one
// after which it carries the viewport scale.
constexpr Adesk::Int32 kFirstVersionWithKnees = 5;
constexpr Adesk::Int32 kFirstVersionWithViewportScale = 6;

// Whether the damaged-mark message was shown for the working drawing.
TRV_CDocData<bool>& damagedMarkShown() {
  static TRV_CDocData<bool> shown(false);
  return shown;
}

AcDbDatabase* ownOrWorking(const AcDbObject& object) {
  return object.database() != nullptr ? object.database()
                                      : acdbHostApplicationServices()->workingDatabase();
}

}  // namespace

// ---- DWG ----

Acad::ErrorStatus TRV_CHoehenKote::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    kFiled(AcDbEntity::dwgOutFields(filer));
    kFiled(filer->writeInt32(kCurrentVersion));
    kFiled(filer->writeVector3d(m_Normal));
    kFiled(filer->writePoint3d(m_SymbolBasePoint));
    kFiled(filer->writePoint3d(m_bezugsPunkt));
    kFiled(filer->writePoint3d(m_TextBasePoint));
    kFiled(filer->writeBoolean(m_TextPosUserDefined));
    kFiled(filer->writeInt16(static_cast<Adesk::Int16>(m_Direction)));
    kFiled(filer->writeInt16(static_cast<Adesk::Int16>(m_Kind)));
    kFiled(filer->writeString(m_UserDefinedBlock));
    kFiled(filer->writeHardPointerId(m_BlockId));
    kFiled(filer->writeHardPointerId(m_KotenKettenId));
    kFiled(filer->writeDouble(m_Massstab));
    kFiled(filer->writeDouble(m_Faktor));
    kFiled(filer->writeHardPointerId(m_DimStyle));
    kFiled(filer->writeString(m_PrefixText));
    kFiled(filer->writeString(m_SuffixText));
    kFiled(filer->writeBoolean(m_ShowHeight));
    kFiled(filer->writeBoolean(m_ZeichneStrich));
    kFiled(filer->writeBoolean(m_ShowFirstExtensionSegment));
    kFiled(filer->writePoint3d(m_KneeAtRef));
    kFiled(filer->writeBoolean(m_KneeAtRefFixed));
    kFiled(filer->writePoint3d(m_KneeAtSymbol));
    kFiled(filer->writeBoolean(m_KneeAtSymbolFixed));
    kFiled(filer->writeDouble(m_ViewportScale));
    kFiled(filer->writeBoolean(m_HoeheAbsolut));
    kFiled(filer->writeDouble(m_Hoehe));
    kFiled(filer->writeDouble(m_LastHoehe));
    m_ReservedBlock.dwgOutFields(filer);
    kFiled(filer->writeInt32(ms_kTestValue));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CHoehenKote::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&]() -> Acad::ErrorStatus {
    const Acad::ErrorStatus base = AcDbEntity::dwgInFields(filer);
    if (!kFiled(base)) return base;
    const AcDb::FilerType type = filer->filerType();
    TRV_DwgItemReader in(filer, kSource);
    Adesk::Int32 version = 0;
    if (!in.readInt32(version)) return filer->filerStatus();
    if (version > kCurrentVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(version, kCurrentVersion, kTrvDetCompanion);

    in.readVector3d(m_Normal);
    in.readPoint3d(m_SymbolBasePoint);
    in.readPoint3d(m_bezugsPunkt);
    in.readPoint3d(m_TextBasePoint);
    in.readBoolean(m_TextPosUserDefined);
    in.readInt16(m_Direction);
    KotenArt storedKind = kRoh;
    in.readInt16(storedKind);
    if (in.readString(m_UserDefinedBlock) && type == AcDb::kFileFiler)
      addUserDefinedBlock(m_UserDefinedBlock);
    if (version > 3) {
      AcDbObjectId block;
      if (in.readHardPointer(block) && block.isValid()) m_BlockId = block;
    }
    if (!in.ok()) return Acad::eDwgObjectImproperlyRead;
    // Files and id translations keep the stored kind; other copies find the block anew.
    if (type == AcDb::kFileFiler || type == AcDb::kIdXlateFiler || type == AcDb::kDeepCloneFiler)
      m_Kind = storedKind;
    else
      kind(storedKind);

    AcDbObjectId chain;
    if (in.readHardPointer(chain)) {
      if (chain.isValid()) m_KotenKettenId = chain;
      else if (type == AcDb::kFileFiler && m_KotenKettenId.isNull() && !blockId().isNull())
        createEmergencyChainObject();
    }
    in.readDouble(m_Massstab);
    m_Faktor = 0.0;
    if (version > 1) in.readDouble(m_Faktor);
    if (!in.ok()) return Acad::eDwgObjectImproperlyRead;
    if (!in.readHardPointer(m_DimStyle)) {
      // A mark whose style cannot be read still reads: it is put where damaged marks go.
      moveObjectToLayerForDamagedObjects();
      if (!damagedMarkShown().get()) {
        damagedMarkShown().get() = true;
        AfxMessageBox(trvDetString(kStrDamagedMark), MB_OK, 0);
      }
      return Acad::eDwgObjectImproperlyRead;
    }
    in.readString(m_PrefixText);
    in.readString(m_SuffixText);
    in.readBoolean(m_ShowHeight);
    in.readBoolean(m_ZeichneStrich);
    if (version > 4) {
      in.readBoolean(m_ShowFirstExtensionSegment);
      in.readPoint3d(m_KneeAtRef);
      in.readBoolean(m_KneeAtRefFixed);
      in.readPoint3d(m_KneeAtSymbol);
      in.readBoolean(m_KneeAtSymbolFixed);
    } else {
      m_ShowFirstExtensionSegment = 1;
      m_KneeAtRefFixed = 0;
      m_KneeAtSymbolFixed = 0;
    }
    m_ViewportScale = 1.0;
    if (version > 5) in.readDouble(m_ViewportScale);
    in.readBoolean(m_HoeheAbsolut);
    in.readDouble(m_Hoehe);
    if (version > 2) in.readDouble(m_LastHoehe);
    if (in.ok()) in.check(m_ReservedBlock.dwgInFields(filer));
    Adesk::Int32 marker = 0;
    in.readInt32(marker);
    if (!objectId().isNull()) readObjects().get(ownOrWorking(*this)).insert(objectId());
    if (!in.ok()) return Acad::eDwgObjectImproperlyRead;
    return filer->filerStatus();
  });
}

// ---- DXF ----

Acad::ErrorStatus TRV_CHoehenKote::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    kFiled(AcDbEntity::dxfOutFields(filer));
    AcDb::AcDbDwgVersion dwgVersion = AcDb::kDHL_1015;
    AcDb::MaintenanceReleaseVersion maintenance{};
    filer->dwgVersion(dwgVersion, maintenance);
    const bool r2000 = dwgVersion >= AcDb::kDHL_1015;
    auto flag = [&](int newCode, int oldCode, Adesk::Int32 value) {
      kFiled(filer->writeBool(trvDxfCode(r2000 ? newCode : oldCode), value));
    };
    kFiled(filer->writeString(AcDb::kDxfSubclass, "TRV_CHoehenKote"));
    kFiled(filer->writeInt32(trvDxfCode(90), kCurrentVersion));
    kFiled(filer->writeVector3d(trvDxfCode(210), m_Normal));
    kFiled(filer->writePoint3d(trvDxfCode(10), m_SymbolBasePoint));
    kFiled(filer->writePoint3d(trvDxfCode(11), m_bezugsPunkt));
    kFiled(filer->writePoint3d(trvDxfCode(12), m_TextBasePoint));
    flag(290, 70, m_TextPosUserDefined);
    kFiled(filer->writeInt16(trvDxfCode(71), static_cast<Adesk::Int16>(m_Direction)));
    kFiled(filer->writeInt16(trvDxfCode(72), static_cast<Adesk::Int16>(m_Kind)));
    kFiled(filer->writeString(trvDxfCode(2), m_UserDefinedBlock));
    kFiled(filer->writeObjectId(trvDxfCode(330), m_KotenKettenId));
    kFiled(filer->writeDouble(trvDxfCode(40), m_Massstab));
    kFiled(filer->writeString(trvDxfCode(3), getDimStyleName()));
    kFiled(filer->writeString(trvDxfCode(300), m_PrefixText));
    kFiled(filer->writeString(trvDxfCode(301), m_SuffixText));
    flag(291, 73, m_ShowHeight);
    flag(292, 74, m_ZeichneStrich);
    flag(293, 75, m_HoeheAbsolut);
    kFiled(filer->writeDouble(trvDxfCode(41), m_Hoehe));
    kFiled(filer->writeDouble(trvDxfCode(42), m_LastHoehe));
    m_ReservedBlock.dxfOutFields(filer);
    kFiled(filer->writeInt32(trvDxfCode(76), kCurrentVersion));
    flag(294, 77, m_ShowFirstExtensionSegment);
    flag(294, 77, m_KneeAtRefFixed);
    kFiled(filer->writePoint3d(trvDxfCode(13), m_KneeAtRef));
    flag(294, 77, m_KneeAtSymbolFixed);
    kFiled(filer->writePoint3d(trvDxfCode(13), m_KneeAtSymbol));
    kFiled(filer->writeDouble(trvDxfCode(43), m_ViewportScale));
    return filer->filerStatus();
  });
}

namespace {

bool readPoint(TRV_DxfItemReader& in, AcGePoint3d& point) {
  AcGeVector3d read;
  if (!in.readVector3d(read)) return false;
  point.set(read.x, read.y, read.z);
  return true;
}

// The id of the dimension style of the name in db's table; null when it is not there.
AcDbObjectId dimStyleNamed(AcDbDatabase* db, const CString& name) {
  AcDbDimStyleTable* table = nullptr;
  if (db == nullptr || db->getDimStyleTable(table, AcDb::kForRead) != Acad::eOk) return {};
  AcDbObjectId id;
  const Acad::ErrorStatus es = table->getAt(name, id);
  table->close();
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), TRV_CHoehenKote::kSource, __LINE__);
  return es == Acad::eOk ? id : AcDbObjectId::kNull;
}

}  // namespace

Acad::ErrorStatus TRV_CHoehenKote::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&]() -> Acad::ErrorStatus {
    const Acad::ErrorStatus base = AcDbEntity::dxfInFields(filer);
    if (!kFiled(base)) return base;
    if (!filer->atSubclassData("TRV_CHoehenKote")) return Acad::eBadDxfSequence;
    m_SymbolBasePoint = m_bezugsPunkt = AcGePoint3d::kOrigin;
    m_PrefixText = m_SuffixText = "";
    m_ShowHeight = 1;
    m_Direction = kUnten;
    m_Kind = kRoh;
    m_Massstab = 0.0;
    m_ZeichneStrich = 1;
    m_HoeheAbsolut = 0;
    m_Hoehe = m_LastHoehe = 0.0;

    TRV_DxfItemReader in(filer, kSource);
    Adesk::Int32 version = 0;
    if (!in.readInt16(version)) return in.status();
    if (version > kCurrentVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(version, kCurrentVersion, kTrvDetCompanion);
    in.readVector3d(m_Normal);
    readPoint(in, m_SymbolBasePoint);
    readPoint(in, m_bezugsPunkt);
    readPoint(in, m_TextBasePoint);
    in.readBoolean(m_TextPosUserDefined);
    in.readInt16(m_Direction);
    in.readInt16(m_Kind);
    if (in.readString(m_UserDefinedBlock) && filer->filerType() == AcDb::kFileFiler)
      addUserDefinedBlock(m_UserDefinedBlock);
    in.readObjectId(m_KotenKettenId);
    in.readDouble(m_Massstab);
    CString styleName;
    if (in.readString(styleName))
      if (const AcDbObjectId style = dimStyleNamed(ownOrWorking(*this), styleName); !style.isNull())
        m_DimStyle = style;
    in.readString(m_PrefixText);
    in.readString(m_SuffixText);
    in.readBoolean(m_ShowHeight);
    in.readBoolean(m_ZeichneStrich);
    in.readBoolean(m_HoeheAbsolut);
    in.readDouble(m_Hoehe);
    in.readDouble(m_LastHoehe);
    if (const resbuf* chunk = in.readBinary()) m_ReservedBlock.dxfInFields(*chunk);
    if (!in.ok()) return in.status();

    // Records of older writers end here; the sub-version says what follows.
    resbuf item{};
    if (filer->readItem(&item) == Acad::eOk) {
      if (item.restype == 76) {
        const Adesk::Int32 subVersion = item.resval.rlong;
        m_ShowFirstExtensionSegment = 1;
        if (subVersion >= kFirstVersionWithKnees) {
          in.readBoolean(m_ShowFirstExtensionSegment);
          in.readBoolean(m_KneeAtRefFixed);
          readPoint(in, m_KneeAtRef);
          in.readBoolean(m_KneeAtSymbolFixed);
          readPoint(in, m_KneeAtSymbol);
        }
        m_ViewportScale = 1.0;
        if (subVersion >= kFirstVersionWithViewportScale) in.readDouble(m_ViewportScale);
      } else {
        filer->pushBackItem();
      }
    }
    if (!objectId().isNull()) readObjects().get(ownOrWorking(*this)).insert(objectId());
    return in.ok() ? filer->filerStatus() : in.status();
  });
}
