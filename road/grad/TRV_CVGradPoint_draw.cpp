// The labels of a tangent point: the incline symbol with the grades on both sides, and the
// text block of a vertical curve with its radius, tangent length and ordinate; drawn, or as
// plain entities for explode.
#include <cmath>

#include "AcDbCircle.h"
#include "AcGi.h"
#include "AcGiCommonDraw.h"
#include "TRV_CVGrad.h"
#include "TRV_CVGradPoint.h"
#include "TRV_CVGrad_profile.h"
#include "gl_tolerances.h"

namespace {

double gradeOrLevel(double incline) { return gl_equal(incline, kTrvvUndefined) ? 0.0 : incline; }

// The angle of the direction from one point to another, in [0, 2 pi).
double angleFromTo(const AcGePoint3d& from, const AcGePoint3d& to) {
  const double angle = std::atan2(to.y - from.y, to.x - from.x);
  return angle < 0.0 ? angle + GL_2PI : angle;
}

AcGePoint3d labelBase(const AcGePoint3d& tangentPoint, const AcGeVector3d& offset, double ts) {
  return tangentPoint + AcGeVector3d(offset.x, offset.y * ts, offset.z);
}

}  // namespace

struct TRV_CVGradPoint::InclineSymbol {
  AcGePoint3d base;      // B, about which the symbol stands
  AcGePoint3d outText;   // Q, where the outgoing grade's text starts
  AcGePoint3d outEnd;    // right end of the outgoing slope line
  AcGePoint3d inText;    // L, left end of the incoming slope line and start of its text
  CString outLabel, inLabel;
  double radius = 0.0;   // of the circle, and half the tick
};

struct TRV_CVGradPoint::TextBlock {
  // "f", "t" and "H" lines, from the bottom up.
  AcGePoint3d position[3];
  CString text[3];
};

TRV_CVGradPoint::InclineSymbol TRV_CVGradPoint::inclineSymbol(const AcGePoint3d& tangentPoint,
                                                              const TRV_CVGrad& grad) const {
  InclineSymbol symbol;
  const double ts = grad.getTextStyle().textSize();
  const int decimals = TRV_CVGrad::precision();
  // Drawing reads the gradient without an open-state check: the host draws it unopened.
  const double superelevation = grad.m_Superelevation;
  // An undefined grade (the last point's outgoing one) is printed and drawn as level.
  const double s1 = gradeOrLevel(m_InclinePrev);
  const double s2 = gradeOrLevel(m_InclineFollow);
  symbol.outLabel.Format("s = %.*f%%", decimals, s2);
  symbol.inLabel.Format("s = %.*f%%", decimals, s1);
  const AcGePoint3d b = labelBase(tangentPoint, m_Offset, ts);
  symbol.base = b;
  symbol.radius = ts;
  symbol.outText.set(b.x + 1.5 * ts, b.y + s2 / 100.0 * 1.5 * ts * superelevation, 0.0);
  const double outRun = 2.0 * ts + grad.textWidth(symbol.outLabel);
  symbol.outEnd.set(b.x + outRun, b.y + outRun * s2 / 100.0 * superelevation, 0.0);
  const double inRun = 2.0 * ts + grad.textWidth(symbol.inLabel);
  symbol.inText.set(b.x - inRun, b.y - inRun * s1 / 100.0 * superelevation, 0.0);
  return symbol;
}

TRV_CVGradPoint::TextBlock TRV_CVGradPoint::textBlockTexts(const AcGePoint3d& tangentPoint,
                                                           const TRV_CVGrad& grad) const {
  TextBlock block;
  const double ts = grad.getTextStyle().textSize();
  const int decimals = TRV_CVGrad::precision();
  block.text[0].Format("f = %.*fm", decimals, std::fabs(getStich()));
  block.text[1].Format("t = %.*fm", decimals, getTangent());
  block.text[2].Format("H = %.*fm", decimals, signedRadius());
  const AcGePoint3d b = labelBase(tangentPoint, m_Offset, ts);
  const double x = b.x - grad.textWidth(block.text[2]) / 2.0;
  for (int i = 0; i < 3; ++i) block.position[i].set(x, b.y + 2.0 * ts + i * 1.5 * ts, 0.0);
  return block;
}

void TRV_CVGradPoint::inclineText(AcGiWorldDraw* draw, AcGePoint3d tangentPoint, TRV_CVGrad* grad) const {
  const InclineSymbol s = inclineSymbol(tangentPoint, *grad);
  AcGiWorldGeometry& geometry = draw->geometry();
  const AcGeVector3d normal = grad->getGradNormal();
  const AcGiTextStyle& style = grad->getTextStyle();
  geometry.text(s.outText, normal, s.outText - s.base, s.outLabel, -1, Adesk::kFalse, style);
  const AcGePoint3d outgoing[2] = {s.base, s.outEnd};
  geometry.polyline(2, outgoing);
  const AcGePoint3d incoming[2] = {s.base, s.inText};
  geometry.polyline(2, incoming);
  geometry.text(s.inText, normal, s.base - s.inText, s.inLabel, -1, Adesk::kFalse, style);
  const AcGePoint3d tick[2] = {AcGePoint3d(s.base.x, s.base.y - s.radius, 0.0),
                               AcGePoint3d(s.base.x, s.base.y + s.radius, 0.0)};
  geometry.polyline(2, tick);
  geometry.circle(s.base, s.radius, normal);
}

void TRV_CVGradPoint::textBlock(AcGiWorldDraw* draw, AcGePoint3d tangentPoint, TRV_CVGrad* grad) const {
  const TextBlock block = textBlockTexts(tangentPoint, *grad);
  for (int i = 0; i < 3; ++i)
    draw->geometry().text(block.position[i], grad->getGradNormal(), kTrvvAcross, block.text[i], -1, Adesk::kFalse,
                          grad->getTextStyle());
}

void TRV_CVGradPoint::inclineTextExplode(AcDbVoidPtrArray& entities, AcGePoint3d tangentPoint,
                                         const TRV_CVGrad* grad) const {
  const InclineSymbol s = inclineSymbol(tangentPoint, *grad);
  const double outAngle = angleFromTo(s.base, s.outText);
  trvvAppendExplodedText(entities, *grad, s.outText, s.outLabel, outAngle);
  trvvAppendExplodedPolyline(entities, {s.outEnd, s.base, s.inText});
  const double inAngle = angleFromTo(s.inText, s.base);
  trvvAppendExplodedText(entities, *grad, s.inText, s.inLabel, inAngle);
  trvvAppendExplodedPolyline(entities, {AcGePoint3d(s.base.x, s.base.y - s.radius, 0.0),
                                        AcGePoint3d(s.base.x, s.base.y + s.radius, 0.0)});
  trvvAppendExploded(entities, new AcDbCircle(s.base, grad->getGradNormal(), s.radius));
}

void TRV_CVGradPoint::textBlockExplode(AcDbVoidPtrArray& entities, AcGePoint3d tangentPoint,
                                       const TRV_CVGrad* grad) const {
  const TextBlock block = textBlockTexts(tangentPoint, *grad);
  for (int i = 0; i < 3; ++i) trvvAppendExplodedText(entities, *grad, block.position[i], block.text[i], 0.0);
}
