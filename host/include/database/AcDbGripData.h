#pragma once
#include "AcArray.h"
#include "AcGePoint3d.h"
#include "HostApi.h"

class AcDbDimData;

// One grip of the grip-data form of getGripPoints. The host frees the records an entity
// hands it; the application data stay the entity's and come back in moveGripPointsAt.
// The callbacks and flags of the host's full record are not modelled: no caller sets them.
class AcDbGripData {
 public:
  AcDbGripData() = default;
  AcDbGripData(const AcGePoint3d& point, void* appData) : m_point(point), m_appData(appData) {}
  virtual ~AcDbGripData() = default;

  const AcGePoint3d& gripPoint() const { return m_point; }
  void setGripPoint(const AcGePoint3d& point) { m_point = point; }
  void* appData() const { return m_appData; }
  void setAppData(void* appData) { m_appData = appData; }

 private:
  AcGePoint3d m_point;
  void* m_appData = nullptr;
};

using AcDbGripDataPtrArray = AcArray<AcDbGripData*>;
using AcDbDimDataPtrArray = AcArray<AcDbDimData*>;
