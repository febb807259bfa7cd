// The laid mesh as a position of the common numbering: its next label and its piece counts.
#include <cmath>

#include "AcDbUcs.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CDrawScaler.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CPM.h"
#include "gl_tolerances.h"
#include "trv_regionlookups.h"

TRV_LabelPair TRV_CMeshPlaced::nextPos(const TRV_LabelPair& pos) { return TRV_CMeshBarBase::nextPos(pos); }

// The field keeps no bar group and no count of MPOS items yet: every group counts the sheet,
// and an MPOS field counts it once. Its first corner stands for its insert point.
double TRV_CMeshPlaced::getRealMulti(const CString& /*group*/) const {
  const TRV_CAcMeshField* field = getMeshField();
  if (field == nullptr) return getMulti();
  // The field's first corner, in user coordinates, scaled as the multiplier areas are.
  AcGePoint3d point;
  field->getPointAt(0, point);
  ads_point ucs = {point.x, point.y, point.z};
  acdbWcs2Ucs(ucs, ucs, Adesk::kFalse);
  point = AcGePoint3d(ucs[0], ucs[1], ucs[2]).transformBy(TRV_CDrawScaler::getScaleMatrix());
  const double at[3] = {point.x, point.y, point.z};
  return static_cast<double>(getMulti()) * PvmuChkEnt(at, field);
}

double TRV_CMeshPlaced::getTotalNr(const TRV_LabelPair& label) const {
  if (label != getLabelSubLabel()) return 0.0;
  const TRV_CMeshBarBase* extract = trv_getPM()->findExtract(this);
  const TRV_CBarMark* mark = extract != nullptr ? static_cast<const TRV_CBarMark*>(*extract) : nullptr;
  if (mark == nullptr) return 0.0;
  const double across = TRV_CPMBarMarkHooks::getSMLong(*mark) != 0 ? getRealWidth() : getRealLength();
  // A stirrup-mesh length of 0, unset or not finite counts no pieces.
  const double length = TRV_CPMBarMarkHooks::getSMLength(*mark);
  if (!std::isfinite(length) || length <= GL_EPS) return 0.0;
  return across / length;
}
