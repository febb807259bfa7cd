#pragma once
// The bar mark: the position of one bar type in a drawing. It has no graphics of its own;
// its views (bar-mark views) and children (laying views) show it.
#include "AcDbObjectId.h"
#include "CString.h"
#include "TRV_CMeshBarBase.h"
#include "TRV_CRcBase.h"
#include "trv_rein_api.h"

class TRV_CBarMark2ARX;
class TRV_CRcBMView;

class TRV_REIN_API TRV_CBarMark : public TRV_CRcBase, public TRV_CMeshBarBase {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CBarMark);

  TRV_CBarMark();
  ~TRV_CBarMark() override;

  // The companion application's bar-mark interface; null while none is installed. Only the
  // companion application sets it; the module never owns it.
  static TRV_CBarMark2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CBarMark2ARX* protExt) { ms_pProtExt = protExt; }

  const TRV_LabelPair& getLabelSubLabel() const { return m_LabelSubLabel; }
  void setLabelSubLabel(const TRV_LabelPair& label) { m_LabelSubLabel = label; }
  // The stirrup-mesh type name; empty for ordinary bars.
  const CString& getSMType() const { return m_SMType; }
  void setSMType(const CString& type) { m_SMType = type; }

  // The original bar-mark view: the first view of the list (null ids skipped) that opens
  // and whose view type is kOrig_BM or kVE_BM; null when there is none.
  const TRV_CRcBMView* getBMOrig() const;

  // Opens the mark and the view for write, points the view to the mark and appends the
  // view's id to the view list. Answers the new number of views.
  int addViewDBX(TRV_CRcBMView* view);

 private:
  TRV_LabelPair m_LabelSubLabel;
  CString m_SMType;

  static TRV_CBarMark2ARX* ms_pProtExt;
};
