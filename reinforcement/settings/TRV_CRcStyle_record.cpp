// The DWG and DXF records of TRV_CRcStyle (current version 807).
//
// DWG                                      DXF
//   Int32   version                          100 "TRV_CRcStyle"
//   Int32   marker 0x92F68FF4                90  version
//   String  layer (the stored one)           1   layer
//   Int16   unit, draw style, intersection   70  unit, draw style, intersection
//   String  bar-mark copy text, distance     1   bar-mark copy text, distance text
//   Boolean position angle zero              70  position angle zero
//   29 line records, 29 text records         (the elements' DXF forms)
//   Int16   frame form                       70  frame form
//   Boolean size adjust, count at label,     70  size adjust, count at label, actual,
//           actual, always                       always
//   Double  from scale (always == 0 only)    40  from scale (always == 0 only)
//   Boolean sum demerge                      70  sum demerge
//   Double  minimum radius                   40  minimum radius
//   String  VE, running-metre, lap-length,   1   the same six texts
//           spiral winding, spiral pitch,
//           E3 lap texts
//   UInt32  STVAR precision                  90  STVAR precision
//   String  STVAR position, mean texts,      1
//           bending-diameter text
//   Int16   N custom arrangements + records  70  N + records
//   Double  capped overhang, capped gap      40
//   String  text after diameter, before      1
//           length, after length
//   Boolean display unit                     70
//   String  diameter sign                    1
//   chunk   trailing block (24 bytes)        310
//   Int32   marker 0x92F68FF4                90  marker (no marker after the version)
//
// Flags are Booleans in DWG and 16-bit items in DXF. Older records are read into the current
// layout; the gates below name the version that
// brought each item. The old S2 line and radius are read from records below 400 and
// never written.
#include <memory>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGiTextStyle.h"
#include "AcUt.h"
#include "TRV_CRcStyle.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_modulefunctions.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_rcstyles.h"
#include "trv_recordfields.h"
#include "trv_styleitemreaders.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSourceFile = "rcstyledbx";
const char* const kCompanion = "VuzudirE.VAD";
constexpr int kMinArrangements = 5;
constexpr int kOldDiamSignOffset = 12;
constexpr int kOldDiamSignLength = 12;

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSourceFile, line);
}

// Which line and text kinds a record of version v carries.
bool lineIsFiled(int kind, long v) {
  if (kind == TRV_CRcEnums::kLnBending && v < 104) return false;
  if (kind == TRV_CRcEnums::kLnArrowsAndCutMarkers && v < 400) return false;
  if (kind == TRV_CRcEnums::kLnEndMarker && v < 711) return false;
  if ((kind == TRV_CRcEnums::kLnAcuteArcs || kind == TRV_CRcEnums::kLnAcuteArcsType1 ||
       kind == TRV_CRcEnums::kLnAcuteArcsType2) &&
      v < 704)
    return false;
  return true;
}

bool textIsFiled(int kind, long v) {
  if ((kind == TRV_CRcEnums::kTxFreeTextShape12 || kind == TRV_CRcEnums::kTxCount) && v < 114)
    return false;
  if ((kind == TRV_CRcEnums::kTxComment || kind == TRV_CRcEnums::kTxEndMarker) && v < 400)
    return false;
  return true;
}

// The style's database: its own, or the working one while it has none (a clone).
AcDbDatabase* styleDatabase(const AcDbObject* object) {
  AcDbDatabase* db = object->database();
  return db != nullptr ? db : acdbHostApplicationServices()->workingDatabase();
}

// The name of the database's current linetype, found by seeking the table's iterator to
// it; the first record's name when the seek or the read fails.
CString currentLinetypeName(AcDbDatabase* db, AcDbLinetypeTable* table) {
  CString name;
  AcDbLinetypeTableIterator* made = nullptr;
  if (table == nullptr || table->newIterator(made) != Acad::eOk || made == nullptr) return name;
  const std::unique_ptr<AcDbLinetypeTableIterator> iterator(made);
  TRV_CClosing<AcDbLinetypeTableRecord> record;
  if (iterator->seek(db->celtype()) != Acad::eOk ||
      iterator->getRecord(record.out(), AcDb::kForRead) != Acad::eOk) {
    iterator->start();
    record.out() = nullptr;
    if (!iterator->done() && iterator->getRecord(record.out(), AcDb::kForRead) != Acad::eOk)
      record.out() = nullptr;
  }
  if (record.get() != nullptr) {
    const char* text = nullptr;
    if (record->getName(text) == Acad::eOk) name = text;
    assertStatus(record.close(), __LINE__);
  }
  return name;
}

// What the readers of the line and text records get: the drawing's linetype table (a text
// record opens the text-style table and closes it), the name that replaces a missing one and
// the running state of the missing-name notice.
struct StyleLookups {
  AcDbDatabase* db = nullptr;
  AcDbLinetypeTable* linetypes = nullptr;
  CString replacement;
  CString lastMissing;
  int repeatCount = 0;

  Acad::ErrorStatus read(TRV_CStyleLine& line, AcDbDwgFiler* filer, long version) {
    return line.dwgInFields(filer, version, linetypes, replacement, lastMissing, repeatCount);
  }
  Acad::ErrorStatus read(TRV_CStyleText& text, AcDbDwgFiler* filer, long version) {
    return text.dwgInFields(filer, version, textStyles(), replacement, lastMissing, repeatCount);
  }
  Acad::ErrorStatus read(TRV_CStyleLine& line, AcDbDxfFiler* filer, long version) {
    const Acad::ErrorStatus es = line.dxfInFields(filer, version);
    if (es == Acad::eOk) line.checkLinetype(linetypes, replacement, lastMissing, repeatCount);
    return es;
  }
  Acad::ErrorStatus read(TRV_CStyleText& text, AcDbDxfFiler* filer, long version) {
    const Acad::ErrorStatus es = text.dxfInFields(filer, version);
    if (es == Acad::eOk) text.checkTextStyle(textStyles(), replacement, lastMissing, repeatCount);
    return es;
  }

 private:
  // Opened for each text record, whose check closes it.
  AcDbTextStyleTable* textStyles() const {
    AcDbTextStyleTable* table = nullptr;
    if (db == nullptr || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) table = nullptr;
    return table;
  }
};

}  // namespace


CString TRV_CRcStyle::replacementTextStyle(AcDbDatabase* db, bool fileFiler) const {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  CString name;
  {
    TRV_DAVTransactionManager scope(db);
    AcDbObject* object = nullptr;
    auto* record = (working != nullptr &&
                    scope.getObject(object, working->textstyle(), AcDb::kForRead) == Acad::eOk)
                       ? AcDbTextStyleTableRecord::cast(object)
                       : nullptr;
    const char* text = nullptr;
    if (record != nullptr && record->getName(text) == Acad::eOk) {
      name = text;
    } else {
      TRV_CClosing<AcDbTextStyleTableRecord> own;
      const Acad::ErrorStatus es = acdbOpenObject(own.out(), db->textstyle(), AcDb::kForRead);
      assertStatus(es, __LINE__);
      if (es == Acad::eOk) {
        if (own->getName(text) == Acad::eOk) name = text;
        assertStatus(own.close(), __LINE__);
      }
    }
  }
  // Records of external references carry the reference's name before a bar.
  const int bar = name.ReverseFind('|');
  if (bar >= 0) name = name.Mid(bar + 1);

  // The conversion looks the name up in the working database: while a file is read into
  // a database of its own, that one.
  AcDbDatabase* own = database();
  const bool switchWorking = fileFiler && own != nullptr && own != working;
  if (switchWorking) acdbHostApplicationServices()->setWorkingDatabase(own);
  AcGiTextStyle converted;
  trv_fromAcDbTextStyle(converted, name);
  if (switchWorking) acdbHostApplicationServices()->setWorkingDatabase(working);
  return converted.styleName();
}

void TRV_CRcStyle::completeOldLines(long v) {
  if (v < 704) {
    // Before 704 the arcs at acute angles were drawn like their polylines, dashed.
    const CString dashed = trvLoadString(319, "STRICHLINIE");
    const int derived[][2] = {
        {TRV_CRcEnums::kLnAcuteArcs, TRV_CRcEnums::kLnBarPolyline},
        {TRV_CRcEnums::kLnAcuteArcsType1, TRV_CRcEnums::kLnBarPolylineType1},
        {TRV_CRcEnums::kLnAcuteArcsType2, TRV_CRcEnums::kLnBarPolylineType2}};
    for (const auto& pair : derived) {
      m_RcLine[pair[0]] = m_RcLine[pair[1]];
      m_RcLine[pair[0]].m_Linetype = dashed;
    }
  }
  // Line kind 23 came with version 400 and needs a length.
  if (trv_isUnsetDouble(m_RcLine[TRV_CRcEnums::kLnArrowsAndCutMarkers].m_Length))
    m_RcLine[TRV_CRcEnums::kLnArrowsAndCutMarkers].m_Length = 0.0;
}

struct TRV_CRcStyle::Record {
  using Parent = AcDbObject;
  static constexpr const char* kSource = kSourceFile;
  static constexpr const char* kSubclass = "TRV_CRcStyle";

  // Flags: Booleans in DWG, 16-bit items in DXF.
  template <class Io, class T>
  static void flag(Io& io, T& field) {
    io.item(trv_kind::Bool{}, trv_kind::Int16{}, 70, field);
  }
  // A flag older records carry and the style no longer keeps.
  template <class Io>
  static void dropFlag(Io& io) {
    int dropped = 0;
    flag(io, dropped);
  }

  template <class Io, class Style>
  static void fields(Io& io, Style& style) {
    io.version(kCurrentVersion, kCompanion);
    const long v = io.version();
    // DXF has no marker after the version.
    Adesk::Int32 marker = kMarker;  // not compared
    if constexpr (!Io::kDxf) io.int32(90, marker);
    io.text(1, style.m_Layer);
    io.int16(70, style.m_Unit);
    io.int16(70, style.m_DrawStyle);
    io.int16(70, style.m_Intersec);
    io.text(1, style.m_BMCopyText);
    io.text(1, style.m_DistText);
    flag(io, style.m_PosAngleNull);
    elements(io, style);
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      if (v < 711)
        style.m_RcLine[TRV_CRcEnums::kLnEndMarker].m_Color = style.m_RcText[TRV_CRcEnums::kTxEndMarker].m_Color;
    }
    io.int16(70, style.m_FrameForm);
    flag(io, style.m_AdjSize);
    if constexpr (Io::kReading)
      if (v >= 115 && v < 600) dropFlag(io);
    if (v >= 600) flag(io, style.m_MultiAtNum);
    flag(io, style.m_IsActual);
    flag(io, style.m_Always);
    if (io.ok() && style.m_Always == 0) io.real(40, style.m_FromScale);
    if (v >= 600) flag(io, style.m_SumDemerge);
    if constexpr (Io::kReading)
      if (v <= 108) dropFlag(io);
    io.real(40, style.m_MinRadius);
    if constexpr (Io::kReading)
      if (v < 400) io.real(40, style.m_RadiusOldS2);
    if (v > 100) io.text(1, style.m_VEText);
    io.text(1, style.m_VElfdmText);
    io.text(1, style.m_VELapLText);
    if (v >= 114) {
      io.text(1, style.m_SpiralWinding);
      io.text(1, style.m_SpiralPitch);
    }
    if (v >= 115) io.text(1, style.m_E3Lap);
    if (v >= 117) {
      io.uint32(90, style.m_StVarPrecision);
      io.text(1, style.m_StVarPosText);
    }
    if (v >= 700) io.text(1, style.m_StVariMText);
    if (v >= 201) {
      io.text(1, style.m_BendingDiamText);
      arrangements(io, style);
    }
    if (v >= 400) {
      io.real(40, style.m_CappedSupernatant);
      io.real(40, style.m_CappedGap);
    }
    if (v >= 700) {
      io.text(1, style.m_TextAfterDiam);
      io.text(1, style.m_TextBevorLen);
      io.text(1, style.m_TextAfterLen);
      flag(io, style.m_DisplayUnit);
    }
    if (v >= 800) io.text(1, style.m_DiamSign);
    io.block(style.m_TrailingBlock);
    if constexpr (Io::kReading)
      if (io.ok() && v < 800)
        style.m_DiamSign = style.m_TrailingBlock.getText(kOldDiamSignOffset, kOldDiamSignLength);
    io.int32(90, marker);
  }

  // The line records, with the current linetype in place of one the drawing lacks, then the
  // text records, with the current text style in place of one the drawing lacks.
  template <class Io, class Style>
  static void elements(Io& io, Style& style) {
    const long v = io.version();
    StyleLookups lookups;
    TRV_CClosing<AcDbLinetypeTable> linetypeTable;
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      lookups.db = styleDatabase(&style);
      const Acad::ErrorStatus es = lookups.db != nullptr
                                       ? lookups.db->getLinetypeTable(linetypeTable.out(), AcDb::kForRead)
                                       : Acad::eNotInDatabase;
      assertStatus(es, __LINE__);
      if (es != Acad::eOk) linetypeTable.out() = nullptr;
      lookups.linetypes = linetypeTable.get();
      lookups.replacement = currentLinetypeName(lookups.db, lookups.linetypes);
    }
    for (int kind = 0; kind < TRV_CRcEnums::kNrOfLines && io.ok(); ++kind) {
      if (lineIsFiled(kind, v)) trvStyleElement(io, style.m_RcLine[kind], lookups);
      if constexpr (Io::kReading) {
        if (kind == TRV_CRcEnums::kLnCutDisplay && v < 400 && io.ok()) {
          trvStyleElement(io, style.m_LineOldS2, lookups);
          style.m_bHasOldS2 = true;
        }
      }
    }
    if constexpr (Io::kReading) {
      if (linetypeTable.get() != nullptr) assertStatus(linetypeTable.close(), __LINE__);
      if (!io.ok()) return;
      style.completeOldLines(v);
      lookups.replacement =
          lookups.db != nullptr ? style.replacementTextStyle(lookups.db, io.filerType() == AcDb::kFileFiler)
                                : CString();
      lookups.lastMissing.Empty();
      lookups.repeatCount = 0;
    }
    for (int kind = 0; kind < TRV_CRcEnums::kNrOfTexts && io.ok(); ++kind)
      if (textIsFiled(kind, v)) trvStyleElement(io, style.m_RcText[kind], lookups);
  }

  // A 16-bit count and the custom arrangements, each added once read whole; a style keeps at
  // least five.
  template <class Io, class Style>
  static void arrangements(Io& io, Style& style) {
    Adesk::Int16 count = static_cast<Adesk::Int16>(style.m_CustomArrangements.size());
    trvCountItem(io, trv_kind::Int16{}, trv_kind::Int16{}, 70, count);
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      style.m_CustomArrangements.clear();
      for (int i = 0; i < count && io.ok(); ++i) {
        TRV_CCustomArrangement arrangement;
        io.nested(arrangement);
        if (io.ok()) style.m_CustomArrangements.push_back(arrangement);
      }
      if (style.m_CustomArrangements.size() < kMinArrangements) style.m_CustomArrangements.resize(kMinArrangements);
    } else {
      for (const auto& arrangement : style.m_CustomArrangements) io.nested(arrangement);
    }
  }
};

Acad::ErrorStatus TRV_CRcStyle::dwgOutFields(AcDbDwgFiler* filer) const { return trvDwgOutRecord<Record>(this, filer); }
Acad::ErrorStatus TRV_CRcStyle::dwgInFields(AcDbDwgFiler* filer) { return trvDwgInRecord<Record>(this, filer); }
Acad::ErrorStatus TRV_CRcStyle::dxfOutFields(AcDbDxfFiler* filer) const { return trvDxfOutRecord<Record>(this, filer); }

Acad::ErrorStatus TRV_CRcStyle::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    const Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
    if (es != Acad::eOk) return es;
    // A record without the style's part is damaged: answering eOk would let the defaults
    // replace the drawing's style.
    if (!filer->atSubclassData(Record::kSubclass)) {
      filer->setError(Acad::eBadDxfSequence, "Error: the record has no %s part", Record::kSubclass);
      return Acad::eBadDxfSequence;
    }
    TRV_DxfIn io(filer, kSourceFile);
    Record::fields(io, *this);
    return io.status();
  });
}
