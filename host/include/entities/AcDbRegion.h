#pragma once
#include <vector>

#include "AcDbEntity.h"
#include "AcGeArrays.h"
#include "AcGeVector2d.h"

// A planar region. The host builds regions from one closed polygon (its outline); a region
// without one is null and answers its queries with eNotApplicable.
class HOST_API AcDbRegion : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbRegion);
  AcDbRegion();
  // The region inside the closed polygon (the last point need not repeat the first). A
  // polygon of fewer than three points, of no area or not in one plane gives a null region.
  explicit AcDbRegion(const AcGePoint3dArray& outline);
  ~AcDbRegion() override;


  // Records (layouts in HostDxfCommon.h).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;

  Adesk::Boolean isNull() const { return m_outline.empty() ? Adesk::kTrue : Adesk::kFalse; }
  // The outline's vertices (empty for a null region).
  const std::vector<AcGePoint3d>& hostOutline() const { return m_outline; }
  Acad::ErrorStatus getPerimeter(double& perimeter) const;
  Acad::ErrorStatus getArea(double& area) const;
  // The normal of the region's plane, pointing up (+Z; for an upright region +Y, then +X),
  // whichever way the outline runs.
  Acad::ErrorStatus getNormal(AcGeVector3d& normal) const;
  // Area properties in the coordinate system of origin and axes, which must lie in the
  // region's plane (eInvalidInput otherwise; the axes are made unit length): moments of
  // inertia about the x and y axes, the product of inertia, principal moments and axes
  // about the centroid, radii of gyration about the axes, and the box, all in that system.
  Acad::ErrorStatus getAreaProp(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
                                double& perimeter, double& area, AcGePoint2d& centroid, double momInertia[2],
                                double& prodInertia, double prinMoments[2], AcGeVector2d prinAxes[2],
                                double radiiGyration[2], AcGePoint2d& extentsLow, AcGePoint2d& extentsHigh) const;

  Adesk::Boolean isPlanar() const override { return isNull() ? Adesk::kFalse : Adesk::kTrue; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  void list() const override;

 private:
  std::vector<AcGePoint3d> m_outline;
  AcGeVector3d m_normal{0.0, 0.0, 1.0};
};
