#pragma once
// Finishes the reading of a drawing once the host has read the whole file: drops the links
// between reinforcement objects that a damaged file leaves unsound (named as damage), repairs old
// spiral layings, turns the stirrup mesh fields of the old form into bar marks and converts
// the queued old S2 layings to S1 layings, each with an S1 clone of its style. The module keeps at most one, from its start to its unload.
#include "AcRxEvent.h"
#include "CString.h"

class AcDbDictionary;
class AcDbObject;
class AcDbObjectId;
class TRV_CRcStyle;

class TRV_CLoadReactor : public AcRxEventReactor {
 public:
  TRV_CLoadReactor() = default;
  ~TRV_CLoadReactor() override;

  void initialDwgFileOpenComplete(AcDbDatabase* db) override;
};

// Converts the working drawing's queued S2 layings; each style is cloned once per run. The
// layings whose style does not open keep it; so do those whose clone could not be added.
void convertS2LayingsToS1();
// The S1 clone of an S2 laying's style, added to the working drawing's style dictionary
// and closed; null when it could not be added (nothing is left behind then).
AcDbObject* cloneStyleForS1(const TRV_CRcStyle* style);
// The style's name in the dictionary with "_S2" appended as often as needed for a new
// name.
CString makeS2StyleName(AcDbObjectId styleId, AcDbDictionary* dictionary);
// The hint of the changed distribution-bar computation, when a bar mark of the working
// drawing has an original view of view type 3.
void warnChangedVECalculation();
