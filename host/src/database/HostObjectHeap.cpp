// The object heap (HostObjectHeap.h).
#include "HostObjectHeap.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

HostObjectHeap::~HostObjectHeap() {
  for (char* chunk : m_chunks) ::munmap(chunk, kChunk);
}

void* HostObjectHeap::allocate(std::size_t size) {
  const std::size_t index = (size + kGrain - 1) / kGrain;
  const std::size_t bytes = index * kGrain;
  std::lock_guard<std::mutex> lock(m_lock);
  void* block = m_free[index];
  if (block != nullptr) {
    m_free[index] = m_free[index]->next;
  } else {
    if (static_cast<std::size_t>(m_end - m_next) < bytes && !grow()) throw std::bad_alloc();
    block = m_next;
    m_next += bytes;
  }
  ++m_live;
  m_inUse += bytes;
  return block;
}

void HostObjectHeap::release(void* block, std::size_t size) noexcept {
  const std::size_t index = (size + kGrain - 1) / kGrain;
  std::lock_guard<std::mutex> lock(m_lock);
  m_inUse -= index * kGrain;
  if (--m_live == 0) {
    releaseAllButTheLastChunk();
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = m_free[index];
  m_free[index] = freed;
}

std::size_t HostObjectHeap::bytesInUse() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_inUse;
}

std::size_t HostObjectHeap::chunkCount() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_chunks.size();
}

namespace {
// Whole large pages starting on one, backed by large pages where the system has them; null
// when it has no memory left.
char* mapLargePages(std::size_t size) {
  constexpr std::size_t kPage = HostObjectHeap::kChunk;
  void* mapped = ::mmap(nullptr, size + kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto at = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (at + kPage - 1) & ~(kPage - 1);
  if (aligned > at) ::munmap(mapped, aligned - at);
  ::munmap(reinterpret_cast<void*>(aligned + size), at + kPage - aligned);
  hostPreferLargePages(reinterpret_cast<void*>(aligned), size);
  return reinterpret_cast<char*>(aligned);
}

[[maybe_unused]] constexpr std::size_t kLargeArray = std::size_t{1} << 20;

[[maybe_unused]] std::size_t wholeLargePages(std::size_t bytes) {
  return (bytes + HostObjectHeap::kChunk - 1) & ~(HostObjectHeap::kChunk - 1);
}
}  // namespace

// A chunk aligned to its size, so that the system can back it with one large page.
bool HostObjectHeap::grow() {
  char* chunk = mapLargePages(kChunk);
  if (chunk == nullptr) return false;
  m_chunks.push_back(chunk);
  m_next = m_chunks.back();
  m_end = m_next + kChunk;
  return true;
}

// No block is in use: the chunks go back, so that a closed drawing does not keep its memory,
// but for the last, with which the next objects begin.
void HostObjectHeap::releaseAllButTheLastChunk() {
  for (std::size_t i = 0; i + 1 < m_chunks.size(); ++i) ::munmap(m_chunks[i], kChunk);
  m_chunks.erase(m_chunks.begin(), m_chunks.end() - 1);
  for (FreeBlock*& head : m_free) head = nullptr;
  m_next = m_chunks.back();
  m_end = m_next + kChunk;
}

#ifndef HOST_OBJECT_HEAP_OFF
namespace {
// Never destroyed: objects may be freed during static destruction.
HostObjectHeap& objectHeap() {
  static HostObjectHeap* const made = new HostObjectHeap();
  return *made;
}
}  // namespace
#endif

void* HostObjectHeap::allocateObject(std::size_t size) {
#ifndef HOST_OBJECT_HEAP_OFF
  if (size <= kLargestBlock) return objectHeap().allocate(size);
#endif
  return ::operator new(size);
}

void HostObjectHeap::releaseObject(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
#ifndef HOST_OBJECT_HEAP_OFF
  if (size <= kLargestBlock) {
    objectHeap().release(block, size);
    return;
  }
#endif
  ::operator delete(block, size);
}

std::size_t HostObjectHeap::objectBytesInUse() {
#ifndef HOST_OBJECT_HEAP_OFF
  return objectHeap().bytesInUse();
#else
  return 0;
#endif
}

// The global heap serves every array in sanitizer builds, as it serves the objects there.
void* hostAllocateLargeArray(std::size_t bytes, std::size_t alignment) {
#ifndef HOST_OBJECT_HEAP_OFF
  if (bytes >= kLargeArray) {
    char* block = mapLargePages(wholeLargePages(bytes));
    if (block == nullptr) throw std::bad_alloc();
    return block;
  }
#endif
  return ::operator new(bytes, std::align_val_t{alignment});
}

void hostReleaseLargeArray(void* block, [[maybe_unused]] std::size_t bytes, std::size_t alignment) noexcept {
  if (block == nullptr) return;
#ifndef HOST_OBJECT_HEAP_OFF
  if (bytes >= kLargeArray) {
    ::munmap(block, wholeLargePages(bytes));
    return;
  }
#endif
  ::operator delete(block, std::align_val_t{alignment});
}

void hostPreferLargePages(void* data, std::size_t size) {
  constexpr std::size_t kLargePage = HostObjectHeap::kChunk;
  const auto from = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLargePage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}
