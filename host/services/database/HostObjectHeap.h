#pragma once
// Where drawing objects live (AcDbObject's operator new): blocks carved from chunks of one
// large page each. A drawing of a million entities asks for a block per object; memory handed
// out a large page at a time spares the system a page fault every few objects, which costs
// more than reading the object's record. Freed blocks serve the next objects of their size,
// and the chunks go back to the system once no block is in use.
#include <cstddef>
#include <mutex>
#include <vector>

#include "HostApi.h"
#include "HostLargeArray.h"

// AddressSanitizer watches only the global heap: its builds leave objects and large arrays there.
#if defined(__SANITIZE_ADDRESS__)
#define HOST_OBJECT_HEAP_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_OBJECT_HEAP_OFF 1
#endif
#endif

class HOST_API HostObjectHeap {
 public:
  static constexpr std::size_t kGrain = 16;            // the alignment operator new promises
  static constexpr std::size_t kLargestBlock = 1024;   // larger objects are rare: the global heap takes them
  static constexpr std::size_t kChunk = std::size_t{2} << 20;  // one large page

  HostObjectHeap() = default;
  ~HostObjectHeap();
  HostObjectHeap(const HostObjectHeap&) = delete;
  HostObjectHeap& operator=(const HostObjectHeap&) = delete;

  // A block of at least size bytes (at most kLargestBlock); std::bad_alloc when the system
  // has no memory left.
  void* allocate(std::size_t size);
  // A block given by allocate with the same size.
  void release(void* block, std::size_t size) noexcept;
  std::size_t bytesInUse() const;
  std::size_t chunkCount() const;

  // The heap of the drawing objects; the global heap serves them in sanitizer builds, whose
  // checks then see each object.
  static void* allocateObject(std::size_t size);
  static void releaseObject(void* block, std::size_t size) noexcept;
  static std::size_t objectBytesInUse();

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  bool grow();
  void releaseAllButTheLastChunk();

  mutable std::mutex m_lock;
  FreeBlock* m_free[kLargestBlock / kGrain + 1] = {};
  std::vector<char*> m_chunks;
  char* m_next = nullptr;
  char* m_end = nullptr;
  std::size_t m_live = 0, m_inUse = 0;
};

// Asks the system to back the whole large pages inside [data, data + size) with large pages;
// for arrays of many megabytes, before they are first written.
HOST_API void hostPreferLargePages(void* data, std::size_t size);
