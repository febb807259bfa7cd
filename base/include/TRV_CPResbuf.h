#pragma once
// Helpers for the host's result-buffer chains: the value kind of a group code, deep copies,
// an owning holder, release, lookup and a printer in the host's list notation.
#include "AdsTypes.h"
#include "trv_base_api.h"

// The library's own kind of the binary-chunk groups 310 to 319.
constexpr short kTrvBinaryChunk = 5030;

// The value kind (a result-type code) of a DXF group code. Codes from 1000 on are extended
// data: extendedData becomes 1 (0 otherwise) and the code counts as code % 1000, except
// 1071, a long. Groups 10 to 19 are 2D points for entity type 7, and for entity type 3 up to
// 15; 3D points otherwise.
TRV_BASE_API short trv_dxftype(int code, int entityType, int* extendedData = nullptr);

// A deep copy of the chain source, freed with acutRelRb or trv_relrb: every text and binary
// chunk gets its own copy. The first argument is not used.
TRV_BASE_API resbuf* trv_rbcpy(resbuf* first, resbuf* const source);
// Releases the chain (null is allowed) and answers null.
TRV_BASE_API resbuf* trv_relrb(resbuf* chain);
// The first node of the chain whose type equals code, or null.
TRV_BASE_API resbuf* trv_assoc(resbuf* const chain, int code);
// Prints the chain on the command line in the host's list notation. Nodes print plain until
// the first group code (a type below 5000), dotted as "(code . value)" from there on.
TRV_BASE_API void trv_printRblist(resbuf* const chain);

// Owns a copy of a chain. An empty holder raises the assertion box when its value is asked
// for, when it is copied and when it ends.
class TRV_BASE_API TRV_CPResbuf {
 public:
  TRV_CPResbuf();
  // Keeps a copy of the chain; nothing for null.
  explicit TRV_CPResbuf(resbuf* chain);
  TRV_CPResbuf(const TRV_CPResbuf& other);
  // A plain copy would release the chain twice.
  TRV_CPResbuf& operator=(const TRV_CPResbuf&) = delete;
  ~TRV_CPResbuf();

  resbuf* getValue();

 private:
  resbuf* m_prb;
};
