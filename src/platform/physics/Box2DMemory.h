#pragma once
// Box2D takes its heap memory through b2Alloc_Default and b2Free_Default, which the shared
// library calls through the dynamic linker, so the definitions in Box2DMemory.cpp serve it.
// A step whose island outgrows Box2D's fixed 100 KB stack (a crowd of a few hundred
// pushing bodies) takes a large block and gives it back before the step ends; the engine
// keeps the few large blocks given back and hands them out again, so a steady battle
// touches the heap for none of them. Small blocks go straight to the C allocator.

#include <cstddef>

namespace cg::platform {

/// Large blocks given back by Box2D and kept for its next request.
std::size_t keptBox2DBlocks();
/// Returns the kept blocks to the heap (the last physics world is gone).
void releaseKeptBox2DBlocks();

}  // namespace cg::platform
