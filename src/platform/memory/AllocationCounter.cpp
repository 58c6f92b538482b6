/*
 * Replaces the global operator new and delete and, where CG_COUNT_MALLOC is 1, malloc, calloc and
 * realloc, adding to a process-wide counter before each request goes to the real allocator. The
 * new operators take memory through rawAllocate, which never passes through the counted malloc, so
 * one new does not raise both counters and the two can be summed. That memory comes from the C
 * heap, which is why the delete forms are plain std::free.
 */
#include "platform/memory/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define CG_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CG_COUNT_MALLOC 0
#endif
#endif
#if !defined(CG_COUNT_MALLOC) && defined(__GLIBC__)
// __GLIBC__ comes from the C library's headers, so this test must stay below the includes.
#define CG_COUNT_MALLOC 1
#endif
#if !defined(CG_COUNT_MALLOC)
#define CG_COUNT_MALLOC 0
#endif

namespace {
// Constant-initialised, so allocations made by static constructors before main count too.
std::atomic<long> g_newCalls{0};
std::atomic<long> g_mallocCalls{0};
}  // namespace

#if CG_COUNT_MALLOC
// glibc lets a program interpose malloc; its own entry points stay reachable under these
// names, so the counted functions forward to them and free() needs no replacement.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) {
  g_mallocCalls.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  g_mallocCalls.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  g_mallocCalls.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
}
namespace {
// Calling std::malloc here would reach the counted version and count each new twice.
void* rawAllocate(std::size_t size) { return __libc_malloc(size); }
}  // namespace
#else
namespace {
void* rawAllocate(std::size_t size) { return std::malloc(size); }
}  // namespace
#endif

#if defined(__GNUC__) && !defined(__clang__)
// GCC pairs the inlined replacement new with std::free and warns; the pair is the one below.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  g_newCalls.fetch_add(1, std::memory_order_relaxed);
  // A zero-size new must still return a non-null pointer, while malloc(0) may return null and
  // would look like a failure.
  if (void* p = rawAllocate(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the single form, which does the counting.
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_newCalls.fetch_add(1, std::memory_order_relaxed);
  return rawAllocate(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace cg::platform {

long newCount() { return g_newCalls.load(std::memory_order_relaxed); }
long mallocCount() { return g_mallocCalls.load(std::memory_order_relaxed); }
bool countsMalloc() { return CG_COUNT_MALLOC != 0; }

}  // namespace cg::platform
