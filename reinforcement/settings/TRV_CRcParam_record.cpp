// The reinforcement parameters record, filed inside the record of the holder object.
//
//  #   item                                  DWG            DXF            read when
//  1   version 807                           Int32          90 Int32       always
//  2   marker 12345663                       Int32          90 Int32       always (not compared)
//  3-4 counting modes                        Int16          70 Bool        always
//  5-10 prefix, counter, suffix (and sub)    6 String       6 x 1          always
//  -   two obsolete strings                  2 String       2 x 1          V < 116
//  11-12 equal tolerances                    Double         40             V >= 600
//  13-16 similar tolerances, length steps    Double         40             always
//  17  total-length step of other shapes     Double         40             V >= 600
//  18-19 laying distance step, rounding      Double         40             always
//  -   obsolete flag                         Boolean        1 item         V < 600
//  20  maximum bar length                    Double         40             V >= 114
//  21  hook angle                            Double         40             V >= 603 (else 45 deg)
//  22  draw all bars                         Boolean        70 Bool        V >= 112
//  23-25 bars displayed per kind             3 Int32        3 x 90         V >= 112
//  26  draw no bars                          Boolean        70 Bool        V >= 600
//  27-28 group names                         Int16 + n Str  70 Int16 + n 1 V >= 300
//  29  current group                         String         1              V >= 300
//  30-32 grid cell, only schematic, layer    Point2d, Bool, 40 40, 70, 1   V >= 400
//                                            String
//  33  DIN 1045 anchorage record             record         record         V >= 402
//  34  rule set                              Int16          70 Int16       V >= 402 (else 0)
//  35  laying lines to the inside            Boolean        70 Bool        V >= 501 (else 0)
//  36  the same, cut                         Boolean        70 Bool        V >= 804 (else row 35)
//  37  B2 lock visible                       Boolean        70 Bool        V >= 700
//  38  no plot of multiplier 0               Boolean        70 Bool        V >= 600 (else 0)
//  39  distance of bars by ORD               Boolean        70 Bool        V >= 601
//  40  delete with all extracts              Boolean        70 Bool        V >= 800
//  41  diameters used                        record         record         V >= 600
//  42-43 string list                         Int32 + m Str  70 Int32 + m 1 V >= 600
//  44  bending-shape standard                Int16          70 Bool        V >= 700
//  45-46 frames show frame, supply length    Boolean, Double 290, 40       V >= 700
//  47  distribution texts use number         Boolean        290 Bool       V >= 705
//  48  sums demerged                         Boolean        290 Bool       V >= 706
//  -   obsolete flag and value               Boolean, Double 2 items       707 <= V <= 806
//  49  running-metre addition                Double         40             V >= 807
//  50  dimension acute angles                Boolean        290 Bool       V >= 704 (else 0)
//  51-52 label with shape id, end-marker line Boolean       290 Bool       V >= 711
//  53  hooks of end markers                  Boolean        290 Bool       V >= 712
//  54  fixed block                           chunk 116      310            always
//  55  end marker 12345663                   Int32          90 Int32       always (not compared)
//
// DXF items are taken by position (their kinds are checked); the Boolean writer keeps the
// whole integer, so those items are read whole.
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcUt.h"
#include "TRV_CRcParam.h"
#include "TRV_CModuleState.h"
#include "TRV_CViewObject2ARX.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_utilities.h"

namespace {

constexpr Adesk::Int32 kMarker = 12345663;
constexpr const char* kCompanion = "VuzudirE.VAD";
constexpr const char* kSource = "TRV_CRcParam_record.cpp";
// Older records stored the hook angle as 45 degrees.
constexpr double kOldHookAngle = 0.785398163;
// More strings than a drawing can sensibly carry make a record damaged.
constexpr Adesk::Int32 kMaxStrings = 100000;

// A record that stopped early (the box was shown for its first failure).
Acad::ErrorStatus improperlyRead(AcDbDwgFiler* filer) {
  return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : Acad::eDwgObjectImproperlyRead;
}

// The first failure of a writer raises the box once.
Acad::ErrorStatus finishWriting(Acad::ErrorStatus status) {
  if (status != Acad::eOk) trvAssertFailed(acadErrorStatusText(status), kSource, __LINE__);
  return status;
}

// The writers' items: DWG items carry no group code, modes are 16-bit items and the grid
// cell one point; DXF modes and flags are Boolean items with their group code, the grid
// cell two reals.
struct DwgParamOut {
  static constexpr bool kAsksOnlyWithIndex = true;
  AcDbDwgFiler* filer;
  void int32(int /*code*/, Adesk::Int32 value) { filer->writeInt32(value); }
  void int16(int /*code*/, Adesk::Int16 value) { filer->writeInt16(value); }
  void mode(Adesk::Int32 value) { filer->writeInt16(static_cast<Adesk::Int16>(value)); }
  void flag(int /*code*/, Adesk::Int32 value) { filer->writeBoolean(static_cast<Adesk::Boolean>(value)); }
  void text(const CString& value) { filer->writeString(value); }
  void real(double value) { filer->writeDouble(value); }
  void point2d(const AcGePoint2d& point) { filer->writePoint2d(point); }
  template <class Record>
  void nested(const Record& record) {
    record.dwgOutFields(filer);
  }
};

struct DxfParamOut {
  static constexpr bool kAsksOnlyWithIndex = false;
  AcDbDxfFiler* filer;
  void int32(int code, Adesk::Int32 value) { filer->writeInt32(trvDxfCode(code), value); }
  void int16(int code, Adesk::Int16 value) { filer->writeInt16(trvDxfCode(code), value); }
  void mode(Adesk::Int32 value) { filer->writeBool(trvDxfCode(70), value); }
  void flag(int code, Adesk::Int32 value) { filer->writeBool(trvDxfCode(code), static_cast<Adesk::Boolean>(value)); }
  void text(const CString& value) { filer->writeString(trvDxfCode(1), value); }
  void real(double value) { filer->writeDouble(trvDxfCode(40), value); }
  void point2d(const AcGePoint2d& point) {
    real(point.x);
    real(point.y);
  }
  template <class Record>
  void nested(const Record& record) {
    record.dxfOutFields(filer);
  }
};

// The filer-specific rows of the record. DWG: modes are 16-bit items, the grid cell one
// point, and a damaged count reads on as an improperly read record. DXF: modes are Boolean
// items read whole, the grid cell two reals, and a damaged count ends the read at once.
class DwgParamIn : public TRV_DwgItemReader {
 public:
  static constexpr bool kReplacesStringList = true;
  explicit DwgParamIn(AcDbDwgFiler* filer) : TRV_DwgItemReader(filer, kSource) {}
  void mode(Adesk::Int32& value) { readInt16(value); }
  void point2d(AcGePoint2d& point) {
    if (ok()) check(filer()->readPoint2d(&point));
  }
  bool rejectCount(const char* /*format*/, int /*count*/) {
    fail();
    return false;
  }
  template <class Record, class... Args>
  bool nested(Record& record, Args... args) {
    return record.dwgInFields(filer(), args...) == Acad::eOk;
  }
  bool block(TRV_CBinBlock<TRV_CRcParam::kBlockSize>& block) { return block.dwgInFields(filer()) == Acad::eOk; }
  Acad::ErrorStatus nestedFailed() const { return improperlyRead(filer()); }
  Acad::ErrorStatus stopped() const { return improperlyRead(filer()); }
};

class DxfParamIn : public TRV_DxfItemReader {
 public:
  static constexpr bool kReplacesStringList = false;
  explicit DxfParamIn(AcDbDxfFiler* filer) : TRV_DxfItemReader(filer, kSource) {}
  void mode(Adesk::Int32& value) { readInt32(value); }
  void point2d(AcGePoint2d& point) {
    readDouble(point.x);
    readDouble(point.y);
  }
  bool rejectCount(const char* format, int count) {
    filer()->setError(Acad::eBadDxfSequence, format, count);
    trvCheckFiling(Acad::eBadDxfSequence, kSource);
    return true;
  }
  template <class Record, class... Args>
  bool nested(Record& record, Args... args) {
    return record.dxfInFields(filer(), args...) == Acad::eOk;
  }
  // A damaged block marks the read as failed; the end marker's read then ends it.
  bool block(TRV_CBinBlock<TRV_CRcParam::kBlockSize>& block) {
    if (const resbuf* chunk = readBinary()) block.dxfInFields(*chunk);
    return true;
  }
  Acad::ErrorStatus nestedFailed() const { return filer()->filerStatus(); }
  Acad::ErrorStatus stopped() const { return status() != Acad::eOk ? status() : Acad::eBadDxfSequence; }
};

}  // namespace

// ---- DWG ----

Acad::ErrorStatus TRV_CRcParam::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    DwgParamOut out{filer};
    return writeRecord(out);
  });
}

Acad::ErrorStatus TRV_CRcParam::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, Acad::eDwgObjectImproperlyRead, [&] {
    DwgParamIn in(filer);
    return readRecord(in);
  });
}

// ---- DXF ----

Acad::ErrorStatus TRV_CRcParam::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    DxfParamOut out{filer};
    return writeRecord(out);
  });
}

Acad::ErrorStatus TRV_CRcParam::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    DxfParamIn in(filer);
    return readRecord(in);
  });
}

// ---- both writers ----

template <class Out>
Acad::ErrorStatus TRV_CRcParam::writeRecord(Out& out) const {
  out.int32(90, kCurrentVersion);
  out.int32(90, kMarker);
  out.mode(m_CountMode);
  out.mode(m_CountModeSub);
  for (const CString* text : {&m_Prefix, &m_CountVar, &m_Suffix, &m_PrefixSub, &m_CountVarSub,
                              &m_SuffixSub})
    out.text(*text);
  for (double value : {m_EqualEnd, m_EqualMid, m_SimEnd, m_SimMid, m_SubLen, m_SumLenB1B3D1,
                       m_SumLenRest, m_LayDist, m_RndLimit, m_MaxBarLength, m_HookAngle})
    out.real(value);
  out.flag(70, m_DrawAllBars);
  for (Adesk::Int32 count : m_NrBarsDispl) out.int32(90, count);
  out.flag(70, m_DrawNoBars);
  out.int16(70, static_cast<Adesk::Int16>(m_GroupList.size()));
  for (const CString& group : m_GroupList) out.text(group);
  out.text(m_ActualGroup);
  out.point2d(m_BMGridCell);
  out.flag(70, m_BMGridOnlySchematic);
  out.text(m_BMGridLayer);
  out.nested(m_Lolue1045);
  out.int16(70, static_cast<Adesk::Int16>(m_DIN1045));
  for (Adesk::Int32 value : {m_LinLay2Inside, m_LinLay2InsideCut, m_B2LockVisible, m_NoPlotMult_0,
                             m_DistOfBarORD, m_DelWithExAll})
    out.flag(70, value);
  out.nested(m_STLIinDWG);
  // The companion fills the list first; a DWG record asks it only while it has an index.
  if (TRV_CViewObject2ARX* companion = TRV_CModuleState::getViewProtExt())
    if (!Out::kAsksOnlyWithIndex || m_StringIndex >= 0) companion->prepareRcParamStrings();
  out.int32(70, static_cast<Adesk::Int32>(m_StringList.size()));
  for (const CString& text : m_StringList) out.text(text);
  out.mode(m_Norm4Shape);
  out.flag(290, m_CPRMShowFrame);
  out.real(m_CPRMSupplyLength);
  out.flag(290, m_CPRM_VE_UseNr);
  out.flag(290, m_CPRMSumDemerge);
  out.real(m_CPRMAddition);
  for (Adesk::Int32 value : {m_Dim4AcuteAngle, m_PosWithShapeId, m_LL4EndMarker, m_EMatHook})
    out.flag(290, value);
  out.nested(m_BlockField);
  out.int32(90, kMarker);
  return finishWriting(out.filer->filerStatus());
}

// ---- both readers ----

template <class In>
Acad::ErrorStatus TRV_CRcParam::readRecord(In& in) {
  Adesk::Int32 version = 0;
  in.readInt32(version);
  if (!in.ok()) return in.status();
  if (version > kCurrentVersion) return Acad::eMakeMeProxy;
  trv_warnOnNewVersion(version, kCurrentVersion, kCompanion);
  // The block read below overwrites it when the stored block reaches that far.
  if (version < 400) set152Display(1);

  Adesk::Int32 value = 0;
  in.readInt32(value);  // the marker, not compared
  in.mode(value);
  if (in.ok()) m_CountMode = static_cast<TRV_CParamEnums::CountMode>(value);
  in.mode(value);
  if (in.ok()) m_CountModeSub = static_cast<TRV_CParamEnums::CountMode>(value);
  for (CString* text : {&m_Prefix, &m_CountVar, &m_Suffix, &m_PrefixSub, &m_CountVarSub, &m_SuffixSub})
    in.readString(*text);
  if (version < 116) {
    CString obsolete;
    in.readString(obsolete);
    in.readString(obsolete);
  }
  if (version >= 600) {
    in.readDouble(m_EqualEnd);
    in.readDouble(m_EqualMid);
  }
  in.readDouble(m_SimEnd);
  in.readDouble(m_SimMid);
  in.readDouble(m_SubLen);
  in.readDouble(m_SumLenB1B3D1);
  if (version >= 600) in.readDouble(m_SumLenRest);
  in.readDouble(m_LayDist);
  in.readDouble(m_RndLimit);
  if (version < 600) in.readBoolean(value);  // obsolete flag
  if (version >= 114) in.readDouble(m_MaxBarLength);
  if (version >= 603)
    in.readDouble(m_HookAngle);
  else
    m_HookAngle = kOldHookAngle;
  if (version >= 112) {
    in.readBoolean(m_DrawAllBars);
    for (Adesk::Int32& count : m_NrBarsDispl) in.readInt32(count);
  }
  if (version >= 600) in.readBoolean(m_DrawNoBars);
  if (version >= 300) {
    Adesk::Int16 count = 0;
    in.readInt16(count);
    if (in.ok() && count < 0 && in.rejectCount("Error: %d group names", count)) return Acad::eBadDxfSequence;
    if (in.ok()) m_GroupList.clear();
    for (Adesk::Int16 i = 0; in.ok() && i < count; ++i) {
      CString group;
      in.readString(group);
      if (in.ok()) m_GroupList.insert(group);
    }
    in.readString(m_ActualGroup);
  }
  if (version >= 400) {
    in.point2d(m_BMGridCell);
    in.readBoolean(m_BMGridOnlySchematic);
    in.readString(m_BMGridLayer);
  }
  if (version >= 402) {
    if (in.ok() && !in.nested(m_Lolue1045, version)) return in.nestedFailed();
    Adesk::Int16 ruleSet = 0;
    in.readInt16(ruleSet);
    if (in.ok()) m_DIN1045 = static_cast<DIN1045>(ruleSet);
  } else {
    m_DIN1045 = static_cast<DIN1045>(0);
  }
  if (version >= 501)
    in.readBoolean(m_LinLay2Inside);
  else
    m_LinLay2Inside = 0;
  if (version >= 804)
    in.readBoolean(m_LinLay2InsideCut);
  else
    m_LinLay2InsideCut = m_LinLay2Inside;
  // The list is the companion's: a DWG record replaces it, a DXF record adds to it.
  if (In::kReplacesStringList) {
    m_StringList.clear();
    m_StringIndex = -1;
  }
  if (version >= 700) in.readBoolean(m_B2LockVisible);
  if (version >= 600)
    in.readBoolean(m_NoPlotMult_0);
  else
    m_NoPlotMult_0 = 0;
  if (version >= 601) in.readBoolean(m_DistOfBarORD);
  if (version >= 800) in.readBoolean(m_DelWithExAll);
  if (version >= 600) {
    if (in.ok() && !in.nested(m_STLIinDWG)) return in.nestedFailed();
    Adesk::Int32 count = 0;
    in.readInt32(count);
    if (in.ok() && (count < 0 || count > kMaxStrings) && in.rejectCount("Error: %d strings", count))
      return Acad::eBadDxfSequence;
    for (Adesk::Int32 i = 0; in.ok() && i < count; ++i) {
      CString text;
      in.readString(text);
      if (in.ok()) m_StringList.push_back(text);
    }
    if (!In::kReplacesStringList && in.ok())
      if (TRV_CViewObject2ARX* companion = TRV_CModuleState::getViewProtExt()) companion->rcParamStringsRead();
  }
  if (version >= 700) {
    in.mode(value);
    if (in.ok()) m_Norm4Shape = static_cast<TRV_CParamEnums::Norm4Shape>(value);
    in.readBoolean(m_CPRMShowFrame);
    in.readDouble(m_CPRMSupplyLength);
  }
  if (version >= 705) in.readBoolean(m_CPRM_VE_UseNr);
  if (version >= 706) in.readBoolean(m_CPRMSumDemerge);
  if (version >= 707 && version <= 806) {
    double obsolete = 0.0;
    in.readBoolean(value);
    in.readDouble(obsolete);
  }
  if (version >= 807) in.readDouble(m_CPRMAddition);
  if (version >= 704)
    in.readBoolean(m_Dim4AcuteAngle);
  else
    m_Dim4AcuteAngle = 0;
  if (version >= 711) {
    in.readBoolean(m_PosWithShapeId);
    in.readBoolean(m_LL4EndMarker);
  }
  if (version >= 712) in.readBoolean(m_EMatHook);
  if (in.ok() && !in.block(m_BlockField)) return in.nestedFailed();
  in.readInt32(value);  // the end marker, not compared
  if (!in.ok()) return in.stopped();
  m_InitDone = 1;
  return in.status();
}
