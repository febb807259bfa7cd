#pragma once
// The database object through which a drawing's mesh parameters are filed: it holds no data
// of its own, and its records are those of the mesh parameters of its database. The
// companion application creates and places it.
#include "TRV_CMeshParam.h"
#include "TRV_CParamHolder.h"
#include "trv_rein_api.h"

struct TRV_CDictParamTraits {
  static constexpr const char* kSubclass = "TRV_CDictParam";
  using DwgReaderOpen = TRV_WriteOpen;
  static constexpr Acad::ErrorStatus kDwgReaderFailure = Acad::eNotApplicable;
  static const char* const kBaseReadSource;
  static const char* const kMarkerWriteSource;
  static constexpr bool kSkipR12Dxf = false;
};

class TRV_REIN_API TRV_CDictParam : public TRV_CParamHolder<TRV_CMeshParam, TRV_CDictParamTraits> {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CDictParam);

  TRV_CDictParam();
  ~TRV_CDictParam() override;
};
