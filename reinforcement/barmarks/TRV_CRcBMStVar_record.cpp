// The records of the variable-length table (v: the stored version).
//
//  #   item                              DWG              DXF             read when
//  1   entity part                       record           record          always
//  2   version 807                       Int32            90              DWG 110..807, DXF 200..807
//  3   bar-mark id                       soft pointer     330             always
//  4   insertion point                   Point3d          10              always
//  5   angle, secondary-scale correction 2 Double         2 x 40          always
//  6   columns: count, then each column  Int32 + records  90 + records    always
//  7   rows: count, then each row        Int32 + records  90 + records    always
//  8   show the table                    Boolean          90 Bool         always
//  9   reserved block (1 byte)           chunk            310             always
//  10  end marker 48664173               Int32            90              always, not compared
//
// Column: leg Int16 (70); count of lengths Int32 (70, 16 bits); lengths Double (40 each);
// range start and end Double (40); grouped by Int16 (70); group begin and minimum Boolean
// (70 Bool); formwork reference (v >= 600); end marker Int32 (90).
// Formwork reference: DWG both values, then three soft pointers; DXF value, id, value, id,
// id (40 330 40 330 330); the flag Boolean (90 Bool); end marker Int32 (90).
// Row: bars, additional bars, Int16 (70) each, no marker.
//
// Counts beyond what a list may hold are damage: the record fails. A table without bar mark
// erases itself (DWG: only while the bar mark's companion is installed).
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "TRV_CBarMark.h"
#include "TRV_CBarMark2ARX.h"
#include "TRV_CRcBMStVar.h"
#include "trv_barfunctions.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"
#include "trv_valueitems.h"

namespace {

constexpr const char* kSource = "rc_stvardbx";
constexpr const char* kSubclass = "TRV_CRcBMStVar";
constexpr const char* kCompanion = "VuzudirE.VAD";
constexpr long kCurrentVersion = 807;
constexpr TRV_FilingCheck filed(kSource);
// The first version whose columns carry a formwork reference, and the last whose E2 columns
// counted the varying leg one lower.
constexpr long kFirstFormwork = 600;
constexpr long kLastOldE2 = 712;
constexpr TRV_CNBEnums::ShapeForm kE2 = static_cast<TRV_CNBEnums::ShapeForm>(7);

// The count of a list, filed as 32 bits in both forms; one beyond what a list holds fails the
// record.
template <class Reader>
bool readListCount(Reader& in, int& value) {
  Adesk::Int32 stored = 0;
  if (!in.readInt32(stored)) return false;
  if (!trvCountFits(stored)) {
    in.fail();
    return false;
  }
  value = stored;
  return true;
}

struct DwgTableIn : TRV_CValueDwgIn {
  explicit DwgTableIn(AcDbDwgFiler* dwg) : TRV_CValueDwgIn(dwg, kSource) {}
  void reference(AcDbObjectId& id) { readSoftPointer(id); }
  void point(AcGePoint3d& value) {
    if (ok()) check(filer()->readPoint3d(&value));
  }
  bool listCount(int& value) { return readListCount(*this, value); }
  bool legCount(int& value) { return listCount(value); }
  template <class Record>
  void record(Record& item, long version) {
    if (ok()) take(item.dwgInFields(filer(), version));
  }
};

struct DxfTableIn : TRV_CValueDxfIn {
  explicit DxfTableIn(AcDbDxfFiler* dxf) : TRV_CValueDxfIn(dxf, kSource) {}
  void reference(AcDbObjectId& id) { readObjectId(id); }
  void point(AcGePoint3d& value) {
    AcGeVector3d read;
    if (readVector3d(read)) value.set(read.x, read.y, read.z);
  }
  bool listCount(int& value) { return readListCount(*this, value); }
  // The count of a column's lengths is filed as 16 bits here.
  bool legCount(int& value) { return count(value); }
  template <class Record>
  void record(Record& item, long version) {
    if (ok()) take(item.dxfInFields(filer(), version));
  }
};

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, line);
}

}  // namespace

// ---- formwork reference ----

Acad::ErrorStatus TRV_CStVarFW::dwgOutFields(AcDbDwgFiler* filer) const {
  filed(filer->writeDouble(m_FirstValue));
  filed(filer->writeDouble(m_SecondValue));
  for (const AcDbObjectId* id : {&m_FirstId, &m_SecondId, &m_ThirdId})
    filed(filer->writeSoftPointerId(AcDbSoftPointerId(*id)));
  filed(filer->writeBoolean(m_Flag));
  filed(filer->writeInt32(kTrvEndMarker));
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CStVarFW::dwgInFields(AcDbDwgFiler* filer) {
  DwgTableIn in(filer);
  in.readDouble(m_FirstValue);
  in.readDouble(m_SecondValue);
  for (AcDbObjectId* id : {&m_FirstId, &m_SecondId, &m_ThirdId}) in.reference(*id);
  in.readBoolean(m_Flag);
  Adesk::Int32 marker = 0;
  in.readInt32(marker);
  return in.ok() ? filer->filerStatus() : Acad::eDwgObjectImproperlyRead;
}

Acad::ErrorStatus TRV_CStVarFW::dxfOutFields(AcDbDxfFiler* filer) const {
  filed(filer->writeDouble(trvDxfCode(40), m_FirstValue));
  filed(filer->writeObjectId(trvDxfCode(330), m_FirstId));
  filed(filer->writeDouble(trvDxfCode(40), m_SecondValue));
  filed(filer->writeObjectId(trvDxfCode(330), m_SecondId));
  filed(filer->writeObjectId(trvDxfCode(330), m_ThirdId));
  filed(filer->writeBoolean(trvDxfCode(90), m_Flag));
  filed(filer->writeInt32(trvDxfCode(90), kTrvEndMarker));
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CStVarFW::dxfInFields(AcDbDxfFiler* filer) {
  DxfTableIn in(filer);
  in.readDouble(m_FirstValue);
  in.reference(m_FirstId);
  in.readDouble(m_SecondValue);
  in.reference(m_SecondId);
  in.reference(m_ThirdId);
  in.readBoolean(m_Flag);
  Adesk::Int32 marker = 0;
  in.readInt32(marker);
  return in.ok() ? filer->filerStatus() : Acad::eBadDxfSequence;
}

// ---- column ----

Acad::ErrorStatus TRV_CStVarLeg::dwgOutFields(AcDbDwgFiler* filer) const {
  filed(filer->writeInt16(m_LegsVar));
  filed(filer->writeInt32(m_LegLength.length()));
  for (int i = 0; i < m_LegLength.length(); ++i) filed(filer->writeDouble(m_LegLength[i]));
  filed(filer->writeDouble(m_LenStart));
  filed(filer->writeDouble(m_LenEnd));
  filed(filer->writeInt16(m_GroupedBy));
  filed(filer->writeBoolean(m_GroupBegin));
  filed(filer->writeBoolean(m_GroupMin));
  m_StVarFW.dwgOutFields(filer);
  filed(filer->writeInt32(kTrvEndMarker));
  return filer->filerStatus();
}

Acad::ErrorStatus TRV_CStVarLeg::dxfOutFields(AcDbDxfFiler* filer) const {
  filed(filer->writeInt16(trvDxfCode(70), m_LegsVar));
  filed(filer->writeInt16(trvDxfCode(70), static_cast<Adesk::Int16>(m_LegLength.length())));
  for (int i = 0; i < m_LegLength.length(); ++i) filed(filer->writeDouble(trvDxfCode(40), m_LegLength[i]));
  filed(filer->writeDouble(trvDxfCode(40), m_LenStart));
  filed(filer->writeDouble(trvDxfCode(40), m_LenEnd));
  filed(filer->writeInt16(trvDxfCode(70), m_GroupedBy));
  filed(filer->writeBoolean(trvDxfCode(70), m_GroupBegin));
  filed(filer->writeBoolean(trvDxfCode(70), m_GroupMin));
  m_StVarFW.dxfOutFields(filer);
  filed(filer->writeInt32(trvDxfCode(90), kTrvEndMarker));
  return filer->filerStatus();
}

// The column's items in the writer's order.
template <class In>
void TRV_CStVarLeg::readFields(In& in, long version) {
  in.readInt16(m_LegsVar);
  int count = 0;
  if (!in.legCount(count)) return;
  m_LegLength.setLogicalLength(count);
  for (int i = 0; i < count && in.ok(); ++i) in.readDouble(m_LegLength[i]);
  in.readDouble(m_LenStart);
  in.readDouble(m_LenEnd);
  in.readInt16(m_GroupedBy);
  in.flag(m_GroupBegin);
  in.flag(m_GroupMin);
  if (version >= kFirstFormwork) in.nested(m_StVarFW);
  Adesk::Int32 marker = 0;
  in.readInt32(marker);
}

Acad::ErrorStatus TRV_CStVarLeg::dwgInFields(AcDbDwgFiler* filer, long version) {
  DwgTableIn in(filer);
  readFields(in, version);
  return in.ok() ? filer->filerStatus() : Acad::eDwgObjectImproperlyRead;
}

Acad::ErrorStatus TRV_CStVarLeg::dxfInFields(AcDbDxfFiler* filer, long version) {
  DxfTableIn in(filer);
  readFields(in, version);
  return in.ok() ? filer->filerStatus() : Acad::eBadDxfSequence;
}

// ---- the table ----

// Items 3 to 10 of the table above, with the E2 correction of old records.
template <class In>
void TRV_CRcBMStVar::readFields(In& in, long version) {
  in.reference(m_BarMarkId);
  in.point(m_PtInsert);
  in.readDouble(m_Angle);
  in.readDouble(m_nmCorrection);
  const TRV_CBarMark* mark = in.ok() ? getBarMark() : nullptr;
  const bool oldE2 = version <= kLastOldE2 && mark != nullptr && mark->getShape() == kE2;
  int columns = 0;
  if (!in.listCount(columns)) return;
  m_Columns.assign(static_cast<std::size_t>(columns), TRV_CStVarLeg());
  for (TRV_CStVarLeg& column : m_Columns) {
    in.record(column, version);
    if (oldE2 && column.getLegsVar() == 1) column.setLegsVar(2);
  }
  int rows = 0;
  if (!in.listCount(rows)) return;
  m_Rows.assign(static_cast<std::size_t>(rows), TRV_CStVarNum());
  for (TRV_CStVarNum& row : m_Rows) {
    in.readInt16(row.m_Number);
    in.readInt16(row.m_NumAdds);
  }
  in.flag(m_ShowTable);
  in.block(m_ReservedBlock);
  Adesk::Int32 marker = 0;
  in.readInt32(marker);
}

Acad::ErrorStatus TRV_CRcBMStVar::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    const Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (!trvCheckFiling(es, kSource)) return es;
    DwgTableIn in(filer);
    long version = 0;
    if (!in.readInt32(version)) return Acad::eDwgObjectImproperlyRead;
    if (version > kCurrentVersion || version < 110) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(static_cast<int>(version), static_cast<int>(kCurrentVersion), kCompanion);
    readFields(in, version);
    if (!in.ok()) return Acad::eDwgObjectImproperlyRead;
    if (m_BarMarkId.isNull() && TRV_CBarMark::getProtExt() != nullptr) assertStatus(erase(Adesk::kTrue), __LINE__);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRcBMStVar::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    const Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
    if (!trvCheckFiling(es, kSource)) return es;
    if (!filer->atSubclassData(kSubclass)) return Acad::eBadDxfSequence;
    DxfTableIn in(filer);
    long version = 0;
    if (!in.readInt32(version)) return Acad::eBadDxfSequence;
    if (version > kCurrentVersion || version < 200) return Acad::eMakeMeProxy;
    trv_warnOnNewVersion(static_cast<int>(version), static_cast<int>(kCurrentVersion), kCompanion);
    readFields(in, version);
    if (!in.ok()) return Acad::eBadDxfSequence;
    if (m_BarMarkId.isNull()) assertStatus(erase(Adesk::kTrue), __LINE__);
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRcBMStVar::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    filed(AcDbEntity::dwgOutFields(filer));
    filed(filer->writeInt32(static_cast<Adesk::Int32>(kCurrentVersion)));
    filed(filer->writeSoftPointerId(AcDbSoftPointerId(m_BarMarkId)));
    filed(filer->writePoint3d(m_PtInsert));
    filed(filer->writeDouble(m_Angle));
    filed(filer->writeDouble(m_nmCorrection));
    filed(filer->writeInt32(static_cast<Adesk::Int32>(m_Columns.size())));
    for (const TRV_CStVarLeg& column : m_Columns) column.dwgOutFields(filer);
    filed(filer->writeInt32(static_cast<Adesk::Int32>(m_Rows.size())));
    for (const TRV_CStVarNum& row : m_Rows) {
      filed(filer->writeInt16(row.m_Number));
      filed(filer->writeInt16(row.m_NumAdds));
    }
    filed(filer->writeBoolean(m_ShowTable));
    m_ReservedBlock.dwgOutFields(filer);
    filed(filer->writeInt32(kTrvEndMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRcBMStVar::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    if (avoidR12DXFOUT(this, filer)) return Acad::eOk;
    filed(AcDbEntity::dxfOutFields(filer));
    filed(filer->writeString(AcDb::kDxfSubclass, kSubclass));
    filed(filer->writeInt32(trvDxfCode(90), static_cast<Adesk::Int32>(kCurrentVersion)));
    filed(filer->writeObjectId(trvDxfCode(330), m_BarMarkId));
    filed(filer->writePoint3d(trvDxfCode(10), m_PtInsert));
    filed(filer->writeDouble(trvDxfCode(40), m_Angle));
    filed(filer->writeDouble(trvDxfCode(40), m_nmCorrection));
    filed(filer->writeInt32(trvDxfCode(90), static_cast<Adesk::Int32>(m_Columns.size())));
    for (const TRV_CStVarLeg& column : m_Columns) column.dxfOutFields(filer);
    filed(filer->writeInt32(trvDxfCode(90), static_cast<Adesk::Int32>(m_Rows.size())));
    for (const TRV_CStVarNum& row : m_Rows) {
      filed(filer->writeInt16(trvDxfCode(70), row.m_Number));
      filed(filer->writeInt16(trvDxfCode(70), row.m_NumAdds));
    }
    filed(filer->writeBoolean(trvDxfCode(90), m_ShowTable));
    m_ReservedBlock.dxfOutFields(filer);
    filed(filer->writeInt32(trvDxfCode(90), kTrvEndMarker));
    return filer->filerStatus();
  });
}
