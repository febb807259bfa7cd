#include "TRV_CDictRcParam.h"

// A base record that does not read raises the box naming this file; the subclass marker's
// status is not looked at.
const char* const TRV_CDictRcParamTraits::kBaseReadSource = __FILE__;
const char* const TRV_CDictRcParamTraits::kMarkerWriteSource = nullptr;

HOST_RX_DEFINE_MEMBERS(TRV_CDictRcParam);
HOST_RX_DEFINE_RXINIT(TRV_CDictRcParam, AcDbObject, 25, 76, 0, "TRV_CDictRcParam", "VEDEDERI_ROD");

TRV_CDictRcParam::TRV_CDictRcParam() = default;

TRV_CDictRcParam::~TRV_CDictRcParam() = default;
