#pragma once
// The reinforcement-mesh field: a polyline whose outline is the area that welded-wire meshes
// cover. Here its mesh type, its run-time mesh style and its names for the module-wide state
// (the companion interface, the fast-load switch, the numbering state and the deferred
// display of a drawing that loads with a layout current), which lives low in the module.
#include <cfloat>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "AcDbPolyline.h"
#include "CString.h"
#include "TRV_CDocData.h"
#include "AcGePoint2d.h"
#include "BV3CutMark.h"
#include "TRV_CBinBlock.h"
#include "TRV_CMesh.h"
#include "TRV_CMeshFieldData.h"
#include "TRV_CMeshRow.h"
#include "TRV_CModuleState.h"
#include "TRV_CPolyMesh.h"
#include "TRV_CPosZMDim.h"
#include "TRV_CVpDepData.h"
#include "trv_rein_api.h"

class AcDbBlockTableRecord;
class AcDbEntity;
class TRV_CBarMark;
class TRV_CDrawingMesh;
class TRV_CExtractAdds;
class TRV_CMeshField2ARX;
class TRV_CMeshPlaced;
class TRV_CMeshStyle;
class TRV_COStream;
class AcGiCommonDraw;
class AcGiViewportDraw;
class AcGiWorldDraw;

// An arrow of a position-mark block: distance from the insert point (over the scale
// correction) and angle from the field's first edge; both unset in a new arrow.
struct TRV_CMPOSArrow {
  double m_Dist = -FLT_MAX;
  double m_Angle = -FLT_MAX;
};

class TRV_REIN_API TRV_CAcMeshField : public AcDbPolyline {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CAcMeshField);

  static constexpr const char* kSource = "\\src\\b\\DBX\\meshfldbx";
  static constexpr long kCurrentVersion = 807;

  // Each argument may be null; they build the mesh type (the companion fills the catalogue
  // values). The class factory passes none before a record is read.
  explicit TRV_CAcMeshField(const CString* type = nullptr, const CString* material = nullptr,
                            const double* maxLength = nullptr, const double* maxWidth = nullptr,
                            const int* onlyAsFullMesh = nullptr);
  ~TRV_CAcMeshField() override;

  // Raises the assertion box per broken invariant, then checks the mesh type.
  void check() const;

  // Left to the companion; without it the field keeps still, has no grips and refuses to be
  // erased (a stirrup field in the old form excepted) or exploded.
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  Acad::ErrorStatus audit(AcDbAuditInfo* info) override;
  Acad::ErrorStatus decomposeForSave(AcDb::AcDbDwgVersion version, AcDbObject*& replaceObj,
                                     AcDbObjectId& replaceId, Adesk::Boolean& exchangeXData) override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize, const int gripSize,
                                  const AcGeVector3d& curViewDir, const int bitflags) const override;
  using AcDbPolyline::moveGripPointsAt;
  Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                     const int bitflags) override;
  Acad::ErrorStatus getClassID(CLSID* classId) const override;

  // ---- display (TRV_CAcMeshField_draw.cpp) ----
  // False, so that the field draws per viewport; true while the drawing loads with a layout
  // current (the field waits for the redraw after the load) and for the one fast-load draw
  // after it.
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;
  // The proxy graphics under the drawing scale, unless the companion's code says none.
  void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;
  // The rows and the field's own outline and holes; the reduced form while dragged. A field
  // without rows or on the erase list erases itself instead; one without style draws nothing.
  void commonDraw(AcGiCommonDraw* draw);
  void commonDrawNotDragging(AcGiCommonDraw* draw);
  void commonDrawDragging(AcGiCommonDraw* draw);
  // Whether the parts of meshes outside the polygon are drawn in their own line; stored and
  // answered.
  int calcExcessSeparatly(const AcGiCommonDraw* draw);
  int getExcessSeparatly() const { return m_DrawExcessSeparatly; }
  // Draws the n edges of the points (n + 1 of them) piece by piece where they cross the pure
  // polygon or a hole: inside pieces in the mesh line (the diagonal's with inside set),
  // outside pieces in the excess line, or not at all when the field draws no excess.
  void drawExcessParts(AcGiCommonDraw* draw, int n, const AcGePoint3d* points, int inside) const;
  void drawExcessPart(AcGiCommonDraw* draw, const AcGePoint3d& from, const AcGePoint3d& to, int inside) const;

  // ---- editing (TRV_CAcMeshField_edit.cpp) ----
  // Stretching follows the grips, so it is the companion's as well.
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  // Copies are made only while the bar-view companion is installed.
  Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                              Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  Acad::ErrorStatus wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  // A field is not a curve to extend: it stays as it is.
  Acad::ErrorStatus extend(double newParam) override;
  Acad::ErrorStatus extend(Adesk::Boolean extendStart, const AcGePoint3d& toPoint) override;

  // ---- geometric queries (TRV_CAcMeshField_snap.cpp) ----
  // Snaps are the companion's; without it those of the field's drawn lines and arcs.
  using AcDbPolyline::getOsnapPoints;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark, const AcGePoint3d& pickPoint,
                                   const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const override;
  // Extents and intersections are those of the field as drawn (labels included), not of its
  // polyline, so that zooming and trimming see what the user sees.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;
  // Projected intersections are the plain entity's.
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projPlane,
                                  AcGePoint3dArray& points, int thisGsMarker = 0,
                                  int otherGsMarker = 0) const override;
  // A rectangular field lies in the plane through its insert point, wherever its vertices are.
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Adesk::Boolean isPlanar() const override;
  // An edge under marker m is subentity m - 1; a vertex gives the two around it. The paths
  // are handed out with eNotApplicable: the host frees them with delete[] either way.
  Acad::ErrorStatus getSubentPathsAtGsMarker(AcDb::SubentType type, int gsMark, const AcGePoint3d& pickPoint,
                                             const AcGeMatrix3d& viewXform, int& numPaths,
                                             AcDbFullSubentPath*& subentPaths, int numInserts = 0,
                                             AcDbObjectId* entAndInsertStack = nullptr) const override;
  Acad::ErrorStatus getGsMarkersAtSubentPath(const AcDbFullSubentPath& path, AcDbIntArray& gsMarkers) const override;
  // The field hands out no subentity; the const form stays the polyline's.
  using AcDbPolyline::subentPtr;
  virtual AcDbEntity* subentPtr(const AcDbFullSubentPath& path);
  // The field is no curve to follow: it starts at 0 and has no spline form.
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getSpline(AcDbSpline*& spline) const override;
  // The field's own snap points, for the companion's snap operation; each appends and
  // answers eOk. End: two points of the outline; node: the sheets' lap points; perpendicular:
  // the feet on the corner rectangle's sides (and on the second face of a side view).
  Acad::ErrorStatus osnapEnd(AcGePoint3dArray& points) const;
  Acad::ErrorStatus osnapNode(AcGePoint3dArray& points) const;
  Acad::ErrorStatus osnapPerp(const AcGePoint3d& point, AcGePoint3dArray& points) const;

  // ---- listing (TRV_CAcMeshField_list.cpp) ----
  // The host's entity lines, the field's size and one block per distinct laid mesh.
  void list() const override;

  // The record: the polyline's own part (for undo only the entity part, without the
  // vertices), then the field's items. A record the code cannot read stays a proxy.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // Names the linetypes and text styles of the field's mesh style to a purge filer, so
  // that purging keeps them.
  void dwgOutFieldsPurge(AcDbDwgFiler* filer) const;
  // Collects the block references of the block definition the field lies in; answers 0
  // whatever it finds (the companion gives the number its meaning).
  unsigned int nrInBlcRefTbl() const;

  // ---- data ----
  const AcGePoint3d& getPtInsert() const { return m_PtInsert; }
  // For the companion application, which lays the field out.
  void setPtInsert(const AcGePoint3d& point) { m_PtInsert = point; }
  void setAngle(double angle) { m_Angle = angle; }
  void setSize(double width, double length) {
    m_Width = width;
    m_Length = length;
  }
  void setNmCorrect(double correction) { m_nmCorrection = correction; }
  void setSideView(int side) { m_SideView = side; }
  void setDisplace2nd(int displace) { m_Displace2nd = displace; }
  void setDistBothSides(double distance) { m_DistBothSides = distance; }
  void setMinLapLength(int direction, double lap) { m_MinLapLength[direction] = lap; }
  std::vector<TRV_CMPOSArrow>& getArrows4MPOSNc() { return m_Arrows4MPOS; }
  double getAngle() const { return m_Angle; }
  double getWidth() const { return m_Width; }
  double getLength() const { return m_Length; }
  int initMesh(const TRV_CMesh& mesh) {
    m_Mesh = mesh;
    return 0;
  }
  int getSize() const { return static_cast<int>(m_MeshRowArray.size()); }
  const TRV_CMeshRow& operator[](int row) const { return m_MeshRowArray[row]; }
  // For the companion application, which lays the rows out: row i, and n rows (new ones
  // with one sheet each, surplus ones deleted with their sheets).
  TRV_CMeshRow& operator[](int row) { return m_MeshRowArray[row]; }
  void resize(unsigned rows);
  // The extract of the first row's first sheet of a stirrup field; null otherwise.
  const TRV_CBarMark* getExtract() const;
  double getMinLapLength(int direction) const { return m_MinLapLength[direction]; }
  int getLayout(int direction) const { return m_Layout[direction]; }
  int getDisplace2nd() const { return m_Displace2nd; }
  int getSideView() const { return m_SideView; }
  int getRectangular() const { return m_Rectangular; }
  // 0 for a polygonal field, which has polygon data.
  void setRectangular(int rectangular) { m_Rectangular = rectangular; }
  Adesk::Int16 getMultArea() const { return m_MultArea; }
  double getNmCorrect() const { return m_nmCorrection; }
  Adesk::Int16 getMFDT() const { return m_MFDT; }
  Adesk::Int16 getNrMPOS() const { return m_NrMPOS; }
  void setNrMPOS(Adesk::Int16 count) { m_NrMPOS = count; }
  double getBSdbr() const { return m_BSdbr; }
  const std::vector<TRV_CMPOSArrow>& getArrows4MPOS() const { return m_Arrows4MPOS; }
  int getLapLengthSize() const { return static_cast<int>(m_LapLengthVecs.size()); }
  const AcGeVector3d& getLapLengthVec(int index) const { return m_LapLengthVecs[index]; }
  // For the grips that move a lap-length label.
  AcGeVector3d& getLapLengthVecNc(int index) { return m_LapLengthVecs[index]; }
  void lapLengthVecAdd() { m_LapLengthVecs.push_back(AcGeVector3d()); }
  double getDistBothSides() const { return m_DistBothSides; }
  void setSizeMBMPOS(double x, double y) { m_SizeMBMPOS.set(x, y); }
  const CString& getGroup() const { return m_Group; }
  void setGroup(const CString& group) { m_Group = group; }
  int getDrawFrame() const { return m_DrawFrame; }
  void setDrawFrame(int draw) { m_DrawFrame = draw; }
  int getDrawZMDim() const { return m_DrawZMDim; }
  void setDrawZMDim(int draw) { m_DrawZMDim = draw; }
  const std::vector<AcDbObjectId>& getMPOSMeshlines() const { return m_MPOSMeshlines; }
  std::vector<AcDbObjectId>& getMPOSMeshlinesNc() { return m_MPOSMeshlines; }
  int hasMPOSaMeshline() const { return m_MPOSMeshlines.empty() ? 0 : 1; }
  const TRV_CMeshFieldData& getMeshFieldData(const AcGiCommonDraw* draw) const { return m_VpData.getData(draw); }
  TRV_CMeshFieldData& getMeshFieldDataNc(const AcGiCommonDraw* draw) { return m_VpData.getDataNc(draw); }
  const TRV_CMeshFieldData& getMeshFieldDataId() const { return m_VpData.getDataId(AcDbObjectId::kNull); }
  TRV_CMeshFieldData& getMeshFieldDataIdNc() { return m_VpData.getDataIdNc(AcDbObjectId::kNull); }
  TRV_CVpDepData<TRV_CMeshFieldData>& getVpDataMapNc() { return m_VpData; }
  double getOldDistBothSides() const { return m_OldDistBothSides; }
  int getSizeChanged() const { return m_SizeChanged; }
  // Keeps the geometry before a resize, unless a resize is already pending.
  void saveOldGeoValues();
  int getKindOfBlock() const { return m_KindOfBlock; }
  int getUnequal4Explode() const { return m_Unequal4Explode; }
  const std::vector<std::vector<BV3CutMark>>& getCutMarks() const { return m_CutMarks; }
  std::vector<std::vector<BV3CutMark>>& getCutMarksNc() { return m_CutMarks; }
  const std::vector<BV3CutMark>& getCutMarks(int row) const { return m_CutMarks[row]; }
  std::vector<BV3CutMark>& getCutMarksNc(int row) { return m_CutMarks[row]; }
  // Where the dimensions of the drawing mesh stand; setting them also draws them.
  const std::vector<TRV_CPosZMDim>& getVecPosZMDim() const { return m_VecPosZMDim; }
  std::vector<TRV_CPosZMDim>& getVecPosZMDimNc() { return m_VecPosZMDim; }
  void setDrawZMDim(const std::vector<TRV_CPosZMDim>& positions) { m_VecPosZMDim = positions; }
  // The holes, excess drawing and minimal sizes of a polygonal field.
  const TRV_CPolyMesh& getPolyMeshData() const { return m_PolyMesh; }
  TRV_CPolyMesh& getPolyMeshDataNc() { return m_PolyMesh; }
  // The list mesh drawn as single bars; null when the field has none. The field owns it.
  const TRV_CDrawingMesh* getDrawingMesh() const { return m_pDrawingMesh.get(); }
  TRV_CDrawingMesh* getDrawingMeshNc() { return m_pDrawingMesh.get(); }
  // Hands the field a drawing mesh (null: none); the one it had goes.
  void setDrawingMesh(TRV_CDrawingMesh* mesh);

  // The stirrup pieces the first row counts for the label.
  double getTotalNr(const std::pair<CString, CString>& label) const;
  // Keeps the position numbering of the laid meshes complete while the field draws.
  int correctPM(const AcGiCommonDraw* draw);
  // Every laid mesh that equals `model` (the model itself excepted) takes the size of `size`.
  void makeEqual(const TRV_CMeshPlaced& model, const TRV_CMeshPlaced& size);

  // The module-wide state under the names the mesh field always gave it; each forwards to
  // TRV_CModuleState, which says what it holds.
  static TRV_CMeshField2ARX* getProtExt() { return TRV_CModuleState::getProtExt(); }
  static void setProtExt(TRV_CMeshField2ARX* protExt) { TRV_CModuleState::setProtExt(protExt); }
  static int getFastLoad() { return TRV_CModuleState::getFastLoad(); }
  static void setFastLoad(int on) { TRV_CModuleState::setFastLoad(on); }
  static int getTRVU_Active() { return TRV_CModuleState::getTRVU_Active(); }
  static void setTRVU_Active() { TRV_CModuleState::setTRVU_Active(); }
  static int getBEditActive();
  static void setBEditActive(int active);
  using LabelChange = TRV_CModuleState::LabelChange;
  static void addLabel2Change(const LabelChange& change);
  static const std::set<LabelChange>& getLabels2Change();
  static void clearLabels2Change();
  static std::set<CString>& getStaticVisibleLabels();
  static int getLoadComplete();
  static void setLoadComplete();
  static void addObject2Redraw(AcDbEntity* entity);
  static void redrawObject2Redraw();
  static void redrawBlocks2Redraw();

  // ---- the field's own state ----
  // Per working drawing: a field read without its mesh style asks the companion to import it.
  static int getImportMS();
  static void setImportMS(int import);
  // Per working drawing: stirrup fields of old records whose dimension texts still sit at the
  // old reference; the companion has them corrected once the drawing is read.
  static void addMeshCorrDim(TRV_CAcMeshField* field);
  static void meshCorrDim();
  static int meshCorrDimLength();
  // Per working drawing: polygonal fields whose size changed, queued for the companion.
  static void addPolygonalsToReInit(TRV_CAcMeshField* field);
  static const std::set<TRV_CAcMeshField*>& getPolygonalsToReInit();
  static void delPolygonalsToReInit();
  // Fields the companion wants erased at their next display; one set for the process.
  static std::set<TRV_CAcMeshField*>& getStaticEraseList();
  static std::set<TRV_CAcMeshField*>* getEraseList() { return &getStaticEraseList(); }
  static void clearEraseList() { getStaticEraseList().clear(); }
  // Flags only the companion gives a meaning; the module keeps them for it.
  static int getBlockInsert() { return ms_BlockInsert; }
  static void setBlockInsert(int value) { ms_BlockInsert = value; }
  static int getCheckStirrup() { return ms_checkStirrup; }
  static void setCheckStirrup(int value) { ms_checkStirrup = value; }
  static int getBGFM() { return ms_BGFM; }
  static void setBGFM(int value) { ms_BGFM = value; }
  // Once the drawing is closing it stays so.
  static int getDwgIsCloseing() { return ms_DwgIsClosing; }
  static void setDwgIsCloseing() { ms_DwgIsClosing = 1; }
  static void setDesc(const CString& /*desc*/) {}

  // ---- transient drawing state ----
  // The lap-length texts a drawing pass has placed so far; the display resets it per pass.
  int getLapLengthCounter() const { return m_LapLengthCounter; }
  void incrementLapLengthCounter() const { ++m_LapLengthCounter; }
  void resetLapLengthCounter() const { m_LapLengthCounter = 0; }
  // Which stored label distance the next label takes; the display sets 1 per pass.
  void setLabelDistSelector(Adesk::Int16 selector) const { m_LabelDistSelector = selector; }
  // The scale of MPOS blocks in the viewport drawn last.
  double getViewportTBCorrection() const { return m_ViewportTBCorrection; }
  void setViewportTBCorrection(double correction) { m_ViewportTBCorrection = correction; }
  // Set while the field draws for the polygon dialog, which wants no labels.
  int getDraw4PolymeshDlg() const { return m_Draw4PolymeshDlg; }
  void setDraw4PolymeshDlg(int on = 1) const { m_Draw4PolymeshDlg = on; }
  int getDrawOnlyFrame() const { return m_DrawOnlyFrame; }
  void setDrawOnlyFrame(int on = 1) const { m_DrawOnlyFrame = on; }
  int getWorldDrawActive() const { return m_WorldDrawActive; }
  void setWorldDrawActive(int active) const { m_WorldDrawActive = active; }
  // The field's outline without its excess parts: what lap texts must fall inside.
  const AcDbPolyline& getPurePolyMesh() const { return m_PurePolyMesh; }
  AcDbPolyline& getPurePolyMeshNc() { return m_PurePolyMesh; }
  const TRV_CMeshStyle* getMS() const { return getMeshStyle(); }

  // ---- geometry and label queries (TRV_CAcMeshField_geometry.cpp) ----
  // The four corners of the field as drawn (of the laid mesh edited alone, of the MPOS
  // block round the insert point, or the line of a side view); scaled multiplies by factor,
  // or by the scale correction without one. Views above 3 leave pts as they are. Answers 1.
  int getCornerPts(AcGePoint3d* pts, int scaled, const double* factor = nullptr) const;
  // Length and width; a stirrup field in plan shows its first sheet's shown length instead.
  void getDrawnSize(double& length, double& width) const;
  // The end of MPOS arrow i; the insert point for an index the field has no arrow for.
  AcGePoint3d getMPOSEndPoint(int index) const;
  // The MPOS arrow that ends at the point.
  TRV_CMPOSArrow getMPOSArrow(const AcGePoint3d& point) const;
  // 1 when a side view shows the second face too.
  int bothSides() const;
  // Moves both points onto the second face.
  void bothSidesPts(AcGePoint3d* pts) const;
  // The label distance of the next label of this pass (the stored one, or the companion's
  // when none is stored); a distance already set stays. Answers 1.
  int getDistLabel(const AcGePoint3d* pts, double& distance, const AcGiCommonDraw* draw) const;
  // The laid meshes drawn under the marker (every one for -1); 1 when there is any.
  int findGSMarker(std::set<const TRV_CMeshPlaced*>& found, long marker) const;
  // 1 when a laid mesh carries a label of the drawing's set of visible labels.
  int isLabelIn() const;
  // The mesh type's name; a stirrup field's without its "-B" or "-BT" ending.
  CString getNakedType() const;
  // How many MPOS items the field counts for.
  double getNrMPOS4CPRM() const;
  // 1 when the point lies in the field's plane.
  int testPtOnPLane(const AcGePoint3d& point) const;
  // Whether the field lies in a block definition; recompute asks the owner block again.
  TRV_CNBEnums::KindOfBlock kindOfBlock(int recompute);
  // 1 when a plan view's labels stand across the field and the viewport looks along them,
  // so that the field is seen as a section; side tells which edge faces the viewer (1 the
  // length, 0 the width, 2 neither).
  int isA3dSectionView(const AcGiCommonDraw* draw, TRV_CNBEnums::SideView* side = nullptr) const;

  // ---- the old stirrup form (TRV_CAcMeshField_convert.cpp) ----
  // A field of view 4 is a stirrup mesh stored in the old form, which a bar mark with its
  // bar-mark view replaces. Reading a drawing file only queues such a field: the conversion
  // appends to the field's block and erases the field, which waits until the whole drawing is
  // read (a block's entity list comes from its own record, and the reader closes the field
  // right after its record).
  static constexpr int kOldStirrupView = 4;
  // What keeps a field of the old form from its conversion; it then stays as it is.
  enum class StirrupKept { kConverted, kNoBendingData, kNoLaidMesh, kNotAppended };
  // Queues the field, read by the file filer into a drawing, when it has the old form.
  void queueOldStirrup(const AcDbDwgFiler* filer);
  // Converts the queued fields of the drawing, each through its own write open; the fields
  // that stay are named in one notice.
  static void convertOldStirrups(AcDbDatabase* db);
  // The field, open for write, becomes a bar mark with its view (and a formwork view when
  // the bending data ask for it) in the field's block and erases itself. The preconditions
  // are checked first; the first failing append stops the conversion and keeps the field.
  StirrupKept convertToSteelbar();
  // The formwork view of the mark; false when it could not be appended.
  bool convertToSteelbarFW(TRV_CBarMark* mark) const;

  TRV_CNBEnums::MeshView getMeshView() const { return m_MeshView; }
  void setMeshView(TRV_CNBEnums::MeshView view) { m_MeshView = view; }

  // Non-zero for a stirrup-mesh field: a bent mesh that is made into bars.
  int isAStirrup() const { return m_IsAStirrup; }
  void setIsAStirrup(int stirrup) { m_IsAStirrup = stirrup; }

  // The bending data of a stirrup-mesh field; null for other fields. The field owns the
  // record it is given and deletes the one it replaces; only stirrup meshes have bending
  // data, so a record makes the field one.
  const TRV_CExtractAdds* getExtractAdds() const { return m_pExtractAdds.get(); }
  void setExtractAdds(TRV_CExtractAdds* adds);

  const TRV_CMesh& getMesh() const { return m_Mesh; }
  TRV_CMesh& getMeshNc() { return m_Mesh; }
  // The laid mesh being edited alone (not owned, not filed); null when none.
  const TRV_CMeshPlaced* getMesh4Edit() const { return m_pMesh4Edit; }
  // Only a polygonal field edits a laid mesh alone.
  void setMesh4Edit(TRV_CMeshPlaced* placed) {
    if (m_Rectangular == 0) m_pMesh4Edit = placed;
  }

  // The run-time pointer to the field's mesh style: not filed, no open-mode check. Null
  // detaches the field from a style that is being destroyed. The style's name is kept with
  // it: a field whose style is gone (a re-read or destroyed style object) finds the style
  // of that name again instead of using a dangling pointer.
  void setMeshStyle(TRV_CMeshStyle* style);
  const TRV_CMeshStyle* getMeshStyle() const;

  static TRV_CDocData<int>& ms_LoadComplete;
  static TRV_CDocData<std::set<AcDbObjectId>>& ms_Objects2Redraw;
  static TRV_CDocData<std::set<AcDbObjectId>>& ms_Blocks2Redraw;
  static TRV_CDocData<int>& ms_BEditActive;
  static TRV_CDocData<std::set<LabelChange>>& ms_Labels2Change;

 private:
  static int ms_BlockInsert;
  static int ms_checkStirrup;
  static int ms_BGFM;
  static int ms_DwgIsClosing;
  // Per drawing: the fields of the old stirrup form read from its file, in reading order.
  static TRV_CDocObjects<std::vector<TRV_CAcMeshField*>> ms_OldStirrups;

  struct Record;
  friend struct Record;
  // Parts of reading a record (TRV_CAcMeshField_record.cpp).
  void emptyFiledLists();
  CString styleNameToFile() const;
  void resolveMeshStyle(const CString& name);
  void takeAreaMultiplier();
  // Parts of the display.
  void lookUpMeshStyle();
  void eraseItself();
  void drawOwnOutlines(AcGiCommonDraw* draw) const;

  AcGePoint3d m_PtInsert;
  double m_Angle = 0.0;
  double m_Width = 0.0;
  double m_Length = 0.0;
  TRV_CMesh m_Mesh;
  std::vector<TRV_CMeshRow> m_MeshRowArray;
  double m_MinLapLength[2] = {0.0, 0.0};
  int m_Layout[2] = {13, 13};
  int m_Displace2nd = 0;
  TRV_CNBEnums::MeshView m_MeshView = static_cast<TRV_CNBEnums::MeshView>(0);
  int m_SideView = 1;
  int m_Rectangular = 1;
  Adesk::Int16 m_MultArea = 1;
  double m_nmCorrection = 1.0;
  Adesk::Int16 m_MFDT = -1;
  Adesk::Int16 m_NrMPOS = 0;
  double m_BSdbr = -FLT_MAX;
  std::vector<TRV_CMPOSArrow> m_Arrows4MPOS;
  std::vector<AcGeVector3d> m_LapLengthVecs;
  double m_DistBothSides = 0.0;
  mutable Adesk::Int16 m_LabelDistSelector = 1;
  AcGePoint2d m_SizeMBMPOS;
  CString m_Group;
  int m_DrawFrame = 1;
  int m_DrawZMDim = 0;
  std::vector<AcDbObjectId> m_MPOSMeshlines;
  TRV_CVpDepData<TRV_CMeshFieldData> m_VpData;
  double m_OldDistBothSides = 0.0;
  TRV_CBinBlock<8> m_OldDistBlock{reinterpret_cast<char*>(&m_OldDistBothSides)};
  int m_SizeChanged = 0;
  AcGePoint3d m_OldPtInsert;
  double m_OldWidth = 0.0;
  double m_OldLength = 0.0;
  int m_KindOfBlock = TRV_CNBEnums::kNoBlock;
  int m_Unequal4Explode = 0;
  std::vector<std::vector<BV3CutMark>> m_CutMarks;
  std::vector<TRV_CPosZMDim> m_VecPosZMDim;
  TRV_CPolyMesh m_PolyMesh;
  std::unique_ptr<TRV_CDrawingMesh> m_pDrawingMesh;
  int m_IsAStirrup = 0;
  std::unique_ptr<TRV_CExtractAdds> m_pExtractAdds;
  mutable TRV_CMeshStyle* m_pMeshStyle = nullptr;
  CString m_MeshStyleName;
  TRV_CMeshPlaced* m_pMesh4Edit = nullptr;
  mutable int m_LapLengthCounter = 0;
  double m_ViewportTBCorrection = 1.0;
  mutable int m_Draw4PolymeshDlg = 0;
  mutable int m_DrawOnlyFrame = 0;
  mutable int m_WorldDrawActive = 0;
  AcDbPolyline m_PurePolyMesh;
  int m_DrawExcessSeparatly = 0;
  // Set while the display waits for the drawing to load; not filed.
  int m_DisplayGuard = 0;
};

// The field's values, one per line, for diagnostics.
TRV_REIN_API TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CAcMeshField& field);
