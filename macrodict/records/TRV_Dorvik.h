#pragma once
// The parameter records of construction macros (named after the macros' input language), as a
// macro dictionary object holds and files them. The companion application gives the values
// their meaning; here they are only built and compared. Fields are named by type and
// position: realN doubles, flagN bools, textN texts, numberN 32-bit integers that the object
// files in 16 bits.
//
// Every field starts at zero, an empty text or false unless its default says otherwise, also
// in the records the original left unset, so that nothing undefined is ever written.
#include <array>

#include "AdeskTypes.h"
#include "CString.h"
#include "trv_macrodict_api.h"

namespace TRV_Dorvik {

struct TRV_MACRODICT_API ciGeneral {
  bool flag1 = false;
  CString text1 = "";
  CString text2;
  CString text3;
  Adesk::Int32 number1 = 1;
  bool operator==(const ciGeneral&) const = default;
};

// number1, real7 and real8 are not filed: they stay in memory and travel with copies.
struct TRV_MACRODICT_API ciReinf {
  double real1 = 0.0, real2 = 0.0, real3 = 0.0;
  Adesk::Int32 number1 = -1;
  double real4 = 0.0, real5 = 0.0, real6 = 0.0;
  bool flag1 = false, flag2 = false;
  CString text1 = "";
  double real7 = 0.0, real8 = 0.0;
  bool operator==(const ciReinf&) const = default;
};

// Filed by the object itself, which writes all of it or (column macros) its first flag and
// value only.
struct TRV_MACRODICT_API ciValueSet {
  bool flag1 = false, flag2 = false;
  std::array<double, 6> values{};
  bool operator==(const ciValueSet&) const = default;
};

struct TRV_MACRODICT_API ciGEO {
  double real1 = 0.0, real2 = 0.0, real3 = 0.0;
  bool operator==(const ciGEO&) const = default;
};

struct TRV_MACRODICT_API ciWDI {
  double real1 = 0.0, real2 = 0.0;
  Adesk::Int32 number1 = 0;
  bool operator==(const ciWDI&) const = default;
};

struct TRV_MACRODICT_API ciWAB {
  Adesk::Int32 number1 = 0;
  double real1 = 0.0, real2 = 0.0, real3 = 0.0;
  Adesk::Int32 number2 = 0;
  bool operator==(const ciWAB&) const = default;
};

struct TRV_MACRODICT_API ciWHOE {
  Adesk::Int32 number1 = 0;
  double real1 = 0.0, real2 = 0.0, real3 = 0.0;
  bool flag1 = false;
  bool operator==(const ciWHOE&) const = default;
};

struct TRV_MACRODICT_API ciWAUS {
  Adesk::Int32 number1 = 0;
  double real1 = 0.0, real2 = 0.0, real3 = 0.0, real4 = 0.0, real5 = 0.0;
  bool flag1 = false, flag2 = false;
  bool operator==(const ciWAUS&) const = default;
};

struct TRV_MACRODICT_API ciHook {
  Adesk::Int32 number1 = 0;
  double real1 = 0.0;
  bool operator==(const ciHook&) const = default;
};

struct TRV_MACRODICT_API ciColumnGeo {
  double real1 = 0.0, real2 = 0.0, real3 = 0.0, real4 = 0.0, real5 = 0.0;
  Adesk::Int32 number1 = 0, number2 = 0;
  bool operator==(const ciColumnGeo&) const = default;
};

struct TRV_MACRODICT_API ciShaftGeo {
  double real1 = 0.0, real2 = 0.0, real3 = 0.0, real4 = 0.0, real5 = 0.0, real6 = 0.0;
  bool flag1 = false;
  bool operator==(const ciShaftGeo&) const = default;
};

struct TRV_MACRODICT_API ciShaftGeoPump {
  double real1 = 0.0, real2 = 0.0, real3 = 0.0, real4 = 0.0, real5 = 0.0, real6 = 0.0, real7 = 0.0;
  bool flag1 = false;
  bool operator==(const ciShaftGeoPump&) const = default;
};

struct TRV_MACRODICT_API ciStairConnec {
  bool flag1 = false;
  double real1 = 0.0, real2 = 0.0;
  Adesk::Int32 number1 = 0, number2 = 0;
  double real3 = 0.0, real4 = 0.0;
  bool operator==(const ciStairConnec&) const = default;
};

struct TRV_MACRODICT_API ciStairGeo {
  Adesk::Int32 number1 = 0;
  double real1 = 0.0, real2 = 0.0, real3 = 0.0, real4 = 0.0, real5 = 0.0, real6 = 0.0, real7 = 0.0,
         real8 = 0.0, real9 = 0.0;
  bool operator==(const ciStairGeo&) const = default;
};

}  // namespace TRV_Dorvik
