#pragma once
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "AcadStatus.h"
#include "HostApi.h"

// An axis-aligned box. A default box is empty: its minimum lies above its maximum until a
// point is added.
class HOST_API AcDbExtents {
 public:
  AcDbExtents();
  AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max);

  AcGePoint3d minPoint() const { return m_min; }
  AcGePoint3d maxPoint() const { return m_max; }
  bool isEmpty() const { return m_min.x > m_max.x; }
  // eInvalidInput when min lies above max on any axis; the box is then unchanged.
  Acad::ErrorStatus set(const AcGePoint3d& min, const AcGePoint3d& max);
  void addPoint(const AcGePoint3d& point);
  void addExt(const AcDbExtents& other);
  void expandBy(const AcGeVector3d& vector);
  // The box of the transformed corners.
  void transformBy(const AcGeMatrix3d& matrix);

 private:
  AcGePoint3d m_min;
  AcGePoint3d m_max;
};
