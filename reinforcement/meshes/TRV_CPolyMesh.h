#pragma once
// What a polygonal mesh field needs beyond its outline: the holes left free of meshes, whether
// mesh parts sticking out of the outline are drawn, and the smallest mesh pieces the layout may
// use. Filed inside the field's record.
#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGePoint2d.h"
#include "TRV_CBinBlock.h"
#include "trv_rein_api.h"

class AcDbPolyline;

class TRV_REIN_API TRV_CPolyMesh {
 public:
  TRV_CPolyMesh();
  // Owned by value by a field, which is never copied; it owns its hole polylines.
  TRV_CPolyMesh(const TRV_CPolyMesh&) = delete;
  TRV_CPolyMesh& operator=(const TRV_CPolyMesh&) = delete;
  virtual ~TRV_CPolyMesh();

  // Raises the assertion box per broken invariant.
  void check() const;

  // Nested in the field's record; the version is not used. Reading replaces the holes.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, int version);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, int version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  int getDrawExcess() const { return m_DrawExcess; }
  int getNrOfHoles() const { return static_cast<int>(m_vecOfHoles.size()); }
  const AcDbPolyline& getaHole(int index) const { return *m_vecOfHoles[index]; }
  const AcGePoint2d& getMinimalSize() const { return m_MinimalSize; }
  int getMinSizeRaster() const { return m_MinSizeRaster; }

  // The companion application's layout fills these. A hole is taken over; it must belong to
  // no database.
  void setDrawExcess(int draw) { m_DrawExcess = draw; }
  void addHole(AcDbPolyline* hole) { m_vecOfHoles.push_back(hole); }
  void setMinimalSize(const AcGePoint2d& size) { m_MinimalSize = size; }
  void setMinSizeRaster(int raster) { m_MinSizeRaster = raster; }

 private:
  void deleteHoles();
  // The record's items in filing order, for the four directions.
  template <class Io, class Self>
  static void fields(Io& io, Self& poly);
  template <class Io>
  void readHoles(Io& io, Adesk::Int32 count);

  int m_DrawExcess = 1;
  // Owned; the holes belong to no database.
  std::vector<AcDbPolyline*> m_vecOfHoles;
  AcGePoint2d m_MinimalSize{-1.0, -1.0};
  int m_MinSizeRaster = 0;
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};
};
