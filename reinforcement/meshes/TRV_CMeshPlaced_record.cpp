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
#include "trv_moduleglue.h"
#include "trv_meshfunctions.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_valueitems.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\nbmeshpldbx";
constexpr TRV_FilingCheck filed(kSource);
constexpr Adesk::Int32 kMarker = 67886778;
constexpr double kDegree = 0.017453292519943295;
bool copiedOrUndone(int filerType) { return filerType == AcDb::kCopyFiler || filerType == AcDb::kUndoFiler; }

struct PlacedDwgIn : TRV_CValueDwgIn {
  explicit PlacedDwgIn(AcDbDwgFiler* filer) : TRV_CValueDwgIn(filer, kSource) {}
  void displacement(AcGeVector2d& value, long version) {
    if (version >= 700) {
      check(filer()->readVector2d(&value));
      return;
    }
    // Older records kept the offset along the row only.
    double x = 0.0;
    if (readDouble(x)) value.set(x, 0.0);
  }
  bool edited(int& isEdited) {
    if (!copiedOrUndone(filer()->filerType())) return false;
    return readBoolean(isEdited);
  }
  void marker(long /*version*/) {
    Adesk::Int32 marker = 0;
    readInt32(marker);
  }
};

struct PlacedDxfIn : TRV_CValueDxfIn {
  explicit PlacedDxfIn(AcDbDxfFiler* filer) : TRV_CValueDxfIn(filer, kSource) {}
  void displacement(AcGeVector2d& value, long version) {
    AcGeVector3d stored;
    if (readVector3d(stored)) value.set(stored.x, version >= 700 ? stored.y : 0.0);
  }
  bool edited(int&) { return false; }
  void marker(long version) {
    Adesk::Int32 marker = 0;
    if (version > 99) readInt32(marker);
  }
};

}  // namespace

template <class In>
void TRV_CMeshPlaced::readFields(In& in, long version) {
  in.displacement(m_Displacement, version);
  in.readDouble(m_RealLength);
  in.readDouble(m_RealWidth);
  in.readString(m_LabelSubLabel.first);
  if (version > 499) in.readString(m_LabelSubLabel.second);
  in.readInt32(m_Multiplicator);
  in.readString(m_Text);
  if (version < 800 && in.ok()) in.readInt32(getPlDataIdNc().m_MBView);
  in.flag(m_DrawBars);
  if (version < 800 && in.ok()) {
    TRV_CMeshRwPlData& label = getPlDataIdNc();
    in.readDouble(label.m_LocationMB);
    if (version > 108) {
      in.readDouble(label.m_LocationDist);
      in.readDouble(label.m_LocationAngle);
    }
    in.readDouble(label.m_DistLabel);
  }
  if (version > 22) in.readDouble(m_ShownAngle);
  if (version > 699) {
    in.readInt16(m_ShownIndex);
  } else if (version > 22 && in.ok()) {
    if (!gl_equal(m_ShownAngle, -1.0, GL_EPS)) m_ShownAngle *= kDegree;
    int count = 0;
    in.count(count);
    for (int i = 0; i < count && in.ok(); ++i) {
      short index = 0;
      if (in.readInt16(index) && i == 0) m_ShownIndex = index < 0 ? 0 : index;
    }
  }
  if (version > 23) in.readDouble(m_ShownLength);
  if (version > 99 && in.ok()) {
    int hasOwnMesh = 0;
    in.flag(hasOwnMesh);
    if (hasOwnMesh != 0 && in.ok()) {
      if (m_pMesh == nullptr) m_pMesh = new TRV_CMesh();
      in.nested(*m_pMesh, static_cast<int>(version));
    } else if (in.ok()) {
      setOwnMesh(nullptr);
    }
  }
  if (version > 799) {
    in.nested(m_PlData, version);
    in.nested(m_TextBlockVecs, version);
  } else if (version >= 300 && in.ok()) {
    in.nested(getTextBlockVecsIdNc(), version);
  }
  if (version > 99) in.block(m_ReservedBlock);
  int isEdited = 0;
  if (in.ok() && in.edited(isEdited) && isEdited != 0) {
    if (TRV_CAcMeshField* field = getMeshFieldNc()) field->setMesh4Edit(this);
  }
  in.marker(version);
}

Acad::ErrorStatus TRV_CMeshPlaced::dwgInFields(AcDbDwgFiler* filer, TRV_CMeshRow* row, long& version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, Acad::eDwgObjectImproperlyRead, [&] {
    m_pMeshRow = row;
    PlacedDwgIn in(filer);
    readFields(in, version);
    return in.status();
  });
}

Acad::ErrorStatus TRV_CMeshPlaced::dxfInFields(AcDbDxfFiler* filer, TRV_CMeshRow* row, long& version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    m_pMeshRow = row;
    PlacedDxfIn in(filer);
    readFields(in, version);
    return in.status();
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
    filed(filer->writeVector2d(m_Displacement));
    filed(filer->writeDouble(m_RealLength));
    filed(filer->writeDouble(m_RealWidth));
    filed(filer->writeString(m_LabelSubLabel.first));
    filed(filer->writeString(m_LabelSubLabel.second));
    filed(filer->writeInt32(m_Multiplicator));
    filed(filer->writeString(m_Text));
    filed(filer->writeBoolean(m_DrawBars));
    filed(filer->writeDouble(m_ShownAngle));
    filed(filer->writeInt16(m_ShownIndex));
    filed(filer->writeDouble(m_ShownLength));
    filed(filer->writeBoolean(m_pMesh != nullptr));
    if (m_pMesh != nullptr) m_pMesh->dwgOutFields(filer);
    m_PlData.dwgOutFields(filer);
    m_TextBlockVecs.dwgOutFields(filer);
    m_ReservedBlock.dwgOutFields(filer);
    if (copiedOrUndone(filer->filerType())) {
      const TRV_CAcMeshField* field = getMeshField();
      filed(filer->writeBoolean(field != nullptr && field->getMesh4Edit() == this));
    }
    filed(filer->writeInt32(kMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CMeshPlaced::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    warnListMeshNotSaved(filer->filerType(), true);
    const auto real = [&](double value) { filed(filer->writeDouble(trvDxfCode(40), value)); };
    const auto text = [&](const CString& value) { filed(filer->writeString(trvDxfCode(1), value)); };
    filed(filer->writeVector3d(trvDxfCode(210), AcGeVector3d(m_Displacement.x, m_Displacement.y, 0.0)));
    real(m_RealLength);
    real(m_RealWidth);
    text(m_LabelSubLabel.first);
    text(m_LabelSubLabel.second);
    filed(filer->writeInt32(trvDxfCode(90), m_Multiplicator));
    text(m_Text);
    filed(filer->writeBoolean(trvDxfCode(90), m_DrawBars));
    real(m_ShownAngle);
    filed(filer->writeInt16(trvDxfCode(70), m_ShownIndex));
    real(m_ShownLength);
    filed(filer->writeBoolean(trvDxfCode(90), m_pMesh != nullptr));
    if (m_pMesh != nullptr) m_pMesh->dxfOutFields(filer);
    m_PlData.dxfOutFields(filer);
    m_TextBlockVecs.dxfOutFields(filer);
    m_ReservedBlock.dxfOutFields(filer);
    filed(filer->writeInt32(trvDxfCode(90), kMarker));
    return filer->filerStatus();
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
