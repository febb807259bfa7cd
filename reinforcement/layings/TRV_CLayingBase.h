#pragma once
// The common base of the laying views (laying line, set-of-bars and single-bar views): the
// parent and children of a laying, held by id, the laying's part of their records, the bar
// counts and the entity operations handed to the companion application. The drawing comes
// with the views.
#include <set>
#include <vector>

#include "AcDbObjectId.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CNBEnums.h"
#include "TRV_CRcEnums.h"
#include "TRV_CViewObject.h"
#include "trv_rein_api.h"

class AcDbExtents;
class AcGiCommonDraw;
class AcGiWorldDraw;
class TRV_CBarMark;
class TRV_COStream;
class TRV_CRcSLView;
class TRV_CSpiralData;
struct TRV_CDblStr;

class TRV_REIN_API TRV_CLayingBase : public TRV_CViewObject {
 public:
  explicit TRV_CLayingBase(ViewType viewType = kUndefined);
  // The view object is built without owner; the bar mark is only remembered.
  TRV_CLayingBase(TRV_CBarMark* barMark, TRV_CNBEnums::KindOfBlock kind, ViewType viewType,
                  const AcGePoint3d& insert, double angle, double anglePoly);
  ~TRV_CLayingBase() override;

  // Appends the bars below this laying that lie in the extents; children up to the first
  // null id.
  virtual void barsInExtents(std::vector<TRV_CViewObject*>& result, const AcDbExtents& extents) const;
  // Adds the bars below this laying to the set; null ids are passed over.
  virtual void getAllBV1SB(std::set<const TRV_CViewObject*>& result) const;
  // The laying line's type; kUndefined without a laying line.
  TRV_CRcEnums::LayingType getLayingType() const override;
  // The laying line the view belongs to: the line itself or its ancestor; null when none
  // opens. The Nc form opens the ancestors for write.
  virtual const TRV_CRcSLView* getRcSLView() const;
  virtual TRV_CRcSLView* getRcSLViewNc();
  // The bar mark's diameter and material, or the laying line's own when there is no bar
  // mark; 0 and "" without a laying line.
  double getDiameter() const override;
  const CString& getMaterial() const override;
  // The laying line's symbol at the start (0) or end (1) of the bars; none without one.
  BendingSymbol getBendingSymbol(int end) const override;
  // The multiplier of the multiplier area at the laying's reference point: the insertion
  // point of the laying line's first set-of-bars view, or the view's own without a laying
  // line.
  virtual long getMulti() const;
  // Every group counts the same laying: the group plays no part.
  virtual double getRealMulti(const CString& group) const;
  // The parent view: the set-of-bars view of a single-bar view, the laying line of a
  // set-of-bars view; null when none opens. The Nc form opens it for write.
  const TRV_CViewObject* getParentView() const override { return getParent(); }
  TRV_CViewObject* getParentViewNc() override;
  // The laying line's parent opened for read as a bar mark; null when there is none.
  const TRV_CBarMark* getBarMark() const override;
  // The bar mark's real diameter, else the real diameter of the laying line's own; 0 without
  // either.
  virtual double getRealDiameter() const;
  // The bars below the laying: a null child counts one bar, a laying child its own bars, a
  // laying line that shows no text block none, any other child one. A laying line multiplies
  // by its multiplier (withMultiplier), a set-of-bars view by the multiplier area at its
  // insertion point (withMultiplierArea).
  double getRealNumberOfBars(int withMultiplierArea, int withMultiplier) const override;
  // Its laying line's and, for a set of bars, its own label facts; false without a laying line.
  bool getLayingLabelFacts(LayingLabelFacts& facts) const override;
  // The spiral data the laying draws with: its laying line's; null without one.
  virtual const TRV_CSpiralData* getSpiralData() const;
  // The same for a change: the bar mark that owns the data is opened for write first, so
  // that the change is recorded for undo.
  TRV_CSpiralData* getSpiralDataNc();
  // The laying has nothing left to show and may go.
  virtual int isToDelete() const;
  // Hands the arrow update down the tree while the reinforcement parameters ask for it.
  virtual void upDateArrowToBM();

  // ---- answers from the bar mark, else from the laying line ----
  const CString& getLabel() const override;
  const CString& getSubLabel() const override;
  const std::pair<CString, CString>& getLabelSubLabel() const override;
  // The index of the view in its parent laying's child list; -1 when the parent is no laying
  // view or does not hold the view.
  int getChildIndex() const override;
  TRV_CNBEnums::ShapeForm getShape() const;
  CString getShapeAsStr() const;
  // 1 for arrow, oblique-stroke and harp layings.
  int isLinearLaying() const;

  // ---- entity operations: the companion application decides; without it a laying view
  // refuses erase (105) and explode (159) and enables nothing ----
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  int infoEditMultiEnabled(const AcDbObjectIdArray& ids) const override;
  int trviExplodeEnabled() const override;

  // Writes the insertion point to the message stream.
  void list() const override;
  // The closing lines of a laying view's own listing: its style (with the companion), its
  // insertion point and its layer.
  void listStylePointAndLayer() const;

  // Saves the proxy graphics of the laying and of every laying below it, while the drawing
  // saves proxy graphics.
  void saveAsAllLaying(AcGiWorldDraw* draw, AcDb::SaveType saveType);
  // The arrow line from the laying line `line` towards pts[1]: pts[0] moves onto the line
  // (flag 0: onto its first crossing, else pts[1]; flag not 0: the crossing, else it stays)
  // and pts[1] to at most maxLength from it. Nothing is drawn for an unset start or a
  // laying line without text block; while dragging (flag 0) the companion draws instead.
  void cDrawArrows(AcGiCommonDraw* draw, AcGePoint3d* pts, const AcDbPolyline& line, int flag,
                   double maxLength) const;

  // ---- the laying's shifts of its text block (TRV_CLayingBase_draw.cpp) ----
  // Above the line for a set labelled in its middle and a laying line of several sets; a
  // harp group of several beside its bars; nothing for other layings or without laying line.
  AcGeVector3d calcOffsetsLaying(AcGiCommonDraw* draw, const AcGePoint2d& labelExtent, double half,
                                 const AcGePoint2d& frameSize) const override;
  // A set of bars: left of a laying line of several sets, else by the style's offset towards
  // its connection.
  void correctPtFrame(AcGiCommonDraw* draw, double half, AcGePoint3d& p) const override;
  void offsetLeftRight(AcGePoint3d* pts, AcGiCommonDraw* draw) const override;

  // ---- per-drawing sets offered to the companion application ----
  // Views to erase: the module never fills the list. A view enters the list of its own
  // drawing and leaves it when it is destroyed.
  static void addToEraseList(TRV_CViewObject* view);
  static int containEraseList(const TRV_CViewObject* view);
  static void clearEraseList();
  static const std::set<TRV_CViewObject*>& getEraseList();
  // The diameter and material pairs of laying lines read from a file whose bending-roll
  // diameter may be missing; kept apart from the bar marks' set.
  static void addMissingDBR(const TRV_CDblStr& entry);
  static const std::set<TRV_CDblStr>& getMissingDBR();

  // A child asked for a redraw: the request climbs the tree up to the bar mark.
  void redrawParent();
  int getNoChildRedraw() const { return m_NoChildRedraw; }
  // Changed from const code: the flag is display state, not data.
  void setNoChildRedraw(int redraw) const { m_NoChildRedraw = redraw; }
  int getTransChildFlag() const { return m_TransformChildren; }
  void setTransChildFlag() { m_TransformChildren = 1; }
  void deleteTransChildFlag() { m_TransformChildren = 0; }

  // ---- the laying's record part, filed after the view-object part ----
  // The readers hand back the version the view-object part read; a newer record stops as a
  // proxy before the laying's part. Records before 200 have no laying part.
  Acad::ErrorStatus dwgOutFieldsRc(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dwgInFieldsRc(AcDbDwgFiler* filer, long& version);
  Acad::ErrorStatus dxfOutFieldsRc(AcDbDxfFiler* filer, const char* subclassName) const;
  Acad::ErrorStatus dxfInFieldsRc(AcDbDxfFiler* filer, const char* subclassName, long& version);

  int getNrOfChildren() const { return m_ChildIdList.length(); }
  const AcDbObjectIdArray& getChildIds() const { return m_ChildIdList; }
  AcDbObjectIdArray& getChildIdsNc() { return m_ChildIdList; }
  const AcDbObjectIdArray* getChildIdList() const override { return &m_ChildIdList; }
  void removeAllChildren() { m_ChildIdList.setLogicalLength(0); }
  const AcDbObjectId& getParentId() const { return m_ParentId; }
  // Used while objects are built or converted: no write check.
  void setParentIdDBX(const AcDbObjectId& id) { m_ParentId = id; }
  // Child i opened for read (not erased) as a laying view; null for an index outside the
  // list, a null id or another class.
  const TRV_CLayingBase* getChildNr(int i) const;
  // The parent opened for read (not erased) when it is a laying view; null for a bar mark.
  const TRV_CLayingBase* getParent() const;

  // The laying's invariants and, in turn, those of its laying children; raises the assertion
  // box for each that fails.
  void check() const;

 protected:
  // The number of child ids the record files: all of them, unless a view keeps trailing
  // place holders that need no filing.
  virtual int filedChildCount() const { return m_ChildIdList.length(); }
  // Whether the record may leave a tail of the list unfiled (null place holders); for any
  // other view a list length beyond the ids filed is damage, since no writer makes one.
  virtual bool leavesTailUnfiled() const { return false; }

  // ---- grips and stretch points the companion application gives; without it there are
  // none and nothing moves ----
  // The grip (flag 0) or stretch (flag 1) points the companion gives.
  Acad::ErrorStatus getGripStretchPoints(AcGePoint3dArray& points, int flag) const;
  // Moves them through the companion; a zero offset on a view that is not new moves nothing.
  Acad::ErrorStatus moveGripStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset, int flag);
  // The entity operations built on them for the bar and set-of-bars views: a failure inside
  // the companion is reported once and answered with eNotApplicable. The grip points become
  // grips; the stretch points the companion appends are carried into the drawing's scale.
  Acad::ErrorStatus companionGrips(AcDbGripDataPtrArray& grips) const;
  Acad::ErrorStatus companionStretchPoints(AcGePoint3dArray& points) const;
  // The grip application data name the grips to move.
  Acad::ErrorStatus companionMoveGrips(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset);

  AcDbObjectId m_ParentId;
  AcDbObjectIdArray m_ChildIdList;
  // The ids the record filed when last read from a file (-1: not read so): a view that cannot
  // tell its laying type files its list again as it came.
  int m_ChildIdsFiledOnRead = -1;

 private:
  template <class Io, class View>
  static void layingFields(Io& io, View& view);
  void checkLaying() const;
  void checkChildren() const;
  // The multiplier of the multiplier area at a point of the WCS.
  long multiplierAt(AcGePoint3d point) const;

  // The pieces of an arrow line: the segments between the bars of a section set along its
  // first arrow, else the line itself.
  void drawArrowLine(AcGiCommonDraw* draw, const AcGePoint3d* pts, bool crossed, int flag) const;

  // The bar mark the view was built for; never filed, never read back.
  TRV_CBarMark* m_pBarMark = nullptr;
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};
  mutable int m_NoChildRedraw = 1;
  int m_TransformChildren = 0;
};

// What list writes of a laying view: the insertion point.
TRV_REIN_API TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CLayingBase& view);
