#pragma once
// One point of a cross-slope band: the cross fall (per cent) at a station (kilometres). The
// band files it under the station's key.
#include "trv_road_api.h"

class TRV_ROAD_API TRV_CVQnbPoint {
 public:
  TRV_CVQnbPoint(double crossFall, double station) : m_CrossFall(crossFall), m_Station(station) {}
  virtual ~TRV_CVQnbPoint();

  double getCrossFall() const { return m_CrossFall; }
  void setCrossFall(double crossFall) { m_CrossFall = crossFall; }
  double getStation() const { return m_Station; }
  void setStation(double station) { m_Station = station; }

 private:
  double m_CrossFall;
  double m_Station;
};
