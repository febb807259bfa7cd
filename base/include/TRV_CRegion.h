#pragma once
// A closed lightweight polyline with a one-line label kept in the upper right corner of
// its outline: the base of the secondary scales and multiplier areas. It draws, files,
// snaps and stretches itself; grips, transformation, explode and erase belong to the
// companion application's TRV_CRegion2ARX and answer fixed statuses without it.
#include "trv_sourcesite.h"

#include "AcDbExtents.h"
#include "AcDbGripData.h"
#include "AcDbPolyline.h"
#include "AcGeArrays.h"
#include "CString.h"
#include "trv_base_api.h"

class TRV_CRegion2ARX;

class TRV_BASE_API TRV_CRegion : public AcDbPolyline {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CRegion);

  TRV_CRegion();
  TRV_CRegion(const TRV_CRegion& other);
  TRV_CRegion& operator=(const TRV_CRegion& other);
  ~TRV_CRegion() override;

  // ---- fields; the setters store and nothing else, but setTextHeight places the label ----
  void setRectFlag(int flag);
  Adesk::Int16 isRectangle() const;
  // Labels hold at most kMaxTextLength characters; longer texts are cut.
  void setText(const CString& text);
  CString getText() const;
  void setTextWidth(double width);
  double getTextWidth() const;
  double getTextHeight() const;
  // Leaves the text offset as it is: a caller that moves the label calls setPtOffset next.
  void setTextPt(AcGePoint3d point);
  AcGePoint3d getTextPt() const;
  // Stores the height, then puts the label into the outline's upper right corner.
  void setTextHeight(double height);

  // ---- label placement, from the outline's geometric extents ----
  // Where the label's box ends at the outline's upper right corner; answers 1.
  int getTextInsertPoint3d(AcGePoint3d& point) const;
  // Text offset = extents maximum - text point.
  void setPtOffset();
  // Text offset += extents maximum now - maximum before: after a stretch the label stays.
  void setPtOffset(AcDbExtents& before);
  // Text point = extents maximum - text offset.
  void calcTextPt();
  AcGePoint3d calcTextPt2() const;
  void boundingBox(AcGePoint3d& min, AcGePoint3d& max) const;

  // ---- outline; with inUcs non-zero the points are in the current UCS ----
  int setRect(AcGePoint2d p1, AcGePoint2d p2, int inUcs);
  int setPoly(const AcGePoint2dArray& points, int inUcs);
  // A rectangle with one side on p1-p2 and the opposite side through p3; 0 when the
  // construction lines do not meet.
  int set3pDir(AcGePoint2d p1, AcGePoint2d p2, AcGePoint2d p3, int inUcs);
  // A rectangle's four edge midpoints (edge i from vertex i to i + 1); empty for a polygon.
  int getEdgePoints3d(AcGePoint3dArray& points) const;
  // Answers 0 and leaves the point alone.
  int getMovePoint3d(AcGePoint3d& point) const;
  // 1 inside or on the outline, 0 outside; -1 inside the extents of a region that is in
  // no database. Only x and y count.
  Adesk::Int16 isPointInside(const AcGePoint3d& point) const;

  // ---- host operations ----
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  using AcDbPolyline::getOsnapPoints;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                   const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                   AcDbIntArray& geomIds) const override;
  using AcDbPolyline::getGripPoints;
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                  const int gripSize, const AcGeVector3d& curViewDir,
                                  const int bitflags) const override;
  using AcDbPolyline::moveGripPointsAt;
  Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                     const int bitflags) override;
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                        const AcGeVector3d& offset) override;
  using AcDbPolyline::intersectWith;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                  AcGePoint3dArray& points, int thisGsMarker = 0,
                                  int otherGsMarker = 0) const override;
  void list() const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  // Forwards to the virtual transformBy.
  virtual Acad::ErrorStatus transformby(const AcGeMatrix3d& xform);

  static TRV_CRegion2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CRegion2ARX* protExt) { ms_pProtExt = protExt; }

  static constexpr Adesk::UInt16 kCurrentVersion = 2;
  static constexpr int kMaxTextLength = 127;
  // The statuses a region answers without the companion's interface.
  static constexpr Acad::ErrorStatus kCannotExplode = static_cast<Acad::ErrorStatus>(159);

 protected:
  // The outline segment by segment as proxy graphics: lines and arcs in world coordinates.
  void drawOutlineAsProxy(AcGiWorldDraw* wd) const;
  // The subclasses' saveAs: the outline when the document keeps proxy graphics and the save
  // type is 2. The caller's line is the site of its one critical-error line.
  void saveOutlineAsProxy(AcGiWorldDraw* wd, AcDb::SaveType saveType,
                          TRV_SourceSite site = TRV_SourceSite::current()) const;
  // Takes over the properties, plane and vertices of a lightweight polyline, which is then
  // erased; anything else is left alone and the outline stays empty.
  void takeOverOutline(AcDbObjectId polylineId);

 private:
  int createRectangle(AcGePoint2d p0, AcGePoint2d p1, AcGePoint2d p2, AcGePoint2d p3, int inUcs);
  // The outline's extents; false without vertices (nothing to place a label at) and, after
  // the assertion box, when the host cannot compute them.
  bool outlineExtents(AcDbExtents& extents, int line) const;
  void transformByUcs();

  Adesk::Int16 m_RectFlag = 0;
  CString m_Text;
  AcGePoint3d m_TextPt;
  double m_TextWidth = 0.8;
  // No height of its own until set or read: a new region draws no visible label.
  double m_TextHeight = 0.0;
  AcGeVector3d m_TextOffset;

  static TRV_CRegion2ARX* ms_pProtExt;
};

// 1 when the point lies inside the closed curve or on it, else 0 (also for a null, open or
// non-planar curve and for 2D polylines that are not simple).
TRV_BASE_API int trv_isPointInsideCurve(const AcDbCurve* curve, AcGePoint3d point);
