#include "platform/render/AtlasPacker.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <algorithm>

namespace cg::platform {
namespace {

/// Packs the rects into a page of `side`; true when all of them fit.
bool tryPage(std::vector<stbrp_rect>& rects, int width, int height, std::vector<stbrp_node>& nodes) {
  for (stbrp_rect& r : rects) r.was_packed = 0;
  nodes.resize(static_cast<std::size_t>(width));
  stbrp_context context;
  stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
  return stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
}

}  // namespace

std::vector<glm::ivec2> AtlasPacker::pack(std::vector<AtlasSlot>& slots) {
  std::vector<glm::ivec2> pages;
  std::vector<stbrp_node> nodes;
  std::vector<int> pending;  // indices of the slots not placed yet
  for (std::size_t i = 0; i < slots.size(); ++i) {
    AtlasSlot& slot = slots[i];
    slot.page = -1;
    const glm::ivec2 padded = slot.size + 2 * kGutter;
    if (slot.size.x > 0 && slot.size.y > 0 && padded.x <= kMaxPageSide && padded.y <= kMaxPageSide)
      pending.push_back(static_cast<int>(i));
  }
  while (!pending.empty()) {
    std::vector<stbrp_rect> rects;
    long long area = 0;
    int widest = 1, tallest = 1;
    for (int index : pending) {
      const glm::ivec2 padded = slots[static_cast<std::size_t>(index)].size + 2 * kGutter;
      rects.push_back(stbrp_rect{index, padded.x, padded.y, 0, 0, 0});
      area += static_cast<long long>(padded.x) * padded.y;
      widest = std::max(widest, padded.x);
      tallest = std::max(tallest, padded.y);
    }
    // The smallest power-of-two page, wide before tall, that takes everything; else a
    // full page with as much as fits, and the rest on the next page.
    glm::ivec2 size(kMaxPageSide, kMaxPageSide);
    bool all = false;
    for (int w = 64; w <= kMaxPageSide && !all; w *= 2) {
      for (int h : {w / 2, w}) {
        if (w < widest || h < tallest || static_cast<long long>(w) * h < area) continue;
        if (tryPage(rects, w, h, nodes)) {
          size = {w, h};
          all = true;
          break;
        }
      }
    }
    if (!all) tryPage(rects, size.x, size.y, nodes);
    const int page = static_cast<int>(pages.size());
    pages.push_back(size);
    pending.clear();
    bool placedAny = false;
    for (const stbrp_rect& r : rects) {
      AtlasSlot& slot = slots[static_cast<std::size_t>(r.id)];
      if (r.was_packed) {
        slot.page = page;
        slot.position = {r.x + kGutter, r.y + kGutter};
        placedAny = true;
      } else {
        pending.push_back(r.id);
      }
    }
    if (!placedAny) break;  // cannot happen for slots that fit a page; never loop
  }
  return pages;
}

}  // namespace cg::platform
