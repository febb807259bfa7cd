// The laid-mesh record, a sub-record of its row's record without a version word of its own
// (v: the mesh field's version).
//
//  #   item                       DWG           DXF          read when
//  1   displacement               Vector2d      210 (x,y,0)  always; DWG below 700 a Double x
//  2   real length, width         2 Double      40           always
//  4   label                      String        1            always
//  5   sub-label                  String        1            v > 499
//  6   multiplicator              Int32         90           always
//  7   text                       String        1            always
//  -   view kind of the label     Int32         90           v < 800, into the null-id entry
//  8   draw bars                  Boolean       90           always
//  -   label location, location   Double each   40           v < 800, into the null-id entry;
//      distance and angle, label                             distance and angle v > 108
//      distance
//  9   shown angle                Double        40           v > 22
//  10  shown index                Int16         70           v > 699; from 23 to 699 the angle
//                                                            in degrees, then Int16 n and n
//                                                            Int16 indices (the first counts)
//  11  shown length               Double        40           v > 23
//  12  has own mesh               Boolean       90           v > 99
//  13  own mesh                   record        record       v > 99 and item 12
//  14  label data per viewport    map           90, 330 ...  v > 799
//  15  text blocks per viewport   map           90, 330 ...  v > 799; from 300 one record
//                                                            into the null-id entry
//  16  reserved byte              chunk 1       310          v > 99
//  17  being edited alone         Boolean       -            DWG copy and undo filers only
//  18  marker 67886778            Int32         90           DWG always, DXF v > 99 (not
//                                                            compared)
#include "TRV_CMeshPlaced.h"

#include "TRV_CAcMeshField.h"
#include "TRV_CDocData.h"
#include "TRV_COStream.h"
#include "TRV_CMesh.h"
#include "TRV_CVpDepData_record.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_meshfunctions.h"
#include "trv_moduleglue.h"
#include "trv_recordfields.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\nbmeshpldbx";
constexpr Adesk::Int32 kMarker = 67886778;
constexpr double kDegree = 0.017453292519943295;
bool copiedOrUndone(int filerType) { return filerType == AcDb::kCopyFiler || filerType == AcDb::kUndoFiler; }

}  // namespace

struct TRV_CMeshPlaced::Record {
  template <class Io, class Sheet>
  static void fields(Io& io, Sheet& sheet) {
    const long version = io.version();
    displacement(io, sheet.m_Displacement);
    io.real(40, sheet.m_RealLength);
    io.real(40, sheet.m_RealWidth);
    io.text(1, sheet.m_LabelSubLabel.first);
    if (version > 499) io.text(1, sheet.m_LabelSubLabel.second);
    io.int32(90, sheet.m_Multiplicator);
    io.text(1, sheet.m_Text);
    if constexpr (Io::kReading)
      if (version < 800 && io.ok()) io.int32(90, sheet.getPlDataIdNc().m_MBView);
    io.boolean(90, sheet.m_DrawBars);
    if constexpr (Io::kReading) {
      if (version < 800 && io.ok()) {
        TRV_CMeshRwPlData& label = sheet.getPlDataIdNc();
        io.real(40, label.m_LocationMB);
        if (version > 108) {
          io.real(40, label.m_LocationDist);
          io.real(40, label.m_LocationAngle);
        }
        io.real(40, label.m_DistLabel);
      }
    }
    if (version > 22) io.real(40, sheet.m_ShownAngle);
    if (version > 699) {
      io.int16(70, sheet.m_ShownIndex);
    } else if constexpr (Io::kReading) {
      if (version > 22 && io.ok()) oldShownIndex(io, sheet);
    }
    if (version > 23) io.real(40, sheet.m_ShownLength);
    if (version > 99) ownMesh(io, sheet);
    if (version > 799) {
      io.nested(sheet.m_PlData);
      io.nested(sheet.m_TextBlockVecs);
    } else if constexpr (Io::kReading) {
      if (version >= 300 && io.ok()) io.nested(sheet.getTextBlockVecsIdNc());
    }
    if (version > 99) io.block(sheet.m_ReservedBlock);
    if constexpr (!Io::kDxf) beingEdited(io, sheet);
    if (!Io::kDxf || version > 99) {
      Adesk::Int32 marker = kMarker;
      io.int32(90, marker);
    }
  }

  // DWG: a Vector2d, below 700 a Double along the row; DXF: a vector whose y counts from 700.
  template <class Io, class Vector>
  static void displacement(Io& io, Vector& value) {
    if constexpr (Io::kDxf) {
      AcGeVector3d stored(value.x, value.y, 0.0);
      io.vector(210, stored);
      if constexpr (Io::kReading)
        if (io.ok()) value.set(stored.x, io.version() >= 700 ? stored.y : 0.0);
    } else if (io.version() >= 700) {
      io.item(trv_kind::Vector2d{}, trv_kind::Vector2d{}, 210, value);
    } else if constexpr (Io::kReading) {
      double x = 0.0;
      io.real(40, x);
      if (io.ok()) value.set(x, 0.0);
    }
  }

  // Records from 23 to 699: the angle in degrees, then a 16-bit count of indices, of which
  // the first is the shown one.
  template <class Io>
  static void oldShownIndex(Io& io, TRV_CMeshPlaced& sheet) {
    if (!gl_equal(sheet.m_ShownAngle, -1.0, GL_EPS)) sheet.m_ShownAngle *= kDegree;
    int count = 0;
    trvCountItem(io, trv_kind::Int16{}, trv_kind::Int16{}, 70, count);
    for (int i = 0; i < count && io.ok(); ++i) {
      short index = 0;
      io.int16(70, index);
      if (io.ok() && i == 0) sheet.m_ShownIndex = index < 0 ? 0 : index;
    }
  }

  template <class Io, class Sheet>
  static void ownMesh(Io& io, Sheet& sheet) {
    int hasOwnMesh = sheet.m_pMesh != nullptr;
    io.boolean(90, hasOwnMesh);
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      if (hasOwnMesh == 0) {
        sheet.setOwnMesh(nullptr);
        return;
      }
      if (sheet.m_pMesh == nullptr) sheet.m_pMesh = new TRV_CMesh();
    }
    if (sheet.m_pMesh != nullptr) io.nested(*sheet.m_pMesh);
  }

  // Copies and undo keep whether the sheet is the one its field edits alone.
  template <class Io, class Sheet>
  static void beingEdited(Io& io, Sheet& sheet) {
    if (!copiedOrUndone(io.filerType())) return;
    if constexpr (Io::kReading) {
      int isEdited = 0;
      io.boolean(290, isEdited);
      if (io.ok() && isEdited != 0)
        if (TRV_CAcMeshField* field = sheet.getMeshFieldNc()) field->setMesh4Edit(&sheet);
    } else {
      const TRV_CAcMeshField* field = sheet.getMeshField();
      const int isEdited = field != nullptr && field->getMesh4Edit() == &sheet;
      io.boolean(290, isEdited);
    }
  }
};

Acad::ErrorStatus TRV_CMeshPlaced::dwgInFields(AcDbDwgFiler* filer, TRV_CMeshRow* row, long& version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, Acad::eDwgObjectImproperlyRead, [&] {
    m_pMeshRow = row;
    TRV_DwgIn io(filer, kSource);
    io.assumeVersion(version);
    Record::fields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CMeshPlaced::dxfInFields(AcDbDxfFiler* filer, TRV_CMeshRow* row, long& version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    m_pMeshRow = row;
    TRV_DxfIn io(filer, kSource);
    io.assumeVersion(version);
    Record::fields(io, *this);
    return io.status();
  });
}

void TRV_CMeshPlaced::warnListMeshNotSaved(int filerType, bool dxf) const {
  static TRV_CDocData<int> s_WarnedDwg(0);
  static TRV_CDocData<int> s_WarnedDxf(0);
  const TRV_CMesh* mesh = getMesh();
  if (mesh == nullptr || mesh->kindOfMesh() != TRV_CNBEnums::kListMesh) return;
  if (TRV_CAcMeshField::getProtExt() != nullptr || filerType != AcDb::kFileFiler) return;
  int& warned = (dxf ? s_WarnedDxf : s_WarnedDwg).get();
  if (warned != 0) return;
  trvBeep << trvLoadString(40192,
                           "Die Bewehrung wurde nicht geladen, somit werden die Listenmatten nicht in der "
                           "DWG/DXF gespeichert.")
          << "\n"
          << trvLoadString(40193, "Laden Sie die Bewehrung in dem Sie einen Bewehrungsbefehl aufrufen.") << " "
          << trvLoadString(40194, "Beim Speichern in DWG/DXF werden dann die Listenmatten in der DWG/DXF gespeichert")
          << kTrvWarningBox;
  warned = 1;
}

Acad::ErrorStatus TRV_CMeshPlaced::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    warnListMeshNotSaved(filer->filerType(), false);
    TRV_DwgOut io(filer, kSource);
    io.assumeVersion(TRV_CAcMeshField::kCurrentVersion);
    Record::fields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CMeshPlaced::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    warnListMeshNotSaved(filer->filerType(), true);
    TRV_DxfOut io(filer, kSource);
    io.assumeVersion(TRV_CAcMeshField::kCurrentVersion);
    Record::fields(io, *this);
    return io.status();
  });
}

void TRV_CMeshPlaced::check() const {
  static bool s_CheckRunning = false;
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  if (gl_equal(m_RealLength, -FLT_MAX, GL_EPS) && gl_equal(m_RealWidth, -FLT_MAX, GL_EPS) && m_Multiplicator == -1 &&
      m_LabelSubLabel.first.IsEmpty() && m_Text.IsEmpty())
    return;
  const auto holds = [](bool condition, const char* text, int line) {
    if (!condition) trvAssertFailed(text, kSource, line);
  };
  holds(m_Multiplicator >= 0, "m_Multiplicator >= 0", __LINE__);
  holds(m_pMeshRow != nullptr, "m_pMeshRow", __LINE__);
  holds(m_DrawBars == Adesk::kTrue || m_DrawBars == Adesk::kFalse,
        "m_DrawBars == Adesk::kTrue || m_DrawBars == Adesk::kFalse", __LINE__);
  holds(m_ShownAngle == -1. || (m_ShownAngle >= 0. && m_ShownAngle <= GL_2PI),
        "m_ShownAngle == -1. ||(m_ShownAngle >= 0. && m_ShownAngle <= M_2PI )", __LINE__);
  holds(m_NotDrawnTillNow == 1 || m_NotDrawnTillNow == 0, "m_NotDrawnTillNow == TRUE || m_NotDrawnTillNow == FALSE",
        __LINE__);
}
