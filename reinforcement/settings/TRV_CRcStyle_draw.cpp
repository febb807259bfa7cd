// How a reinforcement style puts one of its line or text kinds into a draw context.
#include "AcDbHostApplicationServices.h"
#include "AcGiCommonDraw.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiTextStyle.h"
#include "TRV_CModuleState.h"
#include "TRV_CRcStyle.h"
#include "trv_modulefunctions.h"
#include "trv_rcstyles.h"
#include "trv_setupaccess.h"

double TRV_CRcStyle::set_RcLine(AcGiCommonDraw* draw, const AcDbEntity* entity,
                                TRV_CRcEnums::LineName kind) const {
  const TRV_CStyleLine& line = m_RcLine[kind];
  const AcDbObjectId linetype = trvGetLinetypeId(entity, line.m_Linetype);
  AcGiSubEntityTraits& traits = draw->subEntityTraits();
  // The colour number goes on unchanged, whatever it is.
  traits.setColor(static_cast<Adesk::UInt16>(line.m_Color));
  traits.setLineType(linetype);
  traits.setLineTypeScale(1.0);
  traits.setLineWeight(line.m_LineWeight);
  if (trv_isUnsetDouble(line.m_Length)) return line.m_Length;
  // Lengths are given for a drawing scale of 1:50.
  return line.m_Length *
         (trv_getDwgScaleFromSetup(acdbHostApplicationServices()->workingDatabase()) / 50.0);
}

double TRV_CRcStyle::set_RcLineSize(AcGiCommonDraw* draw, const AcDbEntity* entity,
                                    TRV_CRcEnums::LineName kind) const {
  const double length = set_RcLine(draw, entity, kind);
  return trv_isUnsetDouble(length) ? 0.0 : length;
}

const AcGiTextStyle& TRV_CRcStyle::set_RcText(AcGiCommonDraw* draw, TRV_CRcEnums::TextName kind,
                                              double factor) const {
  const TRV_CStyleText& text = m_RcText[kind];
  if (draw != nullptr) {
    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    traits.setColor(static_cast<Adesk::UInt16>(text.m_Color));
    traits.setLineWeight(text.m_LineWeight);
  }
  if (m_AdjSize == 0) factor = 1.0;
  // A text style that cannot be loaded leaves the object as it was; the size is set anyway.
  try {
    trv_fromAcDbTextStyle(*m_pTextStyle, text.m_Textstyle);
    m_pTextStyle->loadStyleRec();
  } catch (...) {
  }
  const double size = getScaledTextSize(draw, factor, text.m_Height) / TRV_CModuleState::getBMGridVPCorrect();
  m_pTextStyle->setTextSize(size);
  return *m_pTextStyle;
}
