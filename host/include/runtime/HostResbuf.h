#pragma once
#include "AdsTypes.h"
#include "HostApi.h"

// What a result buffer of a given type carries, by the host's group-code and result-type
// ranges. Texts and binary chunks are owned by their node.
enum class HostResbufKind {
  kNone,
  kText,
  kPoint,
  kReal,
  kInt16,
  kInt32,
  kBinary,
  kEntityName,
};

HOST_API HostResbufKind hostResbufKind(int restype);

// A deep copy of a chain (texts and chunks copied), freed with acutRelRb.
HOST_API resbuf* hostCopyResbufChain(const resbuf* chain);
// A deep copy of one node, without its successor.
HOST_API resbuf* hostCopyResbuf(const resbuf* node);
