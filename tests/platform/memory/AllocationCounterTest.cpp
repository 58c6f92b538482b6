// The counter sees allocations through operator new and, where it can, the C allocator,
// each once: a hot path that allocates through either cannot hide.

#include "platform/memory/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace cg::test {
namespace {

// The calls go through volatile function pointers so the compiler cannot drop a
// malloc/free pair it sees is unused.
void* (*volatile g_malloc)(std::size_t) = std::malloc;
void* (*volatile g_calloc)(std::size_t, std::size_t) = std::calloc;
void* (*volatile g_realloc)(void*, std::size_t) = std::realloc;
void (*volatile g_free)(void*) = std::free;

TEST(AllocationCounter, CountsNewOnceAndTheCAllocatorWhereItCan) {
  const long news = platform::newCount();
  const long mallocs = platform::mallocCount();
  auto boxed = std::make_unique<int>(3);
  auto array = std::make_unique<int[]>(4);
  int* quiet = new (std::nothrow) int(5);
  EXPECT_EQ(platform::newCount() - news, 3);
  EXPECT_EQ(platform::mallocCount() - mallocs, 0) << "operator new is not counted twice";
  delete quiet;

  void* a = g_malloc(16);
  void* b = g_calloc(2, 8);
  a = g_realloc(a, 64);
  g_free(a);
  g_free(b);
  const long expected = platform::countsMalloc() ? 3 : 0;
  EXPECT_EQ(platform::mallocCount() - mallocs, expected);
  EXPECT_EQ(platform::allocationCount(), platform::newCount() + platform::mallocCount());
}

}  // namespace
}  // namespace cg::test
