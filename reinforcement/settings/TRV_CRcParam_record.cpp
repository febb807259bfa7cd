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
#include "AcUt.h"
#include "TRV_CRcParam.h"
#include "TRV_CModuleState.h"
#include "TRV_CViewObject2ARX.h"
#include "trv_moduleglue.h"
#include "trv_nestedrecord.h"
#include "trv_utilities.h"

namespace {

constexpr Adesk::Int32 kMarker = 12345663;
constexpr const char* kCompanion = "VuzudirE.VAD";
constexpr const char* kSource = "TRV_CRcParam_record.cpp";
// Older records stored the hook angle as 45 degrees.
constexpr double kOldHookAngle = 0.785398163;
// More strings than a drawing can sensibly carry make a record damaged.
constexpr Adesk::Int32 kMaxStrings = 100000;

}  // namespace

struct TRV_CRcParam::Record {
  // Modes: 16-bit items in DWG, Boolean items (70) in DXF, read whole.
  template <class Io, class T>
  static void mode(Io& io, T& field) {
    io.item(trv_kind::Int16{}, trv_kind::Bool{}, 70, field);
  }

  template <class Io, class Param>
  static void fields(Io& io, Param& param) {
    io.version(kCurrentVersion, kCompanion);
    const long v = io.version();
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      // The block read below overwrites it when the stored block reaches that far.
      if (v < 400) param.set152Display(1);
    }
    Adesk::Int32 marker = kMarker;  // not compared
    io.int32(90, marker);
    mode(io, param.m_CountMode);
    mode(io, param.m_CountModeSub);
    for (auto* text : {&param.m_Prefix, &param.m_CountVar, &param.m_Suffix, &param.m_PrefixSub,
                       &param.m_CountVarSub, &param.m_SuffixSub})
      io.text(1, *text);
    if constexpr (Io::kReading) {
      if (v < 116) {
        CString obsolete;
        io.text(1, obsolete);
        io.text(1, obsolete);
      }
    }
    if (v >= 600) {
      io.real(40, param.m_EqualEnd);
      io.real(40, param.m_EqualMid);
    }
    io.real(40, param.m_SimEnd);
    io.real(40, param.m_SimMid);
    io.real(40, param.m_SubLen);
    io.real(40, param.m_SumLenB1B3D1);
    if (v >= 600) io.real(40, param.m_SumLenRest);
    io.real(40, param.m_LayDist);
    io.real(40, param.m_RndLimit);
    if constexpr (Io::kReading) {
      if (v < 600) {
        int obsolete = 0;
        io.boolean(70, obsolete);
      }
    }
    if (v >= 114) io.real(40, param.m_MaxBarLength);
    if (v >= 603)
      io.real(40, param.m_HookAngle);
    else if constexpr (Io::kReading)
      param.m_HookAngle = kOldHookAngle;
    if (v >= 112) {
      io.boolean(70, param.m_DrawAllBars);
      for (auto& count : param.m_NrBarsDispl) io.int32(90, count);
    }
    if (v >= 600) io.boolean(70, param.m_DrawNoBars);
    if (v >= 300) {
      groups(io, param);
      io.text(1, param.m_ActualGroup);
    }
    if (v >= 400) {
      // DWG files the cell as one point, DXF as two reals.
      if constexpr (Io::kDxf) {
        io.real(40, param.m_BMGridCell.x);
        io.real(40, param.m_BMGridCell.y);
      } else {
        io.item(trv_kind::Point2d{}, trv_kind::Point2d{}, 10, param.m_BMGridCell);
      }
      io.boolean(70, param.m_BMGridOnlySchematic);
      io.text(1, param.m_BMGridLayer);
    }
    if (v >= 402) {
      io.nested(param.m_Lolue1045);
      io.int16(70, param.m_DIN1045);
    } else if constexpr (Io::kReading) {
      param.m_DIN1045 = static_cast<DIN1045>(0);
    }
    if (v >= 501)
      io.boolean(70, param.m_LinLay2Inside);
    else if constexpr (Io::kReading)
      param.m_LinLay2Inside = 0;
    if (v >= 804)
      io.boolean(70, param.m_LinLay2InsideCut);
    else if constexpr (Io::kReading)
      param.m_LinLay2InsideCut = param.m_LinLay2Inside;
    // The list is the companion's: a DWG record replaces it, a DXF record adds to it.
    if constexpr (Io::kReading && !Io::kDxf) {
      param.m_StringList.clear();
      param.m_StringIndex = -1;
    }
    if (v >= 700) io.boolean(70, param.m_B2LockVisible);
    if (v >= 600)
      io.boolean(70, param.m_NoPlotMult_0);
    else if constexpr (Io::kReading)
      param.m_NoPlotMult_0 = 0;
    if (v >= 601) io.boolean(70, param.m_DistOfBarORD);
    if (v >= 800) io.boolean(70, param.m_DelWithExAll);
    if (v >= 600) {
      TRV_Unversioned diameters{param.m_STLIinDWG};
      io.nested(diameters);
      strings(io, param);
    }
    if (v >= 700) {
      mode(io, param.m_Norm4Shape);
      io.boolean(290, param.m_CPRMShowFrame);
      io.real(40, param.m_CPRMSupplyLength);
    }
    if (v >= 705) io.boolean(290, param.m_CPRM_VE_UseNr);
    if (v >= 706) io.boolean(290, param.m_CPRMSumDemerge);
    if constexpr (Io::kReading) {
      if (v >= 707 && v <= 806) {
        int obsoleteFlag = 0;
        double obsolete = 0.0;
        io.boolean(290, obsoleteFlag);
        io.real(40, obsolete);
      }
    }
    if (v >= 807) io.real(40, param.m_CPRMAddition);
    if (v >= 704)
      io.boolean(290, param.m_Dim4AcuteAngle);
    else if constexpr (Io::kReading)
      param.m_Dim4AcuteAngle = 0;
    if (v >= 711) {
      io.boolean(290, param.m_PosWithShapeId);
      io.boolean(290, param.m_LL4EndMarker);
    }
    if (v >= 712) io.boolean(290, param.m_EMatHook);
    io.block(param.m_BlockField);
    io.int32(90, marker);
    if constexpr (Io::kReading)
      if (io.ok()) param.m_InitDone = 1;
  }

  // A 16-bit count, then the group names, kept sorted.
  template <class Io, class Param>
  static void groups(Io& io, Param& param) {
    Adesk::Int16 count = static_cast<Adesk::Int16>(param.m_GroupList.size());
    trvCountItem(io, trv_kind::Int16{}, trv_kind::Int16{}, 70, count);
    if constexpr (Io::kReading) {
      if (!io.ok()) return;
      param.m_GroupList.clear();
      for (Adesk::Int16 i = 0; io.ok() && i < count; ++i) {
        CString group;
        io.text(1, group);
        if (io.ok()) param.m_GroupList.insert(group);
      }
    } else {
      for (const CString& group : param.m_GroupList) io.text(1, group);
    }
  }

  // The companion's strings, filled by it before writing (a DWG record asks it only while it
  // has an index), and told of them after a DXF record.
  template <class Io, class Param>
  static void strings(Io& io, Param& param) {
    if constexpr (!Io::kReading) {
      if (TRV_CViewObject2ARX* companion = TRV_CModuleState::getViewProtExt())
        if (Io::kDxf || param.m_StringIndex >= 0) companion->prepareRcParamStrings();
    }
    Adesk::Int32 count = static_cast<Adesk::Int32>(param.m_StringList.size());
    io.int32(70, count);
    if constexpr (Io::kReading) {
      if (io.ok() && (count < 0 || count > kMaxStrings)) io.fail();
      for (Adesk::Int32 i = 0; io.ok() && i < count; ++i) {
        CString text;
        io.text(1, text);
        if (io.ok()) param.m_StringList.push_back(text);
      }
      if constexpr (Io::kDxf)
        if (io.ok())
          if (TRV_CViewObject2ARX* companion = TRV_CModuleState::getViewProtExt()) companion->rcParamStringsRead();
    } else {
      for (const CString& text : param.m_StringList) io.text(1, text);
    }
  }
};

Acad::ErrorStatus TRV_CRcParam::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] { return fileRecord(*this, TRV_DwgOut(filer, kSource)); });
}

Acad::ErrorStatus TRV_CRcParam::dwgInFields(AcDbDwgFiler* filer) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, Acad::eDwgObjectImproperlyRead,
                          [&] { return fileRecord(*this, TRV_DwgIn(filer, kSource)); });
}

Acad::ErrorStatus TRV_CRcParam::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] { return fileRecord(*this, TRV_DxfOut(filer, kSource)); });
}

Acad::ErrorStatus TRV_CRcParam::dxfInFields(AcDbDxfFiler* filer) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] { return fileRecord(*this, TRV_DxfIn(filer, kSource)); });
}

template <class Self, class Io>
Acad::ErrorStatus TRV_CRcParam::fileRecord(Self& param, Io io) {
  Record::fields(io, param);
  return io.status();
}
