// Line positioning: its record, the symbol's place beside the line and the line with its
// arrowheads.
#include "TRV_CPosLine.h"

#include <cmath>
#include <memory>

#include "AcDbLine.h"
#include "AcGiCommonDraw.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "TRV_CGripAppData.h"
#include "TRV_CPosSymbol2ARX.h"
#include "TRV_CSaveProxyDbx.h"
#include "gl_tolerances.h"
#include "trv_capturequeries.h"
#include "trv_recordframe.h"
#include "trv_setupaccess.h"
#include "trv_viewportscale.h"

HOST_RX_DEFINE_MEMBERS(TRV_CPosLine);
// TRV_CPosSymbol is named as the parent although the C++ base is TRV_CPosOnLine, so the runtime
// class tree skips the bases in between.
HOST_RX_DEFINE_RXINIT(TRV_CPosLine, TRV_CPosSymbol, 25, 76, 0, "TRV_LINIENPOSITIONIERUNG", "TARPLAN_DBX");

TRV_CPosLine::TRV_CPosLine() : TRV_CPosOnLine(false) {}
TRV_CPosLine::~TRV_CPosLine() = default;

// {CE711355-680F-47FA-8552-1F18C0D14AA8}
CLSID TRV_CPosLine::kindClassId() const {
  return CLSID{0xCE711355, 0x680F, 0x47FA, {0x85, 0x52, 0x1F, 0x18, 0xC0, 0xD1, 0x4A, 0xA8}};
}

// ---- records ----

// The line's part of the record, after the symbol's.
//
//  #   item            DWG        DXF
//  -   base symbol     its record
//  -   subclass        -          100 "TRV_CPosLine"
//  1-5 the line's items (TRV_CPosOnLine.h)
//  6   reserved byte   chunk      310
struct TRV_CPosLine::Record {
  using Parent = TRV_CPosSymbol;
  static constexpr const char* kSource = TRV_CPosLine::kSource;
  static constexpr const char* kSubclass = "TRV_CPosLine";

  // One field list serves reading and writing, DWG and DXF alike. Items are told apart by their
  // order, so moving one would make stored drawings unreadable.
  template <class Io, class Line>
  static void fields(Io& io, Line& line) {
    lineItems(io, line);
    io.block(line.m_ReservedBlock);
  }
};

Acad::ErrorStatus TRV_CPosLine::dwgOutFields(AcDbDwgFiler* filer) const { return trvDwgOutRecord<Record>(this, filer); }
Acad::ErrorStatus TRV_CPosLine::dwgInFields(AcDbDwgFiler* filer) { return trvDwgInRecord<Record>(this, filer); }
Acad::ErrorStatus TRV_CPosLine::dxfOutFields(AcDbDxfFiler* filer) const { return trvDxfOutRecord<Record>(this, filer); }
Acad::ErrorStatus TRV_CPosLine::dxfInFields(AcDbDxfFiler* filer) { return trvDxfInRecord<Record>(this, filer); }

// ---- placement ----

void TRV_CPosLine::setSymbolPosition() {
  assertWriteEnabled();
  const AcGeVector3d d = (EndPoint - StartPoint).normal();
  Xdir = d;
  // For a line from (0,0) to (10,0) with SymbolDist 3, p is (3,0) when moveSymbol is set and (5,0)
  // otherwise.
  const AcGePoint3d p = moveSymbol ? StartPoint + d * SymbolDist : StartPoint + (EndPoint - StartPoint) / 2;
  const AcGeVector3d n = Normal.crossProduct(d);
  double rad = 0, width = 0, height = 0, angle = 0;
  getRadWidthHeight(rad, width, height, angle);
  AcDbEntity* built = nullptr;
  getSymbEnt(p, angle, rad, width, height, built);
  // Takes ownership of the outline built at p, which serves only to measure and is freed on
  // return.
  std::unique_ptr<AcDbEntity> outline(built);
  AcGePoint3d q;
  const AcGePoint3d far = p - n * (height * trv_scaleFacFromMeter(100.0, trvPosDatabase(this)));
  // The outline is crossed on the side away from n, then the symbol is shifted by that distance
  // towards n. A circle of radius 3 around p is crossed 3 below p, so its centre goes 3 above and
  // the circle touches the line at p. Without a crossing Position keeps its old value.
  if (firstCrossing(p, far, outline.get(), q)) Position = p + n * p.distanceTo(q);
}

// ---- drawing ----

void TRV_CPosLine::commonDraw(AcGiCommonDraw* draw, const AcDbObjectId& viewportId) {
  // A marker of its own lets the line and its arrowheads be selected apart from what was drawn
  // before.
  ++m_nMarker;
  AcGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setColor(static_cast<Adesk::UInt16>(ColSymbol));
  traits.setSelectionMarker(m_nMarker);
  AcGiGeometry& geometry = draw->geometry();
  const AcGePoint3d line[2] = {StartPoint, EndPoint};
  geometry.polyline(2, line);
  double l = trv_scaleFacFromMeter(0.1, trvPosDatabase(this));
  // In a database the barb length follows the viewport's scale; the fixed length above only serves
  // a line that is not in one yet.
  if (database() != nullptr) l = 2.0 * getmmScale(database(), viewportId);
  // Each pass draws one barb at both ends, and the end point's barb is reversed to run back along
  // the line. With Xdir (1,0,0), Normal (0,0,1) and l = 2 the barbs leave the start point by about
  // (1.90, ±0.62).
  for (const double turn : {GL_PI / 10, -GL_PI / 10}) {
    const AcGeVector3d v = AcGeVector3d(Xdir).rotateBy(turn, Normal).normal();
    const AcGePoint3d atStart[2] = {StartPoint, StartPoint + v * l};
    const AcGePoint3d atEnd[2] = {EndPoint, EndPoint - v * l};
    geometry.polyline(2, atStart);
    geometry.polyline(2, atEnd);
  }
}
