#pragma once
// Single positioning: a freely placed positioning symbol with any number of leaders, each
// from the outline to one arrow point. The companion adds, moves and removes arrow points;
// the labels always read from left to right.
#include "AcGeArrays.h"
#include "TRV_CDocData.h"
#include "TRV_CPosKindBase.h"

class TRV_DET_API TRV_CPosSingle : public TRV_CPosKindBase {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CPosSingle);

  static constexpr const char* kSource = "PosSingle";
  // The record's items, declared once (TRV_CPosSingle.cpp).
  struct Record;

  TRV_CPosSingle();
  ~TRV_CPosSingle() override;

  // False, adding nothing, when an equal point is in the list already.
  bool addArrow(const AcGePoint3d& point);
  void put_ArrowPos(int index, const AcGePoint3d& point);
  void removeArrow(int index);
  int numbArrow() const;
  // As numbArrow, but 1 for none.
  int getNumberOfArrows() const;
  const AcGePoint3dArray& arrows() const { return m_Arrows; }
  // The leader closest to the point within 5 cm; -1 when none.
  int getArrowNumb(const AcGePoint3d& point) const;
  Acad::ErrorStatus moveGripStretchPointsAt(int index, const AcGeVector3d& offset) override;
  void commonDraw(AcGiCommonDraw* draw, const AcDbObjectId& viewportId);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  using TRV_CPosSymbol::intersectWith;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;
  using TRV_CPosSymbol::getGripPoints;
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize, const int gripSize,
                                  const AcGeVector3d& curViewDir, const int bitflags) const override;
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Without the companion eOk and nothing, unlike its siblings.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;

  // Per drawing: set by a grip or stretch move to whether the object is new, so that the
  // companion can drag a new symbol without its arrow points.
  static TRV_CDocData<int>& dragFlag();

 protected:
  CLSID kindClassId() const override;
  void drawOwnParts(AcGiCommonDraw* draw, const AcDbObjectId& viewportId) override { commonDraw(draw, viewportId); }
  bool isSingle() const override { return true; }
  void listPoints() const override;

 private:
  AcGePoint3dArray m_Arrows;
};
