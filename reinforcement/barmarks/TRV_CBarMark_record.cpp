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
// by their 16-bit value (a wider one refuses the record). Items marked "-" are read only.
#include <cmath>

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
#include "trv_linksread.h"
#include "trv_materialnames.h"
#include "trv_moduleglue.h"
#include "trv_recordfields.h"
#include "trv_valuerecordfields.h"

namespace {

constexpr const char* kSource = "barmarkdbx";
constexpr const char* kSubclass = "TRV_CBarMark";
constexpr TRV_CNBEnums::ShapeForm kB2 = static_cast<TRV_CNBEnums::ShapeForm>(1);
constexpr TRV_CNBEnums::ShapeForm kE2 = static_cast<TRV_CNBEnums::ShapeForm>(7);
constexpr TRV_CNBEnums::ShapeForm kB4 = static_cast<TRV_CNBEnums::ShapeForm>(14);
constexpr TRV_CNBEnums::ShapeForm kD3 = static_cast<TRV_CNBEnums::ShapeForm>(15);
constexpr TRV_CNBEnums::ShapeForm k3DBar = static_cast<TRV_CNBEnums::ShapeForm>(40);

// The E2 hint is shown at most once per drawing and kind of filer.
TRV_CDocData<bool> s_E2HintDueDwg(true);
TRV_CDocData<bool> s_E2HintDueDxf(true);

void showE2Hint(bool& due) {
  if (!due) return;
  due = false;
  trvBeep << trvLoadString(23493,
                           "Wegen einer Programm\xE4nderung bei E2-Biegformen, m\xFCssen Sie die "
                           "STVAR-Tabellen dieser Biegform neu erzeugen!")
          << kTrvHintBox;
}

}  // namespace

struct TRV_CBarMark::Record {
  // Flags: Booleans in DWG, the Boolean writer's group 70 in DXF, taken whole.
  template <class Io, class T>
  static void flag(Io& io, T& field) {
    io.boolean(70, field);
  }
  // A length that may be unset.
  template <class Io, class T>
  static void length(Io& io, T& field) {
    trvUnsetLengthItem(io, field, TRV_CBarMark::kUnset);
  }

  template <class Io, class Mark>
  static void fields(Io& io, Mark& mark) {
    const long version = io.version();
    [[maybe_unused]] const TRV_LabelPair before = mark.m_LabelSubLabel;
    io.text(1, mark.m_LabelSubLabel.first);
    if (version >= 500) io.text(1, mark.m_LabelSubLabel.second);
    if constexpr (Io::kReading && !Io::kDxf) {
      if (io.filerType() == AcDb::kUndoFiler && mark.m_LabelSubLabel != before && getProtExt() != nullptr)
        getProtExt()->labelChanged(&mark, 0, 1);
    }
    io.nested(mark.m_GeoData);
    io.nested(mark.m_DimData);
    io.softId(330, mark.m_StVarId);
    if constexpr (Io::kReading) {
      if (io.ok() && !mark.m_StVarId.isNull() && io.filerType() == AcDb::kFileFiler && version < 712 &&
          mark.getShape() == kE2)
        showE2Hint((Io::kDxf ? s_E2HintDueDxf : s_E2HintDueDwg).get(mark.database()));
    }
    io.text(1, mark.m_Material);
    if constexpr (Io::kReading)
      if (version < 700) oldShapeName(io, mark);
    io.text(1, mark.m_Comment);
    if (version >= 400) flag(io, mark.m_bDisplayComment);
    if (version >= 700) flag(io, mark.m_bShowInBendinglist);
    io.int16(70, mark.m_AddNumber);
    if (version >= 107) {
      io.real(40, mark.m_BendAngle);
    } else if constexpr (Io::kReading && !Io::kDxf) {
      oldBendAngle(io, mark);
    }
    length(io, mark.m_VECurrentMeter);
    length(io, mark.m_VELapLength);
    if (version >= 807) length(io, mark.m_VECPRMAddition);
    if (version >= 105) {
      length(io, mark.m_BendingRadius);
      if constexpr (Io::kReading)
        if (version < 111) io.nested(mark.getHookValuesNc());
    }
    if (version >= 114) spiral(io, mark);
    if (version >= 302) io.text(1, mark.m_Group);
    if (version >= 700) {
      io.text(1, mark.m_SMType);
      io.text(1, mark.m_SMText);
      io.boolean(290, mark.m_SMLong);
      length(io, mark.m_SMLength);
      if constexpr (Io::kReading)
        if (!gl_equal(mark.m_SMLength, kUnset, GL_EPS) && mark.m_SMLength < GL_EPS) mark.m_SMLength = kUnset;
      if (mark.getShape() == k3DBar) {
        io.real(40, mark.m_RotateXAxis);
        io.real(40, mark.m_RotateYAxis);
      }
    }
    if constexpr (Io::kReading) {
      if (version >= 400 && version < 700) {
        Adesk::Boolean dropped = Adesk::kFalse;
        flag(io, dropped);
      }
    }
    io.block(mark.m_MarkReservedBlock);
    io.marker();
  }

  // Records before 700 name the shape form; the DWG reader kept a stored D3 shape over it.
  template <class Io>
  static void oldShapeName(Io& io, TRV_CBarMark& mark) {
    CString shapeName;
    io.text(1, shapeName);
    if (!io.ok()) return;
    const TRV_CNBEnums::ShapeForm form = trvGetStrAsShape(shapeName);
    if (Io::kDxf || form != kD3) mark.m_GeoData.setShape(form);
  }

  // DWG records before 107: two texts and six reals, of which the third (B2) or the fifth
  // (B4) is the bend angle.
  template <class Io>
  static void oldBendAngle(Io& io, TRV_CBarMark& mark) {
    CString dropped;
    io.text(1, dropped);
    io.text(1, dropped);
    for (int i = 0; i < 6; ++i) {
      double value = 0.0;
      io.real(40, value);
      if (io.ok() && ((i == 2 && mark.getShape() == kB2) || (i == 4 && mark.getShape() == kB4)))
        mark.m_BendAngle = value;
    }
  }

  template <class Io, class Mark>
  static void spiral(Io& io, Mark& mark) {
    Adesk::Boolean hasSpiral = mark.m_pSpiralData != nullptr;
    flag(io, hasSpiral);
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      if (!hasSpiral) {
        // An undo back to a mark without spiral data.
        delete mark.m_pSpiralData;
        mark.m_pSpiralData = nullptr;
        return;
      }
      if (mark.m_pSpiralData == nullptr) mark.m_pSpiralData = new TRV_CSpiralData(&mark);
    }
    if (mark.m_pSpiralData != nullptr) io.nested(*mark.m_pSpiralData);
  }
};

Acad::ErrorStatus TRV_CBarMark::dwgInFields(AcDbDwgFiler* filer) {
  trvNoteLinksRead(this, filer->filerType());
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    TRV_DAVTransactionManager scope(database());
    long version = 0;
    const Acad::ErrorStatus base = dwgInFieldsRc(filer, version);
    if (base == Acad::eMakeMeProxy) return base;
    // The base part has shown its box; what follows would be read out of step.
    if (base != Acad::eOk) return Acad::eDwgObjectImproperlyRead;
    setDWGVersionNumber(version);
    TRV_DwgIn io(filer, kSource);
    io.assumeVersion(version);
    Record::fields(io, *this);
    if (!io.ok()) return Acad::eDwgObjectImproperlyRead;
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
  trvNoteLinksRead(this, filer->filerType());
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    long version = 0;
    const Acad::ErrorStatus base = dxfInFieldsRc(filer, kSubclass, version);
    if (base != Acad::eOk) return base;
    setDWGVersionNumber(version);
    TRV_DxfIn io(filer, kSource);
    io.assumeVersion(version);
    Record::fields(io, *this);
    if (!io.ok()) return Acad::eBadDxfSequence;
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
    TRV_DwgOut io(filer, kSource);
    io.assumeVersion(kCurrentVersion);
    Record::fields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CBarMark::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    if (avoidR12DXFOUT(this, filer)) return Acad::eOk;
    dxfOutFieldsRc(filer, kSubclass);
    TRV_DxfOut io(filer, kSource);
    io.assumeVersion(kCurrentVersion);
    Record::fields(io, *this);
    return io.status();
  });
}
