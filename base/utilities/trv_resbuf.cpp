// Result-buffer chains: kinds, copies, the owning holder, lookup and printing.
#include <cstdarg>
#include <cstdint>

#include "AcUt.h"
#include "CString.h"
#include "HostResbuf.h"
#include "TRV_CPResbuf.h"
#include "trv_moduleglue.h"

short trv_dxftype(int code, int entityType, int* extendedData) {
  if (extendedData != nullptr) *extendedData = 0;
  if (code >= 1000) {
    if (extendedData != nullptr) *extendedData = 1;
    if (code == 1071) return RTLONG;
    code %= 1000;
  }
  if (code >= 0 && code <= 9) return RTSTR;
  if (code >= 10 && code <= 19)
    return entityType == 7 || (entityType == 3 && code <= 15) ? RTPOINT : RT3DPOINT;
  if (code >= 20 && code <= 49) return RTREAL;
  if (code >= 50 && code <= 59) return RTANG;
  if (code >= 60 && code <= 79) return RTSHORT;
  if (code >= 80 && code <= 89) return RTNONE;
  if (code >= 90 && code <= 99) return RTLONG;
  if (code == 100 || code == 102 || code == 105) return RTSTR;
  if (code >= 140 && code <= 149) return RTREAL;
  if (code >= 170 && code <= 179) return RTSHORT;
  if (code >= 210 && code <= 239) return RT3DPOINT;
  if (code >= 270 && code <= 289) return RTSHORT;
  if (code >= 300 && code <= 309) return RTSTR;
  if (code >= 310 && code <= 319) return kTrvBinaryChunk;
  if (code >= 320 && code <= 369) return RTSHORT;
  if (code == 410 || code == 999) return RTSTR;
  if (code == -1 || code == -2) return RTENAME;
  if (code == -3) return RTSHORT;
  if (code == -4) return RTSTR;
  return RTNONE;
}

// Each copy owns its own text or chunk, whatever the length, exactly as acutRelRb will free
// them: the host's kind decides, since the kind table above leaves some text groups out and
// calls the extended-data chunk 1004 a text.
resbuf* trv_rbcpy(resbuf*, resbuf* const source) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const resbuf* node = source; node != nullptr; node = node->rbnext) {
    *tail = hostCopyResbuf(node);
    tail = &(*tail)->rbnext;
  }
  return head;
}

resbuf* trv_relrb(resbuf* chain) {
  if (chain != nullptr && acutRelRb(chain) != RTNORM) trvAssertFailed("0", __FILE__, __LINE__);
  return nullptr;
}

resbuf* trv_assoc(resbuf* const chain, int code) {
  for (resbuf* node = chain; node != nullptr; node = node->rbnext)
    if (node->restype == code) return node;
  return nullptr;
}

namespace {

// Formats with the host's printf, whose %ld and %lx read 32 bits as the original runtime
// did (acutPrintf's compile-time check assumes glibc's 64-bit long), and prints the text.
void print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  CString text;
  text.FormatV(format, args);
  va_end(args);
  acutPrintf("%s", static_cast<const char*>(text));
}

// One node in the list notation; the number in the dotted form is the node's type.
void printNode(const resbuf* node, bool dotted) {
  const int type = node->restype;
  const int kind = type >= RTNONE ? type : trv_dxftype(type, 1);
  const auto& value = node->resval;
  switch (kind) {
    case RTREAL:
    case RTANG:
      if (dotted) print("(%d . %0.3f) ", type, value.rreal);
      else print("%0.3f ", value.rreal);
      break;
    case RTPOINT:
    case RT3DPOINT:
      if (dotted)
        print("(%d . %0.3f %0.3f %0.3f) ", type, value.rpoint[0], value.rpoint[1],
                   value.rpoint[2]);
      else
        print("(%0.3f %0.3f %0.3f) ", value.rpoint[0], value.rpoint[1], value.rpoint[2]);
      break;
    case RTSHORT:
      if (dotted) print("(%d . %d) ", type, value.rint);
      else print("%d ", value.rint);
      break;
    case RTSTR:
      if (dotted)
        print("(%d . \"%s\") ", type, value.rstring);
      else if (value.rstring != nullptr && value.rstring[0] == '\n')
        print("\"\\n%s\" ", value.rstring + 1);
      else
        print("\"%s\" ", value.rstring);
      break;
    case RTENAME:
      if (dotted)
        print("(%d . <Entity name: %8lx>) ", type, static_cast<std::uint32_t>(value.rlname[0]));
      else
        print("<Entity name: %8lx> ", static_cast<std::uint32_t>(value.rlname[0]));
      break;
    case RTPICKS:
      if (dotted) print("(%d . <Selection set: %ld>) ", type, value.rlname[0]);
      else print("<Selection set: %ld> ", value.rlname[0]);
      break;
    case RTLONG:
      if (dotted) print("(%d . %ld) ", type, value.rlong);
      else print("%ld ", value.rlong);
      break;
    case RTVOID: print("  "); break;
    case RTLB: print("("); break;
    case RTLE: print(")"); break;
    case RTDOTE: print(". "); break;
    case RTNIL: print("NIL "); break;
    default: print("#%d ", type); break;
  }
}

}  // namespace

void trv_printRblist(resbuf* const chain) {
  bool dotted = false;
  for (const resbuf* node = chain; node != nullptr; node = node->rbnext) {
    if (node->restype < RTNONE) dotted = true;
    printNode(node, dotted);
    // A dotted pair ends after the node that follows its dot.
    if (node->restype == RTDOTE && node->rbnext != nullptr) {
      node = node->rbnext;
      if (node->restype < RTNONE) dotted = true;
      printNode(node, dotted);
      print(")");
    }
  }
}

TRV_CPResbuf::TRV_CPResbuf() : m_prb(nullptr) {}

TRV_CPResbuf::TRV_CPResbuf(resbuf* chain) : m_prb(trv_rbcpy(nullptr, chain)) {}

TRV_CPResbuf::TRV_CPResbuf(const TRV_CPResbuf& other) : m_prb(nullptr) {
  if (other.m_prb == nullptr) trvAssertFailed("m_prb", __FILE__, __LINE__);
  m_prb = trv_rbcpy(nullptr, other.m_prb);
}

// Abort in the box throws in this library; nothing may leave a destructor, so the box is
// shown and the chain released all the same.
TRV_CPResbuf::~TRV_CPResbuf() {
  try {
    if (m_prb == nullptr) trvAssertFailed("m_prb", __FILE__, __LINE__);
  } catch (...) {
  }
  try {
    m_prb = trv_relrb(m_prb);
  } catch (...) {
  }
}

resbuf* TRV_CPResbuf::getValue() {
  if (m_prb == nullptr) trvAssertFailed("m_prb", __FILE__, __LINE__);
  return m_prb;
}
