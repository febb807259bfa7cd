#pragma once
// What the host asks of the running-metre frame and laying alike. Both are
// polylines whose editing belongs to the companion application: without its
// interface they keep still, refuse to be erased (105) and exploded (159),
// offer no grips and stay out of copies. Snaps, intersections and extents are
// taken from what they draw. Derived supplies commonDraw, getProtExt and the
// companion's class id; TRV_CCPRMEntity_impl.h holds the operations, for the
// two classes' own sources.
#include "AcDbPolyline.h"
#include "TRV_CGripDataRx.h"
#include "trv_rein_api.h"

class AcDbSpline;

template <class Derived>
class TRV_CCPRMEntity : public AcDbPolyline {
 public:
  // ---- whether the entity lies in a block definition ----
  int isInABlock() const { return m_IsInABlock; }
  void setIsInABlock(int inABlock) { m_IsInABlock = inABlock; }
  // In a database: 1 unless its owner is model or paper space (case ignored);
  // out of one the stored value stays.
  int calcIsInABlock();

  // ---- drawing ----
  Adesk::Boolean worldDraw(AcGiWorldDraw*) override { return Adesk::kFalse; }
  void viewportDraw(AcGiViewportDraw* vd) override;
  void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;
  Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
  void list() const override {}
  Acad::ErrorStatus getStartParam(double& param) const override {
    param = 0.0;
    return Acad::eOk;
  }
  Acad::ErrorStatus getSpline(AcDbSpline*& /*spline*/) const override { return Acad::eNotApplicable; }

  // ---- editing: the companion's ----
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize, const int gripSize,
                                  const AcGeVector3d& curViewDir, const int bitflags) const override;
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const override { return Acad::eOk; }
  Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                     const int bitflags) override;
  Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override {
    return AcDbPolyline::moveGripPointsAt(indices, offset);
  }
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  Acad::ErrorStatus decomposeForSave(AcDb::AcDbDwgVersion version, AcDbObject*& replaceObj, AcDbObjectId& replaceId,
                                     Adesk::Boolean& exchangeXData) override;
  Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                              Adesk::Boolean isPrimary) const override;
  Acad::ErrorStatus wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                Adesk::Boolean isPrimary) const override;
  Acad::ErrorStatus getClassID(CLSID* classId) const override;

  // ---- geometric queries, answered from what the entity draws ----
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  using AcDbEntity::getOsnapPoints;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projPlane,
                                  AcGePoint3dArray& points, int thisGsMarker = 0, int otherGsMarker = 0) const override;
  using AcDbPolyline::getClosestPointTo;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                      Adesk::Boolean extend = Adesk::kFalse) const override;

 protected:
  // A failed invariant raises the assertion box with its text, in the class's
  // source; the check goes on.
  static void assertInvariant(bool holds, const char* text, int line);

  int m_IsInABlock = 0;

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
  Derived* nc() const { return const_cast<Derived*>(static_cast<const Derived*>(this)); }
};
