// The bar mark's record, after the model-object part (v: the version of that part).
//
//  #   item                              DWG              DXF        read when
//  1   model-object part (version 807)   record           record     always (DXF: 200 to 807)
//  2   label                             String           1          always
//  3   sub-label                         String           1          v >= 500
//  4   geometry additions                record           record     always
//  5   dimension additions               record           record     always
//  6   variable-length table             soft pointer     330        always
//  7   material                          String           1          always
//  -   name of the shape form            String           1          v < 700
//  8   comment                           String           1          always
//  9   display the comment               Boolean          70 Bool    v >= 400
//  10  show in the bending schedule      Boolean          70 Bool    v >= 700
//  11  additional bars                   Int16            70         always
//  12  bend angle                        Double           40         v >= 107
//  -   two Strings, six Doubles          (bend angle of   -          v <= 106
//                                        B2: 3rd, B4: 5th)
//  13  running metres, lap length        2 Double         2 x 40     always
//  14  running-metre addition            Double           40         v >= 807
//  15  bending-roll radius               Double           40         v >= 105
//  -   hook values                       record           record     105 <= v < 111
//  16  has spiral data (+ its record)    Boolean          70 Bool    v >= 114
//  17  group                             String           1          v >= 302
//  18  stirrup-mesh type, text           2 String         2 x 1      v >= 700
//  19  lengthwise, length                Boolean, Double  290, 40    v >= 700
//  20  X and Y rotation (form 40 only)   2 Double         2 x 40     v >= 700
//  -   a flag, dropped                   Boolean          70         400 <= v < 700
//  21  reserved block (1 byte)           chunk            310        always
//  22  end marker 48664173               Int32            90         always, not compared
//
// DXF items are taken by position (their kinds are checked); flags whole, the additional bars
// by their 16-bit value (a wider one refuses the record).
#include <cmath>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcUt.h"
#include "HostReadNotices.h"
#include "TRV_CBarMark.h"
#include "TRV_CBarMark2ARX.h"
#include "TRV_CDocData.h"
#include "TRV_COStream.h"
#include "TRV_CSpiralData.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_barfunctions.h"
#include "trv_materialnames.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_valueitems.h"

namespace {

constexpr const char* kSource = "barmarkdbx";
constexpr const char* kSubclass = "TRV_CBarMark";
constexpr TRV_FilingCheck filed(kSource);
constexpr TRV_CNBEnums::ShapeForm kB2 = static_cast<TRV_CNBEnums::ShapeForm>(1);
constexpr TRV_CNBEnums::ShapeForm kE2 = static_cast<TRV_CNBEnums::ShapeForm>(7);
constexpr TRV_CNBEnums::ShapeForm kB4 = static_cast<TRV_CNBEnums::ShapeForm>(14);
constexpr TRV_CNBEnums::ShapeForm kD3 = static_cast<TRV_CNBEnums::ShapeForm>(15);
constexpr TRV_CNBEnums::ShapeForm k3DBar = static_cast<TRV_CNBEnums::ShapeForm>(40);
// DXF text keeps about seven digits of -FLT_MAX: a read value this close means "unset".
constexpr double kUnsetSnap = 1.1920928955078125e-3;

// The E2 hint is shown at most once per drawing and kind of filer.
TRV_CDocData<bool> s_E2HintDueDwg(true);
TRV_CDocData<bool> s_E2HintDueDxf(true);

// The rows that differ between the two readers.
struct DwgMarkIn : TRV_CValueDwgIn {
  static constexpr bool kDwg = true;
  explicit DwgMarkIn(AcDbDwgFiler* dwg) : TRV_CValueDwgIn(dwg, kSource) {}
  void reference(AcDbObjectId& id) { readSoftPointer(id); }
  void length(double& value) { readDouble(value); }
  bool fromFile() const { return filer()->filerType() == AcDb::kFileFiler; }
};

struct DxfMarkIn : TRV_CValueDxfIn {
  static constexpr bool kDwg = false;
  explicit DxfMarkIn(AcDbDxfFiler* dxf) : TRV_CValueDxfIn(dxf, kSource) {}
  void reference(AcDbObjectId& id) { readObjectId(id); }
  void length(double& value) {
    if (readDouble(value) && gl_equal(value, TRV_CBarMark::kUnset, kUnsetSnap)) value = TRV_CBarMark::kUnset;
  }
  bool fromFile() const { return filer()->filerType() == AcDb::kFileFiler; }
};

void showE2Hint(bool& due) {
  if (!due) return;
  due = false;
  trvBeep << trvLoadString(23493,
                           "Wegen einer Programm\xE4nderung bei E2-Biegformen, m\xFCssen Sie die "
                           "STVAR-Tabellen dieser Biegform neu erzeugen!")
          << kTrvHintBox;
}

}  // namespace

// Items in the writer's order with the gates of the table above, from the geometry on (the
// readers take the label pair themselves).
template <typename In>
void TRV_CBarMark::readFields(In& in, long version) {
  in.nested(m_GeoData, version);
  in.nested(m_DimData, version);
  in.reference(m_StVarId);
  if (in.ok() && !m_StVarId.isNull() && in.fromFile() && version < 712 && getShape() == kE2)
    showE2Hint((In::kDwg ? s_E2HintDueDwg : s_E2HintDueDxf).get(database()));
  in.readString(m_Material);
  if (version < 700) {
    CString shapeName;
    if (in.readString(shapeName)) {
      // The DWG reader kept a stored D3 shape over the old name.
      const TRV_CNBEnums::ShapeForm form = trvGetStrAsShape(shapeName);
      if (!In::kDwg || form != kD3) m_GeoData.setShape(form);
    }
  }
  in.readString(m_Comment);
  if (version >= 400) in.flag(m_bDisplayComment);
  if (version >= 700) in.flag(m_bShowInBendinglist);
  in.readInt16(m_AddNumber);
  if (version >= 107) {
    in.readDouble(m_BendAngle);
  } else if (In::kDwg) {
    CString dropped;
    in.readString(dropped);
    in.readString(dropped);
    for (int i = 0; i < 6; ++i) {
      double value = 0.0;
      in.readDouble(value);
      if ((i == 2 && getShape() == kB2) || (i == 4 && getShape() == kB4)) m_BendAngle = value;
    }
  }
  in.length(m_VECurrentMeter);
  in.length(m_VELapLength);
  if (version >= 807) in.length(m_VECPRMAddition);
  if (version >= 105) {
    in.length(m_BendingRadius);
    if (version < 111) in.nested(getHookValuesNc(), version);
  }
  if (version >= 114) {
    Adesk::Boolean hasSpiral = Adesk::kFalse;
    in.flag(hasSpiral);
    if (hasSpiral) {
      if (m_pSpiralData == nullptr) m_pSpiralData = new TRV_CSpiralData(this);
      in.nested(*m_pSpiralData, version);
    } else if (in.ok()) {
      // An undo back to a mark without spiral data.
      delete m_pSpiralData;
      m_pSpiralData = nullptr;
    }
  }
  if (version >= 302) in.readString(m_Group);
  if (version >= 700) {
    in.readString(m_SMType);
    in.readString(m_SMText);
    in.flag(m_SMLong);
    in.length(m_SMLength);
    if (!gl_equal(m_SMLength, kUnset, GL_EPS) && m_SMLength < GL_EPS) m_SMLength = kUnset;
    if (getShape() == k3DBar) {
      in.readDouble(m_RotateXAxis);
      in.readDouble(m_RotateYAxis);
    }
  }
  if (version >= 400 && version < 700) {
    Adesk::Boolean dropped = Adesk::kFalse;
    in.flag(dropped);
  }
  in.block(m_MarkReservedBlock);
  Adesk::Int32 marker = 0;
  in.readInt32(marker);
}

Acad::ErrorStatus TRV_CBarMark::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    TRV_DAVTransactionManager scope(database());
    long version = 0;
    const Acad::ErrorStatus base = dwgInFieldsRc(filer, version);
    if (base == Acad::eMakeMeProxy) return base;
    // The base part has shown its box; what follows would be read out of step.
    if (base != Acad::eOk) return Acad::eDwgObjectImproperlyRead;
    setDWGVersionNumber(version);
    const TRV_LabelPair before = m_LabelSubLabel;
    DwgMarkIn in(filer);
    in.readString(m_LabelSubLabel.first);
    if (version >= 500) in.readString(m_LabelSubLabel.second);
    if (filer->filerType() == AcDb::kUndoFiler && m_LabelSubLabel != before && getProtExt() != nullptr)
      getProtExt()->labelChanged(this, 0, 1);
    readFields(in, version);
    if (!in.ok()) return Acad::eDwgObjectImproperlyRead;
    if (filer->filerType() == AcDb::kFileFiler) readEffects(filer, version);
    return filer->filerStatus();
  });
}

// A mark read from a file without a view erases itself, and the reader's report says so;
// without the companion the erase is refused and the mark stays. Its diameter and material
// join the missing bending-roll diameters, and an old record's stirrups wait for conversion.
void TRV_CBarMark::readEffects(AcDbDwgFiler* /*filer*/, long version) {
  if (m_ViewIdList.isEmpty() || m_ViewIdList.first().isNull()) {
    const Acad::ErrorStatus es = erase();
    if (es == Acad::eOk)
      HostReadNotices::tell(*this, "bar mark without views erased on reading");
    else if (es != Acad::eCannotBeErasedByCaller)
      trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
  }
  TRV_CDblStr missing{getDiameter(), m_Material};
  addMissingDBR(missing);
  if (version < 106) addSetOfStirrup105(this);
}

Acad::ErrorStatus TRV_CBarMark::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    long version = 0;
    const Acad::ErrorStatus base = dxfInFieldsRc(filer, kSubclass, version);
    if (base != Acad::eOk) return base;
    setDWGVersionNumber(version);
    DxfMarkIn in(filer);
    in.readString(m_LabelSubLabel.first);
    if (version >= 500) in.readString(m_LabelSubLabel.second);
    readFields(in, version);
    if (!in.ok()) return Acad::eBadDxfSequence;
    if (filer->filerType() == AcDb::kFileFiler) {
      try {
        TRV_CDblStr missing{getDiameter(), m_Material};
        addMissingDBR(missing);
      } catch (...) {
      }
    }
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CBarMark::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    TRV_DAVTransactionManager scope(database());
    dwgOutFieldsRc(filer);
    filed(filer->writeString(m_LabelSubLabel.first));
    filed(filer->writeString(m_LabelSubLabel.second));
    m_GeoData.dwgOutFields(filer);
    m_DimData.dwgOutFields(filer);
    filed(filer->writeSoftPointerId(AcDbSoftPointerId(m_StVarId)));
    filed(filer->writeString(m_Material));
    filed(filer->writeString(m_Comment));
    filed(filer->writeBoolean(m_bDisplayComment));
    filed(filer->writeBoolean(m_bShowInBendinglist));
    filed(filer->writeInt16(m_AddNumber));
    filed(filer->writeDouble(m_BendAngle));
    filed(filer->writeDouble(m_VECurrentMeter));
    filed(filer->writeDouble(m_VELapLength));
    filed(filer->writeDouble(m_VECPRMAddition));
    filed(filer->writeDouble(m_BendingRadius));
    filed(filer->writeBoolean(m_pSpiralData != nullptr));
    if (m_pSpiralData != nullptr) m_pSpiralData->dwgOutFields(filer);
    filed(filer->writeString(m_Group));
    filed(filer->writeString(m_SMType));
    filed(filer->writeString(m_SMText));
    filed(filer->writeBoolean(m_SMLong));
    filed(filer->writeDouble(m_SMLength));
    if (getShape() == k3DBar) {
      filed(filer->writeDouble(m_RotateXAxis));
      filed(filer->writeDouble(m_RotateYAxis));
    }
    m_MarkReservedBlock.dwgOutFields(filer);
    filed(filer->writeInt32(kTrvEndMarker));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CBarMark::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    if (avoidR12DXFOUT(this, filer)) return Acad::eOk;
    dxfOutFieldsRc(filer, kSubclass);
    filed(filer->writeString(trvDxfCode(1), m_LabelSubLabel.first));
    filed(filer->writeString(trvDxfCode(1), m_LabelSubLabel.second));
    m_GeoData.dxfOutFields(filer);
    m_DimData.dxfOutFields(filer);
    filed(filer->writeObjectId(trvDxfCode(330), m_StVarId));
    filed(filer->writeString(trvDxfCode(1), m_Material));
    filed(filer->writeString(trvDxfCode(1), m_Comment));
    filed(filer->writeBoolean(trvDxfCode(70), m_bDisplayComment));
    filed(filer->writeBoolean(trvDxfCode(70), m_bShowInBendinglist));
    filed(filer->writeInt16(trvDxfCode(70), m_AddNumber));
    for (const double value : {m_BendAngle, m_VECurrentMeter, m_VELapLength, m_VECPRMAddition, m_BendingRadius})
      filed(filer->writeDouble(trvDxfCode(40), value));
    filed(filer->writeBoolean(trvDxfCode(70), m_pSpiralData != nullptr));
    if (m_pSpiralData != nullptr) m_pSpiralData->dxfOutFields(filer);
    filed(filer->writeString(trvDxfCode(1), m_Group));
    filed(filer->writeString(trvDxfCode(1), m_SMType));
    filed(filer->writeString(trvDxfCode(1), m_SMText));
    filed(filer->writeBoolean(trvDxfCode(290), m_SMLong));
    filed(filer->writeDouble(trvDxfCode(40), m_SMLength));
    if (getShape() == k3DBar) {
      filed(filer->writeDouble(trvDxfCode(40), m_RotateXAxis));
      filed(filer->writeDouble(trvDxfCode(40), m_RotateYAxis));
    }
    m_MarkReservedBlock.dxfOutFields(filer);
    filed(filer->writeInt32(trvDxfCode(90), kTrvEndMarker));
    return filer->filerStatus();
  });
}
