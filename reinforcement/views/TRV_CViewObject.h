#pragma once
// The common base of the bar views and laying views: a polyline with its kind of view.
#include <cstdint>
#include <set>

#include "AcDbPolyline.h"
#include "AcGePoint3d.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class AcDbExtents;
class AcGiCommonDraw;
class TRV_CViewObject2ARX;

class TRV_REIN_API TRV_CViewObject : public AcDbPolyline {
 public:
  // Filed as a 32-bit value.
  enum ViewType : std::int32_t {
    kOrig_BM = 0,
    kFormwork_BM = 1,
    kCopy_BM = 2,
    kVE_BM = 3,
    kOrig_SL = 4,
    kOrig_SoB = 6,
    kOrig_SB = 8,
    kSpiral = 10,
    kUndefined = 11,
  };

  explicit TRV_CViewObject(ViewType viewType = kUndefined);
  ~TRV_CViewObject() override;

  // The companion application's bar-view interface; null while it is not loaded. Only the
  // companion application sets it; the module never owns it.
  static TRV_CViewObject2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CViewObject2ARX* protExt) { ms_pProtExt = protExt; }

  ViewType getViewType() const { return m_ViewType; }
  const AcGePoint3d& getPtInsert() const { return m_InsertPt; }
  double getAngle() const { return m_Angle; }
  TRV_CNBEnums::KindOfBlock kindOfBlock() const { return m_KindOfBlock; }
  void setKindOfBlock(TRV_CNBEnums::KindOfBlock kind) { m_KindOfBlock = kind; }

  // ---- draw frame and host overrides ----
  // Graphics come from commonDraw; every geometric answer comes from running it into the
  // capture contexts. Each override catches every exception, reports it once and answers
  // its fixed value.
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;
  Acad::ErrorStatus decomposeForSave(AcDb::AcDbDwgVersion version, AcDbObject*& replaceObj,
                                     AcDbObjectId& replaceId, Adesk::Boolean& exchangeXData) override;
  Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                              Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  Acad::ErrorStatus wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // The extents in a system turned by the angle about the first captured point, which is
  // handed back in basePoint; an angle within GL_EPS gives the plain extents.
  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents, double angle, AcGePoint3d& basePoint) const;
  using AcDbPolyline::getOsnapPoints;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projPlane,
                                  AcGePoint3dArray& points, int thisGsMarker = 0,
                                  int otherGsMarker = 0) const override;
  using AcDbPolyline::getClosestPointTo;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                      Adesk::Boolean extend = Adesk::kFalse) const override;
  Acad::ErrorStatus getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const override;

  // The view's own drawing. Not pure yet: the subclasses that do not draw themselves so far
  // must stay constructible.
  virtual void commonDraw(AcGiCommonDraw* draw);
  // The start of every subclass drawing: 0 for an erased view (draw nothing); otherwise it
  // sets the first selection marker and the corrections of this drawing and answers 1.
  int commonDrawBase(AcGiCommonDraw* draw);
  // 1 when the view's rectangle meets the window (an edge crosses or a corner lies inside).
  int isInExtents(const AcDbExtents& window) const;

  // The set-of-bars views to regenerate when the current command ends (working drawing).
  static std::set<const TRV_CViewObject*>& getRedrawAfterCommand();
  // Only a view of the working drawing is added.
  static void addRedrawAfterCommand(const TRV_CViewObject* view);

  // Services of the mesh subsystem that the frame calls. The views come before the meshes
  // and may not include them, so the mesh field installs these when the module loads; a
  // missing one answers "loaded", FastLoad off, no queue and no correction.
  struct FrameServices {
    int (*getLoadComplete)() = nullptr;
    void (*setLoadComplete)() = nullptr;
    int (*getFastLoad)() = nullptr;
    void (*addObject2Redraw)(AcDbEntity* entity) = nullptr;
    double (*getViewportTBCorrection)(AcGiCommonDraw* draw) = nullptr;
    // Secondary-scale correction at a point (point, default, entity, draw context).
    double (*getNM)(const AcGePoint3d& point, double defaultFactor, const AcDbEntity* entity,
                    const AcGiCommonDraw* draw) = nullptr;
  };
  static void setFrameServices(const FrameServices& services) { ms_FrameServices = services; }
  static const FrameServices& getFrameServices() { return ms_FrameServices; }

 protected:
  ViewType m_ViewType;
  AcGePoint3d m_InsertPt;
  double m_Angle = 0.0;
  TRV_CNBEnums::KindOfBlock m_KindOfBlock = TRV_CNBEnums::kNoBlock;

  // ---- fields of the view-object base that the draw frame uses (fold into its field list) ----
  double m_nmCorrection = 1.0;
  int m_SelMarker = 0;
  double m_ViewportTBCorrection = 1.0;
  int m_WorldDrawActive = 0;
  int m_RedrawPending = 0;

 private:
  static TRV_CViewObject2ARX* ms_pProtExt;
  static FrameServices ms_FrameServices;
};
