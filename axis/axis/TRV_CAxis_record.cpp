// The grid axis's records, after the entity part.
//
//  #   item                              DWG            DXF          read when
//  -   subclass marker                   -              100 "TRV_AXIS"
//  1   version 2                         UInt16         70           always
//  2   start point                       Point3d        10           always
//  3   end point                         Point3d        11           always
//  4   normal                            Vector3d       210          always
//  5   text height (paper mm)            Double         40           always
//  6   label                             String         1            always
//  7   text style                        HardPointer    340          always
//  8   text colour index                 UInt16         71           always
//  9   symbol kind                       UInt16         72           always
//  10  label at the start                Boolean        290          DWG: version > 1
//  11  label at the end                  Boolean        291          DWG: version > 1
//  12  labels in the 0-degree direction  Boolean        292          DWG: version > 1
//  13  symbol fitted to the label        Boolean        293          DWG: version > 1
//  14  reserved byte                     chunk (1)      310          always
//  15  end marker 0x123ABC12             UInt32         -            DWG: version > 1, not compared
//
// A version-1 DWG record carries neither the flags nor the marker; its flags read as 1, 0, 0,
// 0. The DXF record is the same for every version and has no marker. DXF groups 70 to 72 must
// carry their codes; the flags are taken by the kind of their value only, and must fit 16 bits.
#include "TRV_CAxis.h"
#include "trv_recordfields.h"

namespace {

// Flags of a record older than the one that files them.
constexpr int kOldCaptionStart = 1;

}  // namespace

struct TRV_CAxis::Record {
  using Parent = AcDbCurve;
  static constexpr const char* kSource = TRV_CAxis::kSource;
  static constexpr const char* kSubclass = "TRV_AXIS";

  template <class Io, class Axis>
  static void fields(Io& io, Axis& axis) {
    trvCheckedVersion16(io, kCurrentVersion, kCompanion);
    io.point(10, axis.m_StartPoint);
    io.point(11, axis.m_EndPoint);
    io.vector(210, axis.m_Normal);
    io.real(40, axis.m_dTHmm);
    io.text(1, axis.m_PosNumber);
    io.hardId(340, axis.m_TextStyleId);
    io.item(trv_kind::UInt16{}, trv_kind::UInt16{}, 71, axis.m_TextColorIndex);
    io.item(trv_kind::UInt16{}, trv_kind::UInt16{}, 72, axis.m_SymbolType);
    trvCheckCodes(io, nullptr);
    if (Io::kDxf || io.version() > 1) {
      io.item(trv_kind::Bool{}, trv_kind::BoolInt16{}, 290, axis.m_CaptionStart);
      io.item(trv_kind::Bool{}, trv_kind::BoolInt16{}, 291, axis.m_CaptionEnd);
      io.item(trv_kind::Bool{}, trv_kind::BoolInt16{}, 292, axis.m_AngleZero);
      io.item(trv_kind::Bool{}, trv_kind::BoolInt16{}, 293, axis.m_Size);
    } else if constexpr (Io::kReading) {
      // A version-1 record; a newer one has stopped as a proxy and keeps the axis as it was.
      if (io.ok()) {
        axis.m_CaptionStart = kOldCaptionStart;
        axis.m_CaptionEnd = 0;
        axis.m_AngleZero = 0;
        axis.m_Size = 0;
      }
    }
    io.block(axis.m_ReservedBlock);
    if (!Io::kDxf && io.version() > 1) {
      Adesk::UInt32 marker = kEndMarker;
      io.uint32(90, marker);
    }
  }
};

// Each answers eNotApplicable on an exception.
Acad::ErrorStatus TRV_CAxis::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvDwgOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CAxis::dwgInFields(AcDbDwgFiler* filer) {
  return trvReadRecordNotApplicableOnException<Record, TRV_DwgIn>(this, filer);
}

Acad::ErrorStatus TRV_CAxis::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvDxfOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CAxis::dxfInFields(AcDbDxfFiler* filer) {
  return trvDxfInRecord<Record>(this, filer);
}
