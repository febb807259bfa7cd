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
// In DXF the items 25 to 28 follow the symbol line flag, and the extension-line items (each
// knee's flag before its point) and the viewport scale come after a sub-version in group 76.
// The DXF reader takes its items by position (their kinds are checked); only group 76 is
// looked at. Flags go to the 16-bit groups in brackets in files of releases before 2000.
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AfxWin.h"
#include "HostResbuf.h"
#include "TRV_CDocData.h"
#include "TRV_CHoehenKote.h"
#include "trv_detailing.h"
#include "trv_elevationlinks.h"
#include "trv_recordframe.h"
#include "trv_recordfields.h"
#include "trv_utilities.h"

namespace {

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

namespace {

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

struct TRV_CHoehenKote::Record {
  using Parent = AcDbEntity;
  static constexpr const char* kSource = TRV_CHoehenKote::kSource;
  static constexpr const char* kSubclass = "TRV_CHoehenKote";

  template <class Io, class Mark>
  static void fields(Io& io, Mark& mark) {
    if constexpr (Io::kReading && Io::kDxf) dxfDefaults(mark);
    const bool r2000 = flagsInBooleanGroups(io);
    io.version(kCurrentVersion, kTrvDetCompanion);
    io.vector(210, mark.m_Normal);
    io.point(10, mark.m_SymbolBasePoint);
    io.point(11, mark.m_bezugsPunkt);
    io.point(12, mark.m_TextBasePoint);
    io.boolean(r2000 ? 290 : 70, mark.m_TextPosUserDefined);
    io.int16(71, mark.m_Direction);
    KotenArt kind = mark.m_Kind;
    io.int16(72, kind);
    if constexpr (Io::kReading && Io::kDxf)
      if (io.ok()) mark.m_Kind = kind;
    io.text(2, mark.m_UserDefinedBlock);
    if constexpr (Io::kReading)
      if (io.ok() && io.filerType() == AcDb::kFileFiler) mark.addUserDefinedBlock(mark.m_UserDefinedBlock);
    if constexpr (!Io::kDxf) {
      symbolBlock(io, mark, kind);
      if (!io.ok()) return;
    }
    chain(io, mark);
    io.real(40, mark.m_Massstab);
    if constexpr (!Io::kDxf) {
      if constexpr (Io::kReading) mark.m_Faktor = 0.0;
      if (io.version() > 1) io.real(40, mark.m_Faktor);
      if (!io.ok()) return;
    }
    if (!dimStyle(io, mark)) return;
    io.text(300, mark.m_PrefixText);
    io.text(301, mark.m_SuffixText);
    io.boolean(r2000 ? 291 : 73, mark.m_ShowHeight);
    io.boolean(r2000 ? 292 : 74, mark.m_ZeichneStrich);
    if constexpr (Io::kDxf) {
      heights(io, mark, r2000);
      if (!io.ok()) return;
      const long subVersion = trvDxfSubVersion(io, 76, kCurrentVersion);
      if (subVersion >= 0) {
        if constexpr (Io::kReading) mark.m_ShowFirstExtensionSegment = 1;
        if (subVersion >= kFirstVersionWithKnees) {
          io.boolean(r2000 ? 294 : 77, mark.m_ShowFirstExtensionSegment);
          io.boolean(r2000 ? 294 : 77, mark.m_KneeAtRefFixed);
          io.point(13, mark.m_KneeAtRef);
          io.boolean(r2000 ? 294 : 77, mark.m_KneeAtSymbolFixed);
          io.point(13, mark.m_KneeAtSymbol);
        }
        if constexpr (Io::kReading) mark.m_ViewportScale = 1.0;
        if (subVersion >= kFirstVersionWithViewportScale) io.real(43, mark.m_ViewportScale);
      }
    } else {
      if (io.version() > 4) {
        io.boolean(294, mark.m_ShowFirstExtensionSegment);
        io.point(13, mark.m_KneeAtRef);
        io.boolean(294, mark.m_KneeAtRefFixed);
        io.point(13, mark.m_KneeAtSymbol);
        io.boolean(294, mark.m_KneeAtSymbolFixed);
      } else if constexpr (Io::kReading) {
        mark.m_ShowFirstExtensionSegment = 1;
        mark.m_KneeAtRefFixed = 0;
        mark.m_KneeAtSymbolFixed = 0;
      }
      if constexpr (Io::kReading) mark.m_ViewportScale = 1.0;
      if (io.version() > 5) io.real(43, mark.m_ViewportScale);
      heights(io, mark, r2000);
      Adesk::Int32 marker = ms_kTestValue;
      io.int32(90, marker);
    }
    if constexpr (Io::kReading) {
      if (!mark.objectId().isNull()) readObjects().get(ownOrWorking(mark)).insert(mark.objectId());
      trvNoteElevationLinksRead(mark, io.filerType());
    }
  }

  // Before release 2000 the flags go to 16-bit groups.
  template <class Io>
  static bool flagsInBooleanGroups(Io& io) {
    if constexpr (Io::kDxf && !Io::kReading) {
      AcDb::AcDbDwgVersion dwgVersion = AcDb::kDHL_1015;
      AcDb::MaintenanceReleaseVersion maintenance{};
      io.filer()->dwgVersion(dwgVersion, maintenance);
      return dwgVersion >= AcDb::kDHL_1015;
    }
    return true;
  }

  // What a DXF record that ends early leaves.
  static void dxfDefaults(TRV_CHoehenKote& mark) {
    mark.m_SymbolBasePoint = mark.m_bezugsPunkt = AcGePoint3d::kOrigin;
    mark.m_PrefixText = mark.m_SuffixText = "";
    mark.m_ShowHeight = 1;
    mark.m_Direction = kUnten;
    mark.m_Kind = kRoh;
    mark.m_Massstab = 0.0;
    mark.m_ZeichneStrich = 1;
    mark.m_HoeheAbsolut = 0;
    mark.m_Hoehe = mark.m_LastHoehe = 0.0;
  }

  // DWG only: the symbol block from version 4 on (an invalid one keeps the block read before).
  // Files and id translations keep the stored kind; other copies find the block anew.
  template <class Io, class Mark>
  static void symbolBlock(Io& io, Mark& mark, KotenArt kind) {
    if constexpr (Io::kReading) {
      if (io.version() > 3) {
        AcDbObjectId block;
        io.hardId(330, block);
        if (io.ok() && block.isValid()) mark.m_BlockId = block;
      }
      if (!io.ok()) return;
      const AcDb::FilerType type = io.filerType();
      if (type == AcDb::kFileFiler || type == AcDb::kIdXlateFiler || type == AcDb::kDeepCloneFiler)
        mark.m_Kind = kind;
      else
        mark.kind(kind);
    } else {
      io.hardId(330, mark.m_BlockId);
    }
  }

  // The chain. Read from a file without any, a mark in a block gets an emergency chain.
  template <class Io, class Mark>
  static void chain(Io& io, Mark& mark) {
    if constexpr (Io::kReading && !Io::kDxf) {
      AcDbObjectId chain;
      io.hardId(330, chain);
      if (!io.ok()) return;
      if (chain.isValid()) mark.m_KotenKettenId = chain;
      else if (io.filerType() == AcDb::kFileFiler && mark.m_KotenKettenId.isNull() && !mark.blockId().isNull())
        mark.createEmergencyChainObject();
    } else {
      io.hardId(330, mark.m_KotenKettenId);
    }
  }

  // DWG files the style's id, DXF its name (looked up in the drawing's table when read). A DWG
  // mark whose style cannot be read is put where damaged marks go; false ends its reading.
  template <class Io, class Mark>
  static bool dimStyle(Io& io, Mark& mark) {
    if constexpr (Io::kDxf && Io::kReading) {
      CString name;
      io.text(3, name);
      if (io.ok())
        if (const AcDbObjectId style = dimStyleNamed(ownOrWorking(mark), name); !style.isNull())
          mark.m_DimStyle = style;
    } else if constexpr (Io::kDxf) {
      io.text(3, mark.getDimStyleName());
    } else {
      io.hardId(3, mark.m_DimStyle);
      if constexpr (Io::kReading) {
        if (io.ok()) return true;
        mark.moveObjectToLayerForDamagedObjects();
        if (!damagedMarkShown().get()) {
          damagedMarkShown().get() = true;
          AfxMessageBox(trvDetString(kStrDamagedMark), MB_OK, 0);
        }
        return false;
      }
    }
    return true;
  }

  // Items 25 to 28: the height fixed, shown and last computed, and the reserved byte.
  template <class Io, class Mark>
  static void heights(Io& io, Mark& mark, bool r2000) {
    io.boolean(r2000 ? 293 : 75, mark.m_HoeheAbsolut);
    io.real(41, mark.m_Hoehe);
    if (Io::kDxf || io.version() > 2) io.real(42, mark.m_LastHoehe);
    io.block(mark.m_ReservedBlock);
  }
};

Acad::ErrorStatus TRV_CHoehenKote::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvDwgOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CHoehenKote::dwgInFields(AcDbDwgFiler* filer) {
  return trvReadRecordNotApplicableOnException<Record, TRV_DwgIn>(this, filer);
}

Acad::ErrorStatus TRV_CHoehenKote::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvDxfOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CHoehenKote::dxfInFields(AcDbDxfFiler* filer) {
  return trvDxfInRecord<Record>(this, filer);
}
