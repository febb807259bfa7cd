#pragma once
// The reinforcement parameters of a drawing: numbering of position labels, comparison
// tolerances, rounding and length settings, display switches, the bar-mark grid, the two
// anchorage and lap records and the diameters used. One instance per database, created on
// first access; the companion application fills it with the user's defaults. In the drawing
// it is filed through its holder object TRV_CDictRcParam.
#include <cstdint>
#include <set>
#include <vector>

#include "AcGePoint2d.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CDocData.h"
#include "TRV_CLoLue.h"
#include "TRV_CParamEnums.h"
#include "TRV_CSTLIinDWG.h"
#include "trv_rein_api.h"

class AcDbDatabase;
class AcDbDwgFiler;
class AcDbDxfFiler;

class TRV_REIN_API TRV_CRcParam {
 public:
  // The rule set in use: 1 for new parameters, 0 for drawings older than record version 402.
  enum DIN1045 : std::int32_t {};

  // The parameters of db (null: the working database), created with the defaults on first
  // access and offered to the companion application while they are not initialised.
  static const TRV_CRcParam* instance(AcDbDatabase* db = nullptr);
  // The same for writing; a change of the working database's parameters is announced to
  // the companion application first.
  static TRV_CRcParam* instanceNc(AcDbDatabase* db = nullptr);
  // Announces a change of the working database's parameters to the companion application.
  static void assertWriteEnabled();
  // Places the holder object in the working database and marks the parameters initialised.
  void init();
  // Deletes the working database's parameters; the next access creates new ones.
  static void destroy();

  ~TRV_CRcParam();
  TRV_CRcParam(const TRV_CRcParam&) = delete;
  TRV_CRcParam& operator=(const TRV_CRcParam&) = delete;

  // The maximum length of distribution bars: the supply length when one is set, else the
  // maximum bar length.
  double getMaxVeBarLength() const;

  TRV_CParamEnums::CountMode getCountMode() { return m_CountMode; }
  void setCountMode(TRV_CParamEnums::CountMode mode) { m_CountMode = mode; }
  TRV_CParamEnums::CountMode getCountModeSub() { return m_CountModeSub; }
  void setCountModeSub(TRV_CParamEnums::CountMode mode) { m_CountModeSub = mode; }
  const CString& getPrefix() const { return m_Prefix; }
  void setPrefix(const CString& text) { m_Prefix = text; }
  const CString& getCountVar() const { return m_CountVar; }
  void setCountVar(const CString& text) { m_CountVar = text; }
  const CString& getSuffix() const { return m_Suffix; }
  void setSuffix(const CString& text) { m_Suffix = text; }
  const CString& getPrefixSub() const { return m_PrefixSub; }
  void setPrefixSub(const CString& text) { m_PrefixSub = text; }
  const CString& getCountVarSub() const { return m_CountVarSub; }
  void setCountVarSub(const CString& text) { m_CountVarSub = text; }
  const CString& getSuffixSub() const { return m_SuffixSub; }
  void setSuffixSub(const CString& text) { m_SuffixSub = text; }
  double getEqualEnd() const { return m_EqualEnd; }
  void setEqualEnd(double value) { m_EqualEnd = value; }
  double getEqualMid() const { return m_EqualMid; }
  void setEqualMid(double value) { m_EqualMid = value; }
  double getSimEnd() const { return m_SimEnd; }
  void setSimEnd(double value) { m_SimEnd = value; }
  double getSimMid() const { return m_SimMid; }
  void setSimMid(double value) { m_SimMid = value; }
  double getSubLen() const { return m_SubLen; }
  void setSubLen(double value) { m_SubLen = value; }
  double getSumLenB1B3D1() const { return m_SumLenB1B3D1; }
  void setSumLenB1B3D1(double value) { m_SumLenB1B3D1 = value; }
  double getSumLenRest() const { return m_SumLenRest; }
  void setSumLenRest(double value) { m_SumLenRest = value; }
  double getLayDist() const { return m_LayDist; }
  void setLayDist(double value) { m_LayDist = value; }
  double getRndLimit() const { return m_RndLimit; }
  void setRndLimit(double value) { m_RndLimit = value; }
  double getMaxBarLength() const { return m_MaxBarLength; }
  void setMaxBarLength(double value) { m_MaxBarLength = value; }
  // Radians.
  double getHookAngle() const { return m_HookAngle; }
  int getDrawAllBars() const { return m_DrawAllBars; }
  int getDrawNoBars() const { return m_DrawNoBars; }
  // Kinds 0 to 2; the index is not checked.
  int getNrBarsDispl(int kind) const { return m_NrBarsDispl[kind]; }
  const std::set<CString>& getGroupList() const { return m_GroupList; }
  const CString& getActualGroup() const { return m_ActualGroup; }
  const AcGePoint2d& getBMGridCell() const { return m_BMGridCell; }
  void setBMGridCell(const AcGePoint2d& cell) { m_BMGridCell = cell; }
  const CString& getBMGridLayer() const { return m_BMGridLayer; }
  void setBMGridLayer(const CString& layer) { m_BMGridLayer = layer; }
  int getBMGridOnlySchematic() const { return m_BMGridOnlySchematic; }
  void setBMGridOnlySchematic(int on) { m_BMGridOnlySchematic = on; }
  const TRV_CLoLue1045& getLolue1045() const { return m_Lolue1045; }
  DIN1045 getDIN1045() { return m_DIN1045; }
  void setUsedDIN1045(DIN1045 ruleSet) { m_DIN1045 = ruleSet; }
  int getLinLay2Inside() const { return m_LinLay2Inside; }
  void setLinLay2Inside(int on) { m_LinLay2Inside = on; }
  int getLinLay2InsideCut() const { return m_LinLay2InsideCut; }
  void setLinLay2InsideCut(int on) { m_LinLay2InsideCut = on; }
  int getB2LockVisible() const { return m_B2LockVisible; }
  int getNoPlotMult_0() const { return m_NoPlotMult_0; }
  int getDistOfBarORD() const { return m_DistOfBarORD; }
  int getDelWithExAll() const { return m_DelWithExAll; }
  TRV_CSTLIinDWG& getSTLIinDWG() { return m_STLIinDWG; }
  TRV_CParamEnums::Norm4Shape getNorm4Shape() const { return m_Norm4Shape; }
  void setNorm4Shape(TRV_CParamEnums::Norm4Shape norm) { m_Norm4Shape = norm; }
  int getCPRMShowFrame() const { return m_CPRMShowFrame; }
  void setCPRMShowFrame(int on) { m_CPRMShowFrame = on; }
  double getCPRMSupplyLength() const { return m_CPRMSupplyLength; }
  void setCPRMSupplyLength(double length) { m_CPRMSupplyLength = length; }
  int getCPRM_VE_UseNr() const { return m_CPRM_VE_UseNr; }
  void setCPRM_VE_UseNr(int on) { m_CPRM_VE_UseNr = on; }
  int getCPRMSumDemerge() const { return m_CPRMSumDemerge; }
  void setCPRMSumDemerge(int on) { m_CPRMSumDemerge = on; }
  double getCPRMAddition() const { return m_CPRMAddition; }
  void setCPRMAddition(double addition) { m_CPRMAddition = addition; }
  int getDim4AcuteAngle() const { return m_Dim4AcuteAngle; }
  void setDim4AcuteAngle(int on) { m_Dim4AcuteAngle = on; }
  int getPosWithShapeId() const { return m_PosWithShapeId; }
  void setPosWithShapeId(int on) { m_PosWithShapeId = on; }
  int getLL4EndMarker() const { return m_LL4EndMarker; }
  void setLL4EndMarker(int on) { m_LL4EndMarker = on; }
  int getEMatHook() const { return m_EMatHook; }
  void setEMatHook(int on) { m_EMatHook = on; }

  // ---- the fixed block ----
  int getArrowUpdate() const { return blockInt(kArrowUpdate); }
  void setArrowUpdate(int on) { setBlockInt(kArrowUpdate, on); }
  const TRV_CLoLue& getLoLue() const;
  int getS1NewCount() const { return blockInt(kS1NewCount); }
  void setS1NewCount() { setBlockInt(kS1NewCount, 1); }
  int getDispBV3Diam0() const { return blockInt(kDispBV3Diam0); }
  void setDispBV3Diam0(int on) { setBlockInt(kDispBV3Diam0, on); }
  int getNoExtractPlot() const { return blockInt(kNoExtractPlot); }
  int getUseAxisLength() const { return blockInt(kUseAxisLength); }
  int get152Display() const { return blockInt(k152Display); }
  void set152Display(int on) { setBlockInt(k152Display, on); }
  int getOldTBAlign() const { return blockInt(kOldTBAlign); }
  void setOldTBAlign(int on) { setBlockInt(kOldTBAlign, on); }
  int getLLUnderTB() const { return blockInt(kLLUnderTB); }
  void setLLUnderTB(int on) { setBlockInt(kLLUnderTB, on); }
  int getVEOptimizeNew() const { return blockInt(kVEOptimizeNew); }
  void setVEOptimizeNew() { setBlockInt(kVEOptimizeNew, 1); }

  int getInitDone() const { return m_InitDone; }
  void setInitDone() { m_InitDone = 1; }

  // The string list kept for the companion application and its index (-1: none; not
  // filed). Only the companion application gives them a meaning.
  std::vector<CString>& getStringList() { return m_StringList; }
  int getStringIndex() const { return m_StringIndex; }
  void setStringIndex(int index) { m_StringIndex = index; }

  // The parameters record, filed inside the holder object's record.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  static constexpr Adesk::Int32 kCurrentVersion = 807;
  static constexpr int kBlockSize = 116;
  // Byte offsets of the fixed block's values.
  enum BlockOffset : int {
    kArrowUpdate = 4,
    kLoLue = 8,
    kS1NewCount = 48,
    kDispBV3Diam0 = 56,
    kNoExtractPlot = 64,
    kUseAxisLength = 72,
    k152Display = 80,
    kOldTBAlign = 88,
    kLLUnderTB = 104,
    kVEOptimizeNew = 112,
  };

  // One instance per database; the holder deletes it with its database.
  static TRV_CDocDataP<TRV_CRcParam*> ms_pInstance;

 private:
  TRV_CRcParam();
  // Reads a copy's record into parameters of its own until the copy has a database.
  friend class TRV_CDictRcParam;
  template <class> friend class TRV_CHeldParams;

  // The record, declared once (see the table in the record source) and run by the port `io`.
  struct Record;
  friend struct Record;
  template <class Self, class Io>
  static Acad::ErrorStatus fileRecord(Self& param, Io io);

  int blockInt(int offset) const;
  void setBlockInt(int offset, int value);

  TRV_CParamEnums::CountMode m_CountMode = TRV_CParamEnums::kNumbers;
  TRV_CParamEnums::CountMode m_CountModeSub = TRV_CParamEnums::kNumbers;
  CString m_Prefix;
  CString m_CountVar = "1";
  CString m_Suffix;
  CString m_PrefixSub = ".";
  CString m_CountVarSub = "1";
  CString m_SuffixSub;
  double m_EqualEnd = 1.0;
  double m_EqualMid = 0.5;
  double m_SimEnd = 5.0;
  double m_SimMid = 1.0;
  double m_SubLen = 1.0;
  double m_SumLenB1B3D1 = 1.0;
  double m_SumLenRest = 1.0;
  double m_LayDist = 0.5;
  double m_RndLimit = 0.1;
  double m_MaxBarLength = 18.0;
  double m_HookAngle = 0.523598776;  // 30 degrees, as the original constant
  Adesk::Int32 m_DrawAllBars = 1;
  Adesk::Int32 m_DrawNoBars = 0;
  Adesk::Int32 m_NrBarsDispl[3] = {2, 2, 2};
  std::set<CString> m_GroupList;
  CString m_ActualGroup;
  AcGePoint2d m_BMGridCell{4.0, 3.0};
  CString m_BMGridLayer = "T__STST";
  Adesk::Int32 m_BMGridOnlySchematic = 0;
  TRV_CLoLue1045 m_Lolue1045;
  DIN1045 m_DIN1045 = static_cast<DIN1045>(1);
  Adesk::Int32 m_LinLay2Inside = 1;
  Adesk::Int32 m_LinLay2InsideCut = 1;
  Adesk::Int32 m_B2LockVisible = 0;
  Adesk::Int32 m_NoPlotMult_0 = 0;
  Adesk::Int32 m_DistOfBarORD = 0;
  Adesk::Int32 m_DelWithExAll = 1;
  TRV_CSTLIinDWG m_STLIinDWG;
  std::vector<CString> m_StringList;
  TRV_CParamEnums::Norm4Shape m_Norm4Shape = static_cast<TRV_CParamEnums::Norm4Shape>(0);
  Adesk::Int32 m_CPRMShowFrame = 1;
  double m_CPRMSupplyLength = 0.0;
  Adesk::Int32 m_CPRM_VE_UseNr = 0;
  Adesk::Int32 m_CPRMSumDemerge = 0;
  double m_CPRMAddition = 20.0;
  Adesk::Int32 m_Dim4AcuteAngle = 1;
  Adesk::Int32 m_PosWithShapeId = 0;
  Adesk::Int32 m_LL4EndMarker = 0;
  Adesk::Int32 m_EMatHook = 0;
  // Filed as one chunk; its layout is part of the file format. The anchorage record of the
  // older rule set lives at byte 8, so the block is aligned for its double.
  alignas(8) char m_Block[kBlockSize];
  TRV_CBinBlock<kBlockSize> m_BlockField{m_Block};
  Adesk::Int32 m_InitDone = 0;
  int m_StringIndex = -1;
};
