#pragma once
// One tangent point of a gradient: its station and height, the radius of the vertical curve
// that rounds it off, the grades of the straights on both sides and where its labels stand.
// The curve's geometry is here; the labels the point draws (an incline symbol, and a text
// block at a curve) in TRV_CVGradPoint_draw.cpp.
#include <cfloat>

#include "AcDbObjectId.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "CString.h"
#include "trv_road_api.h"
#include "trvv_profilevalues.h"

class AcGiWorldDraw;
class TRV_CVGrad;

// An undefined double of the road objects: no radius, no incline.
inline constexpr double kTrvvUndefined = -DBL_MAX;

class TRV_ROAD_API TRV_CVGradPoint {
 public:
  // The radius is kept as its absolute value; kTrvvUndefined stays (no curve).
  TRV_CVGradPoint(double height, double station, double radius);
  virtual ~TRV_CVGradPoint();

  double getHeight() const { return m_Height; }
  void setHeight(double height) { m_Height = height; }
  double getStation() const { return m_Station; }
  void setStation(double station) { m_Station = station; }
  double getRootRadius() const { return m_Radius; }
  void setRootRadius(double radius);
  double getInclinePrev() const { return m_InclinePrev; }
  void setInclinePrev(double incline) { m_InclinePrev = incline; }
  double getInclineFollow() const { return m_InclineFollow; }
  void setInclineFollow(double incline) { m_InclineFollow = incline; }
  // x and z in drawing units, y in text heights.
  const AcGeVector3d& getOffset() const { return m_Offset; }
  void setOffset(const AcGeVector3d& offset) { m_Offset = offset; }

  bool hasRadius() const;
  // 1 on a crest (the grade falls through the point), 0 on a sag; equal grades count as a sag.
  int isItADome() const;
  // Tangent length t in metres; 0 without both grades and a radius.
  double getTangent() const;
  // The curve's height above the tangent point, negative on a crest; 0 as getTangent.
  double getStich() const;

  // The curve's drawn start and end about the drawn tangent point, the start's station and
  // height; registers the start and end stations.
  void getRoundingOffPoints(double superelevation, double nmRelation, AcGePoint3d tangentPoint,
                            TRV_OrdinateMap& ordinates, AcGePoint3d& curveStart, AcGePoint3d& curveEnd,
                            AcGePoint2d& startStationHeight) const;
  // The curve's level point when it lies inside the curve (registered as a station), else the
  // curve point halfway between start and end: the middle point of the drawn arc.
  void getDomeOrSagPoint(double superelevation, double nmRelation, AcGePoint3d curveStart,
                         AcGePoint3d curveEnd, double station, double height, TRV_OrdinateMap& ordinates,
                         AcGePoint3d& apex, AcGePoint2d& startStationHeight) const;

  // ---- labels (TRV_CVGradPoint_draw.cpp) ----
  // The two grades about the drawn tangent point, with a tick and a circle.
  void inclineText(AcGiWorldDraw* draw, AcGePoint3d tangentPoint, TRV_CVGrad* grad) const;
  // Radius, tangent length and ordinate of the curve above the tangent point.
  void textBlock(AcGiWorldDraw* draw, AcGePoint3d tangentPoint, TRV_CVGrad* grad) const;
  // The same labels as plain entities, appended to the set.
  void inclineTextExplode(AcDbVoidPtrArray& entities, AcGePoint3d tangentPoint, const TRV_CVGrad* grad) const;
  void textBlockExplode(AcDbVoidPtrArray& entities, AcGePoint3d tangentPoint, const TRV_CVGrad* grad) const;

 private:
  struct InclineSymbol;
  struct TextBlock;
  InclineSymbol inclineSymbol(const AcGePoint3d& tangentPoint, const TRV_CVGrad& grad) const;
  TextBlock textBlockTexts(const AcGePoint3d& tangentPoint, const TRV_CVGrad& grad) const;
  // The radius with the curve's sign: negative on a crest.
  double signedRadius() const;

  double m_Height;
  double m_Station;
  double m_Radius;
  double m_InclinePrev = kTrvvUndefined;
  double m_InclineFollow = kTrvvUndefined;
  AcGeVector3d m_Offset{0.0, 5.0, 0.0};
};
