#pragma once
// The holder object of the reinforcement parameters in the drawing, under "TRV_RCPARAMDICT" /
// "TRV_RCPARAMETERS" in the named-objects dictionary. It has no data of its own: its record
// is that of the parameters of its database.
#include "TRV_CParamHolder.h"
#include "TRV_CRcParam.h"

struct TRV_CDictRcParamTraits {
  static constexpr const char* kSubclass = "TRV_CDictRcParam";
  using DwgReaderOpen = TRV_ReadOpen;
  static constexpr Acad::ErrorStatus kDwgReaderFailure = Acad::eDwgObjectImproperlyRead;
  static const char* const kBaseReadSource;
  static const char* const kMarkerWriteSource;
  static constexpr bool kSkipR12Dxf = true;
};

class TRV_CDictRcParam : public TRV_CParamHolder<TRV_CRcParam, TRV_CDictRcParamTraits> {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CDictRcParam);

  TRV_CDictRcParam();
  ~TRV_CDictRcParam() override;
};
