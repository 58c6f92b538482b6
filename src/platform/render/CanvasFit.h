#pragma once
// Where the game's picture lies in a window of any shape: the canvas keeps its aspect
// and is scaled to the largest size that fits the drawable, centred, with bars above and
// below (letterbox) or left and right (pillarbox). Pointer positions go through the same
// fit, so a click lands on what is drawn under it whatever the window's size and pixel
// density (the drawable may have more pixels than the window has points).

#include <glm/vec2.hpp>

namespace cg::platform {

struct CanvasFit {
  /// The canvas in drawable pixels, origin at the drawable's top-left corner.
  glm::ivec2 origin{0, 0};
  glm::ivec2 size{1, 1};

  /// The fit of a canvas of `aspect` (width and height, any unit) in `drawable` pixels.
  static CanvasFit of(glm::ivec2 drawable, glm::vec2 aspect);

  /// A point of the window (window points, origin top-left, as mouse events give them)
  /// in canvas pixels, origin bottom-left (the screen space of the UI and the input).
  /// Points in a bar lie outside [0, size].
  glm::vec2 windowToCanvas(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawable) const;
  /// A point given as a fraction of the window (touch events) in canvas pixels.
  glm::vec2 fractionToCanvas(glm::vec2 fraction, glm::ivec2 drawable) const;
};

}  // namespace cg::platform
