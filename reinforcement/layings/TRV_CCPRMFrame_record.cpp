// The running-metre frame's record, after the polyline's.
//
//  #  item                           DWG           DXF         read when
//  1  version 807                    Int32         90          always; newer: a proxy
//  2  detail                         String        1           always
//  3  n, the number of layings       Int16         70          always; negative: damaged, no box
//  4  the layings                    n soft ids    n x 330     always
//  5  text style record              nested        nested      always, with the drawing's text
//                                                              styles
//  6  offset of the text             Vector3d      210         always
//  7  turn of the text               Double        40          always
//  8  reserved block (1 byte)        binary chunk  310         always
//  9  end marker 48664173            Int32         90          always, not compared
//
// A frame read in a drawing enters its drawing's frame set unless it lies in a block; the DWG
// filers of wblock cloning and id translation leave the set alone.
#include "TRV_CCPRMFrame.h"

#include <string>

#include "HostReadNotices.h"
#include "TRV_CCPRMRecordParts.h"
#include "trv_recordfields.h"

struct TRV_CCPRMFrame::Record {
  using Parent = AcDbPolyline;
  static constexpr const char* kSource = TRV_CCPRMFrame::kSource;
  static constexpr const char* kSubclass = "TRV_CCPRMFrame";

  template <class Io, class Frame>
  static void fields(Io& io, Frame& frame) {
    io.version(kCurrentVersion, "VuzudirE.VAD");
    io.text(1, frame.m_strDetail);
    layings(io, frame);
    auto style = trv_cprmrecord::styleItem(frame.m_StyleText, frame.database());
    io.nested(style);
    io.vector(210, frame.m_vecToBlock);
    io.real(40, frame.m_Angle4Block);
    io.block(frame.m_ReservedBlock);
    io.marker();
    if constexpr (Io::kReading) {
      if (io.ok()) enterFrameSet(io, frame);
    }
  }

  template <class Io>
  static void layings(Io& io, const TRV_CCPRMFrame& frame) {
    io.int16(70, static_cast<Adesk::Int16>(frame.m_AddedCPRMLayings.size()));
    for (const AcDbObjectId& id : frame.m_AddedCPRMLayings) io.softId(330, id);
  }
  // Reading replaces the layings.
  template <class Io>
  static void layings(Io& io, TRV_CCPRMFrame& frame) {
    Adesk::Int16 count = 0;
    io.int16(70, count);
    if (!io.ok()) return;
    // A negative count stops the record without a box; one beyond the items left is damage.
    if (count < 0) {
      io.stop(Io::kDxf ? Acad::eBadDxfSequence : Acad::eDwgObjectImproperlyRead);
      return;
    }
    if (!io.countFits(count)) io.fail();
    if (!io.ok()) return;
    frame.m_AddedCPRMLayings.clear();
    std::string repeated;
    bool reordered = false;
    AcDbObjectId last;
    const auto before = frame.m_AddedCPRMLayings.key_comp();
    for (int i = 0; i < count && io.ok(); ++i) {
      AcDbObjectId id;
      io.softId(330, id);
      if (io.ok() && i > 0 && before(id, last)) reordered = true;
      last = id;
      if (io.ok() && !frame.m_AddedCPRMLayings.insert(id).second) {
        char handle[20] = "";
        id.handle().getIntoAsciiBuffer(handle);
        repeated += std::string(repeated.empty() ? "" : ", ") + handle;
      }
    }
    // The layings are a set: a file that lists one again loses the repeat, and says so.
    if (io.ok() && !repeated.empty() && io.filerType() == AcDb::kFileFiler)
      HostReadNotices::tellValueTaken(frame, "the list of " + std::to_string(count) + " layings names handle " +
                                                 repeated + " again: each is kept once, " +
                                                 std::to_string(frame.m_AddedCPRMLayings.size()) + " kept");
    else if (io.ok() && reordered && io.filerType() == AcDb::kFileFiler)
      HostReadNotices::tellValueTaken(frame, "the list of " + std::to_string(count) +
                                                 " layings is kept in the order of their handles, not in the file's");
  }

  template <class Io>
  static void enterFrameSet(Io& io, TRV_CCPRMFrame& frame) {
    if (frame.database() == nullptr) return;
    if (!Io::kDxf && (io.filerType() == AcDb::kWblockCloneFiler || io.filerType() == AcDb::kIdXlateFiler)) return;
    // A frame of a block definition stays out of the set.
    frame.calcIsInABlock();
    addToFrameList(&frame);
  }
};

Acad::ErrorStatus TRV_CCPRMFrame::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvDwgOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CCPRMFrame::dwgInFields(AcDbDwgFiler* filer) { return trvDwgInRecord<Record>(this, filer); }

Acad::ErrorStatus TRV_CCPRMFrame::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvDxfOutRecord<Record>(this, filer);
}

Acad::ErrorStatus TRV_CCPRMFrame::dxfInFields(AcDbDxfFiler* filer) { return trvDxfInRecord<Record>(this, filer); }
