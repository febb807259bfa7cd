#pragma once
// The grid axis: a straight curve from a start to an end point, labelled at one or both ends
// with a text inside an optional circle. The labels keep their size on paper and follow the
// viewport the axis is shown in (the two per-drawing switches of trv_axisswitches.h).
// Construction and accessors are here; the records in TRV_CAxis_record.cpp, the display in
// TRV_CAxis_draw.cpp, the viewport intersections in TRV_CAxis_viewport.cpp, the curve queries
// and editing in TRV_CAxis_edit.cpp.
#include "AcDbEntity.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "trv_axis_api.h"

class AcDbViewport;
class AcGiCommonDraw;
class AcGiTextStyle;
class AcGiViewportDraw;
class TRV_CAxisRightClick;

class TRV_AXIS_API TRV_CAxis : public AcDbCurve {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CAxis);

  static constexpr Adesk::UInt16 kCurrentVersion = 2;
  // Closes a version-2 DWG record; read, never compared.
  static constexpr Adesk::UInt32 kEndMarker = 0x123ABC12;
  static constexpr const char* kSource = "\\src\\gm\\cpp\\DBX\\TRVIAXIS";
  static constexpr const char* kCompanion = "TRViAXIS.ARX";
  static constexpr int kSymbolCircle = 1;
  // The record's items, declared once (TRV_CAxis_record.cpp).
  struct Record;

  TRV_CAxis();
  TRV_CAxis(const AcGePoint3d& startPoint, const AcGePoint3d& endPoint);
  ~TRV_CAxis() override;
  // Copies every own field, the display's scratch values and the reserved byte included.
  TRV_CAxis& operator=(const TRV_CAxis& other);
  TRV_CAxis(const TRV_CAxis&) = delete;

  // The companion application's interface; null while none is installed.
  static TRV_CAxisRightClick* ms_protExt;

  // ---- accessors (open state checked; setters answer 0) ----
  AcGePoint3d startPoint() const;
  int setStartPoint(const AcGePoint3d& point);
  AcGePoint3d endPoint() const;
  int setEndPoint(const AcGePoint3d& point);
  AcGeVector3d normal() const;
  // A normal pointing down (z equal to -1) is stored pointing up, x and y kept.
  int setNormal(const AcGeVector3d& normal);
  double dTHmm() const;
  int setDTHmm(double height);
  CString posNumber() const;
  int setPosNumber(const CString& label);
  AcDbObjectId textStyleId() const;
  int setTextStyleId(const AcDbObjectId& id);
  int textColorIndex() const;
  int setTextColorIndex(int index);
  int symbolType() const;
  int setSymbolType(int kind);
  int captionStart() const;
  int setCaptionStart(int on);
  int captionEnd() const;
  int setCaptionEnd(int on);
  int angleZero() const;
  int setAngleZero(int on);
  int size() const;
  int setSize(int on);
  // Written by every display, read by explode; no open check.
  void setExplTurnText(int turned) { m_ExplTurnText = turned; }
  int ExplTurnText() const { return m_ExplTurnText; }
  // The symbol centres the last display computed (scratch values, never filed).
  AcGePoint3d startSymbolCentre() const { return m_StartCentre; }
  AcGePoint3d endSymbolCentre() const { return m_EndCentre; }

  // Gives the target this axis's normal, text settings, label, symbol and flags, then its
  // entity properties; the points stay. Answers setPropertiesFrom's status.
  Acad::ErrorStatus copyProps(TRV_CAxis*& target) const;
  void getEcs(AcGeMatrix3d& ecs) const override;
  // {1D03E9DF-3AEF-4FEB-8153-2B563D90289D}
  Acad::ErrorStatus getClassID(CLSID* classId) const override;

  // ---- records (TRV_CAxis_record.cpp) ----
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // ---- display (TRV_CAxis_draw.cpp) ----
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;
  void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;
  virtual void commonDraw(AcGiCommonDraw* draw);
  // The length the clip steps measure: between the moved symbol centres p and q, or from one
  // of them to the other end, by which labels are on and which symbols moved.
  double trv_lengthAxis(const AcGePoint3d& p, const AcGePoint3d& q, int& movedStart, int& movedEnd) const;
  // Centres the label box on both symbol points and sets the reading direction, the frame
  // (x, y) and the normal the labels are drawn with.
  void trv_turnText(AcGePoint3d& startLabel, AcGePoint3d& endLabel, AcGeVector3d& normal,
                    AcGeVector3d& direction, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                    const AcGePoint2d& labelBox, int paper, AcGiCommonDraw* draw);

  // ---- viewport intersections (TRV_CAxis_viewport.cpp) ----
  // Intersects the edge from edgeStart to the corner with the axis in eye coordinates; a new
  // point, taken to model space and into the axis plane, is appended. Answers 1 when it was.
  int trv_interceptPoints(const AcGePoint2d& corner, const AcGePoint3d& edgeStart, AcGePoint3d& edgeEnd,
                          const AcGePoint3d& axisStart, const AcGePoint3d& axisEnd, AcGePoint3d& result,
                          const AcGeMatrix3d& eyeToModel, AcGePoint3dArray& points) const;
  // The list's first point, with the flag set; an empty list changes nothing.
  void trv_newStartPoint(const AcGePoint3dArray& points, AcGePoint3d& point, int& flag) const;
  // Where the axis line crosses the non-rectangular clip boundary of the paper-space viewport
  // drawn through, in model space; clipped tells that the boundary was asked.
  void calcVportIntPoints(AcGiViewportDraw* draw, bool& clipped, AcGePoint3dArray& points) const;

  // ---- curve queries and editing (TRV_CAxis_edit.cpp) ----
  Adesk::Boolean isPlanar() const override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Adesk::Boolean isClosed() const override;
  Adesk::Boolean isPeriodic() const override;
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const override;
  Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const override;
  using AcDbCurve::getFirstDeriv;
  Acad::ErrorStatus getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                      Adesk::Boolean extend = Adesk::kFalse) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, const AcGeVector3d& direction,
                                      AcGePoint3d& pointOnCurve, Adesk::Boolean extend = Adesk::kFalse) const override;
  Acad::ErrorStatus getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const override;
  Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
  Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curveSegments) const override;
  Acad::ErrorStatus extend(double newParam) override;
  Acad::ErrorStatus extend(Adesk::Boolean extendStart, const AcGePoint3d& toPoint) override;

  using AcDbEntity::getGripPoints;
  using AcDbEntity::getOsnapPoints;
  using AcDbEntity::moveGripPointsAt;
  using AcDbEntity::getStretchPoints;
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const override;
  // The grips again: the stretch points of the three-array form.
  virtual Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints, AcDbIntArray& osnapModes,
                                             AcDbIntArray& geomIds) const;
  Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projPlane,
                                  AcGePoint3dArray& points, int thisGsMarker = 0,
                                  int otherGsMarker = 0) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  void list() const override;

 private:
  // Display working values of one draw (TRV_CAxis_draw.cpp).
  struct DrawFrame;
  // The planar part of an offset: its component along the normal dropped.
  AcGeVector3d planarOffset(const AcGeVector3d& offset) const;
  // Drawing units per paper millimetre of label height for the draw (steps of the scale rule).
  double labelScale(AcGiCommonDraw* draw) const;
  // Whether the axis is owned by the model space (asked through the working database).
  bool isInModelSpace() const;
  // The text frame (x, y) of labels in the 0-degree direction, turned into the paper space of
  // the viewport of the id when it is valid; answers whether it was (paper).
  int zeroDirectionFrame(AcDbObjectId viewportId, AcGeVector3d& xAxis, AcGeVector3d& yAxis) const;
  // The viewport id the companion names for the 0-degree labels in a layout; null otherwise.
  static AcDbObjectId companionViewportId();
  // The axis's text style at the size (the host's default when the style does not open).
  void labelStyle(double size, AcGiTextStyle& style) const;
  // The circle's radius: it holds an "M" for every character of the label, at least three
  // unless the symbol is fitted, plus k.
  double symbolRadius(const AcGiTextStyle& style, double k) const;
  // Centres a label box of the reading direction on both points and answers the direction.
  static AcGeVector3d centreLabels(bool upsideDown, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
                                   const AcGePoint2d& labelBox, AcGePoint3d& startLabel, AcGePoint3d& endLabel);

  AcGePoint3d m_StartPoint{0.0, 0.0, 0.0};
  AcGePoint3d m_EndPoint{1.0, 0.0, 0.0};
  int m_ExplTurnText = 0;
  AcGeVector3d m_Normal{0.0, 0.0, 1.0};
  double m_dTHmm = 5.0;
  CString m_PosNumber;
  AcDbObjectId m_TextStyleId;
  Adesk::UInt16 m_TextColorIndex = 256;
  Adesk::UInt16 m_SymbolType = kSymbolCircle;
  int m_CaptionStart = 1;
  int m_CaptionEnd = 0;
  int m_AngleZero = 0;
  int m_Size = 0;
  AcDbObjectId m_ContinuousLinetypeId;
  // Written by every display, also while the axis is open for read only.
  mutable AcGePoint3d m_StartCentre;
  mutable AcGePoint3d m_EndCentre;
  char m_Reserved[1] = {0};
  TRV_CBinBlock<1> m_ReservedBlock{m_Reserved};
};
