#pragma once
// A fixed-length byte field of its owner, filed as one binary chunk. Compiled into every
// module that files such fields; all of them must see this one definition.
#include <algorithm>
#include <cstring>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcUt.h"
#include "AdeskTypes.h"
#include "CString.h"
#include "trv_moduleglue.h"

// Binds to N bytes that the owner holds (not owned here) and files them: in DWG as one
// binary chunk, in DXF as group 310. Binding zeroes the N bytes, or copies another block's
// bytes when N > 1, so that no byte of the field is ever filed undefined; the owner sets its
// defaults after binding. A stored chunk longer than N gives its first N bytes; a shorter
// one its own bytes, the rest keeps what it held. A stored chunk of 0 or 1 byte is not
// copied back: the owner's value stays.
template <int N>
class TRV_CBinBlock {
  static_assert(N > 0 && N <= 32767, "a binary chunk holds 1 to 32767 bytes");

 public:
  explicit TRV_CBinBlock(char* buffer, const TRV_CBinBlock* other = nullptr)
      : m_Length(N), m_pBuffer(buffer) {
    std::memset(m_pBuffer, 0, N);
    if (other != nullptr && N > 1) std::memcpy(m_pBuffer, other->m_pBuffer, N);
  }
  // A copied block would still point into the source's bytes: owners bind anew.
  TRV_CBinBlock(const TRV_CBinBlock&) = delete;
  TRV_CBinBlock& operator=(const TRV_CBinBlock&) = delete;

  char* buffer() const { return m_pBuffer; }
  Adesk::Int16 length() const { return m_Length; }

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const {
    const ads_binary chunk{m_Length, m_pBuffer};
    const Acad::ErrorStatus es = filer->writeBChunk(chunk);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, __LINE__);
    return filer->filerStatus();
  }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) {
    ads_binary chunk{0, nullptr};
    const Acad::ErrorStatus es = filer->readBChunk(&chunk);
    if (es != Acad::eOk) {
      trvAssertFailed(acadErrorStatusText(es), __FILE__, __LINE__);
      return filer->filerStatus();
    }
    take(chunk);
    acad_free(chunk.buf);
    return filer->filerStatus();
  }

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const {
    const ads_binary chunk{m_Length, m_pBuffer};
    const Acad::ErrorStatus es = filer->writeBinaryChunk(kBinaryGroup, chunk);
    if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), __FILE__, __LINE__);
    return filer->filerStatus();
  }

  // Reads the next group. A missing group or one of another kind is a bad sequence (52);
  // the group's bytes belong to the filer.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) {
    resbuf group{};
    const Acad::ErrorStatus es = filer->readResBuf(&group);
    if (es != Acad::eOk || !hostItemKindIs(group, HostResbufKind::kBinary)) {
      if (filer->filerStatus() == Acad::eOk)
        filer->setError(Acad::eBadDxfSequence, "Error: expected group code %d", int{kBinaryGroup});
      trvAssertFailed(acadErrorStatusText(filer->filerStatus()), __FILE__, __LINE__);
      return filer->filerStatus();
    }
    take(group.resval.rbinary);
    return filer->filerStatus();
  }

  // A group the caller has read already; 52 when it carries no binary value.
  Acad::ErrorStatus dxfInFields(const resbuf& group) {
    if (!hostItemKindIs(group, HostResbufKind::kBinary)) return Acad::eBadDxfSequence;
    take(group.resval.rbinary);
    return Acad::eOk;
  }

  // The zero-terminated text of the field [offset, offset + fieldLength), never read past
  // the field or the block; "" for a field outside the block.
  CString getText(int offset, int fieldLength) const {
    if (offset < 0 || offset >= N || fieldLength <= 0) return CString();
    const int bound = std::min(fieldLength, N - offset);
    const char* start = m_pBuffer + offset;
    const void* end = std::memchr(start, 0, static_cast<std::size_t>(bound));
    return CString(start, end ? static_cast<int>(static_cast<const char*>(end) - start) : bound);
  }

  // Writes the text into the field [offset, offset + fieldLength), cut to leave room for
  // the terminator and zero-filled behind it, never past the block.
  void setText(int offset, int fieldLength, const char* text) {
    if (offset < 0 || offset >= N || fieldLength <= 0) return;
    const int bound = std::min(fieldLength, N - offset);
    char* start = m_pBuffer + offset;
    std::memset(start, 0, static_cast<std::size_t>(bound));
    if (text == nullptr) return;
    const std::size_t copied = std::min(std::strlen(text), static_cast<std::size_t>(bound - 1));
    std::memcpy(start, text, copied);
  }

 private:
  static constexpr AcDb::DxfCode kBinaryGroup = static_cast<AcDb::DxfCode>(310);

  void take(const ads_binary& chunk) {
    if (chunk.clen > 1 && chunk.buf != nullptr)
      std::memcpy(m_pBuffer, chunk.buf, static_cast<std::size_t>(std::min<int>(chunk.clen, N)));
    m_Length = N;
  }

  Adesk::Int16 m_Length;
  char* m_pBuffer;
};
