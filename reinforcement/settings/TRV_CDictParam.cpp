// The holder object of the mesh parameters.
#include "TRV_CDictParam.h"

// The source name the assertion box of the subclass marker shows; the base record's status
// is not looked at.
const char* const TRV_CDictParamTraits::kBaseReadSource = nullptr;
const char* const TRV_CDictParamTraits::kMarkerWriteSource = "TRV_CDictParam.cpp";

HOST_RX_DEFINE_MEMBERS(TRV_CDictParam);
HOST_RX_DEFINE_RXINIT(TRV_CDictParam, AcDbObject, 25, 76, 0, "TRV_CDictParam", "VEDEDERI_ROD");

TRV_CDictParam::TRV_CDictParam() = default;

TRV_CDictParam::~TRV_CDictParam() = default;
