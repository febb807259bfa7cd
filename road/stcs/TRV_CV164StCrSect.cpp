/*
 * Registers the definition class with the host, releases the elements it owns and finds an element
 * by name.
 */
#include "TRV_CV164StCrSect.h"

#include "TRV_CV164StCrSect_PE_Impl.h"
#include "trv_road.h"

HOST_RX_DEFINE_MEMBERS(TRV_CV164StCrSect);
HOST_RX_DEFINE_RXINIT(TRV_CV164StCrSect, AcDbObject, 25, 76, 0, "TRV_V_STANDARDCROSSSECTION",
                      "TARPLANV_DBX");

TRV_CV164StCrSect_PE_Impl* TRV_CV164StCrSect::ms_pProtExt = nullptr;

TRV_CV164StCrSect::TRV_CV164StCrSect() = default;

TRV_CV164StCrSect::~TRV_CV164StCrSect() { clearContent(); }

void TRV_CV164StCrSect::clearContent() {
  // The polylines hold plain pointers, so the elements must be deleted before the vectors are
  // cleared, or they would leak.
  for (Polyline& polyline : m_Polylines)
    for (TRV_CV164StCrSectElem* element : polyline) delete element;
  m_Polylines.clear();
  m_StressPoints.clear();
}

int TRV_CV164StCrSect::getStCrSectElemPointerByName(const CString& name,
                                                    TRV_CV164StCrSectElem*& element) const {
  for (const Polyline& polyline : m_Polylines) {
    for (TRV_CV164StCrSectElem* candidate : polyline) {
      // Both names are tested on each element in turn, so an earlier element matching by external
      // name wins over a later one matching by complete name.
      const STCSPointNumber& number = candidate->getPointNumberObject();
      if (number.getCompleteElemNameAsCString() == name ||
          number.getExternalElemNameAsCString() == name) {
        element = candidate;
        return 1;
      }
    }
  }
  return 0;
}

void TRV_CV164StCrSect::setBoolHektoOption(int on) {
  // Comes before the assignment so that the host can record the old state for undo.
  assertWriteEnabled();
  m_HektoOption = on;
}
