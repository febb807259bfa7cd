#pragma once
// The working records of a profile drawing, built afresh at every display and explode of the
// gradient (and of the cross-slope band): the labelled stations of the station table and the
// extents the table's frame and height labels take from the drawing.
#include <map>

#include "AcGePoint3d.h"
#include "CString.h"

// A labelled station: its text, where it is drawn, and the one value the table shows for it
// (a height in the gradient, a cross fall in the band, hence the name).
struct ORDINATE_VALUE {
  CString stationText;
  AcGePoint3d position;
  double crossFall = 0.0;
};

// Largest and smallest drawn y of the profile's points, and the largest and smallest value.
struct ABSZISSE_VALUE {
  double maxY = 0.0;
  double minY = 0.0;
  double maxCrossFall = 0.0;
  double minCrossFall = 0.0;
};

// Labelled stations by station key (trvv_station_real2sword), so in station order.
using TRV_OrdinateMap = std::map<int, ORDINATE_VALUE>;

// Adds the station with the drawing's own station text, unless its key is there already: the
// first registration of a station wins.
void trvv_registerOrdinate(TRV_OrdinateMap& ordinates, double station, const AcGePoint3d& position,
                           double value);
