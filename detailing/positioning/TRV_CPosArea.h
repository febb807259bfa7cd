#pragma once
// Area positioning: a positioning symbol on the line between two points, with leaders from its
// outline to both points and up to four load arrows pointing away from the outline. The
// symbol sits in the middle, at a distance from the start point, or where it was put.
#include "TRV_CPosOnLine.h"

class TRV_DET_API TRV_CPosArea : public TRV_CPosOnLine {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CPosArea);

  static constexpr const char* kSource = "PosArea";
  // The record's items, declared once (TRV_CPosArea.cpp).
  struct Record;

  TRV_CPosArea();
  ~TRV_CPosArea() override;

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
  void commonDraw(AcGiCommonDraw* draw, const AcDbObjectId& viewportId);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  CLSID kindClassId() const override;
  int ownSegments(AcGePoint3d ends[2][2]) const override;
  void placeSymbol() override { setSymbolPosition(); }
  void drawOwnParts(AcGiCommonDraw* draw, const AcDbObjectId& viewportId) override { commonDraw(draw, viewportId); }
  bool placedFreely() const override { return moveSymbolFree != 0; }
  bool isArea() const override { return true; }
  // The leader ends on the outline: p[1] towards the start, q[1] towards the end.
  void leaders(const AcDbEntity* outline, AcGePoint3d p[2], AcGePoint3d q[2]) const;

 private:
  int moveSymbolFree = 0;
  AcGeVector3d LoadXdir{1, 0, 0};
  AcGeVector3d LoadYdir{0, 1, 0};
  int Load_N = 1;
  int Load_W = 1;
  int Load_S = 1;
  int Load_E = 1;
};
