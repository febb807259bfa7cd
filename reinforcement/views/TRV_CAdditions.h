#pragma once
// The common base of the view additions (couplers, threads, anchor nuts, bending labels): a
// polyline whose vertices are the leader from the symbol at a vertex of a bar view to the
// label text. It keeps its view and vertex, files the record part every addition files
// first, draws symbol and label on each view of its bar mark that shows additions, and hands
// editing to the companion's additions interface.
#include "AcDbObjectId.h"
#include "AcDbPolyline.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "trv_rein_api.h"

class AcGiCommonDraw;
class TRV_CAddition2ARX;
class TRV_COStream;
class TRV_CViewObject;

class TRV_REIN_API TRV_CAdditions : public AcDbPolyline {
 public:
  static constexpr long kCurrentVersion = 807;
  // The source name of the additions' assertion boxes.
  static constexpr const char* kSource = "rc_vwadddbx";

  // No view, vertex 0, at the origin, unturned, no texts, leader shown.
  TRV_CAdditions();
  TRV_CAdditions(const AcDbObjectId& view, short vertex, const AcGePoint3d& insert, double angle, const CString& text,
                 const CString& material, int showLine);
  ~TRV_CAdditions() override;

  // The companion application's interface; null while none is installed.
  static TRV_CAddition2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CAddition2ARX* protExt) { ms_pProtExt = protExt; }

  // ---- fields ----
  const AcDbObjectId& getViewObjId() const { return m_ViewObjId; }
  void setViewObjId(const AcDbObjectId& id) { m_ViewObjId = id; }
  short getVertex() const { return m_Vertex; }
  void moveVertexPos(int n) { m_Vertex = static_cast<short>(m_Vertex + n); }
  const AcGePoint3d& getPtInsert() const { return m_InsertPt; }
  double getAngle() const { return m_Angle; }
  const CString& getText() const { return m_Text; }
  const CString& getMaterial() const { return m_Material; }
  int getShowLine() const { return m_ShowLine; }
  int getTransYourselfFlag() const { return m_TransformYourself; }
  void setTransYourselfFlag() { m_TransformYourself = 0; }
  double getViewportTBCorrection() const { return m_ViewportTBCorrection; }
  int getWorldDrawActive() const { return m_WorldDrawActive; }
  // The size factor in symbol y when i is nonzero, else the one in x.
  double getScaleXY(int i) const { return m_ScaleXY[i != 0 ? 1 : 0]; }
  void setScaleXY(double x, double y) { m_ScaleXY[0] = x, m_ScaleXY[1] = y; }
  int quendrixEnabled() const { return 1; }

  // The view opened for read (erased allowed); null for the null id or a failing open.
  const TRV_CViewObject* getViewObj() const;
  // The diameter of the addition's bar, as its view knows it (0.0 without a view).
  double getDiameter() const;

  // ---- the operations of the kinds of addition ----
  // Draws the addition on its views.
  virtual void commonDraw(AcGiCommonDraw* draw);
  // The symbol's sizes for a view of that scale factor; both come preset to 1.0.
  virtual void getFactors(double& f1, double& f2, double viewScale) const = 0;
  // The sizes when the bar is drawn as its outline.
  virtual void getFactorsOutl(double& f1, double& f2) const = 0;
  // May scale the bar direction and its perpendicular.
  virtual void getVectors(double f1, double f2, AcGeVector3d& dir, AcGeVector3d& perp) const = 0;
  virtual void setAdditionLine(AcGiCommonDraw* draw) const = 0;
  virtual int cDrawSymbol(AcGiCommonDraw* draw, const AcGePoint3d& point, const AcGeVector3d& dir,
                          const AcGeVector3d& perp, double f1) const;

  // The drawing steps on one view: the symbol at the vertex, then text and leader.
  void commonDrawPerView(AcGiCommonDraw* draw, const TRV_CViewObject* view);
  int cDrawTextAndLine(AcGiCommonDraw* draw, const AcGePoint3d& point, double f2, const AcGeVector3d& dir);

  // The invariants; raises the assertion box for each that fails.
  virtual void check() const;

  // ---- the record part every addition files: the common items before the kind's own, the
  // tail after them (TRV_CAdditions_record.h) ----
  template <class Io, class Addition>
  static void commonFields(Io& io, Addition& addition);
  template <class Io, class Addition>
  static void tailFields(Io& io, Addition& addition);

  // ---- host overrides ----
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;
  void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  Acad::ErrorStatus audit(AcDbAuditInfo* info) override;
  Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                              Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  Acad::ErrorStatus wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  Acad::ErrorStatus decomposeForSave(AcDb::AcDbDwgVersion version, AcDbObject*& replaceObj, AcDbObjectId& replaceId,
                                     Adesk::Boolean& exchangeXData) override;
  Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  using AcDbPolyline::getOsnapPoints;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize, const int gripSize,
                                  const AcGeVector3d& curViewDir, const int bitflags) const override;
  using AcDbPolyline::moveGripPointsAt;
  Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                     const int bitflags) override;
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projPlane,
                                  AcGePoint3dArray& points, int thisGsMarker = 0,
                                  int otherGsMarker = 0) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getStartParam(double& param) const override {
    param = 0.0;
    return Acad::eOk;
  }
  using AcDbPolyline::getClosestPointTo;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                      Adesk::Boolean extend = Adesk::kFalse) const override;
  Acad::ErrorStatus getSpline(AcDbSpline*& spline) const override { return Acad::eNotApplicable; }

 protected:

  AcDbObjectId m_ViewObjId;
  short m_Vertex = 0;
  AcGePoint3d m_InsertPt;
  double m_Angle = 0.0;
  CString m_Text;
  CString m_Material;
  int m_ShowLine = 1;
  int m_TransformYourself = 1;
  double m_ScaleXY[2] = {1.0, 1.0};
  TRV_CBinBlock<16> m_ScaleXYBlock{reinterpret_cast<char*>(m_ScaleXY)};
  double m_ViewportTBCorrection = 1.0;
  int m_WorldDrawActive = 0;
  int m_RedrawPending = 0;
  // The reserved byte each kind files after the common part.
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};

 private:
  static TRV_CAddition2ARX* ms_pProtExt;
};

// The addition part of the LIST output: vertex, insertion point, angle, text and material.
TRV_REIN_API TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CAdditions& addition);
