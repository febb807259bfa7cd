#pragma once
// What the gradient's display and explode share: the walk along the profile line hands its
// pieces to a sink, and the axis block is laid out once for either of them.
#include <vector>

#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "CString.h"
#include "TRV_CVGrad.h"

class TRV_CVGrad::ProfileSink {
 public:
  virtual ~ProfileSink() = default;
  // The first tangent point, drawn at the start point.
  virtual void start(const AcGePoint3d& point) = 0;
  // A straight grade without a curve.
  virtual void straight(const AcGePoint3d& from, const AcGePoint3d& to) = 0;
  // A vertical curve from curveStart through apex to curveEnd at the drawn tangent point,
  // reached from pen by a straight grade.
  virtual void curve(const AcGePoint3d& pen, const AcGePoint3d& curveStart, const AcGePoint3d& apex,
                     const AcGePoint3d& curveEnd, const AcGePoint3d& tangentPoint, const TRV_CVGradPoint& point) = 0;
  // The incline symbol of a point with a radius.
  virtual void inclineSymbol(const AcGePoint3d& tangentPoint, const TRV_CVGradPoint& point) = 0;
};

struct TRV_CVGrad::AxisBlock {
  struct Text {
    AcGePoint3d position;
    AcGeVector3d direction;
    CString text;
  };
  struct Line {
    AcGePoint3d from, to;
  };
  // Station and height of every ordinate, reading downwards.
  std::vector<Text> columns;
  std::vector<Line> lines;
  // The largest and smallest height and the name, reading across.
  std::vector<Text> labels;
  std::vector<double> usedX;
  double yBase = 0.0;
  double yHeight = 0.0;
};

// Texts of the axis block's columns read downwards; everything else across.
inline const AcGeVector3d kTrvvDownwards(0.0, -1.0, 0.0);
inline const AcGeVector3d kTrvvAcross(1.0, 0.0, 0.0);

class AcDbEntity;

// Puts an exploded entity on the gradient's explode layer (a missing layer leaves it where it
// is) and appends it to the set.
void trvvAppendExploded(AcDbVoidPtrArray& entities, AcDbEntity* entity);
// A text as explode leaves it: the working drawing's text style, the height and width factor
// of the gradient's text style, turned by the rotation.
void trvvAppendExplodedText(AcDbVoidPtrArray& entities, const TRV_CVGrad& grad, const AcGePoint3d& position,
                            const CString& text, double rotation);
// An open simple polyline through the points at elevation 0, with the bulges when given.
void trvvAppendExplodedPolyline(AcDbVoidPtrArray& entities, const std::vector<AcGePoint3d>& points,
                                const std::vector<double>& bulges = {});
