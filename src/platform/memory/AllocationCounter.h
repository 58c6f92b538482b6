#pragma once
// Counts the heap allocations of the executable that links this library: it replaces the
// global operator new and, in builds without AddressSanitizer (which owns the C allocator
// there), malloc, calloc and realloc too, so that memory taken by C libraries (Box2D, SDL)
// counts as well. The run report, the benchmarks and the allocation tests read it to
// prove that a hot path allocates nothing or to say how much it does.

namespace cg::platform {

/// Global operator new calls since the program started.
long newCount();
/// malloc, calloc and realloc calls made outside operator new since the program
/// started; always 0 when the C allocator cannot be counted (sanitizer builds).
long mallocCount();
/// Both together: every heap allocation counted.
inline long allocationCount() { return newCount() + mallocCount(); }
/// Whether malloc and friends are counted in this build.
bool countsMalloc();

}  // namespace cg::platform
