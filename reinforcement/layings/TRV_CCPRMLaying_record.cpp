// The running-metre laying's record, after the polyline's.
//
//  #   item                           DWG           DXF         read when
//  1   version 807                    Int32         90          always; newer: a proxy
//  2   the frame                      soft id       330         always
//  3   text style record              nested        nested      always, with the drawing's text
//                                                               styles
//  4   the length is shown            Boolean       290         always; DXF: a 16-bit value
//  5   distance of the group line     Double        40          always
//  6   width of the strip             Double        40          always
//  7   group line style record        nested        nested      always, with the drawing's
//                                                               linetypes
//  8   offset of the text             Vector3d      210         always
//  9   turn of the text               Double        40          always
//  10  fixed length                   Double        40          version > 701; older: 0.0
//  11  reserved block (1 byte)        binary chunk  310         always
//  12  end marker 48664173            Int32         90          always, not compared
#include "TRV_CCPRMLaying.h"
#include "TRV_CCPRMRecordParts.h"
#include "trv_recordfields.h"

struct TRV_CCPRMLaying::Record {
  using Parent = AcDbPolyline;
  static constexpr const char* kSource = TRV_CCPRMLaying::kSource;
  static constexpr const char* kSubclass = "TRV_CCPRMLaying";

  template <class Io, class Laying>
  static void fields(Io& io, Laying& laying) {
    io.version(kCurrentVersion, "VuzudirE.VAD");
    io.softId(330, laying.m_FrameId);
    auto text = trv_cprmrecord::styleItem(laying.m_StyleText, laying.database());
    io.nested(text);
    io.item(trv_kind::Bool{}, trv_kind::BoolInt16{}, 290, laying.m_DisplayLength);
    io.real(40, laying.m_Dist2Groupline);
    io.real(40, laying.m_LayingWidth);
    auto line = trv_cprmrecord::styleItem(laying.m_StyleGroupline, laying.database());
    io.nested(line);
    io.vector(210, laying.m_vecToBlock);
    io.real(40, laying.m_Angle4Block);
    if (io.version() > kLastWithoutLengthOnly) {
      io.real(40, laying.m_LengthOnly);
    } else if constexpr (Io::kReading) {
      laying.m_LengthOnly = 0.0;
    }
    io.block(laying.m_ReservedBlock);
    io.marker();
  }
};

Acad::ErrorStatus TRV_CCPRMLaying::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvDwgOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CCPRMLaying::dwgInFields(AcDbDwgFiler* filer) { return trvDwgInRecord<Record>(this, filer); }

Acad::ErrorStatus TRV_CCPRMLaying::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvDxfOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CCPRMLaying::dxfInFields(AcDbDxfFiler* filer) { return trvDxfInRecord<Record>(this, filer); }
