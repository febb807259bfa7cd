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
// The column and formwork records are filed inside the table's, with its version. Counts
// beyond what a list may hold are damage: the record fails. A table without bar mark
// erases itself (DWG: only while the bar mark's companion is installed); read from a file,
// the reader's report says so.
#include "HostReadNotices.h"
#include "TRV_CBarMark.h"
#include "TRV_CBarMark2ARX.h"
#include "TRV_CRcBMStVar.h"
#include "trv_barfunctions.h"
#include "trv_linksread.h"
#include "trv_moduleglue.h"
#include "trv_recordfields.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "rc_stvardbx";
constexpr const char* kCompanion = "VuzudirE.VAD";
constexpr long kCurrentVersion = 807;
// The first version whose columns carry a formwork reference, and the last whose E2 columns
// counted the varying leg one lower.
constexpr long kFirstFormwork = 600;
constexpr long kLastOldE2 = 712;
constexpr TRV_CNBEnums::ShapeForm kE2 = static_cast<TRV_CNBEnums::ShapeForm>(7);

void assertStatus(Acad::ErrorStatus es, int line) {
  if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, line);
}

// A table read without bar mark erases itself. Read from a file, the drawing would otherwise
// lose it unnamed: the report names it.
void eraseOrphan(TRV_CRcBMStVar& table, AcDb::FilerType type) {
  assertStatus(table.erase(Adesk::kTrue), __LINE__);
  if (type == AcDb::kFileFiler && table.isErased())
    HostReadNotices::tellErased(table, "the table names no bar mark (its link is null): erased on reading");
}

// A column's or formwork reference's record on its own, of the table's version `version`.
template <class Port, class Part, class Filer>
Acad::ErrorStatus filePart(Part& part, Filer* filer, long version = kCurrentVersion) {
  Port io(filer, kSource);
  io.assumeVersion(version);
  Part::fields(io, part);
  return io.status();
}

}  // namespace

// ---- formwork reference ----

// DWG files both values, then the three ids; DXF value, id, value, id, id.
template <class Io, class Self>
void TRV_CStVarFW::fields(Io& io, Self& reference) {
  io.real(40, reference.m_FirstValue);
  if constexpr (Io::kDxf) io.softId(330, reference.m_FirstId);
  io.real(40, reference.m_SecondValue);
  if constexpr (!Io::kDxf) io.softId(330, reference.m_FirstId);
  io.softId(330, reference.m_SecondId);
  io.softId(330, reference.m_ThirdId);
  io.boolean(90, reference.m_Flag);
  io.marker();
}

Acad::ErrorStatus TRV_CStVarFW::dwgOutFields(AcDbDwgFiler* filer) const { return filePart<TRV_DwgOut>(*this, filer); }
Acad::ErrorStatus TRV_CStVarFW::dwgInFields(AcDbDwgFiler* filer) { return filePart<TRV_DwgIn>(*this, filer); }
Acad::ErrorStatus TRV_CStVarFW::dxfOutFields(AcDbDxfFiler* filer) const { return filePart<TRV_DxfOut>(*this, filer); }
Acad::ErrorStatus TRV_CStVarFW::dxfInFields(AcDbDxfFiler* filer) { return filePart<TRV_DxfIn>(*this, filer); }

// ---- column ----

template <class Io, class Self>
void TRV_CStVarLeg::fields(Io& io, Self& column) {
  io.int16(70, column.m_LegsVar);
  // The count of the lengths: 32 bits in DWG, 16 in DXF.
  Adesk::Int32 count = column.m_LegLength.length();
  trvCountItem(io, trv_kind::Int32{}, trv_kind::Int16{}, 70, count);
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    column.m_LegLength.setLogicalLength(count);
  }
  for (int i = 0; i < count && io.ok(); ++i) io.real(40, column.m_LegLength[i]);
  io.real(40, column.m_LenStart);
  io.real(40, column.m_LenEnd);
  io.int16(70, column.m_GroupedBy);
  io.boolean(70, column.m_GroupBegin);
  io.boolean(70, column.m_GroupMin);
  if (io.version() >= kFirstFormwork) TRV_CStVarFW::fields(io, column.m_StVarFW);
  io.marker();
}

Acad::ErrorStatus TRV_CStVarLeg::dwgOutFields(AcDbDwgFiler* filer) const { return filePart<TRV_DwgOut>(*this, filer); }
Acad::ErrorStatus TRV_CStVarLeg::dwgInFields(AcDbDwgFiler* filer, long version) { return filePart<TRV_DwgIn>(*this, filer, version); }
Acad::ErrorStatus TRV_CStVarLeg::dxfOutFields(AcDbDxfFiler* filer) const { return filePart<TRV_DxfOut>(*this, filer); }
Acad::ErrorStatus TRV_CStVarLeg::dxfInFields(AcDbDxfFiler* filer, long version) { return filePart<TRV_DxfIn>(*this, filer, version); }

// ---- the table ----

struct TRV_CRcBMStVar::Record {
  using Parent = AcDbEntity;
  static constexpr const char* kSource = ::kSource;
  static constexpr const char* kSubclass = "TRV_CRcBMStVar";

  template <class Io, class Table>
  static void fields(Io& io, Table& table) {
    io.version(kCurrentVersion, kCompanion, Io::kDxf ? 200 : 110);
    io.softId(330, table.m_BarMarkId);
    io.point(10, table.m_PtInsert);
    io.real(40, table.m_Angle);
    io.real(40, table.m_nmCorrection);
    // Old records of an E2 mark counted the varying leg one lower.
    bool oldE2 = false;
    if constexpr (Io::kReading) {
      const TRV_CBarMark* mark = io.ok() ? table.getBarMark() : nullptr;
      oldE2 = io.version() <= kLastOldE2 && mark != nullptr && mark->getShape() == kE2;
    }
    trvCountedList(io, 90, table.m_Columns, [&](Io& in, auto& column) {
      TRV_CStVarLeg::fields(in, column);
      if constexpr (Io::kReading)
        if (oldE2 && column.getLegsVar() == 1) column.setLegsVar(2);
    });
    trvCountedList(io, 90, table.m_Rows, [](Io& in, auto& row) {
      in.int16(70, row.m_Number);
      in.int16(70, row.m_NumAdds);
    });
    io.boolean(90, table.m_ShowTable);
    io.block(table.m_ReservedBlock);
    io.marker();
  }
};

// A table without bar mark erases itself (DWG: only while the bar mark's companion is there).
Acad::ErrorStatus TRV_CRcBMStVar::dwgInFields(AcDbDwgFiler* filer) {
  // Its link to the bar mark is checked once the whole drawing is read.
  trvNoteLinksRead(this, filer->filerType());
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    const Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
    if (!trvCheckFiling(es, kSource)) return es;
    TRV_DwgIn io(filer, kSource);
    Record::fields(io, *this);
    if (!io.ok()) return io.status();
    if (m_BarMarkId.isNull() && TRV_CBarMark::getProtExt() != nullptr) eraseOrphan(*this, filer->filerType());
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRcBMStVar::dxfInFields(AcDbDxfFiler* filer) {
  trvNoteLinksRead(this, filer->filerType());
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    const Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer);
    if (!trvCheckFiling(es, kSource)) return es;
    TRV_DxfIn io(filer, kSource);
    io.subclass(Record::kSubclass);
    Record::fields(io, *this);
    if (!io.ok()) return io.status();
    if (m_BarMarkId.isNull()) eraseOrphan(*this, filer->filerType());
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRcBMStVar::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvDwgOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CRcBMStVar::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    if (avoidR12DXFOUT(this, filer)) return Acad::eOk;
    trvCheckFiling(AcDbEntity::dxfOutFields(filer), kSource);
    TRV_DxfOut io(filer, kSource);
    io.subclass(Record::kSubclass);
    Record::fields(io, *this);
    return io.status();
  });
}
