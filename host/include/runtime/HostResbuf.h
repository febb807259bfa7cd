#pragma once
#include "AdsTypes.h"
#include "HostApi.h"

// What a result buffer of a given type carries, by the host's group-code and result-type
// ranges. Texts and binary chunks are owned by their node. A point is its x group (10-18,
// 110-112, 210-213, 1010-1013); a y or z group on its own is a real.
enum class HostResbufKind {
  kNone,
  kText,
  kPoint,
  kReal,
  kInt16,
  kInt32,
  kInt64,  // groups 160-169, in resval.mnInt64
  kBinary,
  kEntityName,
};

HOST_API HostResbufKind hostResbufKind(int restype);

// A deep copy of a chain (texts and chunks copied), freed with acutRelRb.
HOST_API resbuf* hostCopyResbufChain(const resbuf* chain);
// A deep copy of one node, without its successor.
HOST_API resbuf* hostCopyResbuf(const resbuf* node);
