#pragma once
// The bar-mark view: a view of a bar mark's shape, drawn with a reinforcement or a mesh
// style.
#include "AcDbObjectId.h"
#include "TRV_CViewObject.h"
#include "trv_rein_api.h"

class TRV_CMeshStyle;

class TRV_REIN_API TRV_CRcBMView : public TRV_CViewObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CRcBMView);

  explicit TRV_CRcBMView(ViewType viewType = kUndefined);
  ~TRV_CRcBMView() override;

  const AcDbObjectId& getBarMarkId() const { return m_BarMarkId; }
  void setBarMarkId(const AcDbObjectId& id) { m_BarMarkId = id; }
  const AcDbObjectId& getStyleId() const { return m_StyleId; }
  void setStyleId(const AcDbObjectId& id) { m_StyleId = id; }
  const AcDbObjectId& getRcStyleId() const override { return m_StyleId; }
  void setRcStyleId(const AcDbObjectId& id) override { m_StyleId = id; }

  // The view's drawing style when it is a mesh style, opened for read through a transaction
  // scope of the view's database; null when it is missing, a proxy or of another class.
  const TRV_CMeshStyle* getMeshStyle() const override;

  // The view's consistency test; the view's record is not built yet, so there is nothing
  // to test so far.
  void check() const {}

 private:
  AcDbObjectId m_BarMarkId;
  AcDbObjectId m_StyleId;
};
