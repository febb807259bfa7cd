/*
 * Keeps a symbol and its line together through grips, stretching, transformation and intersection.
 * The end points, moveSymbol and SymbolDist are the source data; unless the symbol is placed
 * freely, Position is derived from them by placeSymbol, which therefore has to run after they
 * change. Grip and stretch points are appended in a fixed order, and moveGripStretchPointsAt
 * decodes an index by that same order, so the two must be changed together.
 */
#include "TRV_CPosOnLine.h"

#include "AcDbLine.h"
#include "TRV_CGripAppData.h"
#include "TRV_CPosSymbol2ARX.h"

const AcGePoint3d& TRV_CPosOnLine::get_StartPoint() const { assertReadEnabled(); return StartPoint; }
// The setters here only store the value. The symbol stays where it was until the caller has it
// placed again.
void TRV_CPosOnLine::put_StartPoint(const AcGePoint3d& value) { assertWriteEnabled(); StartPoint = value; }
const AcGePoint3d& TRV_CPosOnLine::get_EndPoint() const { assertReadEnabled(); return EndPoint; }
void TRV_CPosOnLine::put_EndPoint(const AcGePoint3d& value) { assertWriteEnabled(); EndPoint = value; }
const double& TRV_CPosOnLine::get_SymbolDist() const { assertReadEnabled(); return SymbolDist; }
void TRV_CPosOnLine::put_SymbolDist(const double& value) { assertWriteEnabled(); SymbolDist = value; }
const int& TRV_CPosOnLine::get_moveSymbol() const { assertReadEnabled(); return moveSymbol; }
void TRV_CPosOnLine::put_moveSymbol(const int& value) { assertWriteEnabled(); moveSymbol = value; }

bool TRV_CPosOnLine::lineOf(AcGePoint3d& start, AcGePoint3d& end) const {
  start = StartPoint;
  end = EndPoint;
  return true;
}

Acad::ErrorStatus TRV_CPosOnLine::getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                                const int gripSize, const AcGeVector3d& curViewDir,
                                                const int bitflags) const {
  const Acad::ErrorStatus es = TRV_CPosSymbol::getGripPoints(grips, curViewUnitSize, gripSize, curViewDir, bitflags);
  TRV_CPosSymbol2ARX* companion = getProtExt();
  // Without the companion the grips end here, before any point of the line is added.
  if (companion == nullptr) return es;
  trvAddGripPoint(grips, StartPoint, 0);
  trvAddGripPoint(grips, EndPoint, 0);
  // A symbol in the middle of the line gets no grip, as its place follows from the end points
  // alone.
  if (moveSymbol || placedFreely())
    companion->addGripPoints(this, grips, curViewUnitSize, gripSize, curViewDir, bitflags);
  return es;
}

Acad::ErrorStatus TRV_CPosOnLine::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  const Acad::ErrorStatus es = TRV_CPosSymbol::getStretchPoints(stretchPoints);
  if (getProtExt() == nullptr) return es;
  stretchPoints.append(StartPoint);
  stretchPoints.append(EndPoint);
  if (moveSymbol || placedFreely()) stretchPoints.append(Position);
  return es;
}

Acad::ErrorStatus TRV_CPosOnLine::moveGripStretchPointsAt(int i, const AcGeVector3d& offset) {
  // b is the index of the start point. Without a top text the order is 0 whole, 1 start, 2 end, 3
  // symbol; with one, index 1 is the text and the others move up to 2, 3 and 4.
  const int b = strTxtTop.IsEmpty() ? 1 : 2;
  if (i == 0) {
    StartPoint += offset;
    EndPoint += offset;
    // A free symbol has to be shifted along here; one on the line gets its place from placeSymbol
    // below.
    if (placedFreely()) {
      Position += offset;
      return Acad::eOk;
    }
  } else if (i == 1 && b == 2) {
    // Both text lines move together, relative to the symbol, so nothing has to be placed again.
    vecTxtTop += offset;
    vecTxtDown += offset;
    return Acad::eOk;
  } else if (i < b) {
    // Only negative indices arrive here, and they change nothing.
    return Acad::eOk;
  } else if (i == b) {
    StartPoint += offset;
  } else if (i == b + 1) {
    EndPoint += offset;
  } else if (placedFreely()) {
    Position += offset;
  } else {
    // The dragged position is projected onto the line, which limits the distance to between 0 and
    // the line's length. On a line from (0,0) to (10,0), a symbol at (4,1) moved by (3,2) reaches
    // (7,3) and gets the distance 7.
    SymbolDist = distanceAlong(StartPoint, EndPoint, Position + offset);
  }
  placeSymbol();
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CPosOnLine::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
  if (indices.length() == 0) return Acad::eOk;
  if (indices.length() == 4 || indices.contains(0)) return moveGripStretchPointsAt(0, offset);
  // One index only is passed on. With a top text, {1, 3} moves the end point, and the text follows
  // with the symbol.
  for (const int index : {2, 3, 1})
    if (indices.contains(index)) return moveGripStretchPointsAt(index, offset);
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CPosOnLine::transformBy(const AcGeMatrix3d& xform) {
  assertWriteEnabled();
  StartPoint.transformBy(xform);
  EndPoint.transformBy(xform);
  // A symbol on the line is placed anew from the transformed points, so it touches the line again
  // afterwards.
  if (placedFreely()) Position.transformBy(xform);
  else placeSymbol();
  return Acad::eOk;
}

// Only the first row of ends is filled, so callers must go by the returned count.
int TRV_CPosOnLine::ownSegments(AcGePoint3d ends[2][2]) const {
  ends[0][0] = StartPoint;
  ends[0][1] = EndPoint;
  return 1;
}

Acad::ErrorStatus TRV_CPosOnLine::intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                AcGePoint3dArray& points, int thisGsMarker, int otherGsMarker) const {
  TRV_CPosSymbol::intersectWith(other, type, points, thisGsMarker, otherGsMarker);
  AcGePoint3d ends[2][2];
  const int count = ownSegments(ends);
  Acad::ErrorStatus es = Acad::eOk;
  // The segments are temporary lines outside any database, and their crossings are added to those
  // of the symbol.
  for (int i = 0; i < count; ++i)
    es = AcDbLine(ends[i][0], ends[i][1]).intersectWith(other, type, points, thisGsMarker, otherGsMarker);
  return es;
}
