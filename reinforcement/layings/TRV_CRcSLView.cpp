#include "TRV_CRcSLView.h"

#include "AcDbHostApplicationServices.h"
#include "TRV_CBarMark.h"
#include "TRV_CPM.h"
#include "TRV_CRcBase.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CVpDepData_record.h"
#include "gl_tolerances.h"
#include "trv_layingitems.h"
#include "trv_objectopen.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\rcsldbx";

}  // namespace

TRV_CDocData<std::set<TRV_CRcSLView*>> TRV_CRcSLView::ms_ConvertS2ToS1 TRV_INIT_RC_GLOBAL(42);
TRV_CDocData<std::set<TRV_CRcSLView*>> TRV_CRcSLView::ms_CalcDistTo1stBar TRV_INIT_RC_GLOBAL(41);

// The queues (of the view's drawing, or the working one) and the working drawing's manager
// must never keep a destroyed view.
TRV_CRcSLView::~TRV_CRcSLView() {
  if (m_ParentId.isNull() && acdbHostApplicationServices()->workingDatabase() != nullptr) {
    TRV_CPM<TRV_CRcSLView>* positions = trv_getNSPM();
    if (positions->contains(this)) positions->remove(this);
  }
  ms_ConvertS2ToS1.get(database()).erase(this);
  ms_CalcDistTo1stBar.get(database()).erase(this);
}

const TRV_CRcStyle* TRV_CRcSLView::getRcStyle() const {
  if (m_RcStyleId.isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcStyle>(scope, m_RcStyleId, AcDb::kForRead, true, 1);
}

void TRV_CRcSLView::setRcStyleId(const AcDbObjectId& id) {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  if (id != m_RcStyleId && database() != nullptr && database() == working) {
    assertWriteEnabled();
    recordGraphicsModified();
  }
  m_RcStyleId = id;
}

const std::set<TRV_CRcSLView*>& TRV_CRcSLView::getConvertS2ToS1() {
  return ms_ConvertS2ToS1.get();
}

void TRV_CRcSLView::clearConvertS2ToS1() { ms_ConvertS2ToS1.get().clear(); }

void TRV_CRcSLView::addConvertS2ToS1(TRV_CRcSLView* view) {
  ms_ConvertS2ToS1.get(view->database()).insert(view);
}

const TRV_CRcSoBView* TRV_CRcSLView::getChildNrView(int n) const {
  if (n < 0 || n >= m_ChildIdList.length() || m_ChildIdList[n].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcSoBView>(scope, m_ChildIdList[n], AcDb::kForRead, true);
}

void TRV_CRcSLView::initNonGeoSL(const double* diameter, const int* multiplier, const CString* material,
                                 const CString* text, TRV_CRcEnums::LayingType* layingType, int* drawTextBlock,
                                 int* drawAsExtract, AcGeVector3d* exInFwViewDir, int* asSingleBarLay, int* harpLong,
                                 int* doubleShear, short* lenFromVertex) {
  assertWriteEnabled();
  auto take = [](auto& member, const auto* value) {
    if (value != nullptr) member = *value;
  };
  take(m_Diameter, diameter);
  take(m_Multiplier, multiplier);
  take(m_Material, material);
  take(m_Text, text);
  take(m_LayingType, layingType);
  take(m_DrawTextBlock, drawTextBlock);
  take(m_DrawAsExtract, drawAsExtract);
  take(m_ExInFwViewDir, exInFwViewDir);
  take(m_AsSingleBarLay, asSingleBarLay);
  take(m_HarpLong, harpLong);
  take(m_bDoubleShear, doubleShear);
  take(m_LenFromVertex, lenFromVertex);
}

int TRV_CRcSLView::getBendingSymbol(int end) const {
  if (end != 0 && end != 1) {
    trvAssertFailed("this && (nr == 0 || nr == 1)", __FILE__, __LINE__);
    return 0;
  }
  return m_BendingSymbol[end];
}

void TRV_CRcSLView::setBendingSymbol(int symbol, int end) {
  assertWriteEnabled();
  if (end != 0 && end != 1) {
    trvAssertFailed("this && (nr == 0 || nr == 1)", __FILE__, __LINE__);
    return;
  }
  m_BendingSymbol[end] = symbol;
}

const std::pair<CString, CString>& TRV_CRcSLView::getLabelSubLabel() const {
  const TRV_CBarMark* barMark = getBarMark();
  return barMark != nullptr ? barMark->getLabelSubLabel() : m_LabelSubLabel;
}

int TRV_CRcSLView::drawSetList() const {
  return getNrOfChildren() > 1 && !getLabelSubLabel().first.IsEmpty() ? 1 : 0;
}

void TRV_CRcSLView::addCalcDistTo1stBar(const TRV_CRcSLView* view) {
  if (view == nullptr || view->database() != acdbHostApplicationServices()->workingDatabase()) return;
  const TRV_CRcEnums::LayingType type = view->getLayingType();
  if (type == TRV_CRcEnums::kLT_BV1 || type == TRV_CRcEnums::kLT_BV2 || type == TRV_CRcEnums::kLT_Harp)
    ms_CalcDistTo1stBar.get().insert(const_cast<TRV_CRcSLView*>(view));
}

const std::set<TRV_CRcSLView*>& TRV_CRcSLView::getCalcDistTo1stBar() { return ms_CalcDistTo1stBar.get(); }

void TRV_CRcSLView::clearCalcDistTo1stBar() { ms_CalcDistTo1stBar.get().clear(); }

double TRV_CRcSLView::getVE_CM(int* found, std::map<double, int>* counts) const {
  const TRV_CRcSoBView* first = getChildNrView(0);
  const double length = first != nullptr ? first->getCPRMLength() : 0.0;
  if (length > GL_EPS) {
    if (found != nullptr) *found = 1;
    // A multiplier of 0 would give no length per bar: nothing is counted.
    if (counts != nullptr && m_Multiplier != 0) (*counts)[trv_round(length / m_Multiplier, 2)] += m_Multiplier;
  }
  return length;
}

const TRV_CSpiralData* TRV_CRcSLView::getSpiralData() const {
  if (const TRV_CBarMark* mark = getBarMark()) return mark->getSpiralData();
  return TRV_CBarMark::getStaticSpiralData();
}

CString TRV_CRcSLView::msg4Empty() {
  return "Momentan befinden sich keine Verlegungen ohne zugewiesenen Auszug in der Zeichnung";
}

bool TRV_CRcSLView::posSort(const std::pair<CString, CString>& a, const std::pair<CString, CString>& b) {
  return TRV_CBarMark::posSort(a, b);
}

std::pair<CString, CString> TRV_CRcSLView::nextPos(const std::pair<CString, CString>& pos) {
  return TRV_CBarMark::nextPos(pos);
}

std::pair<CString, CString> TRV_CRcSLView::firstPos(const CString& subLabel) {
  return TRV_CBarMark::firstPos(subLabel);
}

void TRV_CRcSLView::newGreatest() { TRV_CBarMark::newGreatest(); }

void TRV_CRcSLView::objectAddedToPM(const TRV_CRcSLView* view) {
  if (view != nullptr && !view->m_ParentId.isNull()) TRV_CBarMark::setGridToBeRedrawnRC(true);
}

void TRV_CRcSLView::objectDeletedFromPM(const TRV_CRcSLView* view) {
  if (view != nullptr && !view->m_ParentId.isNull()) TRV_CBarMark::setGridToBeRedrawnRC(true);
}

void TRV_CRcSLView::destroyPM() { TRV_CPMTraits<TRV_CRcSLView>::destroyPM(); }

int TRV_CRcSLView::correctPM() {
  if (m_LabelSubLabel.first.IsEmpty() || !m_ParentId.isNull()) return 1;
  TRV_CPM<TRV_CRcSLView>* positions = trv_getNSPM();
  if (positions->contains(this) != 0) return 1;
  if (database() != nullptr && database() == acdbHostApplicationServices()->workingDatabase() &&
      calcKindOfBlock() == TRV_CNBEnums::kNoBlock)
    positions->add(this);
  return 1;
}

// The manager's notices are the laying line's own.
void TRV_CPMTraits<TRV_CRcSLView>::objectAddedToPM(const TRV_CRcSLView* object) {
  TRV_CRcSLView::objectAddedToPM(object);
}

void TRV_CPMTraits<TRV_CRcSLView>::objectDeletedFromPM(const TRV_CRcSLView* object) {
  TRV_CRcSLView::objectDeletedFromPM(object);
}

// ---- the view's own part of the record ----
//
//  #   item                            DWG             DXF        read when
//  1   n, n lap-length text offsets    Int32, Vector   90, 10     always
//  2   label data per viewport         map             90, 330    v > 799; before, one
//                                                                 Double into the shared entry
//  3   diameter, multiplier, material, Double, Int32,  40, 90,    v > 199; sub-label v > 499;
//      label, sub-label, text, type    4 String, Int32 1 x4, 90   types 4, 6, 8 converted
//                                                                 below 400
//  4   text block, as extract,         Boolean,        70, 70,    v > 199; as extract and
//      direction in the formwork,      Boolean, Vector, 10, 70    direction v > 299, single
//      single bars                     Boolean                    bars v > 399
//  5   retired link, style, formwork   soft, hard,     330, 340,  v > 199 (link v > 111);
//                                      soft pointer    330        formwork v > 299
//  6   lap length, alignment, group,   Double, Boolean, 40, 70,   v > 299; distance v > 300
//      distance to the first bar       String, Double  1, 40
//  7   harp long, bending symbols,     Boolean, 2      70 x4      v > 399
//      double shear                    Int16, Boolean
//  8   part-length dimensions, group   Boolean x3      290 x3     v > 700; bars v > 801
//      line, number of bars
//  9   length from vertex              Int16           70         v > 599
//  10  create version                  Int32           90         v > 699; before, v
//  11  extension block                 chunk 24        310        always
//  12  copy points                     Int32, Point3d  -          copy filers, v > 399
//  13  marker 48664173                 Int32           90         always (not compared)

template <class Out>
void TRV_CRcSLView::writeFields(const Out& out) const {
  out.int32(static_cast<Adesk::Int32>(m_LLOffsets.size()));
  for (const AcGeVector3d& offset : m_LLOffsets) out.vector(offset);
  out.nested(m_SLSoBData);
  out.real(m_Diameter);
  out.int32(m_Multiplier);
  out.text(m_Material);
  out.text(m_LabelSubLabel.first);
  out.text(m_LabelSubLabel.second);
  out.text(m_Text);
  out.int32(m_LayingType);
  out.flag(m_DrawTextBlock);
  out.flag(m_DrawAsExtract);
  out.vector(m_ExInFwViewDir);
  out.flag(m_AsSingleBarLay);
  out.softId(m_ConnectedTo);
  out.hardId(m_RcStyleId);
  out.softId(m_FrameWorkId);
  out.real(m_LapLength);
  out.flag(m_Alignment);
  out.text(m_Group);
  out.real(m_DistTo1stBar);
  out.flag(m_HarpLong);
  out.int16(static_cast<Adesk::Int16>(m_BendingSymbol[0]));
  out.int16(static_cast<Adesk::Int16>(m_BendingSymbol[1]));
  out.flag(m_bDoubleShear);
  out.flag290(m_bDrawPartLenDim);
  out.flag290(m_bDrawGroupLine);
  out.flag290(m_DrawNrOfBars);
  out.int16(m_LenFromVertex);
  out.int32(static_cast<Adesk::Int32>(m_CreateVersion));
  out.nested(m_ExtensionBlock);
  out.copyPoints(m_CopyPoints);
  out.int32(kTrvEndMarker);
}

template <class In>
void TRV_CRcSLView::readFields(In& in, long version) {
  int offsets = 0;
  if (!trvReadEntryCount(in, offsets)) return;
  m_LLOffsets.assign(offsets, AcGeVector3d());
  for (AcGeVector3d& offset : m_LLOffsets) in.readVector3d(offset);
  if (version > 799) {
    in.nested(m_SLSoBData, version);
  } else if (in.ok()) {
    in.readDouble(m_SLSoBData.getDataNc(nullptr).m_Angle4Block);
  }
  if (version > 199) {
    in.readDouble(m_Diameter);
    in.readInt32(m_Multiplier);
    in.readString(m_Material);
    in.readString(m_LabelSubLabel.first);
    if (version > 499) in.readString(m_LabelSubLabel.second);
    in.readString(m_Text);
    Adesk::Int32 type = m_LayingType;
    if (in.readInt32(type)) m_LayingType = static_cast<TRV_CRcEnums::LayingType>(type);
    if (version < 400 && in.ok()) {
      // Old laying types: 4 is an arrow laying whose double shear is found later, 6 and 8
      // are S2 layings converted to S1 after the drawing opens.
      if (type == 4) {
        m_LayingType = TRV_CRcEnums::kLT_BV1;
        m_bDoubleShearStillUndefined = 1;
      } else if (type == 6 || type == 8) {
        m_LayingType = type == 6 ? TRV_CRcEnums::kLT_S1 : TRV_CRcEnums::kLT_S1S;
        addConvertS2ToS1(this);
      }
    }
    if (version > 104) in.flag(m_DrawTextBlock);
    if (version > 299) {
      in.flag(m_DrawAsExtract);
      in.readVector3d(m_ExInFwViewDir);
    }
    if (version > 399) in.flag(m_AsSingleBarLay);
    if (version > 111) in.softId(m_ConnectedTo);
    in.hardId(m_RcStyleId);
  }
  if (version > 299) {
    in.softId(m_FrameWorkId);
    in.readDouble(m_LapLength);
    in.flag(m_Alignment);
    in.readString(m_Group);
    if (version > 300) in.readDouble(m_DistTo1stBar);
  }
  if (version > 399) {
    in.flag(m_HarpLong);
    in.readInt16(m_BendingSymbol[0]);
    in.readInt16(m_BendingSymbol[1]);
    in.flag(m_bDoubleShear);
  }
  if (version > 700) {
    in.flag290(m_bDrawPartLenDim);
    in.flag290(m_bDrawGroupLine);
  }
  if (version > 801) in.flag290(m_DrawNrOfBars);
  if (version > 599) in.readInt16(m_LenFromVertex);
  if (version > 699)
    in.readInt32(m_CreateVersion);
  else
    m_CreateVersion = version;
  in.block(m_ExtensionBlock);
  in.copyPoints(m_CopyPoints, version);
  Adesk::Int32 marker = 0;
  in.readInt32(marker);
  if (in.ok() && in.fileFiler()) {
    if (m_LayingType == TRV_CRcEnums::kLT_Harp) addCalcDistTo1stBar(this);
    TRV_CDblStr missing{getDiameter(), m_Material};
    TRV_CRcBase::addMissingDBR(missing);
  }
}

Acad::ErrorStatus TRV_CRcSLView::dwgOutFieldsSL(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, Acad::eDwgObjectImproperlyRead, [&] {
    writeFields(TRV_LayingDwgOut{filer, TRV_FilingCheck(kSource)});
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRcSLView::dwgInFieldsSL(AcDbDwgFiler* filer, long version) {
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    TRV_LayingDwgIn in(filer, kSource);
    readFields(in, version);
    return in.status();
  });
}

// The DXF record answers 2 after an exception, as it always has.
Acad::ErrorStatus TRV_CRcSLView::dxfOutFieldsSL(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, static_cast<Acad::ErrorStatus>(2), [&] {
    writeFields(TRV_LayingDxfOut{filer, TRV_FilingCheck(kSource)});
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRcSLView::dxfInFieldsSL(AcDbDxfFiler* filer, long version) {
  return trvGuardedRecord(this, kTrvWriteOpen, static_cast<Acad::ErrorStatus>(2), [&] {
    TRV_LayingDxfIn in(filer, kSource);
    readFields(in, version);
    return in.status();
  });
}
