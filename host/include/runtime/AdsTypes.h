#pragma once
#include <cstdint>

// Value types of the host's result buffers, as the original 32-bit platform lays them out:
// its long is 32 bits, so entity names and the long value are std::int32_t here.
using ads_real = double;
using ads_point = ads_real[3];
using ads_name = std::int32_t[2];

struct ads_binary {
  short clen;
  char* buf;
};

// One node of a result-buffer chain. The value members share storage from offset 0 on a
// little-endian layout, so rint reads the low 16 bits of rlong (DXF readers rely on it).
struct resbuf {
  resbuf* rbnext;
  short restype;
  union {
    ads_real rreal;
    ads_point rpoint;
    short rint;
    char* rstring;
    std::int32_t rlname[2];
    std::int32_t rlong;
    std::int64_t mnInt64;  // groups 160-169
    ads_binary rbinary;
    unsigned char ihandle[8];
  } resval;
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "resbuf::resval.rint must alias the low half of rlong");

// Result type codes.
constexpr int RTNONE = 5000;
constexpr int RTREAL = 5001;
constexpr int RTPOINT = 5002;
constexpr int RTSHORT = 5003;
constexpr int RTANG = 5004;
constexpr int RTSTR = 5005;
constexpr int RTENAME = 5006;
constexpr int RTPICKS = 5007;
constexpr int RTORINT = 5008;
constexpr int RT3DPOINT = 5009;
constexpr int RTLONG = 5010;
constexpr int RTVOID = 5014;
constexpr int RTLB = 5016;
constexpr int RTLE = 5017;
constexpr int RTDOTE = 5018;
constexpr int RTNIL = 5019;
constexpr int RTDXF0 = 5020;
constexpr int RTT = 5021;
constexpr int RTNORM = 5100;
constexpr int RTERROR = -5001;
