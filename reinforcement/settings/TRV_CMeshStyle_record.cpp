// The DWG and DXF records of the mesh style (current version 807).
//
//  DWG                                  DXF
//  Int32   version, marker 12345663     100 "TRV_CMeshStyle"; 90 version; 90 marker
//  String  layer                        1   layer
//  Double  tilt angle                   40  tilt angle
//  25 line records, 35 text records     (their DXF form)
//  Int16   frame form                   70  frame form
//  Boolean size adjust, count at label, 70  each flag
//          axis, actual flag
//  Int16   intersection mode            70
//  Int16   N; N x (arrangement, Double  70  N; N x (arrangement, 40 location distance)
//          location distance)
//  Double  capped overhang, capped gap  40, 40
//  Int16   unit                         70
//  String  bending-diameter text, overlap, distance, along, across, stirrup suffixes B and
//          BT, stirrup bend text, dimension text (1 each in DXF)
//  chunk   lap-length block, 20 bytes   310
//  Int32   end marker 12345663          90
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "TRV_CMeshStyle.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"
#include "trv_styleitemreaders.h"
#include "trv_utilities.h"

// The source name the assertion boxes of this file's records show.
constexpr const char* kSource = "TRV_CMeshStyle_record.cpp";
constexpr TRV_FilingCheck check(kSource);

namespace {

const char* const kSubclass = "TRV_CMeshStyle";
const char* const kCompanion = "VuzudirE.VAD";
const char* const kDictionaryKey = "TRV_MESHSTYLE";
constexpr long kOldestVersion = 22;

// The name of a symbol-table record by id; `fallback` when it cannot be opened.
CString recordName(AcDbObjectId id, const char* fallback) {
  TRV_CClosing<AcDbSymbolTableRecord> record;
  if (id.isNull() || acdbOpenObject(record.out(), id, AcDb::kForRead) != Acad::eOk) return fallback;
  const char* name = nullptr;
  CString result = record->getName(name) == Acad::eOk && name != nullptr ? CString(name)
                                                                        : CString(fallback);
  check(record.close());
  return result;
}

// Records older than version 22 cannot be read; the working drawing's mesh style
// dictionary goes with them, so that a complete one is created at the next lookup.
void dropWorkingStyleDictionary() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  TRV_CClosing<AcDbDictionary> named;
  if (db == nullptr || db->getNamedObjectsDictionary(named.out(), AcDb::kForWrite) != Acad::eOk) return;
  if (named->has(kDictionaryKey)) check(named->remove(kDictionaryKey));
  check(named.close());
}

// The DWG form of the record items, for the shared reader.
class DwgStyleIn : public TRV_DwgStyleItemReader {
 public:
  DwgStyleIn(AcDbDwgFiler* filer, AcDbDatabase* db) : TRV_DwgStyleItemReader(filer, kSource), m_db(db) {}

  // The tilt angle is in the record from version 26.
  void tiltAngle(double& angle, long version) {
    angle = 0.0;
    if (version > 25) readDouble(angle);
  }

  // The linetype table and the replacement name for one run of line records.
  void beginLines() {
    m_lastMissing.Empty();
    m_repeatCount = 0;
    m_lineTable.out() = nullptr;
    m_replacement = "ByLayer";
    if (m_db == nullptr) return;
    if (m_db->getLinetypeTable(m_lineTable.out(), AcDb::kForRead) != Acad::eOk) m_lineTable.out() = nullptr;
    m_replacement = recordName(m_db->celtype(), "ByLayer");
  }
  void endLines() {
    if (m_lineTable.get() != nullptr) check(m_lineTable.close());
  }
  void line(TRV_CStyleLine& record, long version) {
    if (ok())
      take(record.dwgInFields(filer(), version, m_lineTable.get(), m_replacement, m_lastMissing,
                              m_repeatCount));
  }

  // The working drawing's current text style replaces missing ones.
  void beginTexts() {
    m_lastMissing.Empty();
    m_repeatCount = 0;
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    m_replacement = working != nullptr ? recordName(working->textstyle(), "Standard")
                                       : CString("Standard");
  }
  void text(TRV_CStyleText& record, long version) {
    if (!ok()) return;
    // The record's reader closes the table it is given.
    AcDbTextStyleTable* table = nullptr;
    if (m_db == nullptr || m_db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk)
      table = nullptr;
    take(record.dwgInFields(filer(), version, table, m_replacement, m_lastMissing,
                            m_repeatCount));
  }
  template <int N>
  void block(TRV_CBinBlock<N>& record) {
    if (ok()) take(record.dwgInFields(filer()));
  }

 private:
  AcDbDatabase* m_db;
  // Closed when the reader goes, should an exception end the record early.
  TRV_CClosing<AcDbLinetypeTable> m_lineTable;
  CString m_replacement;
  CString m_lastMissing;
  int m_repeatCount = 0;
};

// The DXF form: items by position, records without table or running state.
class DxfStyleIn : public TRV_DxfStyleItemReader {
 public:
  explicit DxfStyleIn(AcDbDxfFiler* filer) : TRV_DxfStyleItemReader(filer, kSource) {}

  void tiltAngle(double& angle, long /*version*/) { readDouble(angle); }
  void beginLines() {}
  void endLines() {}
  void beginTexts() {}
  void line(TRV_CStyleLine& record, long version) {
    if (ok()) take(record.dxfInFields(filer(), version));
  }
  void text(TRV_CStyleText& record, long version) {
    if (ok()) take(record.dxfInFields(filer(), version));
  }
  template <int N>
  void block(TRV_CBinBlock<N>& record) {
    if (ok()) take(record.dxfInFields(filer()));
  }
};

}  // namespace

// ---- DWG ----

Acad::ErrorStatus TRV_CMeshStyle::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    AcDbObject::dwgOutFields(filer);
    check(filer->writeInt32(kCurrentVersion));
    check(filer->writeInt32(kMarker));
    check(filer->writeString(m_Layer));
    check(filer->writeDouble(m_TiltAngle));
    for (const TRV_CStyleLine& line : m_MSLine) line.dwgOutFields(filer);
    for (const TRV_CStyleText& text : m_MSText) text.dwgOutFields(filer);
    check(filer->writeInt16(static_cast<Adesk::Int16>(m_FrameForm)));
    check(filer->writeBoolean(m_AdjSize));
    check(filer->writeBoolean(m_MultiAtNum));
    check(filer->writeBoolean(m_Axis));
    check(filer->writeBoolean(m_IsActual));
    check(filer->writeInt16(static_cast<Adesk::Int16>(m_Intersec)));
    check(filer->writeInt16(static_cast<Adesk::Int16>(m_CA.size())));
    for (std::size_t i = 0; i < m_CA.size(); ++i) {
      m_CA[i].dwgOutFields(filer);
      check(filer->writeDouble(m_CALocationDist[i]));
    }
    check(filer->writeDouble(m_CappedSupernatant));
    check(filer->writeDouble(m_CappedGap));
    check(filer->writeInt16(static_cast<Adesk::Int16>(m_Unit)));
    for (const CString* text : {&m_BendingDiamText, &m_Overlap, &m_Distance, &m_Along, &m_Across,
                                &m_StirrupB, &m_StirrupBT, &m_StirrupBend, &m_Text4Dim})
      check(filer->writeString(*text));
    m_LapBlock.dwgOutFields(filer);
    check(filer->writeInt32(kMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CMeshStyle::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk) return es;
    DwgStyleIn in(filer, database());
    Adesk::Int32 version = 0;
    if (!in.readInt32(version)) return filer->filerStatus();
    if (version > kCurrentVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(version, kCurrentVersion, kCompanion);
    if (version < kOldestVersion) {
      dropWorkingStyleDictionary();
      return Acad::eInvalidDwgVersion;
    }
    readFields(in, version);
    return filer->filerStatus();
  });
}

// ---- DXF ----

Acad::ErrorStatus TRV_CMeshStyle::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    AcDbObject::dxfOutFields(filer);
    check(filer->writeString(AcDb::kDxfSubclass, kSubclass));
    check(filer->writeInt32(trvDxfCode(90), kCurrentVersion));
    check(filer->writeInt32(trvDxfCode(90), kMarker));
    check(filer->writeString(trvDxfCode(1), m_Layer));
    check(filer->writeDouble(trvDxfCode(40), m_TiltAngle));
    for (const TRV_CStyleLine& line : m_MSLine) line.dxfOutFields(filer);
    for (const TRV_CStyleText& text : m_MSText) text.dxfOutFields(filer);
    check(filer->writeInt16(trvDxfCode(70), static_cast<Adesk::Int16>(m_FrameForm)));
    for (int flag : {m_AdjSize, m_MultiAtNum, m_Axis, m_IsActual})
      check(filer->writeInt16(trvDxfCode(70), static_cast<Adesk::Int16>(flag)));
    check(filer->writeInt16(trvDxfCode(70), static_cast<Adesk::Int16>(m_Intersec)));
    check(filer->writeInt16(trvDxfCode(70), static_cast<Adesk::Int16>(m_CA.size())));
    for (std::size_t i = 0; i < m_CA.size(); ++i) {
      m_CA[i].dxfOutFields(filer);
      check(filer->writeDouble(trvDxfCode(40), m_CALocationDist[i]));
    }
    check(filer->writeDouble(trvDxfCode(40), m_CappedSupernatant));
    check(filer->writeDouble(trvDxfCode(40), m_CappedGap));
    check(filer->writeInt16(trvDxfCode(70), static_cast<Adesk::Int16>(m_Unit)));
    for (const CString* text : {&m_BendingDiamText, &m_Overlap, &m_Distance, &m_Along, &m_Across,
                                &m_StirrupB, &m_StirrupBT, &m_StirrupBend, &m_Text4Dim})
      check(filer->writeString(trvDxfCode(1), *text));
    m_LapBlock.dxfOutFields(filer);
    check(filer->writeInt32(trvDxfCode(90), kMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CMeshStyle::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
    if (es != Acad::eOk) return es;
    if (!filer->atSubclassData(kSubclass)) return Acad::eBadDxfSequence;
    DxfStyleIn in(filer);
    Adesk::Int32 version = 0;
    if (!in.readInt32(version)) return filer->filerStatus();
    if (version > kCurrentVersion) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(version, kCurrentVersion, kCompanion);
    if (version < kOldestVersion) return Acad::eInvalidDwgVersion;
    readFields(in, version);
    return filer->filerStatus();
  });
}

// ---- shared reader ----

// Fields a record of this version does not carry keep the values they had (for a record
// being loaded: the defaults of a new style). Old versions get some line and text kinds
// from the values below instead of the file.
template <typename In>
void TRV_CMeshStyle::readFields(In& in, long v) {
  Adesk::Int32 marker = 0;  // read, not compared
  in.readInt32(marker);
  in.readString(m_Layer);
  in.tiltAngle(m_TiltAngle, v);

  const CString dashed = trvLoadString(319, "STRICHLINIE");
  in.beginLines();
  for (int i = 0; i < kNrOfLines && in.ok(); ++i) {
    TRV_CStyleLine& line = m_MSLine[i];
    if (v < 600 && i == 4) {
      line.m_Linetype = "AUSGEZOGEN";
    } else if (v < 600 && i == 5) {
      line.m_Linetype = "AUSGEZOGEN";
      line.m_Length = 0.1;
    } else if (v < 700 && i == 24) {
      line.m_Linetype = "AUSGEZOGEN";
      line.m_Color = 1;
      line.m_Length = 0.05;
    } else if (v < 700 && i == 6) {
      line = m_MSLine[0];
      line.m_Linetype = dashed;
    } else if (v < 700 && i == 7) {
      line = m_MSLine[0];
    } else if (v < 700 && i == 12) {
      line = m_MSLine[8];
      line.m_Linetype = dashed;
    } else if (v < 700 && i == 20) {
      line.m_Linetype = "AUSGEZOGEN";
      line.m_Color = 1;
    } else if (v < 711 && i == 21) {
      // not in the record yet
    } else {
      in.line(line, v);
      // Section arrows were stored ten times larger; an unset length stays unset.
      if (i == 15 && v < 400 && !trv_isUnsetDouble(line.m_Length)) line.m_Length /= 10.0;
    }
  }
  in.endLines();

  in.beginTexts();
  for (int i = 0; i < kNrOfTexts && in.ok(); ++i) {
    TRV_CStyleText& text = m_MSText[i];
    if ((v < 30 && i == 21) || (v < 600 && i == 7)) {
      text.m_Textstyle = "SIMPLEX7";
      text.m_Color = 1;
      text.m_Factor = 0.0;
      text.m_Height = 3.5;
    } else if (v < 700 && (i == 28 || i == 29)) {
      text.m_Textstyle = "SIMPLEX7";
      text.m_Color = m_MSText[27].m_Color;
      text.m_Height = m_MSText[22].m_Height / (i == 28 ? 2.0 : 2.75);
    } else {
      in.text(text, v);
    }
  }
  if (v < 711) m_MSLine[10].m_Color = m_MSText[18].m_Color;

  in.readInt16(m_FrameForm);
  if (v < 200) {
    Adesk::Int16 dropped = 0;
    in.readInt16(dropped);
  }
  if (v > 30) in.flag(m_AdjSize);
  if (v >= 801) in.flag(m_MultiAtNum);
  if (v >= 115 && v < 600) in.dropFlag();
  in.flag(m_Axis);
  in.flag(m_IsActual);
  if (v >= 700) in.readInt16(m_Intersec);

  if (v >= 300 && in.ok()) {
    Adesk::Int16 count = 0;
    in.readInt16(count);
    if (count < 0) {
      in.fail();
      return;
    }
    m_CA.assign(static_cast<std::size_t>(count), TRV_CCustomArrangement());
    m_CALocationDist.assign(static_cast<std::size_t>(count), 0.0);
    for (int i = 0; i < count && in.ok(); ++i) {
      in.arrangement(m_CA[i], v);
      in.readDouble(m_CALocationDist[i]);
    }
  }

  if (v >= 700) {
    in.readDouble(m_CappedSupernatant);
    in.readDouble(m_CappedGap);
    in.readInt16(m_Unit);
    in.readString(m_BendingDiamText);
  }
  if (v >= 708) {
    in.readString(m_Overlap);
    in.readString(m_Distance);
    in.readString(m_Along);
    in.readString(m_Across);
  }
  if (v >= 803) {
    in.readString(m_StirrupB);
    in.readString(m_StirrupBT);
    in.readString(m_StirrupBend);
  }
  if (v >= 800) in.readString(m_Text4Dim);
  if (v >= 100 && in.ok()) {
    in.block(m_LapBlock);
    // Before version 800 the dimension text lived in the block's spare bytes.
    if (v < 800 && in.ok()) m_Text4Dim = m_LapBlock.getText(4, 16);
  }
  Adesk::Int32 endMarker = 0;  // read, not compared
  in.readInt32(endMarker);
}
