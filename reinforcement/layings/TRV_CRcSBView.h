#pragma once
// The single-bar view: one bar of a set-of-bars view, the leaf of a laying. Its polyline is
// the bar seen lengthwise, or a degenerate outline for a bar seen in section (drawn as a
// cut). In section layings it may stand for a bundle of up to three bars, and each end may
// carry an up-bending symbol. Style, bar mark and spiral data come from its laying line.
// Its record, invariants, listing, entity operations and the repair of the spiral views of
// old drawings are here; the drawing lives with the layings' drawing.
#include <set>
#include <vector>

#include "AcGeVector3d.h"
#include "AdeskTypes.h"
#include "TRV_CBinBlock.h"
#include "TRV_CDocData.h"
#include "TRV_CLayingBase.h"
#include "trv_rein_api.h"

class AcGiCommonDraw;
class AcGiViewportDraw;
class TRV_CRcSoBView;
class TRV_CRcStyle;

class TRV_REIN_API TRV_CRcSBView : public TRV_CLayingBase {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CRcSBView);

  // The record's source name in assertion boxes.
  static constexpr const char* kSource = "\\src\\b\\DBX\\rcsbdbx";

  // The host's creation: undefined view type at the origin, unturned, no bar mark.
  TRV_CRcSBView();
  TRV_CRcSBView(ViewType viewType, const AcGePoint3d& insert, double angle, TRV_CBarMark* barMark,
                TRV_CNBEnums::KindOfBlock kind);
  ~TRV_CRcSBView() override;

  // ---- the parents: the set-of-bars view, and its laying line ----
  // The parent set-of-bars view opened for read (erased included) or for write; null
  // without one or for another class.
  const TRV_CViewObject* getParentView() const override;
  TRV_CViewObject* getParentViewNc() override;
  const TRV_CRcSoBView* getSoBView() const;
  const TRV_CRcSLView* getRcSLView() const override;
  TRV_CRcSLView* getRcSLViewNc() override;
  TRV_CBarMark* getBarMarkNc() override;
  // The laying line's style: a single bar has none of its own.
  const AcDbObjectId& getRcStyleId() const override;
  const TRV_CRcStyle* getRcStyle() const override;
  TRV_CRcStyle* getRcStyleNc() override;
  void setRcStyle(const CString& name) override;
  void setRcStyleId(const AcDbObjectId& id) override;
  // A single bar has no text block.
  AcGePoint3d getPt4TextBlock() const override { return AcGePoint3d::kOrigin; }

  // ---- members ----
  int getDrawS1Line() const { return m_DrawS1Line; }
  void setDrawS1Line(int draw);
  int getReestablish() const { return m_Reestablish; }
  // The number of bars the view stands for (a bundle of 1 to 3).
  Adesk::Int16 getNrOfBarBundle() const { return m_Nr4BarBundles; }
  void setNr4BarBundles(Adesk::Int16 count);
  // The up-bending symbol at the start (0) or end (1), corrected by the secondary scale and
  // turned by the view angle; the zero vector for another index.
  AcGeVector3d getSym4UpBending(int i) const;
  // Stores the symbol as given in the view's own frame (index 0 or 1).
  void setSym4UpBending(int i, const AcGeVector3d& stem);
  // The insertion point.
  AcGePoint3d startPoint() const { return m_InsertPt; }
  // While not 0 the section laying's arrow line is left out (display state, not data).
  void cDrawNoArrow(int noArrow) const { m_NoArrow = noArrow; }
  int getNoArrow() const { return m_NoArrow; }
  // The distance from the outline's start to its end, free of the secondary-scale
  // correction.
  double getLengthInM() const;
  // 1 when the bar shows in section: its parent draws the cut display, or its outline has
  // fewer than two vertices, or two that coincide.
  int cutDisplay() const;
  // The rectangle round a spiral bar, closed (five points): its first and last vertices
  // moved either way by the distance of its second vertex from the line through them.
  void getSpiralCornerPts(AcGePoint3d corners[5]) const;

  // ---- laying-base operations ----
  // Its bundle; both arguments play no part.
  double getRealNumberOfBars(int withMultiplierArea, int withMultiplier) const override;
  // 1 while the view is not erased.
  int isToDelete() const override;
  // Appends the view when it lies in the extents, measured without its arrow line.
  void barsInExtents(std::vector<TRV_CViewObject*>& result, const AcDbExtents& extents) const override;
  // Adds the view unless it shows in section.
  void getAllBV1SB(std::set<const TRV_CViewObject*>& result) const override;

  // ---- the drawing (TRV_CRcSBView_draw.cpp) ----
  void viewportDraw(AcGiViewportDraw* vd) override;
  void commonDraw(AcGiCommonDraw* draw) override;
  // The bar of a lengthwise or section laying.
  int commonDrawBar(AcGiCommonDraw* draw);
  // Moves a section bar's outline (start on end) onto the insertion point.
  void checkStartPoint();
  // The steps of the drawing; each answers 1.
  int cDrawCutDisplay(AcGiCommonDraw* draw, const AcGePoint3d& point);
  int cDrawS1CutDisplay(AcGiCommonDraw* draw);
  int cDrawDoubleShear(AcGiCommonDraw* draw, double radius, const AcGeVector3d& offset);
  int cDrawCutMarker(AcGiCommonDraw* draw, const AcGePoint3d& centre, double radius);
  int cDrawSBRect(AcGiCommonDraw* draw, const AcGePoint3d& centre, AcGePoint3d corners[5]);
  int cDrawAsSquare(AcGiCommonDraw* draw);
  int cDrawArrow4S1(AcGiCommonDraw* draw);
  int cDrawSym4UpBending(AcGiCommonDraw* draw, int end, const AcGeVector3d& offset);
  // The offset of the bars of a double shear link towards the inside of the link: along the
  // bar by half the diameter while the drawing's parameters ask for it, else zero.
  AcGeVector3d getOffset4DoubleSheer() const;

  // ---- spiral repair of old records ----
  // Gives an old spiral bar its spiral geometry: the insertion point moves to its second
  // vertex and the parent rebuilds its bars along the spiral's points.
  void correctOldSpiral();
  // Repairs the queued views of the working drawing whose laying is a spiral, within a
  // transaction scope on it, and empties the set.
  static void correctOldSpirals();
  // Views read from records before 200 whose outline has more than two vertices, per
  // drawing; a view leaves every set when it is destroyed.
  static TRV_CDocObjects<std::set<TRV_CRcSBView*>> ms_OldSpirals;

  // ---- host and listing (TRV_CRcSBView_host.cpp) ----
  Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
  Acad::ErrorStatus audit(AcDbAuditInfo* info) override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const override;
  void infoEdit() override;
  // The companion's class id while it is installed, else the host's.
  Acad::ErrorStatus getClassID(CLSID* classId) const override;
  using TRV_CViewObject::getOsnapPoints;
  using AcDbPolyline::getGripPoints;
  using AcDbPolyline::moveGripPointsAt;
  // The lap points first (node snap on a straight two-vertex bar not shown cut), then the
  // snap points of the drawing.
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  // The older form of the grips: none.
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize, const int gripSize,
                                  const AcGeVector3d& curViewDir, const int bitflags) const override;
  Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                     const int bitflags) override;
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  // The single bar's grip-and-stretch entries, open to the companion.
  using TRV_CLayingBase::getGripStretchPoints;
  using TRV_CLayingBase::moveGripStretchPointsAt;
  // The laying, a missing extract, label, laying type, style (with the companion), start
  // and end point and layer.
  void list() const override;

  // ---- the record (TRV_CRcSBView_record.cpp) ----
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

  // The laying's and the view's invariants, then the bar's own; each failed one raises the
  // assertion box. A lengthwise bar is anchored at its first vertex.
  void check();

 private:
  struct Record;
  // After a record is read: a record before 200 with more than two vertices waits for the
  // spiral repair in its own drawing's set.
  void queueIfOldSpiral(long version);
  // The secondary-scale correction as a divisor (1.0 when it is no positive number).
  double correctionDivisor() const;
  // A bar whose laying has gone erases itself, where a write open is safe.
  void eraseOrphan(const AcGiCommonDraw* draw);
  // The radii of the drawing: the bar's own, of its cut, and the distance of a bundle's
  // bars from the insertion point.
  double realRadius() const;
  double cutRadius(const TRV_CRcStyle& style) const;
  double bundleDistance(const TRV_CRcStyle& style) const;
  // The next selection marker onto the draw context.
  void nextMarker(const AcGiCommonDraw* draw);
  // The fill of the parent set-of-bars view (never while dragging).
  void fillAsParent(AcGiCommonDraw* draw) const;

  int m_DrawS1Line = 1;
  int m_Reestablish = 1;
  AcGeVector3d m_Sym4UpBending[2];
  Adesk::Int16 m_Nr4BarBundles = 1;
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};
  // Not filed.
  mutable int m_NoArrow = 0;
};
