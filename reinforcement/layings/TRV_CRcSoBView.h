#pragma once
// The set-of-bars view: one stretch of a laying line along which its single-bar views lie.
// Only what the bar marks and bar views read of it is here so far: its spacing, text-block
// connection, drawing switches, length, children and running metres; its record and drawing
// come later.
#include <vector>

#include "AcGeVector3d.h"
#include "TRV_CLayingBase.h"
#include "trv_rein_api.h"

class TRV_CCPRMFrame;
class TRV_CRcSBView;

class TRV_REIN_API TRV_CRcSoBView : public TRV_CLayingBase {
 public:
  TRV_CRcSoBView() : TRV_CLayingBase(kOrig_SoB) {}
  ~TRV_CRcSoBView() override;

  // The object as a set-of-bars view, or null.
  static TRV_CRcSoBView* cast(const AcRxObject* object) {
    return dynamic_cast<TRV_CRcSoBView*>(const_cast<AcRxObject*>(object));
  }

  // The spacing of the bars, stored in metres. 0 when the laying line lays single bars and
  // keepFlag is 0; with unitFlag the value is given in the laying style's unit.
  double getMaxDistOfBars(int unitFlag, int keepFlag) const;
  void setMaxDistOfBars(double distance);
  TRV_CRcEnums::TBConnection getTBConnection() const { return m_TBConnection; }
  void setTBConnection(TRV_CRcEnums::TBConnection connection);
  // Not linear unless the laying is an arrow, pointer-2 or harp laying; else whether the
  // polyline's first segment is an arc.
  TRV_CRcEnums::PartLengthType getPartLengthType() const;
  int getDrawBaseLine() const { return m_DrawBaseLine; }
  int getDrawLinLayDist() const { return m_DrawLinLayDist; }
  int getDrawAllBars() const { return m_DrawAllBars; }
  // The number of bars shown for entry i (0 to 2); 0 for another index.
  long getNrBarsDispl(int i) const;
  // The stored offsets of its lap and dimension texts; entry 3 belongs to the spiral summary
  // dimension.
  const std::vector<AcGeVector3d>& getBV2LapText() const { return m_BV2LapText; }
  double getLength() const { return m_Length; }
  // Sets the length when the pointer is not null; the view must be open for write.
  void initGeoSoB(const double* length);

  // The number of bars counted for running metres; *flag (when given) tells whether a
  // running-metre frame decided it.
  int getNrOfChildren4CPRM(int* flag) const;
  // The running-metre length of the group: 0.0 outside every running-metre frame.
  double getCPRMLength() const;

  // Its i-th single-bar view opened for read; null for an index outside the list, a null id
  // or another class.
  const TRV_CRcSBView* getChildNrView(int i) const;

 private:
  double m_MaxDistOfBars = 0.0;
  TRV_CRcEnums::TBConnection m_TBConnection = TRV_CRcEnums::kMid;
  int m_DrawBaseLine = 1;
  int m_DrawLinLayDist = 1;
  int m_DrawAllBars = 0;
  long m_NrBarsDispl[3] = {0, 0, 0};
  std::vector<AcGeVector3d> m_BV2LapText;
  double m_Length = 0.0;
};

// The first running-metre frame of the working drawing that holds the point; null when none.
TRV_REIN_API TRV_CCPRMFrame* getCPRMFrame4Pt(const AcGePoint3d& point);
