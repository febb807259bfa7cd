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
//
// Older versions carry fewer items and get some line and text kinds from other values; a
// version below 22 cannot be read (eInvalidDwgVersion). Flags are Booleans in DWG and 16-bit
// items in DXF.
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "TRV_CMeshStyle.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_recordfields.h"
#include "trv_styleitemreaders.h"
#include "trv_utilities.h"

// The source name the assertion boxes of this file's records show.
constexpr const char* kSource = "TRV_CMeshStyle_record.cpp";
constexpr TRV_FilingCheck check(kSource);

namespace {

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

// What the readers of the line and text records look up: the drawing's tables, the name
// that replaces a missing one, and the running state of the missing-name notice.
class StyleLookups {
 public:
  explicit StyleLookups(AcDbDatabase* db) : m_db(db) {}

  // The linetype table and the replacement name for one run of line records.
  void beginLines() {
    m_lastMissing.Empty();
    m_repeatCount = 0;
    m_replacement = "ByLayer";
    if (m_db == nullptr) return;
    if (m_db->getLinetypeTable(m_lineTable.out(), AcDb::kForRead) != Acad::eOk) m_lineTable.out() = nullptr;
    m_replacement = recordName(m_db->celtype(), "ByLayer");
  }
  void endLines() {
    if (m_lineTable.get() != nullptr) check(m_lineTable.close());
  }
  // The working drawing's current text style replaces missing ones.
  void beginTexts() {
    m_lastMissing.Empty();
    m_repeatCount = 0;
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    m_replacement = working != nullptr ? recordName(working->textstyle(), "Standard") : CString("Standard");
  }

  Acad::ErrorStatus read(TRV_CStyleLine& line, AcDbDwgFiler* filer, long version) {
    return line.dwgInFields(filer, version, m_lineTable.get(), m_replacement, m_lastMissing, m_repeatCount);
  }
  Acad::ErrorStatus read(TRV_CStyleText& text, AcDbDwgFiler* filer, long version) {
    // The record's reader closes the table it is given.
    AcDbTextStyleTable* table = nullptr;
    if (m_db == nullptr || m_db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) table = nullptr;
    return text.dwgInFields(filer, version, table, m_replacement, m_lastMissing, m_repeatCount);
  }
  Acad::ErrorStatus read(TRV_CStyleLine& line, AcDbDxfFiler* filer, long version) {
    const Acad::ErrorStatus es = line.dxfInFields(filer, version);
    if (es == Acad::eOk) line.checkLinetype(m_lineTable.get(), m_replacement, m_lastMissing, m_repeatCount);
    return es;
  }
  Acad::ErrorStatus read(TRV_CStyleText& text, AcDbDxfFiler* filer, long version) {
    const Acad::ErrorStatus es = text.dxfInFields(filer, version);
    if (es != Acad::eOk) return es;
    AcDbTextStyleTable* table = nullptr;
    if (m_db == nullptr || m_db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) table = nullptr;
    text.checkTextStyle(table, m_replacement, m_lastMissing, m_repeatCount);
    return es;
  }

 private:
  AcDbDatabase* m_db;
  // Closed when the lookups go, should an exception end the record early.
  TRV_CClosing<AcDbLinetypeTable> m_lineTable;
  CString m_replacement;
  CString m_lastMissing;
  int m_repeatCount = 0;
};

}  // namespace

struct TRV_CMeshStyle::Record {
  using Parent = AcDbObject;
  static constexpr const char* kSource = ::kSource;
  static constexpr const char* kSubclass = "TRV_CMeshStyle";

  // Flags: Booleans in DWG, 16-bit items in DXF.
  template <class Io, class T>
  static void flag(Io& io, T& field) {
    io.item(trv_kind::Bool{}, trv_kind::Int16{}, 70, field);
  }

  // Fields a record of this version does not carry keep the values they had (for a record
  // being loaded: the defaults of a new style).
  template <class Io, class Style>
  static void fields(Io& io, Style& style) {
    io.version(kCurrentVersion, kCompanion);
    const long v = io.version();
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      if (v < kOldestVersion) {
        // The working drawing's mesh style dictionary goes with a DWG record this old, so that
        // a complete one is created at the next lookup.
        if constexpr (!Io::kDxf) dropWorkingStyleDictionary();
        io.stop(Acad::eInvalidDwgVersion);
        return;
      }
    }
    Adesk::Int32 marker = kMarker;  // read, not compared
    io.int32(90, marker);
    io.text(1, style.m_Layer);
    // DWG records carry the tilt angle from version 26.
    if constexpr (Io::kReading && !Io::kDxf) {
      style.m_TiltAngle = 0.0;
      if (v > 25) io.real(40, style.m_TiltAngle);
    } else {
      io.real(40, style.m_TiltAngle);
    }
    elements(io, style);
    io.int16(70, style.m_FrameForm);
    if constexpr (Io::kReading) {
      if (v < 200) {
        Adesk::Int16 dropped = 0;
        io.int16(70, dropped);
      }
    }
    if (v > 30) flag(io, style.m_AdjSize);
    if (v >= 801) flag(io, style.m_MultiAtNum);
    if constexpr (Io::kReading) {
      if (v >= 115 && v < 600) {
        int dropped = 0;
        flag(io, dropped);
      }
    }
    flag(io, style.m_Axis);
    flag(io, style.m_IsActual);
    if (v >= 700) io.int16(70, style.m_Intersec);
    if (v >= 300) arrangements(io, style);
    if (v >= 700) {
      io.real(40, style.m_CappedSupernatant);
      io.real(40, style.m_CappedGap);
      io.int16(70, style.m_Unit);
      io.text(1, style.m_BendingDiamText);
    }
    if (v >= 708) {
      io.text(1, style.m_Overlap);
      io.text(1, style.m_Distance);
      io.text(1, style.m_Along);
      io.text(1, style.m_Across);
    }
    if (v >= 803) {
      io.text(1, style.m_StirrupB);
      io.text(1, style.m_StirrupBT);
      io.text(1, style.m_StirrupBend);
    }
    if (v >= 800) io.text(1, style.m_Text4Dim);
    if (v >= 100) {
      io.block(style.m_LapBlock);
      // Before version 800 the dimension text lived in the block's spare bytes.
      if constexpr (Io::kReading)
        if (v < 800 && io.ok()) style.m_Text4Dim = style.m_LapBlock.getText(4, 16);
    }
    io.int32(90, marker);
  }

  // The 25 line and 35 text records; old versions get some kinds from the values below.
  template <class Io, class Style>
  static void elements(Io& io, Style& style) {
    const long v = io.version();
    StyleLookups lookups(style.database());
    if constexpr (Io::kReading) lookups.beginLines();
    const CString dashed = Io::kReading ? trvLoadString(319, "STRICHLINIE") : CString();
    for (int i = 0; i < kNrOfLines && io.ok(); ++i) {
      auto& line = style.m_MSLine[i];
      if constexpr (Io::kReading) {
        if (oldLine(style, i, v, dashed)) continue;
      }
      trvStyleElement(io, line, lookups);
      // Section arrows were stored ten times larger; an unset length stays unset.
      if constexpr (Io::kReading)
        if (i == 15 && v < 400 && !trv_isUnsetDouble(line.m_Length)) line.m_Length /= 10.0;
    }
    if constexpr (Io::kReading) {
      lookups.endLines();
      lookups.beginTexts();
    }
    for (int i = 0; i < kNrOfTexts && io.ok(); ++i) {
      auto& text = style.m_MSText[i];
      if constexpr (Io::kReading) {
        if (oldText(style, i, v)) continue;
      }
      trvStyleElement(io, text, lookups);
    }
    if constexpr (Io::kReading)
      if (v < 711) style.m_MSLine[10].m_Color = style.m_MSText[18].m_Color;
  }

  // Whether line `i` is not in a record of version `v`; it is then set from other values.
  static bool oldLine(TRV_CMeshStyle& style, int i, long v, const CString& dashed) {
    TRV_CStyleLine& line = style.m_MSLine[i];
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
      line = style.m_MSLine[0];
      line.m_Linetype = dashed;
    } else if (v < 700 && i == 7) {
      line = style.m_MSLine[0];
    } else if (v < 700 && i == 12) {
      line = style.m_MSLine[8];
      line.m_Linetype = dashed;
    } else if (v < 700 && i == 20) {
      line.m_Linetype = "AUSGEZOGEN";
      line.m_Color = 1;
    } else if (!(v < 711 && i == 21)) {
      return false;
    }
    return true;
  }

  // Whether text `i` is not in a record of version `v`; it is then set from other values.
  static bool oldText(TRV_CMeshStyle& style, int i, long v) {
    TRV_CStyleText& text = style.m_MSText[i];
    if ((v < 30 && i == 21) || (v < 600 && i == 7)) {
      text.m_Textstyle = "SIMPLEX7";
      text.m_Color = 1;
      text.m_Factor = 0.0;
      text.m_Height = 3.5;
    } else if (v < 700 && (i == 28 || i == 29)) {
      text.m_Textstyle = "SIMPLEX7";
      text.m_Color = style.m_MSText[27].m_Color;
      text.m_Height = style.m_MSText[22].m_Height / (i == 28 ? 2.0 : 2.75);
    } else {
      return false;
    }
    return true;
  }

  // A 16-bit count, then each custom arrangement with its location distance. Reading replaces
  // the lists; an arrangement is added once read whole.
  template <class Io, class Style>
  static void arrangements(Io& io, Style& style) {
    Adesk::Int16 count = static_cast<Adesk::Int16>(style.m_CA.size());
    trvCountItem(io, trv_kind::Int16{}, trv_kind::Int16{}, 70, count);
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      style.m_CA.clear();
      style.m_CALocationDist.clear();
      for (int i = 0; i < count && io.ok(); ++i) {
        TRV_CCustomArrangement arrangement;
        double distance = 0.0;
        io.nested(arrangement);
        io.real(40, distance);
        if (!io.ok()) break;
        style.m_CA.push_back(arrangement);
        style.m_CALocationDist.push_back(distance);
      }
    } else {
      for (int i = 0; i < count; ++i) {
        io.nested(style.m_CA[i]);
        io.real(40, style.m_CALocationDist[i]);
      }
    }
  }
};

Acad::ErrorStatus TRV_CMeshStyle::dwgOutFields(AcDbDwgFiler* filer) const { return trvDwgOutRecord<Record>(this, filer); }
// Unlike most readers, an exception answers eNotApplicable, as from the other three.
Acad::ErrorStatus TRV_CMeshStyle::dwgInFields(AcDbDwgFiler* filer) {
  return trvReadRecordNotApplicableOnException<Record, TRV_DwgIn>(this, filer);
}
Acad::ErrorStatus TRV_CMeshStyle::dxfOutFields(AcDbDxfFiler* filer) const { return trvDxfOutRecord<Record>(this, filer); }
Acad::ErrorStatus TRV_CMeshStyle::dxfInFields(AcDbDxfFiler* filer) { return trvDxfInRecord<Record>(this, filer); }
