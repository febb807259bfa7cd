#pragma once
// The bar mark: the position of one bar type in a drawing (label, material, diameter, shape
// with hooks and dimension data, additional bars, bending-roll radius, spiral, running-metre
// and stirrup-mesh data). It has no graphics of its own; its views (bar-mark views) and
// children (laying views) show it. The per-drawing class state is in TRV_CBarMark_state.cpp,
// the records in TRV_CBarMark_record.cpp.
#include <cfloat>
#include <map>
#include <set>
#include <vector>

#include "AcArray.h"
#include "AcDbObjectId.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CExDimAdds.h"
#include "TRV_CExGeoAdds.h"
#include "TRV_CMeshBarBase.h"
#include "TRV_CNBEnums.h"
#include "TRV_CRcBase.h"
#include "trv_rein_api.h"

class AcDbPolyline;
class AcGiCommonDraw;
class TRV_CBarMark2ARX;
class TRV_CRcBMStVar;
class TRV_CRcStyle;
class TRV_CRcBMView;
class TRV_CRcSLView;
class TRV_CSpiralData;

class TRV_REIN_API TRV_CBarMark : public TRV_CRcBase, public TRV_CMeshBarBase {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CBarMark);

  // The float maximum held in a double: -kUnset marks an unset length.
  static constexpr double kUnset = -static_cast<double>(FLT_MAX);
  // The form of a mark whose shape is not set.
  static constexpr TRV_CNBEnums::ShapeForm kNoShape = static_cast<TRV_CNBEnums::ShapeForm>(10);

  explicit TRV_CBarMark(const TRV_CExGeoAdds& geo = TRV_CExGeoAdds(),
                        const TRV_CExDimAdds& dim = TRV_CExDimAdds(), double bendAngle = 0.0,
                        const CString& material = CString(), const CString& comment = CString(),
                        short addNumber = 0, TRV_CNBEnums::KindOfBlock kind = TRV_CNBEnums::kNoBlock,
                        TRV_CRcBMStVar* table = nullptr, double bendingRadius = kUnset);
  ~TRV_CBarMark() override;
  TRV_CBarMark(const TRV_CBarMark&) = delete;
  TRV_CBarMark& operator=(const TRV_CBarMark&) = delete;

  // ---- members ----

  const CString& getLabel() const override { return m_LabelSubLabel.first; }
  CString& getLabelNc() { return m_LabelSubLabel.first; }
  const TRV_LabelPair& getLabelSubLabel() const { return m_LabelSubLabel; }
  TRV_LabelPair& getLabelSubLabelNc() { return m_LabelSubLabel; }
  const CString& getSubLabel() const { return m_LabelSubLabel.second; }
  CString& getSubLabelNc() { return m_LabelSubLabel.second; }
  // Both strings are trimmed on both sides.
  void setLabelSubLabel(const TRV_LabelPair& label);

  const TRV_CExGeoAdds& getGeoData() const { return m_GeoData; }
  TRV_CExGeoAdds& getGeoDataNc() { return m_GeoData; }
  const TRV_CExDimAdds& getDimData() const { return m_DimData; }
  TRV_CExDimAdds& getDimDataNc() { return m_DimData; }
  const TRV_CHookValues& getHookValues() const { return m_GeoData.getHookValues(); }
  TRV_CHookValues& getHookValuesNc() { return m_GeoData.getHookValuesNc(); }
  TRV_CNBEnums::ShapeForm getShape() const { return m_GeoData.getShape(); }
  const AcDbObjectId& getStVarId() const { return m_StVarId; }

  const CString& getMaterial() const override { return m_Material; }
  virtual const CString& getComment() const { return m_Comment; }
  const CString& getGroup() const { return m_Group; }
  Adesk::Boolean getDisplayComment() const { return m_bDisplayComment; }
  Adesk::Boolean getShowInBendinglist() const { return m_bShowInBendinglist; }
  Adesk::Int16 getAddNumber() const { return m_AddNumber; }
  double getBendAngle() const { return m_BendAngle; }
  double getVE_LL() const { return m_VELapLength; }
  double getVECurrentMeter() const { return m_VECurrentMeter; }
  double getBendingRadius() const { return m_BendingRadius; }
  double get3DBarRotationX() const { return m_RotateXAxis; }
  double get3DBarRotationY() const { return m_RotateYAxis; }
  const TRV_CSpiralData* getSpiralData() const { return m_pSpiralData; }

  const CString& getSMType() const { return m_SMType; }
  const CString& getSMText() const { return m_SMText; }
  Adesk::Boolean getSMLong() const { return m_SMLong; }
  double getSMLength() const { return m_SMLength; }
  void setSMTypeDBX(const CString& type);
  void setSMText(const CString& text);
  // No undo recording: these two assign without asserting write access.
  void setSMLongDBX(Adesk::Boolean lengthwise) { m_SMLong = lengthwise; }
  void setSMLength(double length) { m_SMLength = length; }
  int isAStirrup() const { return m_SMType.IsEmpty() ? 0 : 1; }
  // The type with its "-B" (lengthwise) or "-BT" ending.
  CString getSMTypeNoNaked() const;
  // The type without its "-B" or "-BT" ending.
  CString getNakedType() const;

  // The radius is asked for again.
  void deleteBendingRadius() { m_BendingRadius = kUnset; }
  void removeAllChildren() { m_ChildIdList.setLogicalLength(0); }

  // The bar diameter in millimetres.
  double getDiameter() const override { return m_GeoData.getStDiam(); }
  // The bending-roll radius: the companion's radius for an unknown one, never below 0. The
  // bending-diameter labels of the views are not counted yet.
  double getDBR();

  // The position interface: the mark itself, an extract.
  const TRV_CBarMark* getBarMark() const { return this; }
  TRV_CBarMark* getBarMarkNc() { return this; }
  int isExtract() const override { return 1; }

  // The consistency test: runs whatever the check switch held and leaves it on.
  void check() const;

  // ---- lengths, bending-roll diameter and texts (TRV_CBarMark_lengths.cpp) ----
  // Lengths are metres. A null round step means no rounding; a step rounds with trv_round1.

  // 0 for a stirrup-mesh mark, else the real diameter of the nominal one (mm).
  double getRealDiameter() const override;
  // The name of the shape form.
  CString getShapeAsStr() const override;
  // The radius at hooks: for B1, B2 and 51 the bending-roll radius, for the other forms the
  // stored radius as it stands (unset stays negative without the companion). An unknown
  // radius is asked of the companion once and kept.
  double getDBRHook();
  // "-": the factor of a bending-diameter label of the original view is not counted yet.
  CString getBendingDiam() const;
  // The mark's running-metre addition, or the drawing's when the mark has none (a negative
  // value); never unset. The record keeps the mark's own value as it is.
  double getVECPRMAddition() const;
  // The bar length: 0 for an erased mark or one without views. With `round` the result is a
  // multiple of the drawing's step for the form (B1, B3, D1 or the rest). The length is taken
  // from `view`, or view 0 when none is given.
  double getLengthInM(const AcGiCommonDraw* draw, bool round, const TRV_CRcBMView* view = nullptr);
  // getLengthInM in the style's unit, whose name goes to unitText; a mark with a variable-
  // length table shows the style's table text with the unit or in its place.
  double getLengthInUnit(const TRV_CRcStyle* style, CString& unitText, const AcGiCommonDraw* draw, bool round);
  // The developed length of a spiral (0 without spiral data), of an E3 and of a free 3D bar.
  double getTotalSpiralLength(const double* roundStep) const;
  double getE3Length(const double* roundStep) const;
  double get3DLength(const double* roundStep) const;
  // The diameter of the first bend of a spiral or an E3 (after a start hook); 0 for other
  // forms and without an original view. arcLength, when given, gets that arc's length.
  double getSpiralDiameter(double* arcLength = nullptr) const;
  // Leg `leg` of the original view (0 without one); a VE view has one leg, its running metres.
  double getLegLength(int leg, int withHooks, const double* roundStep) const;
  // The leg dimensions of the bending schedule from the original view, one per leg; answers
  // their number (0 without an original view).
  int calcDimArray(AcArray<double>& legs) const;
  // The running metres of the VE layings rounded up to whole maximum VE bar lengths; from a
  // drawing whose marks are older than 807 a positive sum brings a hint once per drawing.
  // A sum not above GL_EPS gives the mark's own running metres.
  double roundVESum(double sum) const;
  // The mark's running metres: without running-metre frames in the working drawing its own
  // m_VECurrentMeter; else the sum over its laying lines of arrow, pointer, harp and S1 types,
  // rounded by roundVESum. flag (set to 0 first) and lengths pass to each laying's getVE_CM.
  // Kept with the layings (TRV_CBarMark_layings.cpp), which the bar marks do not see.
  double getVE_CM(int* flag, std::map<double, int>* lengths) const;
  // The bar counts written above the mark's bending entry, appended to text: counts of 3, 5
  // and 5 give "3+2*5="; a single count without multiplier gives nothing. Each laying line
  // that shows its number of bars counts once per unit of its multiplier (area factor times
  // its own) while it shows its text block. Kept with the layings as getVE_CM is.
  void getSumDemerge(CString& text) const;
  // The spiral's pitch, windings and the E3 lap as the view's style writes them; empty
  // without an original view, its style or spiral data.
  CString getPitchText() const;
  CString getWindingText() const;
  CString getE3LapText() const;
  // The real number of bars of the group, with multiplier areas and multipliers.
  double getRealMulti(const CString& group) const;
  // Set once the VE hint has been shown in the working drawing.
  static int getVENoticeShown();
  static void setVENoticeShown(int shown);

  // ---- views, children and position registration (TRV_CBarMark_views.cpp; the children
  // are opened in layings/TRV_CBarMark_layings.cpp, which the bar marks do not see) ----

  // Opens the mark and the view for write, points the view to the mark and appends the
  // view's id to the view list (again when it is there). Answers the new number of views.
  int addViewDBX(TRV_CRcBMView* view);
  // The same for a laying line, which gets the mark as its parent; the children are to be
  // redrawn. Answers the new number of children.
  int addChildDBX(TRV_CRcSLView* laying);
  // Child i opened for read / write (not erased) when it is a laying line; else null.
  const TRV_CRcSLView* getChildNr(int index) const;
  TRV_CRcSLView* getChildNrNc(int index);

  // The original bar-mark view: the first view of the list (null ids skipped) that opens
  // and whose view type is kOrig_BM or kVE_BM; null when there is none.
  const TRV_CRcBMView* getBMOrig() const;
  TRV_CRcBMView* getBMOrigNc();
  // 1 when some view is a copy.
  int existACopy() const;
  // The polyline of the original view, else of the first copy, else of the last view; a
  // mark without a view that opens leaves out as it is and answers eNotApplicable.
  Acad::ErrorStatus copyShape2Poly(AcDbPolyline& out) const;
  // The vertex count of view 0; 0 when it does not open.
  int getNumVerts() const;
  // The first and last vertex of the bar without its hooks.
  int getStartVert() const;
  int getEndVert() const;
  int getNrOfHooks() const { return m_GeoData.getNrOfHooks(); }
  // Spiral forms only: the first laying child with children of its own whose view type is
  // kSpiral; null otherwise. The Nc form opens it for write.
  const TRV_CRcSLView* getSpiralChild() const;
  TRV_CRcSLView* getSpiralChildNc();
  // The number of laying children of laying type 9; -1 as soon as a child does not open as
  // a laying line (an erased one included).
  int getNrSpiralChildren() const;
  // The variable-length bar table; null for a null id. The Nc form clears an id that does
  // not lead to a table.
  const TRV_CRcBMStVar* getStVar() const;
  TRV_CRcBMStVar* getStVarNc();

  // ---- variable-length table ----
  // The additional bars: the mark's own plus those of its table's rows.
  long getAllAddNumber() const;

  void getAllBV1SB(std::set<const TRV_CViewObject*>& result) const override;
  void barsInExtents(std::vector<TRV_CViewObject*>& result, const AcDbExtents& extents) const override;
  // 1 when the mark has no views and is not erased.
  int isToDelete() const override;

  // This mark takes over every view of the other, which is erased (or queued for redraw
  // when it cannot be). With flag set the other's original view is erased instead.
  void getAllViewsFrom(TRV_CBarMark* other, int flag);
  // Keeps the mark registered under its label: 1, or 0 when it was merged into the
  // stirrup-mesh mark registered first under its label (flag set).
  int correctPM(int flag);
  // A stirrup-mesh mark: appends the laid meshes registered after it under its label and
  // answers 1; any other mark answers 0 and leaves the vector as it is.
  int getAllMeshPlaced(std::vector<TRV_CMeshPlaced*>& result) const;
  // Whether the mark is laid: by its children, or for a stirrup-mesh mark by a laid mesh of
  // its label whose mesh field is shown.
  int getSMLayed() const;

  // ---- display, erase and host operations (TRV_CBarMark_host.cpp) ----

  // False, so that the host asks each viewport; true only after an exception.
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;
  // Draws nothing: registers the mark, redraws what depends on it, and erases a mark that
  // lost all its views.
  void commonDraw(AcGiCommonDraw* draw);
  void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;
  // Keeps the position managers in step during UNDO/REDO, then asks the companion; without
  // it only a mark without views may go (it erases itself).
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  // A mark relabelled while open for write (by a command, or by UNDO reading its record
  // back) moves in the bar-mark manager with its label.
  Acad::ErrorStatus subClose() override;
  Acad::ErrorStatus audit(AcDbAuditInfo* info) override;
  void list() const override;
  // Without the companion's view interface nothing is cloned.
  Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                              Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  Acad::ErrorStatus wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  Acad::ErrorStatus getClassID(CLSID* classId) const override;

  // ---- records ----

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // ---- per-drawing class state (values of the working drawing) ----

  using MarkSet = std::set<TRV_CBarMark*>;
  static void addCollected4Redraw(const TRV_CBarMark* mark);
  static void clearCollected4Redraw();
  static const MarkSet& getCollected4Redraw();
  static void addCollected4Reestablish(const TRV_CBarMark* mark);
  static void clearCollected4Reestablish();
  static const MarkSet& getCollected4Reestablish();
  static void addCollected4ExtractFromBlock(const TRV_CBarMark* mark);
  static void removeCollected4ExtractFromBlock(const TRV_CBarMark* mark);
  static void clearCollected4ExtractFromBlock();
  static const MarkSet& getCollected4ExtractFromBlock();
  // Marks read from records older than 106, whose stirrups the companion converts.
  static const MarkSet& getSetOfStirrup105();
  static void clearSetOfStirrup105();

  // The version of the last bar-mark record read in the drawing; -1 before any.
  static long getDWGVersionNumber();
  // The spiral template that the next spiral mark's construction takes over.
  static TRV_CSpiralData*& getStaticSpiralData();
  static bool getCalculateNewTopPosition();
  static void clearCalculateNewTopPosition();
  static bool getCopyAndChangeAreaActive();
  static void setCopyAndChangeAreaActive(bool active);
  static bool getGridToBeRedrawnRC();
  static void setGridToBeRedrawnRC(bool redraw);
  static bool getGridToBeRedrawnSM();
  static void setGridToBeRedrawnSM(bool redraw);
  static int getAskForLike();
  static void setAskForLike(int ask);
  static int getLongInfo();
  static void setLongInfo(int longInfo);
  static int getBGFM();
  static void setBGFM(int value);

  // The companion application's bar-mark interface; null while none is installed. Only the
  // companion application sets it; the module never owns it.
  static TRV_CBarMark2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CBarMark2ARX* protExt) { ms_pProtExt = protExt; }

  // ---- hooks of the bar-mark position manager ----

  static TRV_LabelPair nextPos(const TRV_LabelPair& pair);
  static TRV_LabelPair firstPos(const CString& subLabel);
  // A strict order of label pairs.
  static bool posSort(const TRV_LabelPair& a, const TRV_LabelPair& b);
  // The greatest label changed: the top position is to be computed anew.
  static void newGreatest();
  static void destroyPM();
  static CString msg4Empty();

  // ---- comparison (TRV_CBarMark_compare.cpp) ----

  // operator== (this, other): the label itself is not compared.
  int equal(const TRV_CBarMark& other) const;
  // A stirrup-mesh mark against a laid stirrup mesh: sub-label, mesh type and size within the
  // mesh tolerances. Without the companion, or for a mesh of another drawing, every laid
  // stirrup mesh is equal.
  int equal(const TRV_CMeshPlaced& placed) const;
  // Likeness is the companion's to decide; 0 without it (and for a mesh that is no stirrup).
  int like(const TRV_CBarMark& other, int n) const;
  int like(const TRV_CMeshPlaced& placed, int n) const;
  // This mark takes over src's label pair, geometry and dimension additions, material and,
  // placed on each of its own views, src's first view's shape.
  void makeLike(const TRV_CBarMark& src);
  // One tolerance per segment of view 0: the mid tolerance, the end one for the first and
  // last straight segment next to the hooks (equality or similarity values of the drawing).
  void setTolerances4Compare(AcArray<double>& tols, int equalMode) const;

 private:
  struct Record;
  friend struct Record;
  void takeSpiralTemplate();
  void readEffects(AcDbDwgFiler* filer, long version);
  // Kept by the readers for the working drawing.
  static void setDWGVersionNumber(long version);
  static void addSetOfStirrup105(TRV_CBarMark* mark);

  TRV_LabelPair m_LabelSubLabel;
  TRV_CExGeoAdds m_GeoData;
  TRV_CExDimAdds m_DimData;
  AcDbObjectId m_StVarId;
  CString m_Material;
  CString m_Comment;
  Adesk::Boolean m_bDisplayComment = Adesk::kFalse;
  Adesk::Boolean m_bShowInBendinglist = Adesk::kTrue;
  Adesk::Int16 m_AddNumber = 0;
  double m_VECurrentMeter = kUnset;
  double m_VELapLength = kUnset;
  double m_VECPRMAddition = kUnset;
  double m_BendingRadius = kUnset;
  double m_BendAngle = 0.0;
  TRV_CSpiralData* m_pSpiralData = nullptr;
  CString m_Group;
  CString m_SMType;
  CString m_SMText;
  Adesk::Boolean m_SMLong = Adesk::kFalse;
  double m_SMLength = kUnset;
  double m_RotateXAxis = 0.0;
  double m_RotateYAxis = 0.0;
  char m_MarkReserved = 0;
  TRV_CBinBlock<1> m_MarkReservedBlock{&m_MarkReserved};

  // The exported name of the module-wide companion interface (TRV_CModuleState).
  static TRV_CBarMark2ARX*& ms_pProtExt;

  friend struct TRV_CBarMarkFields;
};

// Takes the mark out of the position manager it is registered in by its kind (stirrup mesh
// or ordinary).
TRV_REIN_API void trv_RemoveFromPositionManagement(const TRV_CBarMark& mark);
// The dump that list writes.
TRV_REIN_API TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CBarMark& mark);

// ---- comparison (TRV_CBarMark_compare.cpp) ----
class AcGePolyline3d;
// 1 when the marks describe the same bar: sub-label, bar data and shape, in a fixed order of
// tests; two marks of different drawings are equal.
TRV_REIN_API int operator==(const TRV_CBarMark& a, const TRV_CBarMark& b);
// 1 when the plane shapes agree segment by segment within a's tolerances, b also tried
// reversed and mirrored; both in b's secondary scale.
TRV_REIN_API int compare2DShapes(const TRV_CBarMark& a, const TRV_CBarMark& b, int equalMode);
// 1 when the free 3D bars of the original views agree, each aligned with the world first.
TRV_REIN_API int compare3DShapes(const TRV_CBarMark& a, const TRV_CBarMark& b, int equalMode);
// 1 when both 3D polylines agree segment by segment (ends and lengths within tols[i]); flag
// is neither read nor written.
TRV_REIN_API int compare3DPoly(const AcGePolyline3d& pa, const AcGePolyline3d& pb, const AcArray<double>& tols,
                               bool& flag);
