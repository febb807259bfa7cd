// The heap of the drawing objects: blocks of every size class, reused once freed, and its
// chunks given back when no block is left in use.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "HostObjectHeap.h"

namespace {

TEST(HostObjectHeap, BlocksAreAlignedApartAndReusedWithinTheirSize) {
  HostObjectHeap heap;
  std::vector<std::pair<char*, std::size_t>> blocks;
  for (std::size_t size = 1; size <= HostObjectHeap::kLargestBlock; size += 7) {
    auto* block = static_cast<char*>(heap.allocate(size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % HostObjectHeap::kGrain, 0u) << size;
    std::memset(block, static_cast<int>(size & 0xFF), size);
    blocks.emplace_back(block, size);
  }
  // Each block holds what was written to it: none overlaps another.
  for (const auto& [block, size] : blocks)
    for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(static_cast<unsigned char>(block[i]), size & 0xFF) << size;
  std::size_t inUse = 0;
  for (const auto& [block, size] : blocks) inUse += (size + 15) / 16 * 16;
  EXPECT_EQ(heap.bytesInUse(), inUse);

  // A freed block serves the next request of its size class, not of another.
  const auto [freed, freedSize] = blocks[10];
  heap.release(freed, freedSize);
  void* other = heap.allocate(freedSize + HostObjectHeap::kGrain);
  EXPECT_NE(other, freed);
  EXPECT_EQ(heap.allocate(freedSize - 1), freed);
  heap.release(other, freedSize + HostObjectHeap::kGrain);
  heap.release(freed, freedSize - 1);
  for (std::size_t i = 0; i < blocks.size(); ++i)
    if (i != 10) heap.release(blocks[i].first, blocks[i].second);
  EXPECT_EQ(heap.bytesInUse(), 0u);
}

TEST(HostObjectHeap, ChunksGoBackOnceNoBlockIsInUse) {
  HostObjectHeap heap;
  // More than one chunk of 1 KB blocks.
  const std::size_t count = 3 * HostObjectHeap::kChunk / HostObjectHeap::kLargestBlock;
  std::vector<void*> blocks;
  std::set<void*> distinct;
  for (std::size_t i = 0; i < count; ++i) {
    blocks.push_back(heap.allocate(HostObjectHeap::kLargestBlock));
    distinct.insert(blocks.back());
  }
  EXPECT_EQ(distinct.size(), count);
  EXPECT_GE(heap.chunkCount(), 3u);
  for (std::size_t i = 1; i < count; ++i) heap.release(blocks[i], HostObjectHeap::kLargestBlock);
  EXPECT_GE(heap.chunkCount(), 3u);  // one block is still in use
  heap.release(blocks[0], HostObjectHeap::kLargestBlock);
  EXPECT_EQ(heap.chunkCount(), 1u);
  // The chunk kept serves the next blocks from its start.
  EXPECT_NE(heap.allocate(8), nullptr);
}

// Arrays grown past the megabyte from which they take whole large pages keep their contents
// and their neighbours', and start on a large page (but in sanitizer builds, where the global
// heap serves them).
TEST(HostObjectHeap, LargeArraysKeepTheirContentsAcrossTheLargePageBound) {
  HostLargeArray<std::uint64_t> grown;
  HostLargeArray<std::uint64_t> beside(1000, 7);
  const std::size_t count = 3 * HostObjectHeap::kChunk / sizeof(std::uint64_t) + 5;
  for (std::uint64_t i = 0; i < count; ++i) grown.push_back(i * 2654435761u);
  for (std::uint64_t i = 0; i < count; ++i) ASSERT_EQ(grown[i], i * 2654435761u) << i;
  for (std::uint64_t v : beside) ASSERT_EQ(v, 7u);
#if !defined(HOST_OBJECT_HEAP_OFF)
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(grown.data()) % HostObjectHeap::kChunk, 0u);
#endif
  grown.resize(10);
  grown.shrink_to_fit();  // back below the bound: from the global heap again
  EXPECT_EQ(grown.back(), std::uint64_t{9} * 2654435761u);
}

}  // namespace
