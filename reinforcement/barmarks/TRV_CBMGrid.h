#pragma once
// The bar-mark grid: equal rectangular cells, laid out from the upper left corner along the
// world x axis and rows downwards, into which the companion places bar-mark views. It draws
// only its cell lines and sizes itself from the number of positions in the drawing; the cell
// size is the reinforcement parameters' grid cell. Each drawing has one grid of each kind
// (RC for ordinary bar marks and layings, SM for stirrup-mesh marks), kept in per-document
// holders. Drawing and host operations are in TRV_CBMGrid_draw.cpp, the records in
// TRV_CBMGrid_record.cpp.
#include <cstdint>

#include "AcDbEntity.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "TRV_CBinBlock.h"
#include "TRV_CDocData.h"
#include "trv_rein_api.h"

class AcGiCommonDraw;
class TRV_CBarMark;
class TRV_CBMGrid2ARX;
class TRV_CRcBMView;

class TRV_REIN_API TRV_CBMGrid : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CBMGrid);

  enum GRID_TYPE : std::int32_t { kGridRC = 0, kGridSM = 1 };
  static constexpr long kCurrentVersion = 807;
  // Records up to this version carry no grid type.
  static constexpr long kLastUntypedVersion = 699;
  static constexpr const char* kSource = "bmgriddbx";

  // An RC grid at the origin that does not register itself.
  TRV_CBMGrid();
  // With registerFlag set the grid becomes the working drawing's grid of its kind and takes
  // the row length for the drawing's positions; without it, it learns whether it lies in a
  // block.
  TRV_CBMGrid(GRID_TYPE gridType, const AcGePoint3d& insertPt, int registerFlag);
  ~TRV_CBMGrid() override;
  TRV_CBMGrid(const TRV_CBMGrid&) = delete;
  TRV_CBMGrid& operator=(const TRV_CBMGrid&) = delete;

  // ---- members ----
  Adesk::Int16 getNrInOneRow() const { return m_NrInOneRow; }
  GRID_TYPE getGridType() const { return m_GridType; }
  int isInABlock() const { return m_IsInABlock; }
  void setIsInABlock(int inABlock) { m_IsInABlock = inABlock; }
  // 1 when the block that owns the grid is neither model nor paper space, 0 when it is one
  // of them; unchanged while the owner's name is unknown. Answers the flag.
  int calcIsInABlock();

  // ---- cells ----
  // The full rows and the cells of the last row for the drawing's positions (at least one
  // cell). A row length below 1 gives no cells at all.
  void getNrOfExtents(int& fullRows, int& rest) const;
  // Cell k (from 0): corners[0] its lower left, corners[1] its upper right corner. Without a
  // usable row length both corners are the insertion point.
  void getCoordinatesCellNr(int cellNr, AcGePoint3d corners[2]) const;

  // ---- the drawing's grids ----
  // The grid of the mark's kind as held (an erased one included); null for a null mark.
  static const TRV_CBMGrid* getBMGrid(const TRV_CBarMark* mark);
  // Takes in, once per drawing, the grids and the marks with views of the working drawing's
  // model space as their own first draws would: what a view or a grid draws, and what the
  // saved proxy graphics and the extents show, must not depend on which the host drew first.
  static void settleDrawing(AcDbDatabase* db);
  // The grid of the view's bar mark; null without one.
  static const TRV_CBMGrid* getBMGrid(const TRV_CRcBMView* view);
  // The working drawing's grid of the kind; an erased one is forgotten and null answered.
  static const TRV_CBMGrid* getBMGridRC();
  static const TRV_CBMGrid* getBMGridSM();
  // The same opened for write through a transaction scope on the working drawing; null when
  // there is none or it does not open.
  static TRV_CBMGrid* getBMGridRCNc();
  static TRV_CBMGrid* getBMGridSMNc();
  static void setBMGridRC(TRV_CBMGrid* grid);
  static void setBMGridSM(TRV_CBMGrid* grid);

  // The viewport text-size correction, 1.0 while the module is loaded; set only by the
  // companion application.
  static double getVPCorrect() { return ms_VPCorrect; }
  static void setVPCorrect(double factor) { ms_VPCorrect = factor; }
  // The companion application's grid interface; null while none is installed.
  static TRV_CBMGrid2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CBMGrid2ARX* protExt) { ms_pProtExt = protExt; }
  // Kept for the companion application; the module never reads it.
  static void* ms_pBMGridContextMenu;

  // ---- drawing (TRV_CBMGrid_draw.cpp) ----
  // The grid's own colour, linetype and lineweight, at linetype scale 1, on the traits.
  void setLineValues(AcGiCommonDraw* draw) const;
  void cDrawCompleteRow(AcGiCommonDraw* draw, int fullRows, const AcGeVector3d& dx, const AcGeVector3d& dy) const;
  void cDrawLastRow(AcGiCommonDraw* draw, int fullRows, int rest, const AcGeVector3d& dx,
                    const AcGeVector3d& dy) const;
  void commonDraw(AcGiCommonDraw* draw);

  // Refused during BREAK (with a warning on every other question), else the captured
  // graphics' closest point.
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                              Adesk::Boolean extend) const;

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;
  void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;
  using AcDbEntity::getGripPoints;
  using AcDbEntity::moveGripPointsAt;
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize, const int gripSize,
                                  const AcGeVector3d& curViewDir, const int bitflags) const override;
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                     const int bitflags) override;
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  Acad::ErrorStatus decomposeForSave(AcDb::AcDbDwgVersion version, AcDbObject*& replaceObj,
                                     AcDbObjectId& replaceId, Adesk::Boolean& exchangeXData) override;
  Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                              Adesk::Boolean isPrimary) const override;
  Acad::ErrorStatus wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                Adesk::Boolean isPrimary) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  using AcDbEntity::getOsnapPoints;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projPlane,
                                  AcGePoint3dArray& points, int thisGsMarker = 0,
                                  int otherGsMarker = 0) const override;
  Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
  Acad::ErrorStatus getPlane(AcGePlane&, AcDb::Planarity&) const override { return Acad::eNotApplicable; }
  void list() const override {}

  // ---- records (TRV_CBMGrid_record.cpp) ----
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // The consistency test (runs only while the check switch is on).
  void check() const;

 private:
  // The record's items (TRV_CBMGrid_record.cpp).
  struct Record;

  // The per-document holder of a drawing's grid of one kind. A grid that goes leaves every
  // holder, so no entry points at a freed grid.
  class Holder : public TRV_CDocData<TRV_CBMGrid*> {
   public:
    Holder() : TRV_CDocData<TRV_CBMGrid*>(nullptr) {}
    void forget(const TRV_CBMGrid* grid);
  };
  static Holder& holderOf(GRID_TYPE gridType);
  // The working drawing's held grid of the kind; an erased one is forgotten.
  static TRV_CBMGrid* liveGridOf(GRID_TYPE gridType);
  static TRV_CBMGrid* openGridOf(GRID_TYPE gridType);
  // The cell lines from one point to another.
  static void drawLine(AcGiCommonDraw* draw, const AcGePoint3d& from, const AcGePoint3d& to);
  // Tells the companion of a corner point (not while dragging).
  void notifyPoint(AcGiCommonDraw* draw, const AcGePoint3d& point);
  // Settles which grid of the kind the drawing keeps when this one draws; false when this
  // one is to draw no more.
  bool settleHolder();

  static Holder ms_pBMGridRCMDI;
  static Holder ms_pBMGridSMMDI;
  // The exported name of the module-wide correction (TRV_CModuleState).
  static double& ms_VPCorrect;
  static TRV_CBMGrid2ARX* ms_pProtExt;

  AcGePoint3d m_InsertPt;
  Adesk::Int16 m_NrInOneRow = -1;
  GRID_TYPE m_GridType = kGridRC;
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};
  int m_IsInABlock = 0;
};

// The number of cells a grid of the kind needs: RC counts the labels of the bar marks and
// of the layings without parent, SM the labels of the mesh-bar manager held by a bar mark.
TRV_REIN_API int getNrOfExtracts(TRV_CBMGrid::GRID_TYPE gridType);
