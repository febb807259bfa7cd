#pragma once
// The bar-mark view: the bent shape of one bar mark in a drawing (its original view, an
// extract copy, a formwork extract or a VE view), drawn with a reinforcement or a mesh
// style, with its leg-dimension offsets, end markers, bending symbols, capping, 3D bar and
// the text-block placement per viewport.
#include <map>
#include <vector>

#include "AcDbObjectId.h"
#include "AcGePoint2d.h"
#include "AcGePolyline3d.h"
#include "AcGeVector3d.h"
#include "TRV_CBinBlock.h"
#include "TRV_CExDimAdds.h"
#include "TRV_CNBEnums.h"
#include "TRV_CViewObject.h"
#include "TRV_CVpDepData.h"
#include "trv_baroutline.h"
#include "trv_rein_api.h"

class AcGiTextStyle;
class AcGiViewportDraw;
class TRV_CMeshStyle;
class TRV_CRcStyle;
class TRV_CExGeoAdds;
class TRV_CRcSLView;
class AcDbAuditInfo;
class AcGePlane;

// The text block of a bar-mark view in one viewport: its offset from the insert point and
// its angle.
struct TRV_REIN_API TRV_CBMViewData {
  AcGeVector3d m_VecToBlock;
  double m_Angle4Block = 0.0;

  const AcGeVector3d& getVecToBlock() const { return m_VecToBlock; }
  AcGeVector3d& getVecToBlockNc() { return m_VecToBlock; }
  void setVecToBlock(const AcGeVector3d& vec) { m_VecToBlock = vec; }
  double getAngle4Block() const { return m_Angle4Block; }
  void setAngle4Block(double angle) { m_Angle4Block = angle; }

  // Filed inside the view's record: DWG Vector3d, Double; DXF 210, 40.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);

  bool operator==(const TRV_CBMViewData& other) const {
    return m_VecToBlock == other.m_VecToBlock && m_Angle4Block == other.m_Angle4Block;
  }
  void check() const;
};

class TRV_REIN_API TRV_CRcBMView : public TRV_CViewObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CRcBMView);

  // The record's source name in assertion boxes.
  static constexpr const char* kSource = "rc_vwbmdbx";
  // The stored version below which original views and extract copies have their leg
  // dimensions corrected after reading.
  static constexpr long kFirstCorrectLegDims = 113;

  // The pseudo-constructor's view: no owner, at the origin, unturned, not mirrored.
  explicit TRV_CRcBMView(ViewType viewType = kUndefined);
  TRV_CRcBMView(TRV_CRcBase* owner, ViewType viewType, const AcGePoint3d& insert, double angle,
                const AcGeVector3d& vecToBlock, int mirrored);
  ~TRV_CRcBMView() override;

  // ---- ids ----
  const AcDbObjectId& getBarMarkId() const { return m_BarMarkId; }
  void setBarMarkId(const AcDbObjectId& id) { m_BarMarkId = id; }
  const AcDbObjectId& getSetOfBarId() const { return m_SetOfBarId; }
  void setSetOfBarId(const AcDbObjectId& id) { m_SetOfBarId = id; }
  const AcDbObjectId& getRcStyleId() const override { return m_RcStyleId; }
  // Stores the id without notices or write assertion (for builders of views and tests).
  const AcDbObjectId& getStyleId() const { return m_RcStyleId; }
  void setStyleId(const AcDbObjectId& id) { m_RcStyleId = id; }
  // A different id is recorded as a change of the view (and of the bar mark's
  // variable-length table) and announced to the companion; an equal one changes nothing.
  void setRcStyleId(const AcDbObjectId& id) override;
  // The style of that name in the working drawing (a mesh style for a stirrup).
  void setRcStyle(const CString& name) override;

  // ---- styles ----
  // The view's style opened through a transaction scope of the view's database; a view
  // without one first takes and stores the companion's default. Null for a missing,
  // erased-and-unopenable, proxy or other-class style.
  const TRV_CRcStyle* getRcStyle() const override;
  TRV_CRcStyle* getRcStyleNc() override;
  const TRV_CMeshStyle* getMeshStyle() const override;
  TRV_CMeshStyle* getMeshStyleNc() override;
  // The style to draw with: the stored one, else the companion's initial one (not stored).
  const TRV_CRcStyle* getInitialRcStyleObj() const;
  const TRV_CMeshStyle* getInitialMeshStyleObj() const;

  // ---- bar mark ----
  // The mark of m_BarMarkId (erased included), or the constructing owner while the id is
  // null.
  const TRV_CBarMark* getBarMark() const override;
  TRV_CBarMark* getBarMarkNc() override;
  double getDiameter() const override;
  const CString& getLabel() const override;
  const CString& getSubLabel() const override;
  const std::pair<CString, CString>& getLabelSubLabel() const override;

  // ---- fields ----
  int getMirrorFlag() const { return m_IsMirrored; }
  const std::vector<TRV_CDimValues>& getVecDimValues() const { return m_VecDimValues; }
  std::vector<TRV_CDimValues>& getVecDimValuesNc() { return m_VecDimValues; }
  const TRV_CBMViewData& getBMViewData(const AcGiCommonDraw* draw) const { return m_BMViewData.getData(draw); }
  TRV_CBMViewData& getBMViewDataNc(const AcGiCommonDraw* draw) { return m_BMViewData.getDataNc(draw); }
  const TRV_CBMViewData& getBMViewDataId(const AcDbObjectId& viewport) const {
    return m_BMViewData.getDataId(viewport);
  }
  TRV_CBMViewData& getBMViewDataIdNc(const AcDbObjectId& viewport) { return m_BMViewData.getDataIdNc(viewport); }
  const TRV_CVpDepData<TRV_CBMViewData>& getBMViewDataMap() const { return m_BMViewData; }
  TRV_CVpDepData<TRV_CBMViewData>& getBMViewDataMapNc() { return m_BMViewData; }
  const AcGePolyline3d& get3DBarData() const { return m_3DBar; }
  AcGePolyline3d& get3DBarDataNc() { return m_3DBar; }
  int getSMMBView() const { return m_SMMBView; }
  void setSMMBView(TRV_CNBEnums::MBView mode) { m_SMMBView = mode; }
  int getWasOnceABMOrig() const { return m_WasOnceABMOrig; }
  void setWasOnceABMOrig(int was) { m_WasOnceABMOrig = was; }
  double getCapped(int end) const { return m_Capped[end & 1]; }
  void setCapped(int end, double value);
  void setViewType(ViewType type) { m_ViewType = type; }
  int getExInFwReestablish() const { return m_ExInFwReestablish; }
  double getScaleFactor() const;
  void setScaleFactor(double factor) { m_rScaleFactor = factor; }
  int getShowAddition() const;
  void setShowAddition(int show) { m_bShowAddition = show; }
  int getEndMarkerExist(int end) const { return m_bEndMarkerExist[end & 1]; }
  const AcGeVector3d& getEndMarkerVec(int end, int index) const { return m_EndMarkerVec[(end & 1) * 2 + (index & 1)]; }
  void setEndMarker(int end, int exists, const AcGeVector3d& first, const AcGeVector3d& second);
  int getE1ViewToggledFlag() const { return m_bE1ViewToggled; }
  void setE1ViewToggledFlag(int toggled) { m_bE1ViewToggled = toggled; }
  int getChildIndex() const override { return -1; }
  int getWdOutLine() const { return m_WdOutLine; }
  int getWdNoBlock() const { return m_WdNoBlock; }
  int getWdOnlyTextBlock() const { return m_WdOnlyTextBlock; }
  int getWdNoOutLine() const { return m_WdNoOutLine; }
  int getWdE1ToggledDim() const { return m_WdE1ToggledDim; }
  int getWdNoDim() const { return m_WdNoDim; }
  // One-shot drawing flags: set before a regeneration, cleared by nextWdReset.
  void nextWdNoBlock() const { m_WdNoBlock = 1; }
  void nextWdOnlyTextBlock() const { m_WdOnlyTextBlock = 1; }
  void nextWdOutLine() const { m_WdOutLine = 1; }
  void nextWdNoOutLine() const { m_WdNoOutLine = 1; }
  void nextWdE1ToggledDim() const { m_WdE1ToggledDim = 1; }
  void nextWdNoDim() const { m_WdNoDim = 1; }
  void nextWdReset() const;
  int isA3DBar() const { return m_3DBar.numFitPoints() > 0 ? 1 : 0; }
  int isB1HookDimOn() const;
  int isE1ViewToggled() const;
  int isE1ViewSwitchable() const;
  int getNrOfHooks() const;
  unsigned int numVerts() const;
  void get3DBarPts(AcGePoint3dArray& points) const;

  // ---- text block and bending symbols ----
  double getAngle4TextBlock() const override;
  double getAngle4Object() const override { return getAngle4TextBlock(); }
  AcGePoint3d getPt4TextBlock() const override;
  AcGePoint3d getPtInsertSpiral(int) const { return m_InsertPt; }
  BendingSymbol getBendingSymbol(int end) const override;
  void setBendingSymbol(BendingSymbol symbol, int end);

  // ---- drawing ----
  void viewportDraw(AcGiViewportDraw* vd) override;
  void commonDraw(AcGiCommonDraw* draw) override;
  bool isToDrawOutline(const AcGiCommonDraw* draw, int noScaleTest) const override;
  int isToDrawSchematic() const;
  int isToDrawB2LockVisible() const;
  int isASideCapped() const;
  void getStyleCapValues(double& supernatant, double& gap) const;

  // ---- the drawn bar: contour, line, 3D bar and capped views (TRV_CRcBMView_realbar.cpp) ----
  // What the outline and hook geometry takes from this view and its bar mark.
  TRV_BarOutlineInput getOutlineInput(const AcGiCommonDraw* draw) const;
  // The closed contour of the bar (the shape polyline corrected in place); `secondEdge` gets
  // the rounded second edge; `useBendRadius` rounds stirrups with their bending radius too.
  void getOutLinePoly(AcDbPolyline& contour, const AcGiCommonDraw* draw, AcDbPolyline& secondEdge,
                      int useBendRadius, AcDbPolyline& shapePolyline) const;
  // The contour of a form-2 bar with a parallel hook: hooks rebuilt, then outlined as a bar
  // without hooks. The third and fourth arguments are not used.
  void getOutLinePolyB3(AcDbPolyline& contour, const AcGiCommonDraw* draw, AcDbPolyline& secondEdge, int dragging,
                        AcDbPolyline& shapePolyline) const;
  // The hook correction of the polyline; null hook values take the bar mark's.
  void correct4Hooks(AcDbPolyline& polyline, const AcGiCommonDraw* draw, const TRV_CHookValues* hooks) const;
  void commonDrawRealPolyNotOutLine(AcGiCommonDraw* draw, AcDbPolyline& shapePolyline);
  void cDrawArc4AcuteAngles(AcGiCommonDraw* draw, const AcDbPolyline& polyline) const;
  // Each segment with its own selection marker; 1.
  int commonDraw3DBar(AcGiCommonDraw* draw);
  // Draws the polyline capped at `end` and then at end 1; `contour` 1 for the closed contour,
  // 0 for a bar line. 1.
  int commonDrawCapped(AcGiCommonDraw* draw, AcDbPolyline& polyline, int end, const TRV_CHookValues& hooks,
                       int contour);
  // The split parameters of one end and the shift of its end piece; 0 when the end is not
  // capped or a cut segment is not a line.
  int getSplitParams(int end, AcArray<double>& parameters, const AcDbPolyline& polyline, AcGeVector3d& shift,
                     const TRV_CHookValues& hooks, int contour) const;
  int getSplitParamsOutline(int end, double L, const int segments[2], AcArray<double>& parameters) const;
  // Shortens the capped ends in place, for end markers and dimensions.
  void makeCappedPolyline(AcDbPolyline& polyline, const TRV_CHookValues& hooks, const AcGiCommonDraw* draw) const;

  // ---- records ----
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // The ids of the views of a drawing read from records older than kFirstCorrectLegDims,
  // whose leg dimensions are corrected later (per drawing; null: the working drawing's).
  static AcDbObjectIdArray& getCorrDimList(AcDbDatabase* db = nullptr);

  // The invariants; raises the assertion box for each that fails.
  void check() const;

 private:
  // The view's own items, after the view-object part (TRV_CRcBMView_record.cpp).
  template <class Io, class View>
  static void fields(Io& io, View& view);
  void queueForLegCorrection(long version);

  // The pieces of the drawing, each in its own file; the changed-E1 side view and the mesh
  // block of a stirrup mesh draw nothing yet.
  void commonDrawRealPoly(AcGiCommonDraw* draw, AcDbPolyline& shape);
  void commonDrawE1Changed(AcGiCommonDraw* draw, AcDbPolyline& shape);
  void cDrawDimension(AcGiCommonDraw* draw, AcDbPolyline& shape, AcGePolyline3d& bar);
  void cDrawEndMarker(AcGiCommonDraw* draw, int end, AcDbPolyline& shape);
  void drawBlock(AcGiCommonDraw* draw, AcDbPolyline& shape);
  void drawMeshBlock(AcGiCommonDraw* draw, int count);
  void drawPieces(AcGiCommonDraw* draw, int stirrup, bool regen);
  void eraseOrphan();

  TRV_CVpDepData<TRV_CBMViewData> m_BMViewData;
  std::vector<TRV_CDimValues> m_VecDimValues;
  Adesk::Int32 m_IsMirrored = 0;
  AcDbObjectId m_BarMarkId;
  AcDbObjectId m_SetOfBarId;
  AcDbObjectId m_RcStyleId;
  double m_rScaleFactor = 1.0;
  Adesk::Int32 m_bEndMarkerExist[2] = {0, 0};
  AcGeVector3d m_EndMarkerVec[4];
  BendingSymbol m_BendingSymbol[2] = {kNoSymbol, kNoSymbol};
  double m_Capped[2] = {0.0, 0.0};
  Adesk::Int32 m_bE1ViewToggled = 0;
  Adesk::Int32 m_SMMBView = 0;
  AcGePolyline3d m_3DBar;
  Adesk::Int32 m_bShowAddition = 0;
  Adesk::Int32 m_ExInFwReestablish = 1;
  TRV_CBinBlock<4> m_ExInFwBlock{reinterpret_cast<char*>(&m_ExInFwReestablish)};
  mutable Adesk::Int32 m_WdNoBlock = 0;
  mutable Adesk::Int32 m_WdOnlyTextBlock = 0;
  mutable Adesk::Int32 m_WdOutLine = 0;
  mutable Adesk::Int32 m_WdNoOutLine = 0;
  mutable Adesk::Int32 m_WdE1ToggledDim = 0;
  mutable Adesk::Int32 m_WdNoDim = 0;
  Adesk::Int32 m_WasOnceABMOrig = 0;

  // ---- shape corrections, hooks and leg vectors (TRV_CRcBMView_shape.cpp) ----
 public:
  // The shape as displayed: the B2 lock opened, then scaled by getScaleFactor about
  // getPt4Scaling (the 3D bar of a 3D view, else the shape).
  void correct4ScaleFactor(AcDbPolyline& shape, AcGePolyline3d& bar) const;
  AcGePoint3d getPt4Scaling() const;
  // An end of the shape (of the view itself for null) as the scaling moves it.
  AcGePoint3d getStartPointScaled(const AcDbPolyline* shape) const;
  AcGePoint3d getEndPointScaled(const AcDbPolyline* shape) const;
  // A closed stirrup of 7 vertices: the two overlapping legs pushed apart by two diameters.
  void makeB2LockVisible(AcDbPolyline& shape, int reverse) const;
  // Shape E3: the spiral without hooks, its start turned back and its last leg upbent.
  AcDbPolyline* calcE3Upbending(AcDbPolyline& shape) const;
  // Shape "33": the first and last legs moved aside by one diameter.
  AcDbPolyline* calcISO_33Correction(AcDbPolyline& shape) const;
  AcGePoint3d getSpiralPtMid() const;
  // The hook segment at vertex index (0 or the last) goes; the text block stays in place.
  void removeHook(int index, int keepDims);
  int getEndMarker(int end, int index, AcGeVector3d& vec) const;
  double getAngle4EndMarker(int param, const AcDbPolyline& shape) const;
  // The first leg that has a length, past a start hook.
  AcGeVector3d get1stVec() const;
  void setAnglePoly(AcGeVector3d* out);
  // The bar mark's leg dimensions with the view's offsets and visibility put into adds;
  // answers the text style of the dimension texts.
  const AcGiTextStyle& calcDimPoints(AcGiCommonDraw* draw, TRV_CExDimAdds& adds) const;

  // ---- schematic (TRV_CRcBMView_schematic.cpp) ----
  // Rebuilds the polyline of an A- or C-group shape with compressed legs when its longest
  // leg is at least four times its shortest; any other polyline stays as it is.
  void makeSchematic(AcDbPolyline& shape) const;
  // Leg values measured on the view's vertices in bar units (divided by the secondary-scale
  // correction); 0 for an index they do not measure. B3: 1, 2, 3; C1, C2, C3: the run and
  // the offset of the first incline at their two indexes past the start hook.
  double getLengthOfIndexB3(int i) const;
  double getLengthOfIndexC1(int i) const;
  double getLengthOfIndexC2(int i) const;
  double getLengthOfIndexC3(int i) const;

  // ---- leg dimensions and variable-length range texts (TRV_CRcBMView_dimension.cpp) ----
  // One column of the variable-length table as the range texts read it.
  struct StVarColumn {
    int legsVar = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    double first = 0.0;  // the length of the first and the last bar
    double last = 0.0;
    int formworkFlag = 0;
    double lenStart = 0.0;
    double lenEnd = 0.0;
  };
  // The range texts of the bar mark's variable-length table, one entry per dimension (an
  // empty entry keeps the computed length).
  void cDrawStVarDimension(CStringArray& texts) const;
  void fillStVarTexts(CStringArray& texts, const std::vector<StVarColumn>& columns) const;
  // The diagonal range of the closed stirrup forms 3, 27, 4, 30, 5 and 35.
  void cDrawStVarDimensionC(CStringArray& texts, const std::vector<StVarColumn>& columns) const;
  // The ranges shape form 29 derives from the range of text textIndex.
  void cDrawStVarDimension25(CStringArray& texts, int textIndex, double minimum, double maximum) const;
  // "-min...max-" in the unit; empty for an unknown unit.
  static CString getStVarRangeText(double minimum, double maximum, TRV_CNBEnums::Units unit);
  // The unit of the view's reinforcement style, else of its mesh style; metres without either.
  TRV_CNBEnums::Units getDimUnit() const;

  // ---- end markers and bending symbols (TRV_CRcBMView_endmarkers.cpp, TRV_CRcBMView_bending.cpp) ----
  // Two strokes opening from the tip around the direction, each `size` long.
  void drawArrow4EndMarker(AcGiCommonDraw* draw, const AcGePoint3d& tip, const AcGeVector3d& direction,
                           double size) const;
  // Moves the text point off the leader end for the underline style; offset gets the length
  // and height of the underline.
  void calcLLOffset(AcGePoint2d& offset, AcGePoint3d& textPoint, const CString& text, const AcGiTextStyle& style,
                    const AcGeVector3d& textDirection) const;
  // The plane of the symbols and marker texts: the set-of-bars view's when the view has one.
  AcGeVector3d getBendingSymbolNormal() const override;
  // The symbols of the drawn outline, sized by the style the view draws with; an end whose
  // side tick lost its direction loses its symbol (the view is changed).
  const TRV_CRcStyle* getBendingSymbolStyle() const override;
  Acad::ErrorStatus getBendingSymbolPoint(const AcGiCommonDraw* draw, int end, AcGePoint3d& point) const override;
  double getBendingSymbolEndParam() const override;
  void dropBendingSymbol(int end) override;

  // ---- host operations, curve queries and the 3D bar (TRV_CRcBMView_host.cpp) ----
  // Editing belongs to the companion: each operation forwards to the view interface and
  // answers its fixed default without it; an exception gives eNotApplicable.
  void infoEdit() override;
  int infoEditMultiEnabled(const AcDbObjectIdArray& ids) const override;
  int trviExplodeEnabled() const override;
  using AcDbPolyline::moveGripPointsAt;
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize, const int gripSize,
                                  const AcGeVector3d& curViewDir, const int bitflags) const override;
  Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                     const int bitflags) override;
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  Acad::ErrorStatus audit(AcDbAuditInfo* info) override;
  Acad::ErrorStatus getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const override;
  // The companion knows bar-mark views by a class id of their own; without it the host's.
  Acad::ErrorStatus getClassID(CLSID* classId) const override;
  void list() const override;
  // The curve queries answer from the 3D bar when the view shows one, else from the polyline.
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  // A point off the 3D bar: eInvalidInput with parameter 0.0.
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const override;
  Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const override;
  // Of a 3D bar both parameter forms and the second derivative answer (1, 0, 0): the host's
  // commands rely on that fixed answer.
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secondDeriv) const override;
  Acad::ErrorStatus getSecondDeriv(const AcGePoint3d& point, AcGeVector3d& secondDeriv) const override;
  Adesk::Boolean isPlanar() const override;
  // A 3D bar off any plane gives 158; a planar one its plane.
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  // Ignored (eOk) while m_ExInFwReestablish is set; otherwise the polyline's.
  Acad::ErrorStatus extend(double newParam) override;
  Acad::ErrorStatus extend(Adesk::Boolean extendStart, const AcGePoint3d& toPoint) override;
  // The view's place in its bar mark's view list, and in its set-of-bars view's child list;
  // -1 when absent.
  int getViewIndex() const;
  int getViewIndexSoB() const;
  // The n-th laying view of the bar mark.
  const TRV_CRcSLView* getChildNrView(int n) const;
  TRV_CRcSLView* getChildNrViewNc(int n);
  // 1 when the side of the shape is drawn oblique for the bar mark's shape form.
  int isObliqueSide(int side) const;
  // 1 when the direction runs parallel to the segment from vertex i (either sense).
  int offsetParallel2Vertex(unsigned int vertex, const AcGeVector3d& dir) const;
  // The coordinate system of the 3D bar (its points, or those given): 1 when the bar spans a
  // plane, 0 when it runs along one line (the polyline's normal is taken then) or is no 3D
  // bar.
  int get3DBarCoord(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis, AcGeVector3d& zAxis,
                    const AcGePoint3dArray* points = nullptr) const;
  // The 3D bar's system onto the world's, then the turns about X and Y (identity at 0).
  void get3DBarViewMatrices(AcGeMatrix3d& toWorld, AcGeMatrix3d& turnX, AcGeMatrix3d& turnY, double rotX,
                            double rotY) const;
  Acad::ErrorStatus transformBy3DBar(const AcGeMatrix3d& xform);
  // Fills three matrices (the class's own when none are given) and, with apply, turns the
  // 3D bar by each one that is not the identity.
  void rotate3DBarToZero(int apply, AcGeMatrix3d* matrices = nullptr);

  // ---- VE texts and the per-drawing registries (TRV_CRcBMView_ve.cpp) ----
  // The lap-length text and the running-metre text of a VE view, in the style's unit; empty
  // without a bar mark or a reinforcement style.
  CString getStrText4VE() const;
  CString getStrDist4VE() const;
  // The views the companion is to change, by their bar mark's label (of the working drawing;
  // a view is kept in its own drawing's map).
  static void bmToChangeAdd(TRV_CRcBMView* view);
  static void bmToChangeClear();
  static const std::map<CString, TRV_CRcBMView*>& bmToChangeGet();
  // Moves the leg-dimension offsets of old records from their bar marks to the queued views
  // of the drawing (null: the working one) and empties the queue; views or marks that do not
  // open are dropped. Answers the number of views corrected.
  static unsigned bmCorrDim(AcDbDatabase* db = nullptr);
  static unsigned bmCorrDimLength(AcDbDatabase* db = nullptr);
  // The grip the companion drags on a view of the working drawing.
  static int getHotGripBMMG();
  static void setHotGripBMMG(int grip);

  // ---- the changed-E1 display (TRV_CRcBMView_e1.cpp) ----
  // Appends the eight points of the helix side view: three windings at the mark's pitch,
  // centred on the spiral's middle point. Nothing is appended when the spiral gives fewer.
  void getE1ChangedPts(std::vector<AcGePoint3d>& pts) const;
};

// Maps a point of the unscaled view onto its drawing at getScaleFactor (toScaled 1) or back
// (toScaled 0), about getPt4Scaling.
TRV_REIN_API void correctPickPt4ScaleFactor(const TRV_CRcBMView* view, AcGePoint3d& point, int toScaled);

// The ends of a spiral summary dimension line of the view; answers the line's vector.
TRV_REIN_API AcGeVector3d getDimLinePts(const TRV_CViewObject* view, const std::vector<AcGePoint3d>* pts,
                                        AcGePoint3d P[2], int a, const TRV_CSpiralData& sd,
                                        const AcGeVector3d& normal);

// What the running-metre text of a VE view is made of, in metres as the bar mark and the
// parameters give them.
struct TRV_REIN_API TRV_VEDistInput {
  double runningMetres = 0.0;
  // Running-metre frames were found (no multiplier area applies then).
  int found = 0;
  // Demerged lengths and their counts.
  std::map<double, int> parts;
  TRV_CNBEnums::Units unit = TRV_CNBEnums::kMeter;
  int useNr = 0;
  double maxBarLength = 0.0;
  CString runningMetreText;
  // The multiplier of the area at the insert point.
  int multiplier = 1;
};
TRV_REIN_API CString trvVEDistText(const TRV_VEDistInput& input);
// The lap-length text of a VE view: the style's text, the length in the unit, the unit.
TRV_REIN_API CString trvVELapText(double lapLength, TRV_CNBEnums::Units unit, const CString& lapText);

// The scale the views draw at in the draw context: 1000 / the custom scale of its viewport (the
// context's own, else the companion's current one); the working drawing's scale when no
// viewport is known or its scale is no positive number. Answers 1.
TRV_REIN_API int getScale(const AcGiCommonDraw* draw, double& scale);

// A hook of the given type and length (times nm for a view) added at vertex index (0 or
// numVerts) of the polyline (the view itself when null); with a view, its text block stays
// in place and, with keepDims, a leg-dimension entry is added for the hook.
TRV_REIN_API void trvAddHook(TRV_CRcBMView* view, int index, TRV_CNBEnums::HookType type, int otherSide,
                             double length, int keepDims, int mirrored, AcDbPolyline* shape);

// Turns the offset of leg `leg`'s dimension text so that it follows the leg: by the leg's
// direction on the bar polyline (turned by a right angle where the form turns its text) less
// `angle`. The offset stays as it is when the leg's points cannot be read.
TRV_REIN_API void trvMgpDimTurnOffset(int leg, int isLast, AcGeVector3d& offset, const TRV_CExGeoAdds& geo,
                                      const AcDbPolyline& P, const AcGePolyline3d& B, double angle,
                                      double realDiameter, double diameter, double nm, int mirror, double Rh,
                                      const TRV_CRcBMView* view);
