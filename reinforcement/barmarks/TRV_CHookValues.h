#pragma once
// What the two ends of one bar carry: the kind of hook, the side it is bent to and a straight
// length per end (index 0 the start of the bar, 1 its end). Filed only inside the geometry
// additions, with their owner's version.
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "CString.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class AcDbDwgFiler;
class AcDbDxfFiler;
class AcDbPolyline;

struct TRV_REIN_API TRV_CHookValues {
  // -FLT_MAX as a double: the length is not set.
  static constexpr double kUnsetLength = -3.4028234663852886e38;

  TRV_CHookValues();

  // The invariants, each failing one with an assertion box; nothing while an undo or redo
  // runs or while another hook-values check is running.
  void check() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  // 1 when types and sides are identical and the lengths EQUAL within GL_EPS.
  int operator==(const TRV_CHookValues& other) const;

  int getNrOfHooks() const;
  int getNrOf180Hooks() const;
  void setBothLength(double length);
  // The three-letter hook code of the bar list: the hook letter, then the side of each end
  // ('R' or 'L'; '-' without a hook). `sidesAsStored` 0 reads the sides negated.
  CString getSTLIStr(int sidesAsStored) const;
  // Whether the shape is bent the other way round, judged at the first bend after a start
  // hook.
  int checkOtherDirection(const AcDbPolyline& polyline, TRV_CNBEnums::ShapeForm form) const;

  TRV_CNBEnums::HookType m_HookType[2];
  Adesk::Boolean m_HookOtherSide[2];
  double m_LengthDS[2];

 private:
  struct Record;
};

// The bend angle of the polyline at the vertex, counter-clockwise about its normal from the
// incoming segment (pointing back) to the outgoing one, in [0, 2 pi); pi at the first vertex,
// past the last one and where the bar runs straight on.
TRV_REIN_API double getAngleAtVertex(const AcDbPolyline& polyline, int vertex);
