#pragma once
// Packs the images of one atlas into as few texture pages as it can (power-of-two sides,
// at most kMaxPageSide), so that every sprite of the atlas draws from the same texture and
// consecutive sprites batch into one draw call whatever image they show. Each image gets
// a border of kGutter pixels that repeats its edge, so linear filtering at a sprite's edge
// never picks up its neighbour.

#include <glm/vec2.hpp>

#include <vector>

namespace cg::platform {

struct AtlasSlot {
  glm::ivec2 size{0, 0};      // the image's pixels (in)
  int page = -1;              // out: the page it went to
  glm::ivec2 position{0, 0};  // out: top-left of the image itself in that page (inside the gutter)
};

class AtlasPacker {
 public:
  static constexpr int kMaxPageSide = 4096;
  static constexpr int kGutter = 1;

  /// Places every slot; returns the size of each page made. A slot bigger than a page
  /// (gutter included) is left with page -1.
  static std::vector<glm::ivec2> pack(std::vector<AtlasSlot>& slots);
};

}  // namespace cg::platform
