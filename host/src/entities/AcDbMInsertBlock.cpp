/*
 * Repeats one block reference over a grid of columns and rows. The base class supplies the block's
 * own placement, and cellTransform adds the shift of a cell; drawing and extents both go through
 * it, so they agree on where the cells lie. The setters and the DWG reader refuse zero counts and
 * spacings that are not finite, and the constructor raises zero counts to 1, so the loops have at
 * least one cell to visit. Both readers fill a local Grid and assign it once reading has
 * succeeded.
 */
#include "AcDbMInsertBlock.h"

#include <cmath>
#include <string>

#include "AcDbDwgFiler.h"
#include "AcDbExtents.h"
#include "AcGiCommonDraw.h"
#include "EntitySupport.h"
#include "HostDxfCommon.h"

HOST_RX_DEFINE_MEMBERS(AcDbMInsertBlock)

AcDbMInsertBlock::AcDbMInsertBlock() = default;
AcDbMInsertBlock::AcDbMInsertBlock(const AcGePoint3d& position, AcDbObjectId blockTableRecord, Adesk::UInt16 columns,
                                   Adesk::UInt16 rows, double columnSpacing, double rowSpacing)
    : AcDbBlockReference(position, blockTableRecord) {
  // A constructor has no status to return, so a zero count becomes 1 here, where setColumns and
  // setRows refuse it.
  m_grid.columns = columns > 0 ? columns : 1;
  m_grid.rows = rows > 0 ? rows : 1;
  m_grid.columnSpacing = columnSpacing;
  m_grid.rowSpacing = rowSpacing;
}
AcDbMInsertBlock::~AcDbMInsertBlock() = default;

Acad::ErrorStatus AcDbMInsertBlock::setColumns(Adesk::UInt16 columns) {
  if (columns == 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_grid.columns = columns;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::setRows(Adesk::UInt16 rows) {
  if (rows == 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_grid.rows = rows;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::setColumnSpacing(double spacing) {
  if (!std::isfinite(spacing)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_grid.columnSpacing = spacing;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::setRowSpacing(double spacing) {
  if (!std::isfinite(spacing)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_grid.rowSpacing = spacing;
  return Acad::eOk;
}

AcGeMatrix3d AcDbMInsertBlock::cellTransform(int column, int row) const {
  // The spacings run along the block's own axes, so the shift is turned by the rotation and then
  // carried from the normal's plane to world space. With normal Z, a rotation of 90 degrees and
  // spacings 10 and 5, cell (2, 1) moves from (20, 5) to (-5, 20).
  const AcGeVector3d inPlane(column * m_grid.columnSpacing, row * m_grid.rowSpacing, 0.0);
  const AcGeVector3d offset = AcGeMatrix3d::planeToWorld(normal()) *
                              (AcGeMatrix3d::rotation(rotation(), AcGeVector3d::kZAxis) * inPlane);
  // The translation is applied after the block transform, so the block's scale factors do not
  // stretch the spacings. Cell (0, 0) has no shift and is the plain block reference.
  return AcGeMatrix3d::translation(offset) * blockTransform();
}

Adesk::Boolean AcDbMInsertBlock::worldDraw(AcGiWorldDraw* wd) {
  // Returning kFalse asks for viewportDraw, which draws the cells per viewport. A proxy recording
  // has to hold the graphics itself, so there the cells are drawn here.
  if (wd->regenType() != kAcGiSaveWorldDrawForProxy) return Adesk::kFalse;
  for (int row = 0; row < m_grid.rows; ++row)
    for (int column = 0; column < m_grid.columns; ++column) drawBlockContent(*wd, cellTransform(column, row));
  return Adesk::kTrue;
}

void AcDbMInsertBlock::viewportDraw(AcGiViewportDraw* vd) {
  // The abort is tested once per row; a row that has begun is drawn to its end.
  for (int row = 0; row < m_grid.rows && !vd->regenAbort(); ++row)
    for (int column = 0; column < m_grid.columns; ++column) drawBlockContent(*vd, cellTransform(column, row));
}

// The cells are the first cell moved: the corner cells' boxes bound them all.
Acad::ErrorStatus AcDbMInsertBlock::getGeomExtents(AcDbExtents& extents) const {
  AcDbExtents first;
  if (Acad::ErrorStatus es = AcDbBlockReference::getGeomExtents(first); es != Acad::eOk) return es;
  // The first cell's box already includes the block's placement, so the other cells need just the
  // difference between their origins and this one.
  const AcGePoint3d origin = cellTransform(0, 0) * AcGePoint3d::kOrigin;
  AcDbExtents box;
  // With a single row or column both values are 0 and the same box is added twice, which changes
  // nothing. Four columns at spacing 10 with a first box from x = 0 to 2 reach x = 32; negative
  // spacings extend the box the other way.
  for (int row : {0, m_grid.rows - 1})
    for (int column : {0, m_grid.columns - 1}) {
      const AcGeVector3d offset = cellTransform(column, row) * AcGePoint3d::kOrigin - origin;
      box.addPoint(first.minPoint() + offset);
      box.addPoint(first.maxPoint() + offset);
    }
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::transformBy(const AcGeMatrix3d& xform) {
  if (Acad::ErrorStatus es = AcDbBlockReference::transformBy(xform); es != Acad::eOk) return es;
  // The spacings lie outside the block transform, so the base class's update does not reach them;
  // scaling by 2 turns a spacing of 10 into 20.
  m_grid.columnSpacing *= xform.scale();
  m_grid.rowSpacing *= xform.scale();
  return Acad::eOk;
}

void AcDbMInsertBlock::list() const {
  AcDbBlockReference::list();
  using namespace host::entities;
  listText("columns", std::to_string(m_grid.columns).c_str());
  listText("rows", std::to_string(m_grid.rows).c_str());
  listValue("column spacing", m_grid.columnSpacing);
  listValue("row spacing", m_grid.rowSpacing);
}

Acad::ErrorStatus AcDbMInsertBlock::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbBlockReference::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writeUInt16(m_grid.columns);
  filer->writeUInt16(m_grid.rows);
  filer->writeDouble(m_grid.columnSpacing);
  filer->writeDouble(m_grid.rowSpacing);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbMInsertBlock::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbBlockReference::dwgInFields(filer); es != Acad::eOk) return es;
  Grid grid;
  filer->readUInt16(&grid.columns);
  filer->readUInt16(&grid.rows);
  filer->readDouble(&grid.columnSpacing);
  filer->readDouble(&grid.rowSpacing);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  // Same limits as the setters, since a record bypasses them.
  if (grid.columns == 0 || grid.rows == 0 || !std::isfinite(grid.columnSpacing) || !std::isfinite(grid.rowSpacing))
    return host::filing::badDwgRecord(filer);
  m_grid = grid;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::dxfOutFields(AcDbDxfFiler* filer) const {
  // The grid goes along with the insert's fields to the shared writer, so the base class's
  // dxfOutFields is not called from here.
  return dxfOutInsert(filer, "AcDbMInsertBlock", &m_grid);
}

Acad::ErrorStatus AcDbMInsertBlock::dxfInFields(AcDbDxfFiler* filer) {
  Grid grid;
  if (Acad::ErrorStatus es = dxfInInsert(filer, "AcDbMInsertBlock", &grid); es != Acad::eOk) return es;
  m_grid = grid;
  return Acad::eOk;
}
