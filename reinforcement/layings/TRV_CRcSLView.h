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
#include "TRV_CBinBlock.h"
#include "TRV_CDocData.h"
#include "CString.h"
#include "TRV_CLayingBase.h"
#include "TRV_CSLSoBData.h"
#include "TRV_CVpDepData.h"
#include "trv_rein_api.h"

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

  // The laying's style, opened for read by its id (erased included) through a transaction
  // scope of the view's database (the working one for a view in none); null without an id
  // or when it does not open as a style. Within an enclosing transaction the style stays
  // open until that ends.
  virtual const TRV_CRcStyle* getRcStyle() const;
  // Stores the style id. When it changes, a view of the working drawing (which must be open
  // for write) is marked modified and its graphics for redraw; for another drawing the id
  // is only stored.
  virtual void setRcStyleId(const AcDbObjectId& id);
  const AcDbObjectId& getRcStyleId() const { return m_RcStyleId; }

  // The laying line is its own laying line.
  const TRV_CRcSLView* getRcSLView() const override { return this; }
  TRV_CRcSLView* getRcSLViewNc() override { return this; }
  TRV_CRcEnums::LayingType getLayingType() const override { return m_LayingType; }
  // Its parent is a bar mark, never a bar-mark view: there is no parent view.
  const TRV_CViewObject* getParentView() const override { return nullptr; }
  TRV_CViewObject* getParentViewNc() override { return nullptr; }
  // Its n-th set-of-bars view opened for read (erased included); null for an index outside
  // the list, a null id or another class.
  const TRV_CRcSoBView* getChildNrView(int n) const;

  // The running metres of the laying (those of its first set-of-bars view). When they are
  // not 0, *found becomes 1 and counts[length per multiplier, to 2 places] grows by the
  // multiplier (each when given).
  double getVE_CM(int* found, std::map<double, int>* counts) const;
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
  int getBendingSymbol(int end) const;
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
  // Until the laying's own drawing comes, the laying line is drawn as its polyline.
  void commonDraw(AcGiCommonDraw* draw) override;

  // The label pair of the bar mark, or the laying's own without one.
  const std::pair<CString, CString>& getLabelSubLabel() const override;
  void setLabelSubLabel(const std::pair<CString, CString>& label) { m_LabelSubLabel = label; }
  // 1 when the laying has more than one child and a label.
  int drawSetList() const;

  const CString& getGroup() const { return m_Group; }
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

  static TRV_CDocData<std::set<TRV_CRcSLView*>> ms_ConvertS2ToS1;
  static TRV_CDocData<std::set<TRV_CRcSLView*>> ms_CalcDistTo1stBar;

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

  AcDbObjectId m_RcStyleId;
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
  int m_bDoubleShear = 0;
  short m_LenFromVertex = -1;
  int m_bDoubleShearStillUndefined = 0;
  int m_NoRealWorldDraw = 0;
  int m_TransFormFW = 0;
  TRV_CVpDepData<TRV_CSLSoBData> m_SLSoBData;
};
