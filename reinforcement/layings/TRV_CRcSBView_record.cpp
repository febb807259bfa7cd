// The single-bar view's record.
//
//  #  item                                DWG         DXF   read when
//  1  view-object and laying parts        see there   see there   always (laying part from 200)
//  2  draw the section laying's arrow     Boolean     90    always
//  3  re-establish (the companion's)      Boolean     90    version > 804; older: 1
//  4  up-bending symbol at the start      Vector3d    210   always
//  5  up-bending symbol at the end        Vector3d    210   always
//  6  bars of the bundle                  Int16       70    version > 199; older: 1
//  7  reserved block (1 byte)             binary chunk 310  always
//  8  end marker 48664173                 Int32       90    always, not compared
//
// A record before 200 whose outline has more than two vertices is a spiral bar of the old
// geometry: it waits for the repair once the drawing is open. DXF items are taken by
// position (their kinds are checked); a DXF reader anchors the view at its first vertex.
#include "TRV_CRcSBView.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"
#include "trv_recordfields.h"

namespace {

constexpr const char* kSource = TRV_CRcSBView::kSource;

}  // namespace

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
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    TRV_DAVTransactionManager scope(database());
    const Acad::ErrorStatus es = dwgOutFieldsRc(filer);
    if (es != Acad::eOk) return es;
    TRV_DwgOut io(filer, kSource);
    io.assumeVersion(kCurrentVersion);
    Record::fields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CRcSBView::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    TRV_DAVTransactionManager scope(database());
    long version = 0;
    // The parts have shown their box for a failure; a newer record stays a proxy.
    const Acad::ErrorStatus es = dwgInFieldsRc(filer, version);
    if (es != Acad::eOk) return es;
    TRV_DwgIn io(filer, kSource);
    io.assumeVersion(version);
    Record::fields(io, *this);
    if (io.ok()) queueIfOldSpiral(version);
    return io.status();
  });
}

// ---- DXF ----

Acad::ErrorStatus TRV_CRcSBView::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, [&] {
    if (trvWritesOnlyTheObjectPart(this, filer)) return Acad::eOk;
    TRV_DAVTransactionManager scope(database());
    const Acad::ErrorStatus es = dxfOutFieldsRc(filer, "TRV_CRcSBView");
    if (es != Acad::eOk) return es;
    TRV_DxfOut io(filer, kSource);
    io.assumeVersion(kCurrentVersion);
    Record::fields(io, *this);
    return io.status();
  });
}

Acad::ErrorStatus TRV_CRcSBView::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvWriteOpen, [&] {
    TRV_DAVTransactionManager scope(database());
    long version = 0;
    const Acad::ErrorStatus es = dxfInFieldsRc(filer, "TRV_CRcSBView", version);
    if (es != Acad::eOk) return es;
    TRV_DxfIn io(filer, kSource);
    io.assumeVersion(version);
    Record::fields(io, *this);
    if (!io.ok()) return io.status();
    AcGePoint3d start;
    if (numVerts() > 0 && getStartPoint(start) == Acad::eOk) m_InsertPt = start;
    queueIfOldSpiral(version);
    return io.status();
  });
}
