// The set-of-bars view's record.
//
//  #   item                              DWG              DXF         read when
//  1   view-object and laying parts      see there        see there   always (laying part from 200)
//  2   n arrows                          Int32            90          always
//  3   per list: the arrow (lists below  Vector3d         10          always; a spiral view has
//      n); k cut marks, each drawn flag  Int32, k x       90, k x     no cut marks
//      and point                         (Boolean,        (70, 10)
//                                        Point3d)
//  4   shown length                      Double           40          always
//  5   distance to the first bar         Double           40          version > 399; older: unset
//  6   bars shown at start, middle, end  3 Int32          3 x 90      always
//  7   all bars, no bars, cut display,   6 Boolean        6 x 70      no bars and linear distance
//      filled, base line, linear                                      from 600
//      distance
//  8   label data per viewport           map              90, 330, 40 version > 799; older: one
//                                                                     Double into the entry of a
//                                                                     null draw context
//  9   n, n lap-text offsets             Int32, Vector3d  90, n x 10  always
//  10  length, spacing                   2 Double         2 x 40      version > 199
//  11  angle of the laying               Double           40          version > 699; older: the
//                                                                     laying line's old angle
//  12  label block connection            Int16            70          version > 399; older: harp
//                                                                     layings at the end
//  13  extension block (12 bytes)        binary chunk     310         always
//  14  end marker 48664173               Int32            90          always, not compared
//
// A pointer laying whose own polyline leaves the insertion point files one cut-mark list
// more than it has arrows (the extra pointer). The writer asks the laying line; a reader
// may run before the laying line is readable (a DXF file lists it later, a side database,
// a proxy of a newer record), so DXF tells the extra list by its next item (a count, where
// the shown length is a real), and so does DWG where the filer's item stream says what
// comes next (the host's typed stream); a DWG filer that cannot tell refuses the record when
// it needs the laying line and cannot open it. Without a laying line to ask, the writer files
// the lists the view holds, as they were read. DXF items are taken by position (their kinds
// are checked); group 70 is read as 16 bits.
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CVpDepData_record.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_layingrecord.h"
#include "trv_moduleglue.h"
#include "trv_recordfields.h"

namespace {

// The statuses these overrides have always answered after an exception.
constexpr auto kDxfReadCaught = static_cast<Acad::ErrorStatus>(63);

// Whether the next DXF item is a count (group 90); the item stays unread.
bool nextIsCount(AcDbDxfFiler* filer) {
  resbuf item{};
  if (filer->readItem(&item) != Acad::eOk) return false;
  filer->pushBackItem();
  return item.restype == 90;
}

// The same for a DWG filer: 1 or 0, or -1 when the filer cannot go back in its stream (only
// the host's typed stream answers a read of another kind with a failure).
int nextIsCountInDwg(AcDbDwgFiler* filer) {
  const Adesk::Int64 at = filer->tell();
  if (at < 0) return -1;
  Adesk::Int32 value = 0;
  const bool count = filer->readInt32(&value) == Acad::eOk;
  filer->resetFilerStatus();
  return filer->seek(at, 0) == Acad::eOk ? (count ? 1 : 0) : -1;
}

}  // namespace

struct TRV_CRcSoBView::Record {
  // The flags: Booleans in DWG, 16-bit groups 70 in DXF.
  template <class Io, class T>
  static void flag(Io& io, T& field) {
    io.item(trv_kind::Bool{}, trv_kind::Int16{}, 70, field);
  }

  template <class Io, class Marks>
  static void cutMarks(Io& io, Marks& marks) {
    Adesk::Int32 count = static_cast<Adesk::Int32>(marks.size());
    io.count(90, count);
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      marks.assign(static_cast<size_t>(count), BV3CutMark());
    }
    for (auto& mark : marks) {
      flag(io, mark.m_DrawCut);
      io.point(10, mark.m_PtCut);
    }
  }

  // List i: its arrow when there is one, then its cut marks unless the view is a spiral's.
  template <class Io, class View>
  static void list(Io& io, View& view, int i) {
    if (i < static_cast<int>(view.m_VecArrowsSoBBV3.size())) io.vector(10, view.m_VecArrowsSoBBV3[i]);
    if (view.m_ViewType == kSpiral) return;
    if constexpr (Io::kReading) {
      if (static_cast<int>(view.m_CutMarks.size()) <= i) view.m_CutMarks.resize(i + 1);
      cutMarks(io, view.m_CutMarks[i]);
    } else {
      static const std::vector<BV3CutMark> kNone;
      cutMarks(io, i < static_cast<int>(view.m_CutMarks.size()) ? view.m_CutMarks[i] : kNone);
    }
  }

  // Whether a DWG record holds the extra pointer's list, asked once the arrows' lists are
  // read: the laying line tells, else the item stream. A laying line that is named and does
  // not open, with a filer that cannot tell, refuses the record.
  static int extraListInDwg(TRV_DwgIn& io, const TRV_CRcSoBView& view) {
    if (view.ownPolylineLeavesInsert() == 0 || view.m_ParentId.isNull()) return 0;
    if (const TRV_CRcSLView* line = view.getRcSLView())
      return line->getLayingType() == TRV_CRcEnums::kLT_BV3 ? 1 : 0;
    const int next = nextIsCountInDwg(io.filer());
    if (next >= 0) return next;
    trvAssertFailed("the laying line of the set-of-bars view opens", kSource, __LINE__);
    io.stop(Acad::eDwgObjectImproperlyRead);
    return 0;
  }

  // The cut-mark lists a record files beyond the arrows' ones: as the laying line asks, or,
  // without one to ask, the one the view holds from its file.
  static int extraListFiled(const TRV_CRcSoBView& view) {
    if (view.getRcSLView() != nullptr) return view.hasABV3PtrSpecial();
    const bool held = view.m_CutMarks.size() > view.m_VecArrowsSoBBV3.size();
    return held && view.m_ViewType != kSpiral && view.ownPolylineLeavesInsert() != 0 && !view.m_ParentId.isNull()
               ? 1
               : 0;
  }

  template <class Io, class View>
  static void arrowsAndCutMarks(Io& io, View& view) {
    Adesk::Int32 arrows = static_cast<Adesk::Int32>(view.m_VecArrowsSoBBV3.size());
    io.count(90, arrows);
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      view.m_VecArrowsSoBBV3.assign(static_cast<size_t>(arrows), AcGeVector3d());
      view.m_CutMarks.assign(static_cast<size_t>(arrows), {});
      for (int i = 0; i < arrows && io.ok(); ++i) list(io, view, i);
      if (!io.ok() || view.m_ViewType == kSpiral) return;
      bool extra = false;
      if constexpr (Io::kDxf)
        extra = nextIsCount(io.filer());
      else
        extra = extraListInDwg(io, view) != 0;
      if (extra && io.ok()) list(io, view, arrows);
    } else {
      const int lists = arrows + extraListFiled(view);
      for (int i = 0; i < lists; ++i) list(io, view, i);
    }
  }

  template <class Io, class View>
  static void fields(Io& io, View& view) {
    arrowsAndCutMarks(io, view);
    io.real(40, view.m_ShownLength);
    if (io.version() > 399) io.real(40, view.m_DistTo1stBar);
    for (auto& shown : view.m_NrBarsDispl) io.int32(90, shown);
    flag(io, view.m_DrawAllBars);
    if (io.version() > 599) flag(io, view.m_DrawNoBars);
    flag(io, view.m_DrawCutDisplay);
    flag(io, view.m_DrawFilled);
    flag(io, view.m_DrawBaseLine);
    if (io.version() > 599) flag(io, view.m_DrawLinLayDist);
    if (io.version() > 799) {
      io.nested(view.m_SLSoBData);
    } else if constexpr (Io::kReading) {
      view.m_SLSoBData.entriesNc().clear();
      io.real(40, view.m_SLSoBData.getDataNc(nullptr).m_Angle4Block);
    }
    Adesk::Int32 offsets = static_cast<Adesk::Int32>(view.m_BV2LapText.size());
    io.count(90, offsets);
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      view.m_BV2LapText.assign(static_cast<size_t>(offsets), AcGeVector3d());
    }
    for (auto& offset : view.m_BV2LapText) io.vector(10, offset);
    if (io.version() > 199) {
      io.real(40, view.m_Length);
      io.real(40, view.m_MaxDistOfBars);
    }
    if (io.version() > 699) {
      io.real(40, view.m_Angle4Laying);
    } else if constexpr (Io::kReading) {
      const TRV_CRcSLView* line = view.getRcSLView();
      view.m_Angle4Laying = line != nullptr ? line->getAngle4LayingOld() : 0.0;
    }
    connection(io, view);
    io.block(view.m_ExtensionBlock);
    io.marker();
  }

  template <class Io, class View>
  static void connection(Io& io, View& view) {
    if (io.version() > 399) {
      Adesk::Int16 stored = static_cast<Adesk::Int16>(view.m_TBConnection);
      io.int16(70, stored);
      if constexpr (Io::kReading) {
        if (!io.ok()) return;
        view.m_TBConnection = static_cast<TRV_CRcEnums::TBConnection>(stored);
        if (stored < TRV_CRcEnums::kFront || stored > TRV_CRcEnums::kEnd)
          trvAssertFailed(
              "m_TBConnection == TRV_CRcEnums::kFront || m_TBConnection == TRV_CRcEnums::kMid || m_TBConnection == "
              "TRV_CRcEnums::kEnd",
              kSource, __LINE__);
      }
    } else if constexpr (Io::kReading) {
      view.m_TBConnection =
          view.getLayingType() == TRV_CRcEnums::kLT_Harp ? TRV_CRcEnums::kEnd : TRV_CRcEnums::kMid;
    }
  }
};

// ---- DWG ----

Acad::ErrorStatus TRV_CRcSoBView::dwgOutFields(AcDbDwgFiler* filer) const {
  return trv_layingrecord::dwgOut(this, filer, kSource, Acad::eDwgObjectImproperlyRead,
                                  [&](auto& io) { Record::fields(io, *this); });
}

Acad::ErrorStatus TRV_CRcSoBView::dwgInFields(AcDbDwgFiler* filer) {
  return trv_layingrecord::dwgIn(this, filer, kSource, [&](auto& io) { Record::fields(io, *this); });
}

// ---- DXF ----

Acad::ErrorStatus TRV_CRcSoBView::dxfOutFields(AcDbDxfFiler* filer) const {
  return trv_layingrecord::dxfOut(this, filer, kSource, "TRV_CRcSoBView", Acad::eBadDxfSequence,
                                  [&](auto& io) { Record::fields(io, *this); });
}

Acad::ErrorStatus TRV_CRcSoBView::dxfInFields(AcDbDxfFiler* filer) {
  return trv_layingrecord::dxfIn(this, filer, kSource, "TRV_CRcSoBView", kDxfReadCaught,
                                 [&](auto& io) { Record::fields(io, *this); });
}
