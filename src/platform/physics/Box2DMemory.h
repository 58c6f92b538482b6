#pragma once
// Box2D takes its heap memory through b2Alloc_Default and b2Free_Default, which the shared
// library calls through the dynamic linker, so the definitions in Box2DMemory.cpp serve it.
// A step whose island outgrows Box2D's fixed 100 KB stack (a crowd of a few hundred
// pushing bodies) takes a large block and gives it back before the step ends; the engine
// keeps the few large blocks given back and hands them out again, so a steady battle
// touches the heap for none of them. Small blocks go straight to the C allocator.
//
// A new world reserves up front what a battle would otherwise take a piece at a time in
// the middle of a fight: contacts for a crowd pressed together (Box2D's block pool grows
// a 16 KB chunk at a time and never shrinks) and the large blocks of a crowded step.

#include <cstddef>

namespace cg::platform {

/// Contacts a new world has room for before its block pool grows.
inline constexpr int kReservedContacts = 4096;
/// Large blocks a new world keeps ready, and the size of each.
inline constexpr std::size_t kReservedLargeBlocks = 4;
inline constexpr std::size_t kReservedLargeBlockSize = 256 * 1024;

/// Large blocks given back by Box2D and kept for its next request.
std::size_t keptBox2DBlocks();
/// Fills the empty slots of the kept blocks with blocks of kReservedLargeBlockSize
/// (nothing where Box2D keeps its own heap functions: a static build).
void reserveKeptBox2DBlocks();
/// Returns the kept blocks to the heap (the last physics world is gone).
void releaseKeptBox2DBlocks();

}  // namespace cg::platform
