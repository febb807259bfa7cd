#pragma once
// The set-list view (laying line). Only what the module's start-up and the bar marks need is
// here so far: the laying's drawing style, its group and text-block switches, its place in
// the position manager of layings without bar mark, its own part of the record (the laying
// base's part and the class registration come with the layings' records), and the working
// drawing's queue of old S2 layings that the readers mark for conversion to S1 layings.
#include <cfloat>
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
  TRV_CRcSLView() : TRV_CLayingBase(kOrig_SL) {}
  ~TRV_CRcSLView() override;

  // The object as a laying line, or null.
  static TRV_CRcSLView* cast(const AcRxObject* object) {
    return dynamic_cast<TRV_CRcSLView*>(const_cast<AcRxObject*>(object));
  }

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
  virtual const TRV_CSpiralData* getSpiralData() const;

  // The description of a laying without bar mark. Each member whose pointer is not null
  // takes the pointed value; the view must be open for write.
  void initNonGeoSL(const double* diameter, const int* multiplier, const CString* material, const CString* text,
                    TRV_CRcEnums::LayingType* layingType, int* drawTextBlock, int* drawAsExtract,
                    AcGeVector3d* exInFwViewDir, int* asSingleBarLay, int* harpLong, int* doubleShear,
                    short* lenFromVertex);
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

  // ---- the view's own part of the record, after the laying base's part ----
  // Readers of a file filer queue harp layings for their distance to the first bar; records
  // before version 400 convert the old laying types 4, 6 and 8 (the last two queued for
  // conversion to S1 layings).
  Acad::ErrorStatus dwgOutFieldsSL(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dwgInFieldsSL(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dxfOutFieldsSL(AcDbDxfFiler* filer) const;
  Acad::ErrorStatus dxfInFieldsSL(AcDbDxfFiler* filer, long version);
  const std::vector<AcGeVector3d>& getLLOffsets() const { return m_LLOffsets; }
  std::vector<AcGeVector3d>& getLLOffsetsNc() { return m_LLOffsets; }
  double getLapLength() const { return m_LapLength; }
  int getAlignment() const { return m_Alignment; }
  const AcDbObjectId& getFrameWorkId() const { return m_FrameWorkId; }
  void setFrameWorkIdDBX(const AcDbObjectId& id) { m_FrameWorkId = id; }
  long getCreateVersion() const override { return m_CreateVersion; }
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
  template <class In>
  void readFields(In& in, long version);
  template <class Out>
  void writeFields(const Out& out) const;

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
  char m_Extension[24] = {};
  TRV_CBinBlock<24> m_ExtensionBlock{m_Extension};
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
  TRV_CVpDepData<TRV_CSLSoBData> m_SLSoBData;
};
