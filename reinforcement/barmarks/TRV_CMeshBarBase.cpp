#include "TRV_CMeshBarBase.h"

#include "TRV_CBarMark.h"
#include "TRV_CMeshPlaced.h"

TRV_CMeshBarBase::~TRV_CMeshBarBase() = default;

TRV_CMeshBarBase::operator const TRV_CBarMark*() const {
  return dynamic_cast<const TRV_CBarMark*>(this);
}

TRV_CMeshBarBase::operator const TRV_CMeshPlaced*() const {
  return dynamic_cast<const TRV_CMeshPlaced*>(this);
}

const TRV_LabelPair& TRV_CMeshBarBase::getLabelSubLabel() const {
  if (const TRV_CBarMark* mark = *this) return mark->getLabelSubLabel();
  const TRV_CMeshPlaced* placed = *this;
  return placed->getLabelSubLabel();
}

int TRV_CMeshBarBase::isExtract() const {
  return static_cast<const TRV_CBarMark*>(*this) != nullptr ? 1 : 0;
}
