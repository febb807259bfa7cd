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
  // Owned by value by a field, which is never copied; the holes are database polylines.
  TRV_CPolyMesh(const TRV_CPolyMesh&) = delete;
  TRV_CPolyMesh& operator=(const TRV_CPolyMesh&) = delete;
  virtual ~TRV_CPolyMesh();

  void check() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, int version);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, int version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  int getDrawExcess() const { return m_DrawExcess; }
  int getNrOfHoles() const { return static_cast<int>(m_vecOfHoles.size()); }
  const AcDbPolyline& getaHole(int index) const { return *m_vecOfHoles[index]; }
  const AcGePoint2d& getMinimalSize() const { return m_MinimalSize; }
  int getMinSizeRaster() const { return m_MinSizeRaster; }

 private:
  void deleteHoles();

  int m_DrawExcess = 1;
  // Owned; the holes belong to no database.
  std::vector<AcDbPolyline*> m_vecOfHoles;
  AcGePoint2d m_MinimalSize{-1.0, -1.0};
  int m_MinSizeRaster = 0;
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};
};
