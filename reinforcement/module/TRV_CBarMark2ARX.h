#pragma once
// The bar-mark interface of the companion application. It begins with the operations of
// TRV_CRightClickRx; the bar marks' own operations follow, in this order. Installed with
// TRV_CBarMark::setProtExt; every caller tests TRV_CBarMark::getProtExt first.
#include "CString.h"
#include "TRV_CRightClickRx.h"
#include "trv_rein_api.h"

class TRV_CBarMark;
class TRV_CMeshPlaced;
class TRV_CRcParam;
class TRV_CRcStyle;

class TRV_REIN_API TRV_CBarMark2ARX : public TRV_CRightClickRx {
 public:
  // The layer a reinforcement style draws on (TRV_CRcStyle::getLayer).
  virtual const CString& getRcStyleLayer(const TRV_CRcStyle* style) = 0;
  // Fills the defaults of a new style of the given style type (TRV_CRcStyle::StyleType,
  // passed as its 32-bit value).
  virtual void initRcStyleDefaults(TRV_CRcStyle* style, int styleType) = 0;
  // Fills the user's defaults into a drawing's new parameters and places their holder
  // (TRV_CRcParam::init); offered again while the parameters are not initialised.
  virtual void initRcParam(TRV_CRcParam* param) = 0;
  // Called before each style lookup.
  virtual void prepareRcStyles() = 0;

  // The bar marks' own operations; audit and subErase are the entity slots above (without
  // the interface a mark audits as eOk and refuses to be erased, 105). Without it none of
  // these is called: no notice, no listing, no redraw, and nothing is alike (0).
  // After an undo changed a mark's label pair; the mark passes (mark, 0, 1).
  virtual void labelChanged(TRV_CBarMark* mark, int first, int second) = 0;
  // Non-zero when a stirrup mark and a laid stirrup mesh count as alike.
  virtual int likeMeshPlaced(const TRV_CBarMark* mark, const TRV_CMeshPlaced& placed, int n) = 0;
  // Non-zero when two marks count as alike.
  virtual int likeBarMark(const TRV_CBarMark* mark, const TRV_CBarMark& other, int n) = 0;
  // Lists the bending form of a mark; a view's LIST passes (mark, 1, 0).
  virtual void listBendingForm(const TRV_CBarMark* mark, int first, int second) = 0;
  // Redraws the laying children of a mark that was drawn again.
  virtual void redrawChildren(TRV_CBarMark* mark) = 0;
  // An original view of the mark was drawn as a standard display.
  virtual void origViewDrawn(TRV_CBarMark* mark) = 0;
};
