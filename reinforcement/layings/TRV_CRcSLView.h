#pragma once
// The set-list view (laying line): the top of a laying's tree below its bar mark, with the
// description that lets a laying stand without bar mark (laying type, diameter, material,
// label, display switches), its place in the position manager of layings without bar mark,
// its record, its invariants, and the working drawing's queues of layings that the readers
// mark for the companion (old S2 layings, harp layings' distance to the first bar).
#include <cfloat>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcGiCommonDraw.h"
#include "TRV_CBinBlock.h"
#include "TRV_CDocData.h"
#include "CString.h"
#include "TRV_CLayingBase.h"
#include "TRV_CSLSoBData.h"
#include "TRV_CVpDepData.h"
#include "trv_rein_api.h"

class AcDbCurve;
class AcGeRay3d;
class TRV_CRcSoBView;
class TRV_CRcStyle;
class TRV_CSpiralData;

class TRV_REIN_API TRV_CRcSLView : public TRV_CLayingBase {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CRcSLView);

  // The record's source name in assertion boxes.
  static constexpr const char* kSource = "\\src\\b\\DBX\\rcsldbx";

  // The host's creation: undefined view type, at the origin, no bar mark, diameter 0,
  // multiplier 1, material "500S", no label or text, undefined laying type, text block drawn.
  TRV_CRcSLView();
  TRV_CRcSLView(ViewType viewType, const AcGePoint3d& insert, double angle, TRV_CBarMark* barMark,
                TRV_CNBEnums::KindOfBlock kind, double diameter, int multiplier, const CString& material,
                const CString& label, const CString& text, TRV_CRcEnums::LayingType layingType, int drawTextBlock,
                int drawAsExtract);
  ~TRV_CRcSLView() override;

  // The laying's style, opened for read (Nc: for write) by its id (erased included) through
  // a transaction scope of the view's database (the working one for a view in none); null
  // without an id or when it does not open as a style. A laying without style first takes
  // the companion's default. Within an enclosing transaction the style stays open until
  // that ends.
  const TRV_CRcStyle* getRcStyle() const override;
  TRV_CRcStyle* getRcStyleNc() override;
  // Stores the style id. When it changes, a view of the working drawing (which must be open
  // for write) is marked modified and queued for a complete redraw; for another drawing the
  // id is only stored.
  void setRcStyleId(const AcDbObjectId& id) override;
  const AcDbObjectId& getRcStyleId() const override { return m_RcStyleId; }
  // The style of that name in the working drawing; an unknown name leaves the style as it is.
  void setRcStyle(const CString& name) override;
  // Queues the laying for a complete redraw by the companion.
  void completeRedraw(int flag = 0) const;

  // The laying line is its own laying line.
  const TRV_CRcSLView* getRcSLView() const override { return this; }
  TRV_CRcSLView* getRcSLViewNc() override { return this; }
  TRV_CRcEnums::LayingType getLayingType() const override { return m_LayingType; }
  // Its parent opened as a bar-mark view (erased included); null when the parent is none,
  // as it is for a laying below a bar mark.
  const TRV_CViewObject* getParentView() const override;
  TRV_CViewObject* getParentViewNc() override;
  // The bar mark opened for write (erased included); null without one.
  TRV_CBarMark* getBarMarkNc() override;
  // The laying's place in its bar mark's child list; -1 without bar mark, or (with the
  // assertion box) when the bar mark does not hold it.
  int getChildIndex() const override;
  // The label block turns by the stored block angle of the shared entry (or the current
  // viewport's) on top of the view's angle.
  double getAngle4TextBlock() const override;
  // The formwork curve opened for read or write (not erased); null without one or for an
  // object that is no curve.
  const AcDbCurve* getFrameWork() const;
  AcDbCurve* getFrameWorkNc();
  // Its n-th set-of-bars view opened for read (erased included); null for an index outside
  // the list, a null id or another class.
  const TRV_CRcSoBView* getChildNrView(int n) const;

  // The running metres of the laying (those of its first set-of-bars view). When they are
  // not 0, *found becomes 1 and counts[length per multiplier, to 2 places] grows by the
  // multiplier (each when given).
  double getVE_CM(int* found, std::map<double, int>* counts) const;
  // 1 when the bar mark shows its bars as distribution bars (its first view is a VE view).
  int isItVELaying() const;
  // Determined once from the first set-of-bars view: double shear when it starts with an arc
  // of a shown length. The two members are display state and change from const code.
  int isDoubleShear() const;
  // 1 when the two layings' diameters are equal.
  int equal(const TRV_CRcSLView& other) const;
  // The spiral data of its bar mark, else the drawing's spiral template; null when neither
  // exists.
  const TRV_CSpiralData* getSpiralData() const override;

  // The description of a laying without bar mark. Each member whose pointer is not null
  // takes the pointed value; the view must be open for write.
  void initNonGeoSL(const double* diameter, const int* multiplier, const CString* material, const CString* text,
                    TRV_CRcEnums::LayingType* layingType, int* drawTextBlock, int* drawAsExtract,
                    AcGeVector3d* exInFwViewDir, int* asSingleBarLay, int* harpLong, int* doubleShear,
                    short* lenFromVertex);
  // ---- the description ----
  double getDiameterNV() const { return m_Diameter; }
  const CString& getMaterialNV() const { return m_Material; }
  int getMultiplier() const { return m_Multiplier; }
  const CString& getText() const { return m_Text; }
  int getDrawAsExtract() const { return m_DrawAsExtract; }
  const AcGeVector3d& getExInFwViewDir() const { return m_ExInFwViewDir; }
  int getAsSingleBarLay() const { return m_AsSingleBarLay; }
  int getHarpLong() const { return m_HarpLong; }
  short getLenFromVertex() const { return m_LenFromVertex; }
  // -FLT_MAX until the companion application has computed it.
  double getDistTo1stBar() const { return m_DistTo1stBar; }
  // The flag keeps its inverted name: 1 once the double shear still has to be determined.
  int getDoubleShearStillDefined() const { return m_bDoubleShearStillUndefined; }
  void setDoubleShearNowDefined() { m_bDoubleShearStillUndefined = 1; }
  int getDoubleShear() const { return m_bDoubleShear; }
  int getNoRealWD() const { return m_NoRealWorldDraw; }
  void setNoRealWD(int flag) { m_NoRealWorldDraw = flag; }
  int getTransFormFW() const { return m_TransFormFW; }
  void setTransFormFW(int flag) { m_TransFormFW = flag; }
  void setDrawPartLenDim(int draw) { m_bDrawPartLenDim = draw; }
  void setDrawGroupLine(int draw) { m_bDrawGroupLine = draw; }
  // A laying line is never a stirrup.
  int isAStirrup() const { return 0; }
  // ---- the extension block ----
  // The laying's angle in its old representation.
  double getAngle4LayingOld() const { return m_Extension.m_Angle4LayingOld; }
  // The direction of the variable-length table is turned; the setters check the write open.
  int getTurnStVarDir() const { return m_Extension.m_TurnStVarDir; }
  void setTurnStVarDir(int turn);
  void toggleTurnStVarDir();
  // The bending symbols at the start (0) and end (1) of the laying's bars; another end
  // index raises the assertion box, answers no symbol and stores nothing.
  BendingSymbol getBendingSymbol(int end) const override;
  void setBendingSymbol(int symbol, int end);

  // ---- the position manager of layings without bar mark ----
  // A laying is never a bar-mark extract in the position manager.
  int isExtract() const { return 0; }
  // Layings are numbered like bar marks.
  static bool posSort(const std::pair<CString, CString>& a, const std::pair<CString, CString>& b);
  static std::pair<CString, CString> nextPos(const std::pair<CString, CString>& pos);
  static std::pair<CString, CString> firstPos(const CString& subLabel);
  static void newGreatest();
  static void newTopLabel() {}
  // A laying with a reference (parent) entering or leaving the manager has the bar marks'
  // grid drawn again; a null view changes nothing.
  static void objectAddedToPM(const TRV_CRcSLView* view);
  static void objectDeletedFromPM(const TRV_CRcSLView* view);
  // Deletes the working drawing's manager of layings without bar mark.
  static void destroyPM();
  // Registers a labelled laying without parent that the manager does not hold yet, when it
  // lies in the working drawing outside block definitions. Always 1.
  int correctPM();
  // The hint that the drawing has no layings without a bar mark.
  static CString msg4Empty();

  // The laying's listing: its kind, whether it has an extract, label, laying type with its
  // number of part lengths, style (with the companion), insertion point and layer.
  void list() const override;
  // The class id of the laying views while the companion is loaded, else the host's.
  Acad::ErrorStatus getClassID(CLSID* classId) const override;

  // ---- entity operations handed to the companion (TRV_CRcSLView_host.cpp); without it
  // the laying answers eOk and stays as it is ----
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  // A labelled laying relabelled while open for write (by a command, or by UNDO reading its
  // record back) moves in the laying manager with its label.
  Acad::ErrorStatus subClose() override;
  Acad::ErrorStatus audit(AcDbAuditInfo* info) override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  using AcDbPolyline::getGripPoints;
  using AcDbPolyline::moveGripPointsAt;
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize, const int gripSize,
                                  const AcGeVector3d& curViewDir, const int bitflags) const override;
  Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                     const int bitflags) override;
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  void infoEdit() override;

  // ---- drawing (TRV_CRcSLView_draw.cpp) ----
  // The host's display: the view draws under the drawing scale with its drawing flag set.
  void viewportDraw(AcGiViewportDraw* vd) override;
  // The group line, the connectors between the sets of bars, the lap-length texts and the
  // label block.
  void commonDraw(AcGiCommonDraw* draw) override;
  // The group line of a straight laying: from its start to where it first meets the
  // laying's own graphics, else the whole polyline.
  void drawGroupLine(AcGiCommonDraw* draw);
  // The connectors between consecutive sets of bars.
  void commonDrawSpacing(AcGiCommonDraw* draw);
  // The ray a connector leaves set k along (which 0: from its end onwards; 1: from its start
  // backwards); 1 when set. A set that is missing, neither straight nor an arc, or of no
  // length leaves the ray as it is and answers 0.
  int getIntersectionRays(int k, int which, AcGeRay3d& ray) const;
  // 1 when any set of bars draws its base line.
  int drawSLBaseLine() const;
  // The lap-length text of each gap between two straight sets in line with the laying. 1.
  int drawLapLength(AcGiCommonDraw* draw);
  // Per gap the text's point (the unset point where there is no text), and the texts' normal
  // and direction; texts, when given, get the text of each gap ("" where there is none).
  void calcLapLengthPts(AcGiCommonDraw* draw, std::vector<AcGePoint3d>& pts, AcGeVector3d& normal,
                        AcGeVector3d& direction, std::vector<CString>* texts) const;
  // The hot grip of the set-list views, per drawing; each standard regeneration resets it.
  static TRV_CDocData<int> HotGripSL;

  // The label pair of the bar mark, or the laying's own without one.
  const std::pair<CString, CString>& getLabelSubLabel() const override;
  void setLabelSubLabel(const std::pair<CString, CString>& label) { m_LabelSubLabel = label; }
  // 1 when the laying has more than one child and a label.
  int drawSetList() const;
  // The laying line's label is always framed (when it has one).
  int framesOwnLabel() const override { return 1; }

  // The bar mark's group for a distribution-bar laying, else the laying's own.
  const CString& getGroup() const;
  void setGroup(const CString& group) { m_Group = group; }
  // The laying shows its text block, and in it its number of bars.
  int getDrawTextBlock() const { return m_DrawTextBlock; }
  void setDrawTextBlock(int draw) { m_DrawTextBlock = draw; }
  int getDrawNrOfBars() const { return m_DrawNrOfBars; }
  void setDrawNrOfBars(int draw) { m_DrawNrOfBars = draw; }

  // The label data of the laying per viewport: by draw context (the viewport it draws
  // through, or the shared entry while labels are not kept per viewport) or by viewport id.
  const TRV_CSLSoBData& getSLSoBData(const AcGiCommonDraw* draw) const { return m_SLSoBData.getData(draw); }
  TRV_CSLSoBData& getSLSoBDataNc(const AcGiCommonDraw* draw) { return m_SLSoBData.getDataNc(draw); }
  const TRV_CSLSoBData& getSLSoBDataId(const AcDbObjectId& id) const { return m_SLSoBData.getDataId(id); }
  TRV_CSLSoBData& getSLSoBDataIdNc(const AcDbObjectId& id) { return m_SLSoBData.getDataIdNc(id); }
  const TRV_CVpDepData<TRV_CSLSoBData>& getSLSoBDataMap() const { return m_SLSoBData; }

  // ---- the record (TRV_CRcSLView_record.cpp) ----
  // The view-object part, the laying's part, then the view's own items. Readers of a file
  // filer queue harp layings for their distance to the first bar and add the laying's
  // diameter and material to the layings' missing roll diameters; records before version
  // 400 convert the old laying types 4, 6 and 8 (the last two queued for conversion to S1
  // layings). With the companion, an empty laying read from a DWG file erases itself.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

  // The invariants of the laying and of its description; raises the assertion box for each
  // that fails. The first test runs even while checks are off.
  void check() const;

  const std::vector<AcGeVector3d>& getLLOffsets() const { return m_LLOffsets; }
  std::vector<AcGeVector3d>& getLLOffsetsNc() { return m_LLOffsets; }
  void clearLLOffset() { m_LLOffsets.clear(); }
  double getLapLength() const { return m_LapLength; }
  int getAlignment() const { return m_Alignment; }
  const AcDbObjectId& getFrameWorkId() const { return m_FrameWorkId; }
  void setFrameWorkIdDBX(const AcDbObjectId& id) { m_FrameWorkId = id; }
  long getCreateVersion() const override { return m_CreateVersion; }
  // The laying counts as made by the current version; the view must be open for write.
  void setCreateVersion() override;
  const AcDbObjectId& getConnectedTo() const { return m_ConnectedTo; }
  int getDrawPartLenDim() const { return m_bDrawPartLenDim; }
  int getDrawGroupLine() const { return m_bDrawGroupLine; }
  const std::vector<AcGePoint3d>& getCopyPoints() const { return m_CopyPoints; }
  std::vector<AcGePoint3d>& getCopyPointsNc() { return m_CopyPoints; }

  // The per-drawing queues hold views of their own drawing only. A view that goes leaves
  // every drawing's queue; an erased one is dropped when its queue is read.
  using Queue = TRV_CDocObjects<std::set<TRV_CRcSLView*>>;

  // The working drawing's queue of old S2 layings, and emptying it.
  static const std::set<TRV_CRcSLView*>& getConvertS2ToS1();
  static void clearConvertS2ToS1();
  // Queues a view in the queue of its own database (the working one for a view in none).
  static void addConvertS2ToS1(TRV_CRcSLView* view);

  // The working drawing's queue of layings whose distance to the first bar the companion
  // application computes: only arrow, pointer-2 and harp layings of the working drawing
  // enter it.
  static void addCalcDistTo1stBar(const TRV_CRcSLView* view);
  static const std::set<TRV_CRcSLView*>& getCalcDistTo1stBar();
  static void clearCalcDistTo1stBar();

  // The working drawing's queue of layings whose complete redraw is requested: only layings
  // of the working drawing (of either kind of block) enter it.
  static void addCollected4Redraw(const TRV_CRcSLView* view);
  static const std::set<TRV_CRcSLView*>& getCollected4Redraw();
  static void clearCollected4Redraw();

  static Queue ms_ConvertS2ToS1;
  static Queue ms_CalcDistTo1stBar;
  static Queue ms_Collected4Redraw;

 private:
  struct Record;
  // Records before 400: the old laying types 4, 6 and 8 take their current values.
  void convertOldLayingType();
  // What a reader does once the record is read from a file.
  void afterFileRead();
  void checkDescription() const;

  // The extension block, filed as one 24-byte chunk. The spare bytes stay zero.
  struct Extension {
    double m_Angle4LayingOld = 0.0;
    std::int32_t m_TurnStVarDir = 0;
    std::int32_t m_Spare1 = 0;
    std::int32_t m_One = 1;
    std::int32_t m_Spare2 = 0;
  };
  static_assert(sizeof(Extension) == 24, "the extension block is filed as 24 bytes");

  // A laying without style takes the companion's default when it is first asked for it.
  mutable AcDbObjectId m_RcStyleId;
  std::vector<AcGeVector3d> m_LLOffsets;
  AcDbObjectId m_ConnectedTo;
  AcDbObjectId m_FrameWorkId;
  double m_LapLength = 0.0;
  int m_Alignment = 1;
  int m_bDrawPartLenDim = 1;
  int m_bDrawGroupLine = 1;
  long m_CreateVersion = kCurrentVersion;
  std::vector<AcGePoint3d> m_CopyPoints;
  Extension m_Extension;
  TRV_CBinBlock<24> m_ExtensionBlock{reinterpret_cast<char*>(&m_Extension)};
  CString m_Group;
  int m_DrawTextBlock = 1;
  int m_DrawNrOfBars = 1;
  CString m_Material = "500S";
  std::pair<CString, CString> m_LabelSubLabel;
  double m_Diameter = 0.0;
  int m_Multiplier = 1;
  CString m_Text;
  TRV_CRcEnums::LayingType m_LayingType = TRV_CRcEnums::kUndefined;
  int m_DrawAsExtract = 0;
  AcGeVector3d m_ExInFwViewDir;
  int m_AsSingleBarLay = 0;
  double m_DistTo1stBar = -FLT_MAX;
  int m_HarpLong = 0;
  int m_BendingSymbol[2] = {0, 0};
  mutable int m_bDoubleShear = 0;
  short m_LenFromVertex = -1;
  mutable int m_bDoubleShearStillUndefined = 0;
  int m_NoRealWorldDraw = 0;
  int m_TransFormFW = 0;
  TRV_CVpDepData<TRV_CSLSoBData> m_SLSoBData;
};
