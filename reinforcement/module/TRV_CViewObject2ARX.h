#pragma once
// The bar-view interface of the companion application. It begins with the operations of
// TRV_CGripDataRx; the views' own operations follow, in this order. Installed with
// TRV_CViewObject::setProtExt; every caller tests TRV_CViewObject::getProtExt first.
#include "CString.h"
#include "TRV_CGripDataRx.h"
#include "trv_rein_api.h"

class AcDbDwgFiler;
class AcGePoint3d;
class AcGiCommonDraw;
class TRV_CMeshStyle;
class TRV_CRcBMView;
class TRV_CRcStyle;
class TRV_CViewObject;

class TRV_REIN_API TRV_CViewObject2ARX : public TRV_CGripDataRx<TRV_CRcBMView> {
 public:
  // Before the working drawing's reinforcement parameters change.
  virtual void assertRcParamWrite() = 0;
  // Fills text with the steel grade; flag 1 asks for the grade cache of the mesh parameters
  // (without: the mesh parameters' steel grade).
  virtual void steelGradeText(CString& text, int flag) = 0;
  // After the parameters' string list was read from DXF.
  virtual void rcParamStringsRead() = 0;
  // Before the parameters' string list is written.
  virtual void prepareRcParamStrings() = 0;

  // The views' own operations. Info edit, explode enabled, multi-edit enabled, audit,
  // explode, stretch points, subErase, transformBy and decomposeForSave are the entity slots
  // above; without the interface a view refuses explode (159) and erase (105), enables
  // nothing (0) and answers eOk, unchanged, to the rest. The defaults of the operations
  // below follow each; the grip-data forms of the grip operations come before them (without:
  // eOk, no grips, nothing moves).
  // Offset curves of any bar view, and of a bar-mark view (without: eOk, no curves).
  virtual Acad::ErrorStatus getOffsetCurves(const TRV_CViewObject* view, double distance,
                                            AcDbVoidPtrArray& curves) = 0;
  virtual Acad::ErrorStatus getOffsetCurvesBM(const TRV_CRcBMView* view, double distance,
                                              AcDbVoidPtrArray& curves) = 0;
  // Non-zero: bar views draw nothing in this regeneration (without: they draw).
  virtual int drawVeto() = 0;
  // Writes the references a purge filer must see (without: none).
  virtual void purgeReferences(const TRV_CViewObject* view, AcDbDwgFiler* filer) = 0;
  // The code of the proxy graphics to save; 1 and 5 save none (without: 24).
  virtual int saveCode() = 0;
  // The style a view without one takes and stores (without: the id stays null).
  virtual AcDbObjectId defaultRcStyleId(const TRV_CViewObject* view) = 0;
  virtual AcDbObjectId defaultMeshStyleId(const TRV_CViewObject* view) = 0;
  // The name of the companion's active command, "TRVCMDACTIVE" while one runs (without:
  // empty).
  virtual CString activeCommand() = 0;
  // The name of the host's current command (without: empty).
  virtual CString currentCommand() = 0;
  // The style a view without one shows; nothing is stored (without: null).
  virtual const TRV_CRcStyle* initialRcStyle(const TRV_CViewObject* view) = 0;
  virtual const TRV_CMeshStyle* initialMeshStyle(const TRV_CViewObject* view) = 0;
  // The style names LIST prints (without: no style line).
  virtual CString rcStyleName(const TRV_CRcStyle* style) = 0;
  virtual CString meshStyleName(const TRV_CMeshStyle* style) = 0;
  // A view is given a reinforcement style by name, and a view's style id changed (the view
  // passes -1); without: no notice.
  virtual void rcStyleNamed(TRV_CViewObject* view, const CString& name) = 0;
  virtual void styleIdChanged(TRV_CViewObject* view, int flag) = 0;
  // The bending-roll radius of a diameter and material; callers pass flag 0 (without: the
  // mark keeps its own radius).
  virtual double bendingRollRadius(double diameter, const CString& material, int flag) = 0;
  // While a laying view is dragged, the arrow line from its laying line (pts[0]) towards its
  // label (pts[1]); the view then draws no arrow of its own (without: the view draws it).
  virtual void drawArrows(const TRV_CViewObject* view, AcGiCommonDraw* draw, AcGePoint3d pts[2]) = 0;
  // Asked while a section laying draws: 1 during WBLOCK means the laying draws nothing more
  // (without: 0).
  virtual int drawSectionSoB() = 0;
  // Asked while a single bar of a section laying is dragged, with its set-of-bars view:
  // non-zero means the bar draws no arrow line to the label (without: it draws it).
  virtual int drawSectionBarArrow(const TRV_CViewObject* parent) = 0;
};
