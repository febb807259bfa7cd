#pragma once
#include "AcDbEntity.h"

class AcGiCommonDraw;

// An insertion of a block: the block's entities placed by the block transform, which maps
// the block's base point to the position, scales by the scale factors, turns by the
// rotation about the normal and lays the block's XY plane into the plane of the normal.
class HOST_API AcDbBlockReference : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbBlockReference);
  AcDbBlockReference();
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
  ~AcDbBlockReference() override;


  // Records (layouts in HostDxfCommon.h).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // The content per viewport; in worldDraw only for proxy graphics (regen type 6).
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;

  AcDbObjectId blockTableRecord() const { return m_block; }
  Acad::ErrorStatus setBlockTableRecord(AcDbObjectId block);
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  // The x, y and z scale factors (the geometry library has no scale class).
  AcGeVector3d scaleFactors() const { return m_scale; }
  // Zero factors are refused.
  Acad::ErrorStatus setScaleFactors(const AcGeVector3d& scale);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double rotation);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

  // How deep inserts draw inside one another: the content of a block inserted this deep is not
  // drawn, so that a block that inserts itself, directly or through others, stops.
  static constexpr int kMaxDrawNesting = 32;

  // From block coordinates to world coordinates.
  AcGeMatrix3d blockTransform() const;
  // Takes position, scale factors, rotation and normal from the matrix. A matrix whose
  // axes are not perpendicular, or that flattens, is refused (eInvalidInput); a reflection
  // becomes a negative x scale.
  Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& xform);

  // The box of the block's entities as placed; eInvalidExtents when there is none (no
  // block, an empty block, nothing with extents).
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  void list() const override;

 protected:
  // The rows and columns of a multiple insert (AcDbMInsertBlock); one cell for a plain insert.
  struct Grid {
    Adesk::UInt16 columns = 1, rows = 1;
    double columnSpacing = 0.0, rowSpacing = 0.0;
  };
  // The DXF groups of the insert under the subclass marker; with a grid, the grid's groups (70,
  // 71, 44, 45) too, before the normal, where a multiple insert files them.
  Acad::ErrorStatus dxfOutInsert(AcDbDxfFiler* filer, const char* subclass, const Grid* grid) const;
  Acad::ErrorStatus dxfInInsert(AcDbDxfFiler* filer, const char* subclass, Grid* grid);
  // The block's entities placed by the transform.
  void drawBlockContent(AcGiCommonDraw& draw, const AcGeMatrix3d& placement) const;

 private:
  AcGePoint3d blockBasePoint() const;

  AcDbObjectId m_block;
  AcGePoint3d m_position;
  AcGeVector3d m_scale{1.0, 1.0, 1.0};
  double m_rotation = 0.0;
  AcGeVector3d m_normal{0.0, 0.0, 1.0};
};
