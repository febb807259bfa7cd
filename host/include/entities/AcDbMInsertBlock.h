#pragma once
#include "AcDbBlockReference.h"

// A multiple insert: the block placed in a grid of rows and columns, each cell the block
// reference moved by whole column and row spacings along the insert's rotated x and y axes.
class HOST_API AcDbMInsertBlock : public AcDbBlockReference {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbMInsertBlock);
  AcDbMInsertBlock();
  AcDbMInsertBlock(const AcGePoint3d& position, AcDbObjectId blockTableRecord, Adesk::UInt16 columns,
                   Adesk::UInt16 rows, double columnSpacing, double rowSpacing);
  ~AcDbMInsertBlock() override;

  // Records: the block reference's, then (DWG) UInt16 columns, UInt16 rows, Double column
  // spacing, Double row spacing; DXF in HostDxfCommon.h.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;

  // Counts of at least one; zero is refused (eInvalidInput).
  Adesk::UInt16 columns() const { return m_grid.columns; }
  Acad::ErrorStatus setColumns(Adesk::UInt16 columns);
  Adesk::UInt16 rows() const { return m_grid.rows; }
  Acad::ErrorStatus setRows(Adesk::UInt16 rows);
  double columnSpacing() const { return m_grid.columnSpacing; }
  Acad::ErrorStatus setColumnSpacing(double spacing);
  double rowSpacing() const { return m_grid.rowSpacing; }
  Acad::ErrorStatus setRowSpacing(double spacing);

  // The box of every cell.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // The spacings scale with the transform.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  void list() const override;
  // The block transform of the cell in the column and row.
  AcGeMatrix3d cellTransform(int column, int row) const;

 private:

  Grid m_grid;
};
