#pragma once
#include <cstddef>
#include <vector>

#include "HostApi.h"

// Memory for the arrays a large read fills at once (the handle table, the list of records).
// From a megabyte on, a block starts on a large page and spans whole ones, so that the system
// backs all of it with large pages instead of faulting in a small page every 4 KB; smaller
// blocks come from the global heap. std::bad_alloc when the system has no memory left.
HOST_API void* hostAllocateLargeArray(std::size_t bytes, std::size_t alignment);
// A block given by hostAllocateLargeArray with the same size and alignment.
HOST_API void hostReleaseLargeArray(void* block, std::size_t bytes, std::size_t alignment) noexcept;

template <typename T>
struct HostLargeArrayAllocator {
  using value_type = T;
  HostLargeArrayAllocator() = default;
  template <typename U>
  HostLargeArrayAllocator(const HostLargeArrayAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(hostAllocateLargeArray(n * sizeof(T), alignof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { hostReleaseLargeArray(block, n * sizeof(T), alignof(T)); }
  friend bool operator==(const HostLargeArrayAllocator&, const HostLargeArrayAllocator&) { return true; }
  friend bool operator!=(const HostLargeArrayAllocator&, const HostLargeArrayAllocator&) { return false; }
};

template <typename T>
using HostLargeArray = std::vector<T, HostLargeArrayAllocator<T>>;
