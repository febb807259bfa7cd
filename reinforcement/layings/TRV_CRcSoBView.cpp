#include "TRV_CRcSoBView.h"

#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcStyle.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_objectopen.h"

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
