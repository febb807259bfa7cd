#pragma once
// Line positioning: a line between two points with an 18° arrowhead at each end, labelled by
// a positioning symbol that rests beside the line, in the middle or at a distance from the
// start point.
#include "TRV_CPosSymbol.h"

class TRV_DET_API TRV_CPosLine : public TRV_CPosSymbol {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CPosLine);

  static constexpr Adesk::UInt32 kCurrentVersionNumber = 1;
  static constexpr const char* kSource = "PosLine";

  TRV_CPosLine();
  ~TRV_CPosLine() override;

  const AcGePoint3d& get_StartPoint() const;
  void put_StartPoint(const AcGePoint3d& value);
  const AcGePoint3d& get_EndPoint() const;
  void put_EndPoint(const AcGePoint3d& value);
  const double& get_SymbolDist() const;
  void put_SymbolDist(const double& value);
  const int& get_moveSymbol() const;
  void put_moveSymbol(const int& value);

  // Puts the symbol beside the line, touching it from the side of Normal × direction.
  void setSymbolPosition();
  Acad::ErrorStatus moveGripStretchPointsAt(int index, const AcGeVector3d& offset) override;
  void commonDraw(AcGiCommonDraw* draw, const AcDbObjectId& viewportId);

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;
  void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus getClassID(CLSID* classId) const override;
  using TRV_CPosSymbol::intersectWith;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;
  using AcDbEntity::getOsnapPoints;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  using TRV_CPosSymbol::getGripPoints;
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize, const int gripSize,
                                  const AcGeVector3d& curViewDir, const int bitflags) const override;
  using AcDbEntity::moveGripPointsAt;
  Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                     const int bitflags) override;
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;

 protected:
  void placeSymbol() override { setSymbolPosition(); }
  bool isLine() const override { return true; }
  bool lineOf(AcGePoint3d& start, AcGePoint3d& end) const override;

 private:
  char m_Reserved[1];
  TRV_CBinBlock<1> m_ReservedBlock{m_Reserved};
  AcGePoint3d StartPoint;
  AcGePoint3d EndPoint;
  int moveSymbol = 0;
  double SymbolDist = 0.0;
};
