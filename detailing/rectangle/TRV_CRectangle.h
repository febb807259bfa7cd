#pragma once
// The rectangle: a closed lightweight polyline of four straight vertices that stays a
// rectangle while it is edited. Its grips are the four corners (0 to 3), the midpoints of its
// sides (4 to 7) and its centre (8); moving a corner keeps the opposite corner and the side
// directions, moving a side keeps the opposite side, and the centre moves the whole. It
// adds nothing to the polyline's records. Construction and queries are here, editing in
// TRV_CRectangle_edit.cpp, display in TRV_CRectangle_draw.cpp.
#include "AcDbPolyline.h"
#include "AcGePoint2d.h"
#include "trv_det_api.h"

class TRV_CRectangle2ARX;

class TRV_DET_API TRV_CRectangle : public AcDbPolyline {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CRectangle);

  TRV_CRectangle();
  // The corners as vertices 0 to 3, closed; a non-zero ucs flag then carries the polyline
  // into the current UCS.
  TRV_CRectangle(const AcGePoint2d& p0, const AcGePoint2d& p1, const AcGePoint2d& p2,
                 const AcGePoint2d& p3, int ucs);
  TRV_CRectangle(const TRV_CRectangle& other);
  TRV_CRectangle& operator=(const TRV_CRectangle& other);
  ~TRV_CRectangle() override;

  // ---- construction; 1 on success, 0 (unchanged) when construction lines do not meet ----
  // Opposite corners; the first side runs along the plane's y axis.
  int set2p(const AcGePoint2d& p1, const AcGePoint2d& p2, int ucs);
  // One side p1-p2 and a point of the opposite side.
  int set3p(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3, int ucs);
  // p1-p2 gives the direction of one side, p3 is the corner opposite p1; sel puts p3 at
  // vertex sel mod 4 (0 to 8), any other value gives the order p1, A, p3, B.
  int set3pDir(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3, int ucs,
               int sel);
  // Centre c, the middle p of one end side, any point q of a long side.
  int setCenter(const AcGePoint2d& c, const AcGePoint2d& p, const AcGePoint2d& q, int ucs);
  // Centre c, a point d giving the axis direction, one corner q.
  int setCenterDir(const AcGePoint2d& c, const AcGePoint2d& d, const AcGePoint2d& q, int ucs);
  // Middle b of the base side, one end p of it, any point q of the opposite side.
  int setBase(const AcGePoint2d& b, const AcGePoint2d& p, const AcGePoint2d& q, int ucs);
  // Middle b of the base side, a point d giving its direction, a corner q of the opposite side.
  int setBaseDir(const AcGePoint2d& b, const AcGePoint2d& d, const AcGePoint2d& q, int ucs);

  // ---- queries ----
  // The meeting point of the diagonals in the plane; non-zero when they meet.
  int getCenterPoint2d(AcGePoint2d& center) const;
  int getCenterPoint3d(AcGePoint3d& center) const;
  // Appends the midpoints of sides 0 to 3 in world coordinates; 1.
  int getEdgePoints3d(AcGePoint3dArray& points) const;

  static TRV_CRectangle2ARX* getProtExt();
  static void setProtExt(TRV_CRectangle2ARX* protExt);

  // ---- host ----
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;
  void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  using AcDbPolyline::getOsnapPoints;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds,
                                   const AcGeMatrix3d& insertionMat) const override;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  using AcDbPolyline::getGripPoints;
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize, const int gripSize,
                                  const AcGeVector3d& curViewDir, const int bitflags) const override;
  using AcDbPolyline::moveGripPointsAt;
  Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                     const int bitflags) override;
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  Acad::ErrorStatus getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const override;
  Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curveSegments) const override;
  Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;

 private:
  // Writes the corners as vertices 0 to 3 (see the constructor for the ucs flag).
  void create(const AcGePoint2d& c0, const AcGePoint2d& c1, const AcGePoint2d& c2, const AcGePoint2d& c3,
              int ucs);
  AcGePoint2d vertex2d(unsigned int index) const;
  // A world point carried into the polyline's plane.
  AcGePoint2d toPlane(const AcGePoint3d& world) const;
  // Moves side e parallel to itself through the plane point e (grip and stretch moves).
  void moveSide(int side, const AcGePoint2d& through, int sel);
  // Whether the polyline is no four-vertex rectangle and edits as a plain polyline.
  bool editsAsPolyline() const { return numVerts() != 4; }

  static TRV_CRectangle2ARX* ms_pProtExt;
};
