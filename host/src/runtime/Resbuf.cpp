#include <cstring>

#include "AcUt.h"
#include "HostResbuf.h"

namespace {

// The x groups of points, whose y and z groups follow at +10 and +20. A y or z group on its
// own, and every other group of the real ranges, is a real.
constexpr bool isPointStart(int t) {
  return (t >= 10 && t <= 18) || (t >= 110 && t <= 112) || (t >= 210 && t <= 213);
}

// The value kind of a group code of the DXF reference's table, 0 to 1071.
constexpr HostResbufKind groupCodeKind(int t) {
  if (t == 1004) return HostResbufKind::kBinary;
  if (t == 1071) return HostResbufKind::kInt32;
  if (t == 101) return HostResbufKind::kText;  // the marker of an embedded object (an MTEXT's columns)
  if (t >= 1000) t -= 1000;  // extended data mirrors the ordinary ranges
  if ((t >= 0 && t <= 9) || t == 100 || t == 102 || t == 105 || (t >= 300 && t <= 309) ||
      (t >= 390 && t <= 399) || (t >= 410 && t <= 419) || (t >= 430 && t <= 439) ||
      (t >= 470 && t <= 479) || t == 999)
    return HostResbufKind::kText;
  if (isPointStart(t)) return HostResbufKind::kPoint;
  if ((t >= 10 && t <= 59) || (t >= 110 && t <= 149) || (t >= 210 && t <= 239) || (t >= 460 && t <= 469))
    return HostResbufKind::kReal;
  if ((t >= 60 && t <= 79) || (t >= 170 && t <= 179) || (t >= 270 && t <= 299) ||
      (t >= 370 && t <= 389) || (t >= 400 && t <= 409))
    return HostResbufKind::kInt16;
  if ((t >= 90 && t <= 99) || (t >= 420 && t <= 429) || (t >= 440 && t <= 459))
    return HostResbufKind::kInt32;
  if (t >= 160 && t <= 169) return HostResbufKind::kInt64;
  if (t >= 310 && t <= 319) return HostResbufKind::kBinary;
  if ((t >= 320 && t <= 369) || t == 480 || t == 481) return HostResbufKind::kEntityName;
  return HostResbufKind::kNone;
}

constexpr int kLastGroupCode = 1071;  // no group code lies above extended data

// Every group a file holds asks for its kind: one look-up, not a walk through the ranges.
struct GroupCodeKinds {
  HostResbufKind kinds[kLastGroupCode + 1]{};
  constexpr GroupCodeKinds() {
    for (int t = 0; t <= kLastGroupCode; ++t) kinds[t] = groupCodeKind(t);
  }
};
constexpr GroupCodeKinds kGroupCodeKinds;

}  // namespace

// The value kinds of the DXF reference's group-code table, and of the result types above it.
HostResbufKind hostResbufKind(int t) {
  if (t >= 0 && t <= kLastGroupCode) return kGroupCodeKinds.kinds[t];
  if (t == -1 || t == -2) return HostResbufKind::kEntityName;
  switch (t) {
    case RTREAL: case RTANG: return HostResbufKind::kReal;
    case RTPOINT: case RT3DPOINT: return HostResbufKind::kPoint;
    case RTSHORT: case RTORINT: return HostResbufKind::kInt16;
    case RTSTR: return HostResbufKind::kText;
    case RTENAME: case RTPICKS: return HostResbufKind::kEntityName;
    case RTLONG: return HostResbufKind::kInt32;
    default: return HostResbufKind::kNone;
  }
}

resbuf* acutNewRb(int restype) {
  auto* node = static_cast<resbuf*>(acad_malloc(sizeof(resbuf)));
  std::memset(node, 0, sizeof(resbuf));
  node->restype = static_cast<short>(restype);
  return node;
}

int acutRelRb(resbuf* chain) {
  while (chain != nullptr) {
    resbuf* next = chain->rbnext;
    switch (hostResbufKind(chain->restype)) {
      case HostResbufKind::kText: acad_free(chain->resval.rstring); break;
      case HostResbufKind::kBinary: acad_free(chain->resval.rbinary.buf); break;
      default: break;
    }
    acad_free(chain);
    chain = next;
  }
  return RTNORM;
}

resbuf* hostCopyResbuf(const resbuf* node) {
  if (node == nullptr) return nullptr;
  resbuf* copy = acutNewRb(node->restype);
  copy->resval = node->resval;
  switch (hostResbufKind(node->restype)) {
    case HostResbufKind::kText:
      if (node->resval.rstring != nullptr) {
        const std::size_t n = std::strlen(node->resval.rstring) + 1;
        copy->resval.rstring = static_cast<char*>(acad_malloc(n));
        std::memcpy(copy->resval.rstring, node->resval.rstring, n);
      }
      break;
    case HostResbufKind::kBinary: {
      const short n = node->resval.rbinary.clen;
      copy->resval.rbinary.buf = nullptr;
      if (n > 0 && node->resval.rbinary.buf != nullptr) {
        copy->resval.rbinary.buf = static_cast<char*>(acad_malloc(static_cast<std::size_t>(n)));
        std::memcpy(copy->resval.rbinary.buf, node->resval.rbinary.buf, static_cast<std::size_t>(n));
      } else {
        copy->resval.rbinary.clen = 0;
      }
      break;
    }
    default:
      break;
  }
  return copy;
}

resbuf* hostCopyResbufChain(const resbuf* chain) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const resbuf* node = chain; node != nullptr; node = node->rbnext) {
    *tail = hostCopyResbuf(node);
    tail = &(*tail)->rbnext;
  }
  return head;
}
