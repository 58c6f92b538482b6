#include "platform/render/CanvasFit.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace cg::platform {

CanvasFit CanvasFit::of(glm::ivec2 drawable, glm::vec2 aspect) {
  const glm::ivec2 out = glm::max(drawable, glm::ivec2(1, 1));
  const glm::vec2 a = glm::max(aspect, glm::vec2(1e-3f));
  const float scale = std::min(static_cast<float>(out.x) / a.x, static_cast<float>(out.y) / a.y);
  CanvasFit fit;
  // The side that fills the drawable keeps every pixel; the other rounds to whole pixels.
  fit.size.x = std::clamp(static_cast<int>(std::lround(a.x * scale)), 1, out.x);
  fit.size.y = std::clamp(static_cast<int>(std::lround(a.y * scale)), 1, out.y);
  fit.origin = (out - fit.size) / 2;
  return fit;
}

namespace {

/// A drawable pixel (origin top-left) in canvas pixels (origin bottom-left).
glm::vec2 pixelToCanvas(const CanvasFit& fit, glm::vec2 pixel) {
  return {pixel.x - static_cast<float>(fit.origin.x), static_cast<float>(fit.origin.y + fit.size.y) - pixel.y};
}

}  // namespace

glm::vec2 CanvasFit::fractionToCanvas(glm::vec2 fraction, glm::ivec2 drawable) const {
  return pixelToCanvas(*this, fraction * glm::vec2(glm::max(drawable, glm::ivec2(1, 1))));
}

glm::vec2 CanvasFit::windowToCanvas(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawable) const {
  // Pixels per window point: 1 on most displays, 2 on a high-density one.
  const glm::vec2 ratio = glm::vec2(glm::max(drawable, glm::ivec2(1, 1))) / glm::vec2(glm::max(windowSize, glm::ivec2(1, 1)));
  return pixelToCanvas(*this, point * ratio);
}

}  // namespace cg::platform
