#pragma once
// The set-of-bars view: one group of equally treated bars inside a laying, below its laying
// line (set-list view), owning the single-bar views of its bars. It keeps its arrows and
// their cut marks, its display switches, its length and spacing and the label block's
// connection; everything else (laying type, style, bar mark, spiral data) comes from the
// laying line. Its record, its counts of bars, the label block's point and angle and the
// spiral helpers are here; the drawing lives with the layings' drawing.
#include <cfloat>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGeArrays.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "BV3CutMark.h"
#include "TRV_CBinBlock.h"
#include "TRV_CLayingBase.h"
#include "TRV_CSLSoBData.h"
#include "TRV_CVpDepData.h"
#include "trv_rein_api.h"

class AcDbExtents;
class AcDbPolyline;
class AcGiCommonDraw;
class AcGiViewportDraw;

class TRV_CCPRMFrame;
class TRV_CRcBMView;
class TRV_CRcSBView;
class TRV_CRcStyle;
class TRV_CSpiralData;

class TRV_REIN_API TRV_CRcSoBView : public TRV_CLayingBase {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CRcSoBView);

  // The record's source name in assertion boxes.
  static constexpr const char* kSource = "\\src\\b\\DBX\\rcsobdbx";

  // The host's creation: undefined view type at the origin, no arrows, every bar and the
  // base line drawn, filled, no bar mark, lengths 0.
  TRV_CRcSoBView();
  // The arrows (may be null) are added last, each as addArrow(v, -1) would.
  TRV_CRcSoBView(ViewType viewType, const AcGePoint3d& insert, double angle, double shownLength,
                 const std::vector<AcGeVector3d>* arrows, int drawAllBars, int drawCutDisplay, int drawFilled,
                 int drawBaseLine, TRV_CBarMark* barMark, TRV_CNBEnums::KindOfBlock kind, double length,
                 double maxDistOfBars, double lapLength);
  ~TRV_CRcSoBView() override;

  // The laying line's style; null without a laying line. The Nc form opens it for write.
  const TRV_CRcStyle* getRcStyle() const override;
  TRV_CRcStyle* getRcStyleNc() override;
  // ---- what the laying line answers for the view ----
  // Its style id (null without laying line); the setters go to the laying line opened for
  // write.
  const AcDbObjectId& getRcStyleId() const override;
  void setRcStyleId(const AcDbObjectId& id) override;
  void setRcStyle(const CString& name) override;
  // The laying line's create version (the current one without laying line); the setter marks
  // the laying line as made by the current version.
  long getCreateVersion() const override;
  void setCreateVersion() override;
  // The laying line's bar mark opened for write; null without either.
  TRV_CBarMark* getBarMarkNc() override;

  // The spacing of the bars, stored in metres. 0 when the laying line lays single bars and
  // keepFlag is 0; with unitFlag the value is given in the laying style's unit.
  double getMaxDistOfBars(int unitFlag, int keepFlag) const;
  void setMaxDistOfBars(double distance);
  TRV_CRcEnums::TBConnection getTBConnection() const { return m_TBConnection; }
  void setTBConnection(TRV_CRcEnums::TBConnection connection);
  // Not linear unless the laying is an arrow, pointer-2 or harp laying; else whether the
  // polyline's first segment is an arc.
  TRV_CRcEnums::PartLengthType getPartLengthType() const;
  int getDrawBaseLine() const { return m_DrawBaseLine; }
  int getDrawLinLayDist() const { return m_DrawLinLayDist; }
  int getDrawAllBars() const { return m_DrawAllBars; }
  // The number of bars shown for entry i (0 to 2); 0 for another index.
  long getNrBarsDispl(int i) const;
  // Sets the number shown for entry i (0 to 2; another index changes nothing); the view must
  // be open for write.
  void setNrBarsDispl(int i, long shown);
  // The stored offsets of its lap and dimension texts, as a copy; entry 3 belongs to the
  // spiral summary dimension. Clearing them puts every text back at its own place.
  std::vector<AcGeVector3d> getBV2LapText() const { return m_BV2LapText; }
  void clearBV2Offset() { m_BV2LapText.clear(); }
  double getLength() const { return m_Length; }
  // Sets the length when the pointer is not null; the view must be open for write.
  void initGeoSoB(const double* length);

  // The number of bars counted for running metres; *flag (when given) tells whether a
  // running-metre frame decided it.
  int getNrOfChildren4CPRM(int* flag) const;
  // The index of the first null id in the child list (the pointer laying's dummy bars start
  // there); -1 when there is none.
  int find1stDummyBar() const;
  // The running-metre length of the group: 0.0 outside every running-metre frame.
  double getCPRMLength() const;

  // Its i-th single-bar view opened for read (or write); null for an index outside the list,
  // a null id or another class.
  const TRV_CRcSBView* getChildNrView(int i) const;
  TRV_CRcSBView* getChildNrViewNc(int i);
  // Its i-th child as a bar shown as extract in the formwork (a bar-mark view), opened for
  // read (or write); null for an index outside the list, a null id or another class.
  const TRV_CRcBMView* getExInFwNrView(int i) const;
  TRV_CRcBMView* getExInFwNrViewNc(int i);

  // ---- arrows ----
  // Stores v (a world vector already free of the secondary-scale correction) in the view's
  // own frame: index -1 appends it with an empty cut-mark list, another index replaces that
  // arrow and empties its list (an index outside the list changes nothing).
  void addArrow(const AcGeVector3d& v, int index);
  int getNrOfArrows() const { return static_cast<int>(m_VecArrowsSoBBV3.size()); }
  // Arrow i as a world vector from the insertion point; the zero vector outside the list.
  AcGeVector3d getVecArrowNr(int i) const;
  // 1 for a pointer laying whose own polyline starts elsewhere than it ends and not at the
  // origin: the extra pointer along that polyline.
  int hasABV3PtrSpecial() const;
  const std::vector<std::vector<BV3CutMark>>& getCutMarks() const { return m_CutMarks; }
  std::vector<std::vector<BV3CutMark>>& getCutMarksNc() { return m_CutMarks; }

  // ---- the label data per viewport (as the laying line's) ----
  const TRV_CSLSoBData& getSLSoBData(const AcGiCommonDraw* draw) const { return m_SLSoBData.getData(draw); }
  TRV_CSLSoBData& getSLSoBDataNc(const AcGiCommonDraw* draw) { return m_SLSoBData.getDataNc(draw); }
  const TRV_CSLSoBData& getSLSoBDataId(const AcDbObjectId& id) const { return m_SLSoBData.getDataId(id); }
  TRV_CSLSoBData& getSLSoBDataIdNc(const AcDbObjectId& id) { return m_SLSoBData.getDataIdNc(id); }

  // ---- further stored values ----
  double getShownLength() const { return m_ShownLength; }
  double distTo1stBarDBX() const { return m_DistTo1stBar; }
  void setDistToFirstBar(double distance) { m_DistTo1stBar = distance; }
  int getDrawNoBars() const { return m_DrawNoBars; }
  int getDrawCutDisplay() const { return m_DrawCutDisplay; }
  int getDrawFilled() const { return m_DrawFilled; }
  double getAngle4Laying() const { return m_Angle4Laying; }
  // The lap length; while unset (-FLT_MAX) the companion application is asked to fill it.
  double getLapLength() const;
  int getRecalcS1Harp() const { return m_RecalcS1Harp; }
  void setRecalcS1Harp() { m_RecalcS1Harp = 1; }
  int getNewTextPosBlckAtArc() const { return m_Extension.m_NewTextPosBlckAtArc; }
  void setNewTextPosBlckAtArc() { m_Extension.m_NewTextPosBlckAtArc = 1; }
  long getLL2LLOffset() const { return m_Extension.m_LL2LLOffset; }
  void setLL2LLOffset(long offset) { m_Extension.m_LL2LLOffset = static_cast<std::int32_t>(offset); }

  // ---- spiral layings ----
  // The start of the spiral's summary dimension (i = 0) or that point moved by the second
  // arrow (i = 1), from the first child's corner points; the insertion point moves there. The
  // view must have two arrows and a first child (the assertion box and the insertion point
  // otherwise).
  AcGePoint3d getPtInsertSpiral(int i);

  // ---- counts ----
  // The number of bars of a group `length` long (unset: the view's length) laid at the
  // spacing d (hundredths of the stored unit; 0: the view's spacing). A laying of single
  // bars counts its children. A small remainder below the rounding limit adds no bar once
  // there are three; a spacing of 0 (or below GL_EPS) gives one bar.
  int calcNrOfBars(double d, double length = -DBL_MAX) const;
  // Whether bar i of the group is shown under the numbers shown at start, middle and end.
  int drawBarNr(int i) const;
  // The step from one bar to the next as a world vector; n gets the number of bars.
  AcGeVector3d getVecBV2(int& n) const;
  // The middle child's index (child count / 2) and the middle child.
  int getNrMiddle() const { return getNrOfChildren() / 2; }
  const TRV_CRcSBView* getMiddleBar() const { return getChildNrView(getNrMiddle()); }
  // The bars of the set-of-bars views before this one in its laying line.
  int getNrOfBarsBefore() const;
  // Adds every child that opens as a single-bar view.
  void getAllVisibleSB(std::set<const TRV_CViewObject*>& result) const;
  // Removes arrow `index` with its cut-mark list; a negative index removes all of them.
  void deleteArrow(int index);

  // ---- the label block ----
  // The point of the view's course where the label block attaches.
  AcGePoint3d getPtTBConnection(TRV_CRcEnums::TBConnection connection) const;
  // The label block's point: arrow, oblique and harp layings at their connection; pointer,
  // section and section-schema layings at the insertion point; others at the origin.
  AcGePoint3d getPt4TextBlock() const override;
  // The label block's angle, and the angle the view is turned by.
  double getAngle4TextBlock() const override;
  double getAngle4Object() const override;
  // The end of the view's course: the polyline's end on an arc, else the insertion point
  // moved by the length along the view angle; endPointSoB uses the dragged length while set.
  AcGePoint3d endPoint() const;
  AcGePoint3d endPointSoB() const;
  // The course's direction at its start and end (the view angle unless it runs on an arc).
  double startAngle() const;
  double endAngle() const;
  double getLengthTMP() const { return m_LengthTMP; }
  void deleteLengthTMP() { m_LengthTMP = -DBL_MAX; }

  // ---- host and listing ----
  // The companion's class id while it is installed, else the host's.
  Acad::ErrorStatus getClassID(CLSID* classId) const override;

  // ---- entity operations handed to the companion (TRV_CRcSoBView_host.cpp); without it
  // the view offers no grips, answers eOk and stays as it is ----
  Acad::ErrorStatus audit(AcDbAuditInfo* info) override;
  Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
  // The companion's plane, else the polyline's.
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  using AcDbPolyline::getGripPoints;
  using AcDbPolyline::moveGripPointsAt;
  // The older form of the grips: none.
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize, const int gripSize,
                                  const AcGeVector3d& curViewDir, const int bitflags) const override;
  Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                     const int bitflags) override;
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  void infoEdit() override;
  // The laying: kind, a missing extract, label, laying type with the laying line's number of
  // part lengths when it has several, style (with the companion), insertion point and layer.
  void list() const override;
  // Whether the laying line of a bar is drawn offset to the inside in the draw context.
  int offset2Inside(const AcGiCommonDraw* draw) const;
  // A spiral view without arrows gets its two label arrows and four empty dimension-text
  // offsets.
  void calcInsertVecSpiral(const std::vector<AcGePoint3d>& outline);
  // Gives the spiral's outline to its first child: the child's polyline runs through the
  // points, it is placed at the first one along its first corner edge and put on the style's
  // layer; the view gets its label arrows. A view without children, or a null or empty
  // outline, changes nothing.
  void createChildrenSpiral(const std::vector<AcGePoint3d>* outline);

  // ---- the label frames, per viewport (not filed) ----
  // The frame polyline of the label block in the draw context's viewport (key: the viewport
  // drawn through, else the null id); made empty when the viewport has none yet.
  const AcDbPolyline& getLabelFrame(const AcGiCommonDraw* draw) const;
  AcDbPolyline& getLabelFrameNc(AcGiCommonDraw* draw);
  // The view's extents as getGeomExtents gives them, with the base line held off: the
  // label block's extents. The base line's switch is restored on every path.
  Acad::ErrorStatus getGeomExtentsOnlyTextBlock(AcDbExtents& extents, double angle, AcGePoint3d& basePoint) const;

  // ---- per-drawing values offered to the companion application ----
  // Views to re-establish: a view enters the set of its own drawing when it is in one (not
  // new, with an id). The getter answers the working drawing's set, without views erased
  // meanwhile; a view leaves every set when it is destroyed.
  static void addSOB2Reestablish(TRV_CRcSoBView* view);
  static const std::set<TRV_CRcSoBView*>& getSOB2Reestablish();
  static void deleteSOB2Reestablish();
  // Views to delete: filled by the companion application alone, under the same rules.
  static void addSOB2Delete(TRV_CRcSoBView* view);
  static const std::set<TRV_CRcSoBView*>& getSOB2Delete();
  static void deleteSOB2Delete();
  // How far the section-schema drawing spreads the copies of a label frame (1.0 at start;
  // the same in every drawing).
  static double getStretchFactor() { return ms_StretchFactor; }
  static void setStretchFactor(double factor) { ms_StretchFactor = factor; }
  // The grip the companion application works on, per drawing; -1 for none.
  static int getHotGripSOB();
  static void setHotGripSOB(int grip);

  // ---- drawing of arrow, oblique-stroke and harp layings (TRV_CRcSoBView_arrowlayings.cpp) ----
  // Each draws nothing for a laying without style. `cut` is set once the laying line under
  // the label is drawn: the leader is then left out.
  // A straight group: while dragging (at the dragged length) or with its base line on, the
  // base line and the marks of its laying type; always the label block. Always 1.
  int commonDrawBV1(AcGiCommonDraw* draw);
  // The same for a group along an arc: the view's own polyline is the base line.
  int commonDrawArc(AcGiCommonDraw* draw);
  // The arrows of an arrow laying at pts[0] and pts[1], pointing outwards; with arrowOnly the
  // first arrowhead alone. A laying of one group whose label is not attached in the middle
  // gets its leader.
  void drawArrows(AcGiCommonDraw* draw, int cut, const AcGePoint3d* pts, int arrowOnly) const;
  // One arrow at pts[index]: the stroke across the base line (not with arrowOnly) and the
  // two wings turned by angle about the normal.
  void drawOneArrow(AcGiCommonDraw* draw, int index, const AcGePoint3d* pts, AcGeVector3d& stroke,
                    const AcGeVector3d& wing1, const AcGeVector3d& wing2, double angle, int arrowOnly) const;
  // The oblique strokes at both ends of an oblique laying, then its leader.
  void drawBV2Marks(AcGiCommonDraw* draw, const AcGePoint3d* pts, int cut) const;
  // The lap text between a and b, offset by lap-text entry index.
  void drawBV2Laps(AcGiCommonDraw* draw, const AcGePoint3d& a, const AcGePoint3d& b, double raise, int index) const;
  // The strokes of a harp laying at the first, the last and every shown bar, on the side of
  // its first bar, then its leader.
  void drawHarpMarks(AcGiCommonDraw* draw, const AcGePoint3d* pts, int cut) const;
  // The stroke of bar i of n: at the bar itself when the laying lays single bars, else at
  // its share of the base line (a single bar at the start).
  void drawHarpMark(AcGiCommonDraw* draw, int i, int n, double angleStep, const AcGeVector3d& step,
                    AcGeVector3d stroke, const AcGePoint3d* pts) const;
  // The leader from the base line's end nearer the label to the label's outline, or to the
  // label's place with a tick when it does not reach the outline.
  void drawHarpLine2Pos(AcGiCommonDraw* draw, const AcGePoint3d* pts, double dist, AcGeVector3d& tick, int cut) const;

  // ---- cut markers and the laying line under the label (TRV_CRcSoBView_cutmarks.cpp) ----
  // Where a laying line crosses its bars: a circle or an oblique stroke at each crossing
  // whose remembered mark is on, a marker across the base line, and at the middle bar the
  // laying line under the label, which sets cut. The marks of an arrow are stored back only
  // while the view waits to be redrawn after the command.
  // The linear laying along pts (two points; null: along the view's own polyline) against
  // the bar-mark views of its own set of bars and its single bars.
  void cDrawCutMarkerBV1(AcGiCommonDraw* draw, const AcGePoint3d* pts, int& cut);
  // Adds the bar views of the view's label: those of the first bar mark of the label and of
  // every arrow, oblique, pointer, harp or distribution laying without bar mark labelled so.
  void getAllBV1SBOfLabel(std::set<const TRV_CViewObject*>& result) const;
  // Pointer i of a pointer laying against the bar views of its label: a stored arrow from
  // pts[0] to pts[1], the extra pointer from the insertion point along the own polyline.
  void cDrawCutMarkerBV3(AcGiCommonDraw* draw, const AcGePoint3d* pts, int i,
                         const std::set<const TRV_CViewObject*>& bars) const;
  // Arrow a's line against the bar views; 0 when the arrow has no cut-mark list.
  int cDrawCutMarker(AcGiCommonDraw* draw, const AcDbPolyline& line, const std::set<const TRV_CViewObject*>& bars,
                     unsigned a, int& cut) const;
  // The markers at the hits on one bar view, their marks appended to newMarks. 1.
  int cDrawCutMarker2(AcGiCommonDraw* draw, const AcDbPolyline& line, const AcDbPolyline& bar,
                      const AcGePoint3dArray& hits, const std::vector<BV3CutMark>& oldMarks,
                      std::vector<BV3CutMark>& newMarks, const AcGeVector3d& xAxis, int& cut, int isMiddle) const;
  // The marker at hit k, with circle radius r and stroke half q per axis; onBar when the hit
  // lies on the bar.
  int cDrawCutMarker3(AcGiCommonDraw* draw, const AcGePoint3dArray& hits, int k, const AcDbPolyline& bar,
                      const AcDbPolyline& line, double r, double q, int onBar, const AcGeVector3d& xAxis,
                      int isMiddle, int& cut) const;
  // The marker across a linear laying's base line at p, along v.
  void cDrawBaseLineMarker(AcGiCommonDraw* draw, const AcGePoint3d& p, AcGeVector3d& v) const;
  // The line under the label, led to the bar point q, with an arrowhead at q; sets cut.
  void cDrawLLUnderTB(AcGiCommonDraw* draw, const AcGePoint3d& p, AcGeVector3d& v, const AcGePoint3d& q,
                      int& cut) const;
  // The bar that carries the laying line under the label: by the numbers of bars shown at
  // start, middle and end; null when no bar is shown.
  const TRV_CViewObject* getMostMiddleBar() const;
  // The first child that is there, walking from i shifted by the view's offset in the
  // offset's direction round the list; null when there is none.
  const TRV_CViewObject* getExistingBar(int i) const;

  // ---- the drawing of pointer, section, section-schema and spiral layings
  // (TRV_CRcSoBView_draw.cpp) ----
  // The host's entry per viewport: the drawing under the drawing scale with the draw-active
  // flag set; an exception ends it with the critical-error line, the flag cleared.
  void viewportDraw(AcGiViewportDraw* vd) override;
  // Unless the companion vetoes it or the laying line leaves the drawing to the capture
  // contexts: the per-drawing hot grip, the lap-text offsets and the multiplier are brought up
  // to date, then the laying's own drawing by its type.
  void commonDraw(AcGiCommonDraw* draw) override;
  // The label block of a pointer or section laying, whose drawing calls back for the
  // pointers; 0 for an unset insertion point (nothing drawn), else 1.
  int commonDrawBV3(AcGiCommonDraw* draw);
  // What the label drawing calls back for after the frame: the pointers of a pointer laying,
  // the arrows and then the pointers of a section laying, the arrows of a section-schema
  // laying of one bar while it is dragged.
  int drawSoBSpecial(AcGiCommonDraw* draw, const AcDbPolyline& frame) const override;
  // Its label is framed while its laying line shows no set list.
  int framesOwnLabel() const override;
  // The pointers of a pointer laying from the label frame to each arrow's end and, for the
  // extra pointer, to the start of the view's own polyline, which is drawn as well; each
  // with a selection marker of its own. Always 1.
  int drawBV3Arrows(AcGiCommonDraw* draw, const AcDbPolyline& frame) const;
  // The view's own polyline, the extra pointer's course.
  void drawBV3PtrSpecial(AcGiCommonDraw* draw, const AcDbPolyline& frame) const;
  // The section laying: the harp line cut at its last bar after an edit, then the label.
  int commonDrawS1(AcGiCommonDraw* draw);
  // Arrow 0 is made to end at the bar farthest along it; the view is opened for write when
  // it is not yet.
  void cutS1HarpLine();
  // The arrows of a section laying from the label frame to each of its bars; with a harp
  // line only the strokes while dragging. Always 1.
  int drawS1Arrows(AcGiCommonDraw* draw, const AcDbPolyline& frame) const;
  // While dragging, the stroke from the harp line to the bar point.
  void cDrawS1Harp(AcGiCommonDraw* draw, const AcGePoint3d& barPoint) const;
  // The section-schema laying: the label, and its frame again at every other bar, offset from
  // the middle bar by the stretch factor.
  int commonDrawS1S(AcGiCommonDraw* draw);
  // The spiral laying: the view turns across its first bar; the zone dimensions while filled,
  // the summary dimension with the base line. Always 1.
  int commonDrawSpiral(AcGiCommonDraw* draw);
  void cDrawSpiralSingleDims(AcGiCommonDraw* draw, const TRV_CSpiralData& spiral);
  void cDrawSpiralSingleDim(AcGiCommonDraw* draw, const AcGePoint3d& a, const AcGePoint3d& b, int zone,
                            AcGeVector3d direction);
  // The spiral's summary dimension starts beside its first bar and lies in that bar's plane.
  bool getSpiralDimStart(AcGePoint3d& start, AcGeVector3d& normal) override;
  // getPtInsertSpiral with the first bar; without it the view's own point (i = 0) and that
  // point moved by the second arrow (i = 1).
  AcGePoint3d spiralPoint(int i);
  AcGeVector3d getLapTextOffset(int index) const override;
  // getMaxDistOfBars in the style's unit; 0 for a laying of single bars.
  double getLapSpacing() const override { return getMaxDistOfBars(1, 0); }

  // ---- the record (TRV_CRcSoBView_record.cpp) ----
  // The view-object part, the laying's part, then the view's own items. The number of
  // cut-mark lists follows the laying line's type: a DWG reader needs the laying line open
  // when the view's own polyline could carry the extra pointer, a DXF reader tells the
  // extra list by its next item.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

  // Asserts the class and turns the module's checks off: the view's invariants are left to
  // the companion application.
  void check() const;

 protected:
  // A pointer laying files no ids from its first dummy bar on.
  int filedChildCount() const override;
  bool leavesTailUnfiled() const override { return true; }

 private:
  struct Record;
  // Holds a member of the view at a value (or at the one it has) while the label alone is
  // drawn or captured, and gives the old value back however the scope is left. It is display
  // state while held, so a view drawn open for read holds it too.
  template <class T>
  class Held {
   public:
    explicit Held(const T& member) : m_Member(const_cast<T&>(member)), m_Old(member) {}
    Held(const T& member, T value) : Held(member) { m_Member = value; }
    ~Held() { m_Member = m_Old; }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    T& m_Member;
    T m_Old;
  };
  // The course's direction at the polyline parameter, measured about the normal from the
  // arbitrary X axis.
  double courseAngle(double parameter) const;
  // 1 when the own polyline starts elsewhere than it ends and not at the origin.
  int ownPolylineLeavesInsert() const;
  // ---- helpers of the linear layings' drawing ----
  // Counts the view's selection marker on and sets it on the draw context.
  void nextMarker(const AcGiCommonDraw* draw) const;
  // 1 when the group draws its leader: not dragged, the only group of its laying, its label
  // not attached in the middle.
  int drawsLeader(const AcGiCommonDraw* draw) const;
  // The marks of the laying type along the base line pts; cut leaves the leader out.
  void drawLinearMarks(AcGiCommonDraw* draw, const AcGePoint3d* pts, int cut) const;
  // Where the segment crosses the label's outline (the outline extended when asked): the
  // label's extents with frame form 5, else the view's own captured label.
  AcGePoint3dArray labelCrossings(const AcGePoint3d& from, const AcGePoint3d& to, bool extendOutline,
                                  const TRV_CRcStyle& style) const;
  // Child i opened through a transaction scope as T; null for an index outside the list, a
  // null id or another class.
  template <class T>
  T* openChild(int i, AcDb::OpenMode mode) const;

  // The extension block, filed as one 12-byte chunk.
  struct Extension {
    std::int32_t m_NewTextPosBlckAtArc = 0;
    std::int32_t m_Unused = 0;
    std::int32_t m_LL2LLOffset = 0;
  };
  static_assert(sizeof(Extension) == 12, "the extension block is filed as 12 bytes");

  std::vector<AcGeVector3d> m_VecArrowsSoBBV3;
  std::vector<std::vector<BV3CutMark>> m_CutMarks;
  double m_ShownLength = 0.0;
  double m_DistTo1stBar = -FLT_MAX;
  long m_NrBarsDispl[3] = {0, 0, 0};
  int m_DrawAllBars = 1;
  int m_DrawNoBars = 0;
  int m_DrawCutDisplay = 0;
  int m_DrawFilled = 1;
  int m_DrawBaseLine = 1;
  int m_DrawLinLayDist = 1;
  TRV_CVpDepData<TRV_CSLSoBData> m_SLSoBData;
  std::vector<AcGeVector3d> m_BV2LapText;
  double m_Length = 0.0;
  double m_MaxDistOfBars = 0.0;
  double m_Angle4Laying = -DBL_MAX;
  TRV_CRcEnums::TBConnection m_TBConnection = TRV_CRcEnums::kMid;
  Extension m_Extension;
  TRV_CBinBlock<12> m_ExtensionBlock{reinterpret_cast<char*>(&m_Extension)};
  double m_LapLength = 0.0;
  // Not filed: the length while the view is dragged.
  double m_LengthTMP = -DBL_MAX;
  int m_RecalcS1Harp = 1;
  // Not filed: the multiplier-area multiplier last seen at the insertion point, and the label
  // frames of the last drawing per viewport.
  long m_MultiAtInsert = 1;
  mutable std::map<AcDbObjectId, std::unique_ptr<AcDbPolyline>> m_LabelFrames;

  static double ms_StretchFactor;
};

// The first running-metre frame of the working drawing that holds the point; null when none.
TRV_REIN_API TRV_CCPRMFrame* getCPRMFrame4Pt(const AcGePoint3d& point);
