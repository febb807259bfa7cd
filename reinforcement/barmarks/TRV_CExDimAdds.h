#pragma once
// The dimension additions of one bent bar shape: per dimension the offset of its text and
// whether it is shown, and the entities drawn with the dimensions. Filed only inside the
// owner's record, read with its version.
#include <cstdint>
#include <vector>

#include "AcArray.h"
#include "AcDbObjectId.h"
#include "AcGeVector3d.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "TRV_CBinBlock.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class AcDbDwgFiler;
class AcDbDxfFiler;
class AcGeMatrix3d;
class AcDbPolyline;
class AcGePoint3d;
class AcGePolyline3d;
class AcGiCommonDraw;
class AcGiTextStyle;
class CString;
class CStringArray;
class TRV_CExGeoAdds;
class TRV_CRcBMView;
struct TRV_CHookValues;

// One dimension of a shape: the displacement of its text from the computed position, and
// whether it is drawn.
struct TRV_CDimValues {
  AcGeVector3d m_PosLegDim;
  Adesk::Boolean m_ShowDim = Adesk::kTrue;
};

class TRV_REIN_API TRV_CExDimAdds {
 public:
  TRV_CExDimAdds();
  TRV_CExDimAdds(const TRV_CExDimAdds& other);
  TRV_CExDimAdds& operator=(const TRV_CExDimAdds& other);
  ~TRV_CExDimAdds() = default;

  virtual void dummy() {}

  const std::vector<TRV_CDimValues>& getVecDimValues() const { return m_VecDimValues; }
  std::vector<TRV_CDimValues>& getVecDimValuesNc() { return m_VecDimValues; }
  void setVecDimValues(const std::vector<TRV_CDimValues>& values) { m_VecDimValues = values; }
  int getNumberDim() const { return static_cast<int>(m_VecDimValues.size()); }
  const AcDbObjectIdArray& getEntityIds() const { return m_EntityIds; }
  AcDbObjectIdArray& getEntityIdsNc() { return m_EntityIds; }

  // The geometry part when these are the dimension part of extract additions, else null.
  const TRV_CExGeoAdds* getExGeoAdds() const;
  TRV_CExGeoAdds* getExGeoAddsNc();

  // Every text offset transformed by the matrix.
  void transformBy(const AcGeMatrix3d& matrix);
  // Draws the entities of the id list into the context; ids that no longer open leave the
  // list.
  void drawRadialDim(AcGiCommonDraw* draw) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, const long& version);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, const long& version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  // ---- leg lengths and leg dimensions (TRV_CExDimAdds_dims.cpp) ----
  // The developed length of the view's shape in metres, leg by leg (not for shapes 12, 38
  // and 40); the steps round each leg and the sum.
  double calcSumLength(const TRV_CRcBMView* view, TRV_CNBEnums::ShapeForm shape, const TRV_CHookValues& hooks,
                       double Rh, double realDiameter, double diameter, const double* legStep,
                       const double* sumStep) const;
  double calcSumLength33(const TRV_CRcBMView* view, double Rh, double realDiameter, double diameter,
                         const double* legStep, const double* sumStep) const;
  // Draws every shown leg dimension text; 1.
  int drawLinearDim(AcGiCommonDraw* draw, TRV_CNBEnums::ShapeForm shape, const AcDbPolyline& shapePolyline,
                    const AcDbPolyline& barPolyline, const AcGePolyline3d& bar3d, const AcGiTextStyle& style,
                    const double& nm, const double& extraAngle, const double& unused, int mirror,
                    const TRV_CHookValues& hooks, double realDiameter, double diameter, double Rh,
                    double scaleFactor, const TRV_CNBEnums::Units& unit, const double* precision,
                    const CStringArray* texts, const AcDbPolyline* view) const;
  // Where dimension d's text goes and what it says; 1 when it is to be drawn.
  int calcInsertPoint(int d, int isLast, const TRV_CNBEnums::ShapeForm& shape, const double& nm,
                      const double& extraAngle, AcGePoint3d& textPosition, AcGePoint3d& insertPoint,
                      AcGeVector3d& direction, const AcDbPolyline& shapePolyline, const AcDbPolyline& barPolyline,
                      const AcGePolyline3d& bar3d, const AcGiTextStyle& style, CString& text, int mirror,
                      const TRV_CHookValues& hooks, double realDiameter, double diameter, double Rh,
                      const AcGiCommonDraw* draw, double scaleFactor, const TRV_CNBEnums::Units& unit,
                      const double* precision, const AcDbPolyline* view, int mirrored) const;

 private:
  struct Record;

  std::vector<TRV_CDimValues> m_VecDimValues;
  // Ids that no longer open are dropped while drawing.
  mutable AcDbObjectIdArray m_EntityIds;
  std::int32_t m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{reinterpret_cast<char*>(&m_Reserved)};
};
