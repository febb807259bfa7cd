#pragma once
// A laid mesh: one sheet of a mesh row. It is a position like a bar mark and is reached
// through its row and the row's mesh field.
#include <cfloat>
#include <cstdint>
#include <list>
#include <set>
#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "AcGeVector2d.h"
#include "AcGeVector3d.h"
#include "BV3CutMark.h"
#include "AcGeArrays.h"
#include "AcadStatus.h"
#include "TRV_CNBEnums.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CMeshBarBase.h"
#include "TRV_CMeshRwPlData.h"
#include "TRV_CTextBlockVecs.h"
#include "TRV_CVpDepData.h"
#include "trv_rein_api.h"

class AcDbCurve;
class AcDbPolyline;
class AcGiCommonDraw;
class TRV_CAcMeshField;
class TRV_CBarMark;
class TRV_CDrawingMesh;
struct TRV_CPtsDiam;
class TRV_COStream;
class TRV_CExtractAdds;
class TRV_CMesh;
class TRV_CMeshRow;
class TRV_CMeshStyle;

class TRV_REIN_API TRV_CMeshPlaced : public TRV_CMeshBarBase {
 public:
  TRV_CMeshPlaced();
  // The own mesh type is copied deeply.
  TRV_CMeshPlaced(const TRV_CMeshPlaced& other);
  TRV_CMeshPlaced& operator=(const TRV_CMeshPlaced& other);
  ~TRV_CMeshPlaced() override;

  const TRV_LabelPair& getLabelSubLabel() const { return m_LabelSubLabel; }
  const CString& getLabel() const { return m_LabelSubLabel.first; }
  const CString& getSubLabel() const { return m_LabelSubLabel.second; }
  // Marks the owning field as modified first; both strings are trimmed. A sheet registered
  // under its old label leaves the numbering (its next drawing registers it again), so the
  // numbering never keeps it under a label it no longer carries.
  void setLabelSubLabel(const TRV_LabelPair& label);
  int isExtract() const override { return 0; }

  const TRV_CMeshRow* getMeshRow() const { return m_pMeshRow; }
  TRV_CMeshRow* getMeshRowNc() { return m_pMeshRow; }
  void setMeshRow(TRV_CMeshRow* row) { m_pMeshRow = row; }

  // The mesh field that owns the sheet, through its row; null for a sheet without a row or
  // a row without a field.
  const TRV_CAcMeshField* getMeshField() const;
  TRV_CAcMeshField* getMeshFieldNc();
  // The sheet's own mesh type when it has one, else its field's; null when it has neither.
  const TRV_CMesh* getMesh() const;
  TRV_CMesh* getMeshNc();
  // Takes ownership of the sheet's own mesh type; null returns to the row's.
  void setOwnMesh(TRV_CMesh* mesh);
  // The mesh style of the owning field (its run-time pointer; null also without a field).
  const TRV_CMeshStyle* getMS() const;

  // Non-zero when the owning field is a stirrup mesh; 0 without a field.
  int isAStirrup() const;
  // The owning field's values; neutral ones (0, the Z axis, view 0, no block, null) without
  // a field.
  double getAngle() const;
  AcGeVector3d getNormal() const;
  TRV_CNBEnums::MeshView getMeshView() const;
  int getSideView() const;
  double getNmCorrect() const;
  int kindOfBlock() const;
  const TRV_CExtractAdds* getExtractAdds() const;
  // The owning field's id; the null id without one.
  AcDbObjectId objectId() const;
  // Per working drawing, for the companion application; the destructor resets it.
  static int getAskForLike();
  static void setAskForLike(int ask);
  // The mesh type's name; a stirrup sheet's without its "-B" or "-BT" ending.
  CString getNakedType() const;

  // ---- where the sheet lies (TRV_CMeshPlaced_geometry.cpp) ----
  // Corner 0: the field's insert point moved by the row's and the sheet's offsets, scaled
  // and turned with the field. Without a field the offsets alone.
  AcGePoint3d getInsertPt() const;
  // Corner k (0 to 3; 1 along the length, 2 along the width); any other k the insert
  // point. A stirrup sheet shown cut to its shown length uses that length on one edge.
  AcGePoint3d getCornerPt(TRV_CNBEnums::CornerPT k) const;
  // The cut marks where the extract's views and the field's MPOS mesh lines cross MPOS
  // arrow arrowIndex; answers 0.
  int cDrawMPOSCutMarker(AcGiCommonDraw* draw, const AcDbPolyline& arrow, const TRV_CBarMark* extract,
                         int arrowIndex) const;
  // One cut mark where the curve crosses the arrow: 1, or 0 without a curve.
  int cDrawMPOSCutMarker2(AcGiCommonDraw* draw, const AcDbPolyline& arrow, const AcDbCurve* curve,
                          const AcGePoint3d& cut, std::vector<BV3CutMark>& oldMarks,
                          std::vector<BV3CutMark>& newMarks, const AcGeVector3d& xAxis, int index) const;

  // ---- drawing (TRV_CMeshPlaced_draw.cpp) ----
  // Fills the closed 5-point outline (corners 0, 2, 3, 1, 0), the label direction and the
  // 2-point diagonal; answers the label block's insert point (the origin while the field draws
  // for the polygon dialog).
  AcGePoint3d getPtsMesh(AcGePoint3d* outline, AcGeVector3d& dir, AcGePoint3d* diagonal,
                         const AcGiCommonDraw* draw) const;
  // Appends the lap-length points of the sheet. eOk.
  Acad::ErrorStatus osnapNode(AcGePoint3dArray& pts) const;
  // 1 when the sheet is smaller than a polygonal field's sheets may be.
  int tooSmall4Poly() const;
  // 1 when the sheet draws its bars in a plan view.
  int singleBarsDrawn() const;
  // The sheet alone (type 0; a negates a side view's count) or inside its drawn row (type 1:
  // a lap text, b not the first sheet, c not the last). A sheet whose label is not among a
  // non-empty set of visible labels draws nothing and answers 0.
  int commonDraw(AcGiCommonDraw* draw, int type, int a, int b, int c) const;
  int cDrawSingleMesh(AcGiCommonDraw* draw) const;
  // 1 when the label line finds no place.
  int cDrawSingleMeshSV(AcGiCommonDraw* draw, int negate) const;
  int cDrawMPOS(AcGiCommonDraw* draw) const;
  int cDrawMeshInRow(AcGiCommonDraw* draw, int lapText, int notFirst, int notLast) const;
  // ---- single bars (trv_meshsinglebars.cpp) ----
  int cDrawDrawingMeshBars(AcGiCommonDraw* draw) const;
  // Draws the sheet's bars, or only collects them into bars without a draw context. 1.
  int cDrawSingleBars(AcGiCommonDraw* draw, std::list<TRV_CPtsDiam>* bars) const;
  // The bars of a list-mesh sheet in world coordinates.
  void getEndPointsLima(std::list<TRV_CPtsDiam>& bars, TRV_CDrawingMesh* drawingMesh, int mode) const;
  // ---- stored values and the record ----
  int getMulti() const { return m_Multiplicator; }
  const CString& getText() const { return m_Text; }
  int getDrawBars() const { return m_DrawBars; }
  double getShownAngle() const { return m_ShownAngle; }
  double getShownLength() const { return m_ShownLength; }
  void setShownLength(double length) { m_ShownLength = length; }
  short getShownIndex() const { return m_ShownIndex; }
  void setShownIndex(short index) { m_ShownIndex = index; }
  // The selection marker the sheet was drawn under last; set while drawing, not filed.
  Adesk::Int32 getGSMarker() const { return m_GSMarker; }
  void setGSMarker(long marker) const { m_GSMarker = static_cast<Adesk::Int32>(marker); }
  // 1 until the sheet is drawn for the first time; not filed, not copied.
  int getNotDrawnTillNow() const { return m_NotDrawnTillNow; }
  void setNotDrawnTillNow(int notDrawn) { m_NotDrawnTillNow = notDrawn; }
  // Whether the sheet has a mesh type of its own instead of its field's.
  int hasOwnMesh() const { return m_pMesh != nullptr ? 1 : 0; }
  // Per-viewport maps keyed by viewport id, the null id standing for every viewport: by draw
  // context (the viewport it draws through, or the shared entry while labels are not kept
  // per viewport) or by id. A missing entry starts as a copy of the first.
  const TRV_CVpDepData<TRV_CMeshRwPlData>& getPlDataMap() const { return m_PlData; }
  const TRV_CVpDepData<TRV_CTextBlockVecs>& getTextBlockVecsMap() const { return m_TextBlockVecs; }
  TRV_CVpDepData<TRV_CMeshRwPlData>& getPlDataMapNc() { return m_PlData; }
  TRV_CVpDepData<TRV_CTextBlockVecs>& getTextBlockVecsMapNc() { return m_TextBlockVecs; }
  const TRV_CMeshRwPlData& getPlData(const AcGiCommonDraw* draw) const { return m_PlData.getData(draw); }
  TRV_CMeshRwPlData& getPlDataNc(const AcGiCommonDraw* draw) { return m_PlData.getDataNc(draw); }
  const TRV_CMeshRwPlData& getPlDataId(const AcDbObjectId& id) const { return m_PlData.getDataId(id); }
  TRV_CMeshRwPlData& getPlDataIdNc(const AcDbObjectId& id = AcDbObjectId::kNull) { return m_PlData.getDataIdNc(id); }
  // The entry the lookup by draw context gives for no draw context.
  const TRV_CMeshRwPlData& getPlDataId() const { return m_PlData.getData(nullptr); }
  const TRV_CTextBlockVecs& getTextBlockVecs(const AcGiCommonDraw* draw) const { return m_TextBlockVecs.getData(draw); }
  TRV_CTextBlockVecs& getTextBlockVecsNc(const AcGiCommonDraw* draw) { return m_TextBlockVecs.getDataNc(draw); }
  TRV_CTextBlockVecs& getTextBlockVecsIdNc(const AcDbObjectId& id = AcDbObjectId::kNull) {
    return m_TextBlockVecs.getDataIdNc(id);
  }
  // A sub-record of the row's record; version is the mesh field's (at most 807). The
  // readers store the row; a version that lacks an item keeps its default.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, TRV_CMeshRow* row, long& version);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, TRV_CMeshRow* row, long& version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
  // Raises the assertion box per broken invariant; an empty sheet (no size, count -1, no
  // label, no text) is not tested.
  void check() const;

  // Sheets at the field's edge are cut shorter than their mesh type: their real size.
  double getRealLength() const { return m_RealLength; }
  double getRealWidth() const { return m_RealWidth; }
  const AcGeVector2d& getDisplacement() const { return m_Displacement; }
  // Sets each value whose pointer is not null: a changed size takes the sheet out of the
  // numbering (its label must be found anew); the label values go to the entry for no draw
  // context. Answers eOk.
  Acad::ErrorStatus initGeoPL(const AcGeVector2d* disp, const double* length, const double* width,
                              const double* locationMB = nullptr, const double* distLabel = nullptr,
                              const double* locationDist = nullptr, const double* locationAngle = nullptr);
  // Takes the size when the sheet has it already (1) or when it lies within the similarity
  // tolerances of the mesh numbering (1); else 0 and the size stays.
  int minimalChangeSize(double length, double width);
  // Takes the other's real size.
  void makeEqual(const TRV_CMeshPlaced& other);
  void makeLike(const TRV_CMeshPlaced& other);
  // Equal sheets share a label. May grow both sheets to the larger size (see operator==).
  int equal(const TRV_CMeshPlaced& other) const;
  // Likeness is the companion application's to decide; 0 without it.
  int like(const TRV_CMeshPlaced& other, int n) const;

  // The strict order of label pairs in the common numbering of bar marks and laid meshes:
  // numbers by value, with the working drawing's mesh prefix and suffix taken off. Without
  // the alternative numbering mode the sub-label plays no part.
  static bool posSort(const TRV_LabelPair& a, const TRV_LabelPair& b);
  // The first label of the mesh numbering (prefix, start text, suffix) with the sub-label.
  static TRV_LabelPair firstPos(const CString& subLabel);
  // The hint that the drawing has no meshes.
  static CString msg4Empty();
  // Tells the companion application that the greatest label changed; not while undoing or
  // redoing, nothing without the companion.
  static void newGreatest();
  // Deletes the working drawing's position manager of bar marks and laid meshes.
  static void destroyPM();

  // ---- numbering and piece counts (TRV_CMeshPlaced_pos.cpp) ----
  // Registers the sheet in the numbering under its corrected label and decides the label
  // contents of the sheet and its row for the draw context; answers 1.
  int correctPM(const AcGiCommonDraw* draw);
  // A stirrup sheet without extract takes over the label the companion changed: 1 when an
  // extract is then found under it.
  int try2FindChangedLabel();
  // The bar mark that is the extract of a stirrup sheet; in a block definition the first bar
  // mark of the block with the sheet's label. Null when there is none.
  const TRV_CBarMark* getExtract() const;
  TRV_CBarMark* getExtractNc();
  // Leaves the numbering when the field is erased and enters it again when unerased: eOk, or
  // status 2 when the numbering refuses.
  Acad::ErrorStatus subErase(Adesk::Boolean erasing);
  // One line about the sheet on the message stream; the arguments are not used. Answers 1.
  int printInfo(int, std::set<CString>*) const;
  // The label after pos in the mesh numbering (prefix, suffix, count mode and start text of
  // the working drawing's mesh parameters).
  static TRV_LabelPair nextPos(const TRV_LabelPair& pos);
  // How many times the sheet counts for the bar group (empty: any group): its multiplier
  // times the multiplier area's factor at the field's insert point (its multiplier alone
  // without a field).
  double getRealMulti(const CString& group) const;
  // A stirrup sheet's number of stirrup pieces for its own label: the sheet's extent across
  // the bars by the extract's stirrup-mesh length; 0.0 for another label, without an extract
  // or without a usable length.
  double getTotalNr(const TRV_LabelPair& label) const;

 private:
  AcGeVector2d m_Displacement;
  double m_RealLength = -FLT_MAX;
  double m_RealWidth = -FLT_MAX;
  TRV_LabelPair m_LabelSubLabel;
  TRV_CMesh* m_pMesh = nullptr;
  TRV_CMeshRow* m_pMeshRow = nullptr;

  // Out of the working drawing's numbering, when it holds the sheet.
  void leavePM();
  struct Record;
  friend struct Record;
  template <class Out>
  void writeFields(Out& out) const;
  // The warning that list meshes are not saved without the companion, once per drawing.
  void warnListMeshNotSaved(int filerType, bool dxf) const;

  std::int32_t m_Multiplicator = 1;
  CString m_Text;
  int m_DrawBars = 0;
  double m_ShownAngle = -1.0;
  double m_ShownLength = -1.0;
  short m_ShownIndex = -1;
  mutable Adesk::Int32 m_GSMarker = -1;
  TRV_CVpDepData<TRV_CMeshRwPlData> m_PlData;
  TRV_CVpDepData<TRV_CTextBlockVecs> m_TextBlockVecs;
  std::int32_t m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{reinterpret_cast<char*>(&m_Reserved)};
  mutable int m_NotDrawnTillNow = 1;
};

// Same sub-label, stirrup flag, mesh type and material, and a real size within the numbering's
// tolerances.
TRV_REIN_API int operator==(const TRV_CMeshPlaced& a, const TRV_CMeshPlaced& b);
// Offset, real size, label, multiplier and text, one per line.
TRV_REIN_API TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CMeshPlaced& placed);
