#pragma once
// The view addition that states the bending-roll diameter at one bend of a bar-mark view: a
// circle of the roll's size at the centre of the bend, a double arrow across it and the
// factor with the style's unit word. Its factor is the roll diameter in bar diameters; it
// draws itself and leaves the base's symbol operations empty.
#include <cfloat>

#include "TRV_CAdditions.h"
#include "trv_rein_api.h"

class TRV_CRcBMView;

class TRV_REIN_API TRV_CRcBending : public TRV_CAdditions {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CRcBending);

  static constexpr double kUnset = -FLT_MAX;

  // No view, vertex 0, at the origin, unturned, factor unset.
  TRV_CRcBending();
  // No texts, no leader; the polyline part holds two vertices at (0, 0).
  TRV_CRcBending(const AcDbObjectId& view, short vertex, const AcGePoint3d& insertion, double angle, double factor);
  ~TRV_CRcBending() override;

  double getFactor() const { return m_Factor; }

  // The centre of the roll at the bend; textPoint gets the bend's vertex. The vertex index is
  // pulled back until the bend has a following segment.
  AcGePoint3d getPtMiddle(const AcGiCommonDraw* draw, AcGePoint3d& textPoint) const;
  AcGePoint3d getPtMiddle3D(const AcGiCommonDraw* draw, AcGePoint3d& textPoint, AcGeVector3d& normal) const;
  int cDrawText(AcGiCommonDraw* draw, const AcGePoint3d& vertexPoint);
  int cDrawBendingSym(AcGiCommonDraw* draw, const AcGePoint3d& centre, const AcGeVector3d& normal);
  int cDrawArrow(AcGiCommonDraw* draw, const AcGePoint3d& tip, const AcGePoint3d& towards,
                 const AcGeVector3d& normal);

  void viewportDraw(AcGiViewportDraw* vd) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  void list() const override;
  void check() const override;

  void commonDraw(AcGiCommonDraw* draw) override;
  void getFactors(double&, double&, double) const override {}
  void getFactorsOutl(double&, double&) const override {}
  void getVectors(double, double, AcGeVector3d&, AcGeVector3d&) const override {}
  void setAdditionLine(AcGiCommonDraw* draw) const override;

 private:
  struct Record;

  // The owning view when it is a bar-mark view; labels on other views draw nothing.
  const TRV_CRcBMView* getBMView() const;
  // The roll radius in drawing units, without scale factor and secondary-scale correction.
  double rollRadius(const TRV_CRcBMView* view) const;
  // Lowers the vertex index until the bend has a following one among count vertices.
  short pullBackVertex(int count) const;

  double m_Factor = kUnset;
};
