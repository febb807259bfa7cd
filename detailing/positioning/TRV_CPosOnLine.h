#pragma once
// What area and line positioning share: a line from a start to an end point along which the
// symbol sits, in the middle or at a distance from the start. Both points are grips and
// stretch points; the symbol's grip slides it along the line.
#include "TRV_CPosKindBase.h"

class TRV_DET_API TRV_CPosOnLine : public TRV_CPosKindBase {
 public:
  using TRV_CPosKindBase::TRV_CPosKindBase;

  const AcGePoint3d& get_StartPoint() const;
  void put_StartPoint(const AcGePoint3d& value);
  const AcGePoint3d& get_EndPoint() const;
  void put_EndPoint(const AcGePoint3d& value);
  const double& get_SymbolDist() const;
  void put_SymbolDist(const double& value);
  const int& get_moveSymbol() const;
  void put_moveSymbol(const int& value);

  Acad::ErrorStatus moveGripStretchPointsAt(int index, const AcGeVector3d& offset) override;
  using TRV_CPosSymbol::getGripPoints;
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize, const int gripSize,
                                  const AcGeVector3d& curViewDir, const int bitflags) const override;
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  // All four points or index 0 move everything, otherwise the first of 2, 3 and 1 found.
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  using TRV_CPosSymbol::intersectWith;
  // The symbol's crossings, then those of the segments beside it.
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;

 protected:
  bool lineOf(AcGePoint3d& start, AcGePoint3d& end) const override;
  // The segments drawn beside the symbol: the line itself, or an area's two leaders.
  virtual int ownSegments(AcGePoint3d ends[2][2]) const;
  // Whether the symbol stands where it was put rather than on the line (area positioning).
  virtual bool placedFreely() const { return false; }

  // The items that open the record parts of line and area positioning.
  //
  //  #   item            DWG        DXF
  //  1   version 1       UInt32     90
  //  2   start point     Point3d    10
  //  3   end point       Point3d    10
  //  4   at a distance   Boolean    290
  //  5   distance        Double     40
  template <class Io, class Self>
  static void lineItems(Io& io, Self& self) {
    recordVersion(io);
    io.point(10, self.StartPoint);
    io.point(10, self.EndPoint);
    io.item(trv_kind::Bool{}, trv_kind::BoolInt16{}, 290, self.moveSymbol);
    io.real(40, self.SymbolDist);
  }

  AcGePoint3d StartPoint;
  AcGePoint3d EndPoint;
  int moveSymbol = 0;
  double SymbolDist = 0.0;
};
