#pragma once
// Where the keyboard focus goes among a screen's buttons, from their rectangles in canvas
// space alone. An arrow goes to the nearest button in its direction (one that overlaps
// the focused one across the direction counts as straight ahead), and stays put when
// there is none. Tab goes through the buttons in reading order (rows from the top, left
// to right within a row), wrapping around at both ends.

#include "platform/ui/RectLayout.h"

#include <cstddef>
#include <vector>

namespace cg {

enum class FocusMove { UP, DOWN, LEFT, RIGHT, NEXT, PREVIOUS };

class FocusNavigator {
 public:
  /// Index into `rects` of the button the move reaches from `from`; `from` when none.
  static std::size_t move(const std::vector<platform::UIRect>& rects, std::size_t from, FocusMove direction);
  /// Index of the first button in reading order (0 for an empty list).
  static std::size_t first(const std::vector<platform::UIRect>& rects);

 private:
  static std::size_t spatial(const std::vector<platform::UIRect>& rects, std::size_t from, FocusMove direction);
  static std::size_t tab(const std::vector<platform::UIRect>& rects, std::size_t from, bool forward);
  /// Reading order: true when `a` comes before `b`.
  static bool before(const platform::UIRect& a, const platform::UIRect& b);
};

}  // namespace cg
