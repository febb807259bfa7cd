#pragma once
// Area positioning: a positioning symbol on the line between two points, with leaders from its
// outline to both points and up to four load arrows pointing away from the outline. The
// symbol sits in the middle, at a distance from the start point, or where it was put.
#include "TRV_CPosSymbol.h"

class TRV_DET_API TRV_CPosArea : public TRV_CPosSymbol {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CPosArea);

  static constexpr Adesk::UInt32 kCurrentVersionNumber = 1;
  static constexpr const char* kSource = "PosArea";

  TRV_CPosArea();
  ~TRV_CPosArea() override;

  const AcGePoint3d& get_StartPoint() const;
  void put_StartPoint(const AcGePoint3d& value);
  const AcGePoint3d& get_EndPoint() const;
  void put_EndPoint(const AcGePoint3d& value);
  const double& get_SymbolDist() const;
  void put_SymbolDist(const double& value);
  const int& get_moveSymbol() const;
  void put_moveSymbol(const int& value);
  const int& get_moveSymbolFree() const;
  void put_moveSymbolFree(const int& value);
  const AcGeVector3d& get_LoadXdir() const;
  void put_LoadXdir(const AcGeVector3d& value);
  const AcGeVector3d& get_LoadYdir() const;
  void put_LoadYdir(const AcGeVector3d& value);
  const int& get_Load_N() const;
  void put_Load_N(const int& value);
  const int& get_Load_W() const;
  void put_Load_W(const int& value);
  const int& get_Load_S() const;
  void put_Load_S(const int& value);
  const int& get_Load_E() const;
  void put_Load_E(const int& value);

  // Puts the symbol on the line unless it is placed freely.
  void setSymbolPosition();
  // A load arrow from the outline outwards along v, 3 paper millimetres with 2 mm barbs.
  void drawLoadArrow(const AcGeVector3d& v, AcGiCommonDraw* draw);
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
  bool isArea() const override { return true; }
  bool lineOf(AcGePoint3d& start, AcGePoint3d& end) const override;
  // The leader ends on the outline: p[1] towards the start, q[1] towards the end.
  void leaders(const AcDbEntity* outline, AcGePoint3d p[2], AcGePoint3d q[2]) const;

 private:
  char m_Reserved[1];
  TRV_CBinBlock<1> m_ReservedBlock{m_Reserved};
  AcGePoint3d StartPoint;
  AcGePoint3d EndPoint;
  int moveSymbol = 0;
  double SymbolDist = 0.0;
  int moveSymbolFree = 0;
  AcGeVector3d LoadXdir{1, 0, 0};
  AcGeVector3d LoadYdir{0, 1, 0};
  int Load_N = 1;
  int Load_W = 1;
  int Load_S = 1;
  int Load_E = 1;
};
