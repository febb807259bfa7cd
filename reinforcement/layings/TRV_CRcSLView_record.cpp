// The set-list view's record, after the view-object part and the laying's part.
//
//  #   item                              DWG              DXF         read when
//  1   view-object and laying parts      see there        see there   always (laying part from 200)
//  2   n, n lap-length text offsets      Int32, Vector3d  90, n x 10  always
//  3   label data per viewport           map              90, 330, 40 version >= 800; older: one
//                                                                     Double into the entry of a
//                                                                     null draw context
//  4   diameter, multiplier, material,   Double, Int32,   40, 90,     version >= 200; sub-label
//      label, sub-label, text, laying    4 String, Int32  4 x 1, 90   from 500; types 4, 6 and 8
//      type                                                           converted below 400
//  5   text block                        Boolean          70          version >= 200 (and 105)
//  6   as extract, direction in the      Boolean,         70, 10      version >= 300
//      formwork                          Vector3d
//  7   single bars                       Boolean          70          version >= 400
//  8   retired link, style               soft, hard ptr   330, 340    version >= 200 (link: 112)
//  9   formwork curve, lap length,       soft ptr, Double 330, 40,    version >= 300; distance
//      alignment, group, distance to     Boolean, String, 70, 1, 40   from 301
//      the first bar                     Double
//  10  harp long, two bending symbols,   Boolean, 2 Int16 4 x 70      version >= 400
//      double shear                      Boolean
//  11  part-length dimensions, group     2 Boolean        2 x 290     version >= 701
//      line
//  12  number of bars                    Boolean          290         version >= 802
//  13  length from vertex                Int16            70          version >= 600
//  14  create version                    Int32            90          version >= 700; older: the
//                                                                     record's version
//  15  extension block (24 bytes)        binary chunk     310         always
//  16  n, n copy points                  Int32, Point3d   -           copy filers, version >= 400
//  17  end marker 48664173               Int32            90          always, not compared
//  18  purge references                  -                -           purge filers only
//
// DXF items are taken by position (their kinds are checked); group 70 is read as 16 bits.
#include "TRV_CLayingBase.h"
#include "TRV_CRcBase.h"
#include "TRV_CRcSLView.h"
#include "TRV_CVpDepData_record.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"
#include "trv_recordfields.h"

namespace {

constexpr auto kCaught = static_cast<Acad::ErrorStatus>(2);

}  // namespace

struct TRV_CRcSLView::Record {
  // The flags: Booleans in DWG, 16-bit groups 70 in DXF.
  template <class Io, class T>
  static void flag(Io& io, T& field) {
    io.item(trv_kind::Bool{}, trv_kind::Int16{}, 70, field);
  }

  template <class Io, class View>
  static void fields(Io& io, View& view) {
    Adesk::Int32 count = static_cast<Adesk::Int32>(view.m_LLOffsets.size());
    io.count(90, count);
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      view.m_LLOffsets.assign(static_cast<size_t>(count), AcGeVector3d());
    }
    for (auto& offset : view.m_LLOffsets) io.vector(10, offset);
    if (io.version() >= 800) {
      io.nested(view.m_SLSoBData);
    } else if constexpr (Io::kReading) {
      view.m_SLSoBData.entriesNc().clear();
      io.real(40, view.m_SLSoBData.getDataNc(nullptr).m_Angle4Block);
    }
    if (io.version() >= 200) {
      io.real(40, view.m_Diameter);
      io.int32(90, view.m_Multiplier);
      io.text(1, view.m_Material);
      io.text(1, view.m_LabelSubLabel.first);
      if (io.version() >= 500) io.text(1, view.m_LabelSubLabel.second);
      io.text(1, view.m_Text);
      io.int32(90, view.m_LayingType);
      if constexpr (Io::kReading)
        if (io.ok() && io.version() < 400) view.convertOldLayingType();
      if (io.version() >= 105) flag(io, view.m_DrawTextBlock);
      if (io.version() >= 300) {
        flag(io, view.m_DrawAsExtract);
        io.vector(10, view.m_ExInFwViewDir);
      }
      if (io.version() >= 400) flag(io, view.m_AsSingleBarLay);
      if (io.version() >= 112) io.softId(330, view.m_ConnectedTo);
      io.hardId(340, view.m_RcStyleId);
    }
    if (io.version() >= 300) {
      io.softId(330, view.m_FrameWorkId);
      io.real(40, view.m_LapLength);
      flag(io, view.m_Alignment);
      io.text(1, view.m_Group);
      if (io.version() >= 301) io.real(40, view.m_DistTo1stBar);
    }
    if (io.version() >= 400) {
      flag(io, view.m_HarpLong);
      io.int16(70, view.m_BendingSymbol[0]);
      io.int16(70, view.m_BendingSymbol[1]);
      flag(io, view.m_bDoubleShear);
    }
    if (io.version() >= 701) {
      io.boolean(290, view.m_bDrawPartLenDim);
      io.boolean(290, view.m_bDrawGroupLine);
    }
    if (io.version() >= 802) io.boolean(290, view.m_DrawNrOfBars);
    if (io.version() >= 600) io.int16(70, view.m_LenFromVertex);
    if (io.version() >= 700)
      io.int32(90, view.m_CreateVersion);
    else if constexpr (Io::kReading)
      view.m_CreateVersion = io.version();
    io.block(view.m_ExtensionBlock);
    // Copies carry their copy points; DXF has none.
    if constexpr (!Io::kDxf) {
      if (io.filerType() == AcDb::kCopyFiler && io.version() >= 400) {
        count = static_cast<Adesk::Int32>(view.m_CopyPoints.size());
        io.count(90, count);
        if constexpr (Io::kReading) {
          if (!io.ok()) return;
          view.m_CopyPoints.assign(static_cast<size_t>(count), AcGePoint3d());
        }
        for (auto& point : view.m_CopyPoints) io.point(10, point);
      }
    }
    io.marker();
  }
};

void TRV_CRcSLView::convertOldLayingType() {
  switch (static_cast<int>(m_LayingType)) {
    case 4:
      // An arrow laying whose double shear is found out later.
      m_LayingType = TRV_CRcEnums::kLT_BV1;
      m_bDoubleShearStillUndefined = 1;
      break;
    case 6:
    case 8:
      // S2 layings become S1 layings once the drawing is open.
      m_LayingType = static_cast<int>(m_LayingType) == 6 ? TRV_CRcEnums::kLT_S1 : TRV_CRcEnums::kLT_S1S;
      addConvertS2ToS1(this);
      break;
    default:
      break;
  }
}

void TRV_CRcSLView::afterFileRead() {
  if (m_LayingType == TRV_CRcEnums::kLT_Harp) addCalcDistTo1stBar(this);
  TRV_CLayingBase::addMissingDBR(TRV_CDblStr{getDiameter(), m_Material});
}

// ---- DWG ----

Acad::ErrorStatus TRV_CRcSLView::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, kCaught, [&] {
    TRV_DAVTransactionManager scope(database());
    dwgOutFieldsRc(filer);
    TRV_DwgOut io(filer, kSource);
    io.assumeVersion(kCurrentVersion);
    Record::fields(io, *this);
    if (io.filerType() == AcDb::kPurgeFiler) dwgOutFieldsPurge(filer);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CRcSLView::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    TRV_DAVTransactionManager scope(database());
    long version = 0;
    // The parts have shown their box for a failure; a newer record stays a proxy.
    const Acad::ErrorStatus es = dwgInFieldsRc(filer, version);
    if (es != Acad::eOk) return es;
    TRV_DwgIn io(filer, kSource);
    io.assumeVersion(version);
    Record::fields(io, *this);
    if (!io.ok() || io.filerType() != AcDb::kFileFiler) return io.status();
    afterFileRead();
    // With the companion, a laying left without its first child goes.
    if (getProtExt() != nullptr && version >= 200 && (m_ChildIdList.isEmpty() || m_ChildIdList[0].isNull())) {
      const Acad::ErrorStatus erased = erase();
      if (erased != Acad::eOk) trvAssertFailed(acadErrorStatusText(erased), kSource, __LINE__);
    }
    return io.status();
  });
}

// ---- DXF ----

Acad::ErrorStatus TRV_CRcSLView::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, kCaught, [&] {
    if (trvWritesOnlyTheObjectPart(this, filer)) return Acad::eOk;
    TRV_DAVTransactionManager scope(database());
    dxfOutFieldsRc(filer, "TRV_CRcSLView");
    TRV_DxfOut io(filer, kSource);
    io.assumeVersion(kCurrentVersion);
    Record::fields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CRcSLView::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, kCaught, [&] {
    TRV_DAVTransactionManager scope(database());
    long version = 0;
    const Acad::ErrorStatus es = dxfInFieldsRc(filer, "TRV_CRcSLView", version);
    if (es != Acad::eOk) return es;
    TRV_DxfIn io(filer, kSource);
    io.assumeVersion(version);
    Record::fields(io, *this);
    if (io.ok() && io.filerType() == AcDb::kFileFiler) afterFileRead();
    return io.status();
  });
}
