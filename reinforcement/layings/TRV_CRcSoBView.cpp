#include "TRV_CRcSoBView.h"

#include "TRV_CCPRMFrame.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcStyle.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_objectopen.h"

namespace {
// The single-precision tolerance of a spacing.
constexpr double kEpsF = 0.0011920928955078125;
}  // namespace

TRV_CRcSoBView::~TRV_CRcSoBView() = default;

double TRV_CRcSoBView::getMaxDistOfBars(int unitFlag, int keepFlag) const {
  const TRV_CRcSLView* line = getRcSLView();
  if (keepFlag == 0 && line != nullptr && line->getAsSingleBarLay()) return 0.0;
  if (unitFlag == 0) return m_MaxDistOfBars;
  const TRV_CRcStyle* style = line != nullptr ? line->getRcStyle() : nullptr;
  const TRV_CNBEnums::Units unit = style != nullptr ? style->getUnit() : TRV_CNBEnums::kMeter;
  if (unit == TRV_CNBEnums::kMillimeter) return m_MaxDistOfBars * 10.0;
  if (unit == TRV_CNBEnums::kInch) return m_MaxDistOfBars * 0.3937;
  return m_MaxDistOfBars;
}

void TRV_CRcSoBView::setMaxDistOfBars(double distance) {
  assertWriteEnabled();
  m_MaxDistOfBars = distance;
}

void TRV_CRcSoBView::setTBConnection(TRV_CRcEnums::TBConnection connection) {
  assertWriteEnabled();
  m_TBConnection = connection;
}

TRV_CRcEnums::PartLengthType TRV_CRcSoBView::getPartLengthType() const {
  const TRV_CRcEnums::LayingType type = getLayingType();
  if (type != TRV_CRcEnums::kLT_BV1 && type != TRV_CRcEnums::kLT_BV2 && type != TRV_CRcEnums::kLT_Harp)
    return TRV_CRcEnums::kPLNotLinear;
  return numVerts() > 1 && segType(0) == AcDbPolyline::kArc ? TRV_CRcEnums::kPLArc : TRV_CRcEnums::kPLLine;
}

long TRV_CRcSoBView::getNrBarsDispl(int i) const { return i >= 0 && i < 3 ? m_NrBarsDispl[i] : 0; }

void TRV_CRcSoBView::initGeoSoB(const double* length) {
  assertWriteEnabled();
  if (length != nullptr) m_Length = *length;
}

const TRV_CRcSBView* TRV_CRcSoBView::getChildNrView(int i) const {
  if (i < 0 || i >= m_ChildIdList.length() || m_ChildIdList[i].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcSBView>(scope, m_ChildIdList[i], AcDb::kForRead);
}

TRV_CCPRMFrame* getCPRMFrame4Pt(const AcGePoint3d& /*point*/) {
  // A frame's outline test and the lengths of its layings come with the running-metre
  // frames; until then no point lies in a frame.
  return nullptr;
}

int TRV_CRcSoBView::getNrOfChildren4CPRM(int* flag) const {
  if (flag != nullptr) *flag = 0;
  if (getLayingType() != TRV_CRcEnums::kLT_BV3 || TRV_CCPRMFrame::getAllCPRMFrames().empty() ||
      gl_equal(m_MaxDistOfBars, 0.0, kEpsF))
    return getNrOfChildren();
  if (getCPRMFrame4Pt(getPtInsert()) == nullptr) return getNrOfChildren();
  // The count over the frame's layings waits for the frames' laying lengths.
  if (flag != nullptr) *flag = 1;
  return 0;
}

double TRV_CRcSoBView::getCPRMLength() const {
  AcGePoint3d reference = getPtInsert();
  if (getLayingType() == TRV_CRcEnums::kLT_S1S) {
    if (const TRV_CRcSBView* first = getChildNrView(0)) reference = first->getPtInsert();
  }
  if (getCPRMFrame4Pt(reference) == nullptr) return 0.0;
  // The sum over the frame's layings waits for the frames' laying lengths.
  return 0.0;
}
