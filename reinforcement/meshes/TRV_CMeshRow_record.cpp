// The row's part of its mesh field's record, after the field's own data; v is the field's
// stored version. The writers always file the current layout.
//
//  #  item                         DWG                  DXF             read when
//  1  displacement                 Vector3d             210             always
//  -  label data of the null       view kind Int32,     90, 40s         v < 800, into the
//     viewport                     Doubles (location                    null-id entry
//                                  distance and angle
//                                  only v > 108)
//  2  number of sheets n           Int32                90              always
//  3  n sheets                     their records        their groups    always
//  4  label data per viewport      map                  90, 330 ...     v > 799
//  5  text blocks per viewport     map                  90, 330 ...     v > 799; from 300 one
//                                                                       record into the null-id
//                                                                       entry
//  6  reserved byte                chunk 1              310             v > 99
//  7  end marker 12345663          Int32                90              DWG always, DXF v > 99;
//                                                                       not compared
//
// After a DWG read a sheet of almost no size that is no stirrup sheet is dropped (unset sizes
// included); the DXF reader keeps every sheet.
#include <memory>

#include "TRV_CAcMeshField.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshRow.h"
#include "TRV_CVpDepData_record.h"
#include "trv_checkscope.h"
#include "trv_recordfields.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\nbmeshrwdbx";
constexpr Adesk::Int32 kMarker = 12345663;
// Below this size a sheet of a DWG record is a leftover of the layout.
constexpr double kSmallestSheet = 0.0011920928955078125;

bool tooSmall(const TRV_CMeshPlaced& sheet) {
  return sheet.isAStirrup() == 0 && (sheet.getRealLength() < kSmallestSheet || sheet.getRealWidth() < kSmallestSheet);
}

}  // namespace

template <class Io, class Self>
void TRV_CMeshRow::fields(Io& io, Self& row) {
  const long version = io.version();
  io.vector(210, row.m_Displacement);
  if constexpr (Io::kReading) {
    if (version < 800 && io.ok()) io.nested(row.getRWDataIdNc());
  }
  Adesk::Int32 count = static_cast<Adesk::Int32>(row.m_MeshPlacedArray.size());
  io.count(90, count);
  if constexpr (Io::kReading) {
    row.readSheets(io, count);
  } else {
    for (const TRV_CMeshPlaced* sheet : row.m_MeshPlacedArray) io.nested(*sheet);
  }
  if (version > 799) {
    io.nested(row.m_RwData);
    io.nested(row.m_TextBlockVecs);
  } else if constexpr (Io::kReading) {
    if (version >= 300 && io.ok()) io.nested(row.m_TextBlockVecs.getDataIdNc(AcDbObjectId::kNull));
  }
  if (version > 99) io.block(row.m_ReservedBlock);
  if (!Io::kDxf || version > 99) {
    Adesk::Int32 marker = kMarker;
    io.int32(90, marker);
  }
}

// The sheets of the record replace the held ones, once the count is known to be sound. Each
// is stored before it reads, so that it reaches its field through the row.
template <class Io>
void TRV_CMeshRow::readSheets(Io& io, Adesk::Int32 count) {
  if (!io.ok()) return;
  deletePlacedArray();
  for (Adesk::Int32 i = 0; i < count && io.ok(); ++i) {
    auto* sheet = new TRV_CMeshPlaced();
    m_MeshPlacedArray.push_back(sheet);
    long version = io.version();
    Acad::ErrorStatus es = Acad::eOk;
    if constexpr (Io::kDxf) {
      es = sheet->dxfInFields(io.filer(), this, version);
    } else {
      es = sheet->dwgInFields(io.filer(), this, version);
      if (es == Acad::eOk && tooSmall(*sheet)) {
        m_MeshPlacedArray.pop_back();
        delete sheet;
      }
    }
    // The sheet's reader has shown its box.
    if (es != Acad::eOk) io.stop(es);
  }
}

Acad::ErrorStatus TRV_CMeshRow::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    TRV_DwgOut io(filer, kSource);
    io.assumeVersion(TRV_CAcMeshField::kCurrentVersion);
    fields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CMeshRow::dwgInFields(AcDbDwgFiler* filer, TRV_CAcMeshField* field, long& version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, Acad::eDwgObjectImproperlyRead, [&] {
    m_pAcMeshField = field;
    m_RwData.entriesNc().clear();
    m_TextBlockVecs.entriesNc().clear();
    TRV_DwgIn io(filer, kSource);
    io.assumeVersion(version);
    fields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CMeshRow::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    TRV_DxfOut io(filer, kSource);
    io.assumeVersion(TRV_CAcMeshField::kCurrentVersion);
    fields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CMeshRow::dxfInFields(AcDbDxfFiler* filer, TRV_CAcMeshField* field, long& version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    m_pAcMeshField = field;
    m_RwData.entriesNc().clear();
    m_TextBlockVecs.entriesNc().clear();
    TRV_DxfIn io(filer, kSource);
    io.assumeVersion(version);
    fields(io, *this);
    return io.status();
  });
}

void TRV_CMeshRow::check() const {
  static bool s_CheckRunning = false;
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  const auto holds = [](bool condition, const char* text, int line) {
    if (!condition) trvAssertFailed(text, kSource, line);
  };
  holds(!m_MeshPlacedArray.empty(), "m_MeshPlacedArray.size()", 149);
  for (const TRV_CMeshPlaced* sheet : m_MeshPlacedArray) {
    holds(sheet != nullptr, "m_MeshPlacedArray[i]", 153);
    if (sheet != nullptr) sheet->check();
  }
  holds(m_pAcMeshField != nullptr, "m_pAcMeshField", 162);
}
