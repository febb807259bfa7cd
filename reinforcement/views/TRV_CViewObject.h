#pragma once
// The common base of the bar views and laying views: a polyline whose vertices carry the
// view's geometry, with the view's placement, its secondary-scale correction, the text-block
// vectors per viewport, the ids of its additions, the record part every view files first,
// and the per-drawing state the companion application reads.
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "AcDbObjectId.h"
#include "AcDbPolyline.h"
#include "AcGeMatrix3d.h"
#include "AcGi.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "BV3CutMark.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CModuleState.h"
#include "TRV_CNBEnums.h"
#include "TRV_CRcEnums.h"
#include "TRV_CTextBlockVecs.h"
#include "TRV_CVpDepData.h"
#include "trv_rein_api.h"

class AcDbExtents;
class AcGiCommonDraw;
class AcGiTextStyle;
class TRV_CAdditions;
class TRV_CBarMark;
class TRV_CMeshPlaced;
class TRV_CMeshStyle;
class TRV_COStream;
class TRV_CRcBase;
class TRV_CRcBending;
class TRV_CRcBMView;
class TRV_CRcStyle;
class TRV_CSpiralData;
class TRV_CViewObject2ARX;
class TRV_CViewObjectContextMenu;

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

  // The symbol at the start or end of a bar.
  enum BendingSymbol : std::int32_t {
    kNoSymbol = 0,
    kUpBending = 1,
    kDownBending = 2,
    kRightDown = 3,
    kLeftDown = 4,
  };

  static constexpr long kCurrentVersion = 807;

  // Two vertices at the insert point; a view not in a block definition works out whether it
  // is in one (outside a database it stays as given).
  TRV_CViewObject(TRV_CRcBase* owner, ViewType viewType, const AcGePoint3d& insert, double angle,
                  double anglePoly, TRV_CNBEnums::KindOfBlock kind);
  // No owner, at the origin, unturned, in no block.
  explicit TRV_CViewObject(ViewType viewType = kUndefined);
  ~TRV_CViewObject() override;

  // The companion application's bar-view interface; null while it is not loaded. Only the
  // companion application sets it; the module never owns it.
  static TRV_CViewObject2ARX* getProtExt() { return TRV_CModuleState::getViewProtExt(); }
  static void setProtExt(TRV_CViewObject2ARX* protExt) { TRV_CModuleState::setViewProtExt(protExt); }

  // ---- operations the views define ----
  // The base's answers are the neutral ones; the bar-mark view and the layings answer for
  // themselves.
  virtual void infoEdit() {}
  virtual int infoEditMultiEnabled(const AcDbObjectIdArray& ids) const { return 0; }
  virtual int trviExplodeEnabled() const { return 0; }
  virtual double getAngle4TextBlock() const { return m_Angle; }
  virtual double getAngle4Object() const { return m_Angle; }
  virtual TRV_CBarMark* getBarMarkNc() { return nullptr; }
  virtual const TRV_CBarMark* getBarMark() const { return nullptr; }
  virtual int getChildIndex() const { return 0; }
  virtual long getCreateVersion() const { return kCurrentVersion; }
  virtual double getDiameter() const { return 0.0; }
  virtual const CString& getLabel() const;
  virtual const CString& getSubLabel() const;
  virtual const std::pair<CString, CString>& getLabelSubLabel() const;
  virtual const TRV_CMeshStyle* getMeshStyle() const { return nullptr; }
  virtual TRV_CMeshStyle* getMeshStyleNc() { return nullptr; }
  virtual const AcDbObjectId& getRcStyleId() const { return AcDbObjectId::kNull; }
  virtual const TRV_CRcStyle* getRcStyle() const { return nullptr; }
  virtual TRV_CRcStyle* getRcStyleNc() { return nullptr; }
  virtual AcGePoint3d getPt4TextBlock() const { return m_InsertPt; }
  virtual bool isToDrawOutline(const AcGiCommonDraw* draw, int index) const { return false; }
  virtual void setCreateVersion() {}
  virtual void setRcStyle(const CString& name) {}
  virtual void setRcStyleId(const AcDbObjectId& id) {}
  // The view a laying view hangs below; none for a bar-mark view.
  virtual const TRV_CViewObject* getParentView() const { return nullptr; }
  virtual TRV_CViewObject* getParentViewNc() { return nullptr; }
  // The laying type of a laying view; kUndefined for every other view.
  virtual TRV_CRcEnums::LayingType getLayingType() const { return TRV_CRcEnums::kUndefined; }
  // The symbol at the start (0) or end (1) of the view's bar: a bar-mark view keeps its own,
  // the laying views answer their laying line's; none for any other view.
  virtual BendingSymbol getBendingSymbol(int end) const { return kNoSymbol; }
  // The bars a laying view lays, which its label counts; none for a bar-mark view (its bar
  // mark counts them).
  virtual double getRealNumberOfBars(int withMultiplierArea, int withMultiplier) const { return 0.0; }
  // What a laying view's label shows of its laying line and set of bars; the laying views
  // answer it (they come later than the views). Other views answer false.
  struct LayingLabelFacts {
    bool setList = false;        // the view is the laying line itself
    bool setOfBars = false;      // the view is a set of bars
    bool hasSetList = false;     // the view has a laying line
    int multiplier = 1;          // the laying line's
    bool drawNrOfBars = true;    // the laying line shows the number of bars
    bool drawSetList = false;    // the laying line draws as set list
    bool asSingleBarLay = false; // the laying line lays single bars
    double spacing = 0.0;        // set of bars: its spacing in the style's unit
    bool drawBaseLine = false;   // set of bars
    bool drawLinLayDist = false; // set of bars: its spacing is written
    int nrOfChildren = 0;        // set of bars
    int nrOfChildren4CPRM = 0;   // set of bars: counted for running metres
  };
  virtual bool getLayingLabelFacts(LayingLabelFacts& facts) const { return false; }

  // ---- placement ----
  ViewType getViewType() const { return m_ViewType; }
  const AcGePoint3d& getPtInsert() const { return m_InsertPt; }
  double getAngle() const { return m_Angle; }
  double getAnglePoly() const { return m_AnglePoly; }
  double getNmCorrect() const { return m_nmCorrection; }
  void setNmCorrect(double correction) { m_nmCorrection = correction; }
  double getViewportTBCorrection() const { return m_ViewportTBCorrection; }
  int getWorldDrawActive() const { return m_WorldDrawActive; }
  // Changes the parts given; a null argument leaves its part as it is. A new insert point
  // also moves the vertices not placed yet (those at -DBL_MAX) to it.
  void initGeoVO(const AcGePoint3d* insert, const double* angle, const AcGeVector3d* normal,
                 const double* anglePoly);
  // kStdBlock when the view's owner is a block other than the two layout blocks; a view
  // without owner keeps its value.
  TRV_CNBEnums::KindOfBlock calcKindOfBlock();
  // Vertex index of the view: for a bar-mark view holding a 3D bar the control point of its
  // 3D bar (x and y only in the 2D form), else the polyline's vertex. eInvalidInput for an
  // index beyond the points.
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const;
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const;

  // FALSE after setTransYourselfFlag, TRUE after deleteTransYourselfFlag.
  int getTransYourselfFlag() const { return m_TransformYourself; }
  void setTransYourselfFlag() { m_TransformYourself = 0; }
  void deleteTransYourselfFlag() { m_TransformYourself = 1; }
  const AcDbObjectId& getSourceId() const { return m_SourceId; }
  TRV_CRcBase* getRcBasePtr() const { return m_pRcBase; }

  // ---- text-block vectors per viewport ----
  const TRV_CTextBlockVecs& getTextBlockVecs(const AcGiCommonDraw* draw) const { return m_TextBlockVecs.getData(draw); }
  TRV_CTextBlockVecs& getTextBlockVecsNc(const AcGiCommonDraw* draw) { return m_TextBlockVecs.getDataNc(draw); }
  int isTextBlockNeeded(int index, const AcGiCommonDraw* draw) const;
  const TRV_CVpDepData<TRV_CTextBlockVecs>& getTextBlockVecsMap() const { return m_TextBlockVecs; }
  TRV_CVpDepData<TRV_CTextBlockVecs>& getTextBlockVecsMapNc() { return m_TextBlockVecs; }

  // ---- additions ----
  int getNrOfAdds() const { return m_AdditionsIdList.length(); }
  void removeAllAddition() { m_AdditionsIdList.setLogicalLength(0); }
  const AcDbObjectIdArray& getAdditionIds() const { return m_AdditionsIdList; }
  AcDbObjectIdArray& getAdditionIdsNc() { return m_AdditionsIdList; }
  // The addition at the index opened for read (erased included) or for write (not erased);
  // null for an index outside the list, a null id or a failing open.
  const TRV_CAdditions* getAddNr(int index) const;
  TRV_CAdditions* getAddNrNc(int index);
  // Has the host redraw the attached additions; null ids leave the list.
  void redrawAdditions();

  // ---- record part, filed first by every view ----
  Acad::ErrorStatus dwgOutFieldsVO(AcDbDwgFiler* filer) const;
  // Gives the stored version to the caller for its own gates.
  Acad::ErrorStatus dwgInFieldsVO(AcDbDwgFiler* filer, long& version);
  Acad::ErrorStatus dxfOutFieldsVO(AcDbDxfFiler* filer, const char* subclassName) const;
  Acad::ErrorStatus dxfInFieldsVO(AcDbDxfFiler* filer, const char* subclassName, long& version);
  // Hands a purge filer to the companion's view interface, when it is loaded.
  void dwgOutFieldsPurge(AcDbDwgFiler* filer) const;
  // The part's items, run by the four functions above (TRV_CViewObject_record.cpp).
  template <class Io, class View>
  static void partFields(Io& io, View& view);

  // The base's invariants; raises the assertion box for each that fails.
  void check() const;

  // ---- per-drawing state (the working drawing's) ----
  static std::set<TRV_CViewObject*>& getRedrawAfterCommand();
  // Queues the view only when it belongs to the working drawing.
  static void addRedrawAfterCommand(const TRV_CViewObject* view);
  static AcDbObjectIdArray& getTransformList();
  static void addToTransformList(const AcDbObjectId& id);
  static CString& getVisibleLabel();
  static TRV_CViewObjectContextMenu* getViewObjectContextMenu() { return ms_pViewObjectContextMenu; }
  static void setViewObjectContextMenu(TRV_CViewObjectContextMenu* menu) { ms_pViewObjectContextMenu = menu; }
  static std::set<AcDbEntity*>& getStaticOffsetObjects();
  static void addToOffsetObjects(AcDbEntity* entity);
  // Erases every registered offset object of the working drawing and empties the set.
  static void eraseOffsetObjects();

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
    // The cut-marker geometry and the kept cut marks of the layings (trvCalcCutMarker and
    // trvRecalcNewCutMark of the meshes).
    int (*calcCutMarker)(const AcGePoint3d& point, const AcDbCurve* bar, const AcDbPolyline* outline,
                         AcGeVector3d& barDir, AcGeVector3d* outlinePerp, const AcGeVector3d& normal) = nullptr;
    void (*recalcNewCutMark)(AcGiRegenType regen, int index, const AcGePoint3d& cut,
                             const std::vector<BV3CutMark>& oldMarks, std::vector<BV3CutMark>& newMarks) = nullptr;
  };
  static void setFrameServices(const FrameServices& services) { ms_FrameServices = services; }
  static const FrameServices& getFrameServices() { return ms_FrameServices; }

  // ---- child list, asked by the bar-mark view's getViewIndexSoB ----
  // The ids of the views below this one; null for a view without children.
  virtual const AcDbObjectIdArray* getChildIdList() const { return nullptr; }
  // ---- dimension primitives of spiral and lap dimensions (TRV_CRcBMView_e1.cpp) ----
  // One summary dimension of a spiral: its line, two oblique marks and its text; a = 0 the
  // diameter, 1 the pitch.
  void cDrawSpiralSummaryDim(AcGiCommonDraw* draw, const TRV_CSpiralData& sd, const std::vector<AcGePoint3d>* pts,
                             int a);
  // A laying's spiral summary dimension starts at its own point and lies in the plane of its
  // first bar; false for a view that places it from its points (a bar-mark view).
  virtual bool getSpiralDimStart(AcGePoint3d& start, AcGeVector3d& normal) { return false; }
  // The stored offset of a laying's lap or dimension text `index`; none for other views.
  virtual AcGeVector3d getLapTextOffset(int index) const { return AcGeVector3d(); }
  // The spacing of a laying's bars in its style's unit, which its lap texts show; none for
  // other views.
  virtual double getLapSpacing() const { return 0.0; }
  // One oblique dimension mark at pt; answers the half length of its cross tick.
  double drawBV2Mark(AcGiCommonDraw* draw, const AcGePoint3d& pt, double angle, int withStub) const;
  // The text of the dimension or lap between p0 and p1 (its length with lengthText, else the
  // bar spacing) and where it goes; normal and xAxis get the text's normal and x axis.
  void calcBV2LapsPts(AcGiCommonDraw* draw, AcGePoint3d& textPos, const AcGePoint3d& p0, const AcGePoint3d& p1,
                      double raise, int b, AcGeVector3d& normal, AcGeVector3d& xAxis, CString& text,
                      int lengthText) const;
  // ---- additions: the bending label and vertex shifts (TRV_CViewObject_additions.cpp) ----
  // The first attached bending-roll label (erased included for read), or null.
  const TRV_CRcBending* getAdditionBendSym() const;
  TRV_CRcBending* getAdditionBendSymNc();
  // Adds n to the vertex index of every attached addition that opens for write and still
  // names this view, and records a graphics change of it.
  void moveAdditionPos(int n);

  // ---- label texts (TRV_CViewObject_labels.cpp) ----
  // Each builds a new text and changes nothing. The diameter sign of the style keeps its
  // byte 0xF8 in records; the label texts carry the host's code "%%c" in its place.
  CString getStrDiamSign() const;
  // A style's diameter sign as a label shows it: the first 0xF8 becomes "%%c", at most ten
  // characters follow it.
  static CString diamSignText(const CString& styleSign);
  CString getStrDiam(double diameter, const TRV_CRcStyle* style) const;
  CString getNrDiamStrBarMark() const;
  CString getNrDiamStr(int trailingBlank) const;
  CString getStrDist(AcGiCommonDraw* draw) const;
  CString getStrText() const;
  CString getStrMult() const;
  // The bar mark's material for a bar-mark view; the laying views answer their laying
  // base's. Empty for any other view.
  virtual const CString& getMaterial() const;

  // ---- text block: layout (TRV_CViewObject_textblock.cpp) ----
  // The six parts by index: frame, count and diameter, spacing, text, multiplier, comment.
  static constexpr int kNrOfTextBlockParts = TRV_CTextBlockVecs::kNrOfLines;
  // Fills the parts' points and the draw context's needed flags and widths; answers 1 when
  // the block's text is turned to read upright.
  int getTextBlockPts(AcGiCommonDraw* draw, AcGePoint3d pts[kNrOfTextBlockParts], int applyOffsets) const;
  void getValues4TextBlock(const AcGiCommonDraw* draw, const AcGiTextStyle& style, AcGeMatrix3d& objectSystem,
                           AcGeMatrix3d& textBlockSystem, double& half, AcGePoint2d& labelExtent, AcGePoint2d& size,
                           AcGeVector3d& objectXAxis, AcGeVector3d& textBlockXAxis, AcGeVector3d& normal,
                           AcGePoint2d* extent888) const;
  TRV_CRcEnums::TextName getRcEnumLabel() const;
  TRV_CRcEnums::TextName getRcEnumNrDiam() const;
  TRV_CRcEnums::TextName getRcEnumDist() const;
  TRV_CRcEnums::TextName getRcEnumText() const;
  TRV_CRcEnums::TextName getRcEnumMult() const;
  TRV_CRcEnums::TextName getRcEnumComment() const;
  // The text-block factor of the draw context: the viewport correction, times the
  // secondary-scale correction when the style adjusts sizes.
  double getTextBlockFactor(AcGiCommonDraw* draw) const;
  // Services of the mesh subsystem the text block calls (the views cannot include the
  // meshes); the mesh field installs them. Missing ones: nothing is turned, no frame drawn.
  struct TextBlockServices {
    int (*turnTextDir)(double angle, const AcGiCommonDraw* draw) = nullptr;
    AcGePoint3d (*drawFrame)(AcGiCommonDraw* draw, const AcGeVector3d& normal, const AcGePoint3d& centre,
                             const AcGePoint2d& size, double gap, const AcGeMatrix3d& system,
                             const TRV_CMSEnums::FrameForm& form, AcDbPolyline& outline) = nullptr;
    // The mesh label block of a stirrup view (the meshes' drawMeshBlock).
    void (*drawMeshBlock)(AcGiCommonDraw* draw, AcGeVector3d direction, const AcGePoint3d& insert,
                          const TRV_CMeshPlaced* placed, const TRV_CRcBMView* view, double count,
                          TRV_CNBEnums::MBView content, double angle, TRV_CTextBlockVecs& vectors,
                          AcGePoint3d* linePoints, int mirror) = nullptr;
  };
  static void setTextBlockServices(const TextBlockServices& services) { ms_TextBlockServices = services; }
  static const TextBlockServices& getTextBlockServices() { return ms_TextBlockServices; }
  // turnTextDir through the services (0 without them).
  static int isTextTurned(double angle, const AcGiCommonDraw* draw);

  // ---- text block: drawing (TRV_CRcBMView_textblock.cpp) ----
  // Draws the block; frameOutline gets the frame's outline. 1.
  int drawBlock(AcGiCommonDraw* draw, AcDbPolyline& frameOutline) const;
  // What a view draws from its filled frame before the block's texts: the pointers and
  // arrows of some set-of-bars layings; nothing for other views. 1.
  virtual int drawSoBSpecial(AcGiCommonDraw* draw, const AcDbPolyline& frameOutline) const { return 1; }
  // 1 for a laying view that frames its own label (the bar-mark views' rule is their own).
  virtual int framesOwnLabel() const { return 0; }
  // A laying view's own shifts of its text block, which the laying views answer (they come
  // later than the views); a bar-mark view's block starts at the origin and stays there.
  // The block-local start of the frame, from the label's extent and half height and the
  // frame's size.
  virtual AcGeVector3d calcOffsetsLaying(AcGiCommonDraw* draw, const AcGePoint2d& labelExtent, double half,
                                         const AcGePoint2d& frameSize) const {
    return AcGeVector3d();
  }
  // Moves the frame's block-local start p along the laying.
  virtual void correctPtFrame(AcGiCommonDraw* draw, double half, AcGePoint3d& p) const {}
  // Shifts the six laid-out points left or right of the laying's connection.
  virtual void offsetLeftRight(AcGePoint3d* pts, AcGiCommonDraw* draw) const {}
  // The leader of a laying view: from the frame outline, at most the style's arrow length
  // long, towards the label block of its bar mark's original view. 1.
  int drawArrowToBM(AcGiCommonDraw* draw, const AcDbPolyline& frameOutline, const AcGePoint3d& framePoint) const;

  // ---- bending symbols at the bar ends (TRV_CViewObject_bending.cpp) ----
  // Draws the symbol of each end that has one: a circle (bent towards the viewer), a cross
  // (bent away) or a tick at 45 degrees to the side, sized by the style's line kind 18.
  void cDrawBendingSymbols(AcGiCommonDraw* draw);

 protected:
  // What the symbols take from the view. A bar-mark view answers for its drawn outline; the
  // base takes the view's own style, normal and outline ends.
  virtual const TRV_CRcStyle* getBendingSymbolStyle() const { return getRcStyle(); }
  virtual AcGeVector3d getBendingSymbolNormal() const { return normal(); }
  virtual Acad::ErrorStatus getBendingSymbolPoint(const AcGiCommonDraw* draw, int end, AcGePoint3d& point) const;
  // The curve parameter whose direction the side tick at the bar's end follows.
  virtual double getBendingSymbolEndParam() const { return 1.0; }
  // Called for an end whose direction is lost: a side tick cannot be drawn there. The base
  // keeps the symbol.
  virtual void dropBendingSymbol(int end) {}

 private:
  void cDrawBendingSymbolUp(AcGiCommonDraw* draw, const AcGePoint3d& point, double size) const;
  void cDrawBendingSymbolDown(AcGiCommonDraw* draw, const AcGePoint3d& point, double size) const;
  void cDrawBendingSymbolSide(AcGiCommonDraw* draw, const AcGePoint3d& point, double length, int atStart,
                              BendingSymbol kind);

  struct TextBlockLayout;
  void calcOffsets(AcGiCommonDraw* draw, AcGePoint3d* pts, const AcGePoint2d& labelExtent, double half,
                   const AcGePoint2d& frameSize) const;
  AcGeVector3d partOffset(const TRV_CTextBlockVecs& vecs, int part, const AcGeVector3d& normal, double f) const;
  void calcFramePart(TextBlockLayout& layout) const;
  AcGePoint2d calcNrDiamPart(TextBlockLayout& layout) const;
  AcGePoint2d calcDistPart(TextBlockLayout& layout, const AcGePoint2d& sizeNrDiam) const;
  AcGePoint2d calcTextPart(TextBlockLayout& layout, const AcGePoint2d& sizeNrDiam, const AcGePoint2d& sizeDist) const;
  void calcMultPart(TextBlockLayout& layout, const AcGePoint2d& sizeNrDiam, const AcGePoint2d& sizeText) const;
  void calcCommentPart(TextBlockLayout& layout, const AcGePoint2d& sizeNrDiam) const;
  AcGeVector3d getVecExtText(int turned, const AcGePoint2d& sizeNrDiam, const AcGePoint2d& sizeDist,
                             AcGePoint2d& sizeText) const;
  AcGeVector3d getVecExtMult(int turned, const AcGePoint2d& sizeNrDiam, const AcGePoint2d& sizeText,
                             AcGePoint2d& sizeMult) const;
  // The count and diameter of a pointer set of bars, which counts by running metres.
  CString getNrDiamStrPointer(int trailingBlank, const LayingLabelFacts& facts) const;
  // The spacing of a set of bars with the style's distance text; empty for other views.
  CString getStrDistLaying() const;
  // A laying whose multiplier the style writes at its count shows no multiplier part.
  bool multiplierAtCount(const TRV_CRcStyle* style) const;
  // The string of a part measured in its text element: (width, height of "L").
  AcGePoint2d measurePart(AcGiCommonDraw* draw, TRV_CRcEnums::TextName element, const char* text) const;
  AcGeVector3d labelAtAngleZero(const AcGiCommonDraw* draw, const AcGeVector3d& normal) const;
  int drawFramePart(AcGiCommonDraw* draw, const AcGePoint3d& point, const AcGeMatrix3d& textBlockSystem,
                    const AcGeVector3d& normal, const AcGeVector3d& textBlockXAxis, AcGeVector2d& labelOffset,
                    const CString& label, const AcGePoint2d& frameSize, double radius,
                    AcDbPolyline& frameOutline) const;
  // A one-line part centred on its point in its text element.
  int drawLinePart(AcGiCommonDraw* draw, TRV_CRcEnums::TextName element, const CString& text,
                   const AcGePoint3d& point, const AcGeVector3d& normal, const AcGeVector3d& xAxis) const;
  int drawCommentPart(AcGiCommonDraw* draw, const AcGePoint3d& point, const AcGeVector3d& normal,
                      const AcGeVector3d& xAxis) const;
  static TextBlockServices ms_TextBlockServices;

 public:

 protected:
  AcGePoint3d m_InsertPt;
  double m_Angle = 0.0;
  double m_AnglePoly = 0.0;
  ViewType m_ViewType;
  // Secondary-scale correction at the insert point; always > 0.
  double m_nmCorrection = 1.0;
  TRV_CVpDepData<TRV_CTextBlockVecs> m_TextBlockVecs;
  AcDbObjectIdArray m_AdditionsIdList;
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};
  TRV_CNBEnums::KindOfBlock m_KindOfBlock = TRV_CNBEnums::kNoBlock;
  // The owner given at construction; never filed.
  TRV_CRcBase* m_pRcBase = nullptr;
  // Set only by reading a copy filer's record.
  AcDbObjectId m_SourceId;
  int m_TransformYourself = 1;
  // The draw frame's state of the current drawing pass.
  int m_SelMarker = 0;
  double m_ViewportTBCorrection = 1.0;
  int m_WorldDrawActive = 0;
  int m_RedrawPending = 0;

 private:
  static FrameServices ms_FrameServices;
  static TRV_CViewObjectContextMenu* ms_pViewObjectContextMenu;
};

// The view part of the LIST output: insert point, angle, normal, secondary-scale
// correction and whether the view lies in a block.
TRV_REIN_API TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CViewObject& view);
