// The single-bar view's record.
//
//  #  item                                DWG           DXF         read when
//  1  view-object and laying parts        see there     see there   always (laying part from 200)
//  2  draw the section laying's arrow     Boolean       90 Bool     always
//  3  re-establish (the companion's)      Boolean       90 Bool     version > 804; older: 1
//  4  up-bending symbol at the start      Vector3d      210         always
//  5  up-bending symbol at the end        Vector3d      210         always
//  6  bars of the bundle                  Int16         70          version > 199; older: 1
//  7  reserved block (1 byte)             binary chunk  310         always
//  8  end marker 48664173                 Int32         90          always, not compared
//
// A record before 200 whose outline has more than two vertices is a spiral bar of the old
// geometry: it waits for the repair once the drawing is open. DXF items are taken by
// position (their kinds are checked); a DXF reader anchors the view at its first vertex.
#include "TRV_CRcSBView.h"
#include "trv_layingrecord.h"

struct TRV_CRcSBView::Record {
  template <class Io, class View>
  static void fields(Io& io, View& view) {
    io.boolean(90, view.m_DrawS1Line);
    if (io.version() > 804) {
      io.boolean(90, view.m_Reestablish);
    } else if constexpr (Io::kReading) {
      view.m_Reestablish = 1;
    }
    io.vector(210, view.m_Sym4UpBending[0]);
    io.vector(210, view.m_Sym4UpBending[1]);
    if (io.version() > 199) {
      io.int16(70, view.m_Nr4BarBundles);
    } else if constexpr (Io::kReading) {
      view.m_Nr4BarBundles = 1;
    }
    io.block(view.m_ReservedBlock);
    io.marker();
  }
};

// ---- DWG ----

Acad::ErrorStatus TRV_CRcSBView::dwgOutFields(AcDbDwgFiler* filer) const {
  return trv_layingrecord::dwgOut(this, filer, kSource, Acad::eNotApplicable,
                                  [&](auto& io) { Record::fields(io, *this); });
}

Acad::ErrorStatus TRV_CRcSBView::dwgInFields(AcDbDwgFiler* filer) {
  return trv_layingrecord::dwgIn(this, filer, kSource, [&](auto& io) {
    Record::fields(io, *this);
    if (io.ok()) queueIfOldSpiral(io.version());
  });
}

// ---- DXF ----

Acad::ErrorStatus TRV_CRcSBView::dxfOutFields(AcDbDxfFiler* filer) const {
  return trv_layingrecord::dxfOut(this, filer, kSource, "TRV_CRcSBView", Acad::eNotApplicable,
                                  [&](auto& io) { Record::fields(io, *this); });
}

Acad::ErrorStatus TRV_CRcSBView::dxfInFields(AcDbDxfFiler* filer) {
  return trv_layingrecord::dxfIn(this, filer, kSource, "TRV_CRcSBView", Acad::eNotApplicable, [&](auto& io) {
    Record::fields(io, *this);
    if (!io.ok()) return;
    AcGePoint3d start;
    if (numVerts() > 0 && getStartPoint(start) == Acad::eOk) m_InsertPt = start;
    queueIfOldSpiral(io.version());
  });
}
