#pragma once
// Counts every global operator new of the executable that links it (the library replaces
// the global operator new and delete), so tests and benchmarks can prove that a hot path
// allocates nothing or say how much it does. Link it only into executables that want it.

namespace cg::test {

/// Global operator new calls since the program started.
long allocationCount();

}  // namespace cg::test
