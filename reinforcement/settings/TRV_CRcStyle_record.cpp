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
// Older records are read into the current layout; the gates below name the version that
// brought each item. The old S2 line and radius are read from records below 400 and
// never written.
#include <memory>

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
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
#include "trv_recordframe.h"
#include "trv_styleitemreaders.h"
#include "trv_utilities.h"

namespace {

const char* const kSourceFile = "rcstyledbx";
const char* const kSubclass = "TRV_CRcStyle";
const char* const kCompanion = "VuzudirE.VAD";
constexpr int kMinArrangements = 5;
constexpr int kOldDiamSignOffset = 12;
constexpr int kOldDiamSignLength = 12;

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSourceFile, line);
}

// The style's DWG reader: the styles' item reader with the trailing block and the count check.
class DwgIn : public TRV_DwgStyleItemReader {
 public:
  explicit DwgIn(AcDbDwgFiler* filer) : TRV_DwgStyleItemReader(filer, kSourceFile) {}
  void chunk(TRV_CBinBlock<TRV_CRcStyle::kTrailingBlockSize>& block) {
    if (ok()) take(block.dwgInFields(filer()));
  }
  // A negative count of custom arrangements: a damaged record.
  void badCount(int /*count*/, TRV_SourceSite where = TRV_SourceSite::current()) {
    fail(where);
  }
};

// Writes the items of a record in order; a failing call raises the box and writing goes on
// (the filer keeps its first failure as its status).
class DwgOut {
 public:
  explicit DwgOut(AcDbDwgFiler* filer) : m_filer(filer) {}
  void int16(Adesk::Int16 value, int line = __builtin_LINE()) {
    assertStatus(m_filer->writeInt16(value), line);
  }
  void boolean(int value, int line = __builtin_LINE()) {
    assertStatus(m_filer->writeBoolean(value), line);
  }
  void real(double value, int line = __builtin_LINE()) {
    assertStatus(m_filer->writeDouble(value), line);
  }
  void int32(Adesk::Int32 value, int line = __builtin_LINE()) {
    assertStatus(m_filer->writeInt32(value), line);
  }
  void uint32(Adesk::UInt32 value, int line = __builtin_LINE()) {
    assertStatus(m_filer->writeUInt32(value), line);
  }
  void text(const CString& value, int line = __builtin_LINE()) {
    assertStatus(m_filer->writeString(value), line);
  }

 private:
  AcDbDwgFiler* m_filer;
};

// The style's DXF reader (group codes are not looked at, value kinds are): the styles' item
// reader with the trailing block and the count check.
class DxfIn : public TRV_DxfStyleItemReader {
 public:
  explicit DxfIn(AcDbDxfFiler* filer) : TRV_DxfStyleItemReader(filer, kSourceFile) {}
  void chunk(TRV_CBinBlock<TRV_CRcStyle::kTrailingBlockSize>& block,
             TRV_SourceSite where = TRV_SourceSite::current()) {
    if (const resbuf* item = readBinary(where)) block.dxfInFields(*item);
  }
  void badCount(int count, TRV_SourceSite where = TRV_SourceSite::current()) {
    filer()->setError(Acad::eBadDxfSequence, "Error: negative number %d of custom arrangements", count);
    fail(where);
  }
};

class DxfOut {
 public:
  explicit DxfOut(AcDbDxfFiler* filer) : m_filer(filer) {}
  void int16(int code, Adesk::Int16 value, int line = __builtin_LINE()) {
    assertStatus(m_filer->writeInt16(trvDxfCode(code), value), line);
  }
  void int32(int code, Adesk::Int32 value, int line = __builtin_LINE()) {
    assertStatus(m_filer->writeInt32(trvDxfCode(code), value), line);
  }
  void uint32(int code, Adesk::UInt32 value, int line = __builtin_LINE()) {
    assertStatus(m_filer->writeUInt32(trvDxfCode(code), value), line);
  }
  void real(int code, double value, int line = __builtin_LINE()) {
    assertStatus(m_filer->writeDouble(trvDxfCode(code), value), line);
  }
  void text(int code, const CString& value, int line = __builtin_LINE()) {
    assertStatus(m_filer->writeString(trvDxfCode(code), value), line);
  }

 private:
  AcDbDxfFiler* m_filer;
};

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

// ---- DWG ----

Acad::ErrorStatus TRV_CRcStyle::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
    if (es != Acad::eOk) return es;
    DwgOut out(filer);
    out.int32(kCurrentVersion);
    out.int32(kMarker);
    out.text(m_Layer);
    out.int16(static_cast<Adesk::Int16>(m_Unit));
    out.int16(static_cast<Adesk::Int16>(m_DrawStyle));
    out.int16(static_cast<Adesk::Int16>(m_Intersec));
    out.text(m_BMCopyText);
    out.text(m_DistText);
    out.boolean(m_PosAngleNull);
    for (const TRV_CStyleLine& line : m_RcLine) line.dwgOutFields(filer);
    for (const TRV_CStyleText& text : m_RcText) text.dwgOutFields(filer);
    out.int16(static_cast<Adesk::Int16>(m_FrameForm));
    out.boolean(m_AdjSize);
    out.boolean(m_MultiAtNum);
    out.boolean(m_IsActual);
    out.boolean(m_Always);
    if (m_Always == 0) out.real(m_FromScale);
    out.boolean(m_SumDemerge);
    out.real(m_MinRadius);
    out.text(m_VEText);
    out.text(m_VElfdmText);
    out.text(m_VELapLText);
    out.text(m_SpiralWinding);
    out.text(m_SpiralPitch);
    out.text(m_E3Lap);
    out.uint32(m_StVarPrecision);
    out.text(m_StVarPosText);
    out.text(m_StVariMText);
    out.text(m_BendingDiamText);
    out.int16(static_cast<Adesk::Int16>(m_CustomArrangements.size()));
    for (const TRV_CCustomArrangement& arrangement : m_CustomArrangements)
      arrangement.dwgOutFields(filer);
    out.real(m_CappedSupernatant);
    out.real(m_CappedGap);
    out.text(m_TextAfterDiam);
    out.text(m_TextBevorLen);
    out.text(m_TextAfterLen);
    out.boolean(m_DisplayUnit);
    out.text(m_DiamSign);
    m_TrailingBlock.dwgOutFields(filer);
    out.int32(kMarker);
    return filer->filerStatus();
  });
}

template <class In>
bool TRV_CRcStyle::readItemsAfterTexts(In& in, long v) {
  if (v < 711)
    m_RcLine[TRV_CRcEnums::kLnEndMarker].m_Color = m_RcText[TRV_CRcEnums::kTxEndMarker].m_Color;

  in.readInt16(m_FrameForm);
  in.flag(m_AdjSize);
  if (v >= 115 && v < 600) in.dropFlag();
  if (v >= 600) in.flag(m_MultiAtNum);
  in.flag(m_IsActual);
  in.flag(m_Always);
  if (in.ok() && m_Always == 0) in.readDouble(m_FromScale);
  if (v >= 600) in.flag(m_SumDemerge);
  if (v <= 108) in.dropFlag();
  in.readDouble(m_MinRadius);
  if (v < 400) in.readDouble(m_RadiusOldS2);
  if (v > 100) in.readString(m_VEText);
  in.readString(m_VElfdmText);
  in.readString(m_VELapLText);
  if (v >= 114) {
    in.readString(m_SpiralWinding);
    in.readString(m_SpiralPitch);
  }
  if (v >= 115) in.readString(m_E3Lap);
  if (v >= 117) {
    in.readUInt32(m_StVarPrecision);
    in.readString(m_StVarPosText);
  }
  if (v >= 700) in.readString(m_StVariMText);
  if (v >= 201) {
    in.readString(m_BendingDiamText);
    Adesk::Int16 count = 0;
    in.readInt16(count);
    if (in.ok() && count < 0) in.badCount(count);
    if (!in.ok()) return false;
    m_CustomArrangements.resize(static_cast<std::size_t>(count));
    for (TRV_CCustomArrangement& arrangement : m_CustomArrangements) in.arrangement(arrangement, v);
    if (m_CustomArrangements.size() < kMinArrangements) m_CustomArrangements.resize(kMinArrangements);
  }
  if (v >= 400) {
    in.readDouble(m_CappedSupernatant);
    in.readDouble(m_CappedGap);
  }
  if (v >= 700) {
    in.readString(m_TextAfterDiam);
    in.readString(m_TextBevorLen);
    in.readString(m_TextAfterLen);
    in.flag(m_DisplayUnit);
  }
  if (v >= 800) in.readString(m_DiamSign);
  in.chunk(m_TrailingBlock);
  if (in.ok() && v < 800) m_DiamSign = m_TrailingBlock.getText(kOldDiamSignOffset, kOldDiamSignLength);
  Adesk::Int32 endMarker = 0;  // not compared
  in.readInt32(endMarker);
  return in.ok();
}

Acad::ErrorStatus TRV_CRcStyle::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk) return es;
    DwgIn in(filer);
    Adesk::Int32 v = 0;
    in.readInt32(v);
    if (!in.ok()) return filer->filerStatus();
    if (v > kCurrentVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(v, kCurrentVersion, kCompanion);

    Adesk::Int32 marker = 0;  // not compared
    in.readInt32(marker);
    in.readString(m_Layer);
    in.readInt16(m_Unit);
    in.readInt16(m_DrawStyle);
    in.readInt16(m_Intersec);
    in.readString(m_BMCopyText);
    in.readString(m_DistText);
    in.flag(m_PosAngleNull);
    if (!in.ok()) return filer->filerStatus();

    // Line records, with the current linetype in place of one the drawing lacks.
    AcDbDatabase* db = styleDatabase(this);
    TRV_CClosing<AcDbLinetypeTable> linetypeTable;
    es = db != nullptr ? db->getLinetypeTable(linetypeTable.out(), AcDb::kForRead) : Acad::eNotInDatabase;
    assertStatus(es, __LINE__);
    if (es != Acad::eOk) linetypeTable.out() = nullptr;
    AcDbLinetypeTable* linetypes = linetypeTable.get();
    const CString lineReplacement = currentLinetypeName(db, linetypes);
    CString lastMissing;
    int repeatCount = 0;
    for (int kind = 0; kind < TRV_CRcEnums::kNrOfLines && in.ok(); ++kind) {
      if (lineIsFiled(kind, v))
        in.take(m_RcLine[kind].dwgInFields(filer, v, linetypes, lineReplacement, lastMissing,
                                           repeatCount));
      if (kind == TRV_CRcEnums::kLnCutDisplay && v < 400 && in.ok()) {
        in.take(m_LineOldS2.dwgInFields(filer, v, linetypes, lineReplacement, lastMissing,
                                        repeatCount));
        m_bHasOldS2 = true;
      }
    }
    if (linetypes != nullptr) assertStatus(linetypeTable.close(), __LINE__);
    if (!in.ok()) return filer->filerStatus();
    completeOldLines(v);

    // Text records, with the current text style in place of one the drawing lacks.
    const bool fromFile = filer->filerType() == AcDb::kFileFiler;
    const CString textReplacement = db != nullptr ? replacementTextStyle(db, fromFile) : CString();
    lastMissing.Empty();
    repeatCount = 0;
    for (int kind = 0; kind < TRV_CRcEnums::kNrOfTexts && in.ok(); ++kind) {
      if (!textIsFiled(kind, v)) continue;
      AcDbTextStyleTable* textStyles = nullptr;
      if (db == nullptr || db->getTextStyleTable(textStyles, AcDb::kForRead) != Acad::eOk)
        textStyles = nullptr;
      in.take(m_RcText[kind].dwgInFields(filer, v, textStyles, textReplacement, lastMissing,
                                         repeatCount));
    }
    if (!in.ok()) return filer->filerStatus();
    readItemsAfterTexts(in, v);
    return filer->filerStatus();
  });
}

// ---- DXF ----

Acad::ErrorStatus TRV_CRcStyle::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    // R12 gets the base fields only, written by the guard.
    if (avoidR12DXFOUT(this, filer)) return Acad::eOk;
    Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer);
    if (es != Acad::eOk) return es;
    DxfOut out(filer);
    out.text(100, kSubclass);
    out.int32(90, kCurrentVersion);
    out.text(1, m_Layer);
    out.int16(70, static_cast<Adesk::Int16>(m_Unit));
    out.int16(70, static_cast<Adesk::Int16>(m_DrawStyle));
    out.int16(70, static_cast<Adesk::Int16>(m_Intersec));
    out.text(1, m_BMCopyText);
    out.text(1, m_DistText);
    out.int16(70, static_cast<Adesk::Int16>(m_PosAngleNull));
    for (const TRV_CStyleLine& line : m_RcLine) line.dxfOutFields(filer);
    for (const TRV_CStyleText& text : m_RcText) text.dxfOutFields(filer);
    out.int16(70, static_cast<Adesk::Int16>(m_FrameForm));
    out.int16(70, static_cast<Adesk::Int16>(m_AdjSize));
    out.int16(70, static_cast<Adesk::Int16>(m_MultiAtNum));
    out.int16(70, static_cast<Adesk::Int16>(m_IsActual));
    out.int16(70, static_cast<Adesk::Int16>(m_Always));
    if (m_Always == 0) out.real(40, m_FromScale);
    out.int16(70, static_cast<Adesk::Int16>(m_SumDemerge));
    out.real(40, m_MinRadius);
    out.text(1, m_VEText);
    out.text(1, m_VElfdmText);
    out.text(1, m_VELapLText);
    out.text(1, m_SpiralWinding);
    out.text(1, m_SpiralPitch);
    out.text(1, m_E3Lap);
    out.uint32(90, m_StVarPrecision);
    out.text(1, m_StVarPosText);
    out.text(1, m_StVariMText);
    out.text(1, m_BendingDiamText);
    out.int16(70, static_cast<Adesk::Int16>(m_CustomArrangements.size()));
    for (const TRV_CCustomArrangement& arrangement : m_CustomArrangements)
      arrangement.dxfOutFields(filer);
    out.real(40, m_CappedSupernatant);
    out.real(40, m_CappedGap);
    out.text(1, m_TextAfterDiam);
    out.text(1, m_TextBevorLen);
    out.text(1, m_TextAfterLen);
    out.int16(70, static_cast<Adesk::Int16>(m_DisplayUnit));
    out.text(1, m_DiamSign);
    m_TrailingBlock.dxfOutFields(filer);
    out.int32(90, kMarker);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRcStyle::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    const Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
    if (es != Acad::eOk) return es;
    // A record without the style's part is damaged: answering eOk would let the defaults
    // replace the drawing's style.
    if (!filer->atSubclassData(kSubclass)) {
      filer->setError(Acad::eBadDxfSequence, "Error: the record has no %s part", kSubclass);
      return Acad::eBadDxfSequence;
    }
    DxfIn in(filer);
    Adesk::Int32 v = 0;
    if (!in.readInt32(v)) return Acad::eBadDxfSequence;
    if (v > kCurrentVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(v, kCurrentVersion, kCompanion);

    in.readString(m_Layer);
    in.readInt16(m_Unit);
    in.readInt16(m_DrawStyle);
    in.readInt16(m_Intersec);
    in.readString(m_BMCopyText);
    in.readString(m_DistText);
    in.flag(m_PosAngleNull);
    for (int kind = 0; kind < TRV_CRcEnums::kNrOfLines && in.ok(); ++kind) {
      if (lineIsFiled(kind, v)) in.take(m_RcLine[kind].dxfInFields(filer, v));
      if (kind == TRV_CRcEnums::kLnCutDisplay && v < 400 && in.ok()) {
        in.take(m_LineOldS2.dxfInFields(filer, v));
        m_bHasOldS2 = true;
      }
    }
    if (!in.ok()) return filer->filerStatus();
    completeOldLines(v);
    for (int kind = 0; kind < TRV_CRcEnums::kNrOfTexts && in.ok(); ++kind)
      if (textIsFiled(kind, v)) in.take(m_RcText[kind].dxfInFields(filer, v));
    if (!in.ok()) return filer->filerStatus();
    readItemsAfterTexts(in, v);
    return filer->filerStatus();
  });
}
