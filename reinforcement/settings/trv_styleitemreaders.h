#pragma once
// The item readers of the two style records (reinforcement style and mesh style): the shared
// item readers with the styles' flags and their custom arrangements.
#include "trv_sourcesite.h"

#include "TRV_CCustomArrangement.h"
#include "trv_recorditems.h"

// In DWG a style's flag is a Boolean item.
class TRV_DwgStyleItemReader : public TRV_DwgItemReader {
 public:
  using TRV_DwgItemReader::TRV_DwgItemReader;

  void flag(int& value, TRV_SourceSite where = TRV_SourceSite::current()) {
    readBoolean(value, where);
  }
  // A flag older records carry and the style no longer keeps.
  void dropFlag(TRV_SourceSite where = TRV_SourceSite::current()) {
    int dropped = 0;
    readBoolean(dropped, where);
  }
  void arrangement(TRV_CCustomArrangement& arrangement, long version) {
    if (ok()) take(arrangement.dwgInFields(filer(), version));
  }
};

// In DXF a style's flag is a 16-bit integer item.
class TRV_DxfStyleItemReader : public TRV_DxfItemReader {
 public:
  using TRV_DxfItemReader::TRV_DxfItemReader;

  void flag(int& value, TRV_SourceSite where = TRV_SourceSite::current()) {
    readInt16(value, where);
  }
  void dropFlag(TRV_SourceSite where = TRV_SourceSite::current()) {
    int dropped = 0;
    readInt16(dropped, where);
  }
  void arrangement(TRV_CCustomArrangement& arrangement, long version) {
    if (ok()) take(arrangement.dxfInFields(filer(), version));
  }
};
