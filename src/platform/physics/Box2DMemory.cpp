#include "platform/physics/Box2DMemory.h"

#include <box2d/b2_settings.h>

#include <array>
#include <bit>
#include <cstdlib>
#include <new>

namespace cg::platform {
namespace {

// Each block starts with its capacity, so a block given back can be kept by size.
struct alignas(std::max_align_t) BlockHeader {
  std::size_t capacity;
};
// Up to this Box2D's own pools keep what they take (the 16 KB chunks of its block
// allocator, tree growth); the larger blocks are the stack's overflow, taken and given
// back every step. A chunk is never taken from the kept blocks: it would hold one for
// the world's life.
[[maybe_unused]] constexpr std::size_t kKeepFrom = 16 * 1024 + 1;
constexpr std::size_t kKept = kReservedLargeBlocks;

std::array<BlockHeader*, kKept> s_kept{};

[[maybe_unused]] BlockHeader* headerOf(void* p) { return static_cast<BlockHeader*>(p) - 1; }

[[maybe_unused]] void* takeKept(std::size_t size) {
  // The smallest kept block that fits.
  std::size_t best = kKept;
  for (std::size_t i = 0; i < kKept; ++i) {
    if (s_kept[i] && s_kept[i]->capacity >= size && (best == kKept || s_kept[i]->capacity < s_kept[best]->capacity)) {
      best = i;
    }
  }
  if (best == kKept) return nullptr;
  BlockHeader* block = s_kept[best];
  s_kept[best] = nullptr;
  return block + 1;
}

}  // namespace

std::size_t keptBox2DBlocks() {
  std::size_t n = 0;
  for (const BlockHeader* block : s_kept) n += block ? 1 : 0;
  return n;
}

void reserveKeptBox2DBlocks() {
#ifndef CG_BOX2D_STATIC
  for (BlockHeader*& block : s_kept) {
    if (block) continue;
    block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + kReservedLargeBlockSize));
    if (!block) return;  // a machine this short of memory runs without the reserve
    block->capacity = kReservedLargeBlockSize;
  }
#endif
}

void releaseKeptBox2DBlocks() {
  for (BlockHeader*& block : s_kept) {
    std::free(block);
    block = nullptr;
  }
}

}  // namespace cg::platform

// A Box2D linked statically (the web build's) brings its own definitions, which the
// linker must keep: the engine then keeps no blocks, and Box2D uses the C allocator.
#ifndef CG_BOX2D_STATIC
using cg::platform::BlockHeader;

void* b2Alloc_Default(int32 size) {
  const std::size_t wanted = size > 0 ? static_cast<std::size_t>(size) : 1;
  if (wanted >= cg::platform::kKeepFrom) {
    if (void* p = cg::platform::takeKept(wanted)) return p;
  }
  // A large block is rounded up to a power of two, so a crowd that keeps pressing closer
  // (more contacts every second) reuses it instead of asking for ever larger ones.
  const std::size_t capacity = wanted >= cg::platform::kKeepFrom ? std::bit_ceil(wanted) : wanted;
  auto* block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + capacity));
  if (!block) throw std::bad_alloc();
  block->capacity = capacity;
  return block + 1;
}

void b2Free_Default(void* mem) {
  if (!mem) return;
  BlockHeader* block = cg::platform::headerOf(mem);
  if (block->capacity >= cg::platform::kKeepFrom) {
    // Keep it in a free slot, or in place of a smaller kept block.
    BlockHeader** slot = nullptr;
    for (BlockHeader*& kept : cg::platform::s_kept) {
      if (!kept) {
        slot = &kept;
        break;
      }
      if (kept->capacity < block->capacity && (!slot || kept->capacity < (*slot)->capacity)) slot = &kept;
    }
    if (slot) {
      std::free(*slot);
      *slot = block;
      return;
    }
  }
  std::free(block);
}

#endif  // CG_BOX2D_STATIC
