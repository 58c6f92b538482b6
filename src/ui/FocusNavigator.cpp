#include "ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cg {

using platform::UIRect;

namespace {

/// Overlap of [aMin, aMax] and [bMin, bMax]: the gap between them, 0 when they overlap.
float gap(float aMin, float aMax, float bMin, float bMax) {
  if (aMax < bMin) return bMin - aMax;
  if (bMax < aMin) return aMin - bMax;
  return 0.0f;
}

}  // namespace

bool FocusNavigator::before(const UIRect& a, const UIRect& b) {
  // Two buttons whose rectangles share some height stand in one row.
  const bool sameRow = gap(a.min.y, a.max.y, b.min.y, b.max.y) == 0.0f &&
                       std::abs(a.center().y - b.center().y) < 0.5f * std::min(a.size().y, b.size().y);
  if (!sameRow) return a.center().y > b.center().y;
  return a.center().x < b.center().x;
}

std::size_t FocusNavigator::first(const std::vector<UIRect>& rects) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < rects.size(); ++i) {
    if (before(rects[i], rects[best])) best = i;
  }
  return best;
}

std::size_t FocusNavigator::move(const std::vector<UIRect>& rects, std::size_t from, FocusMove direction) {
  if (from >= rects.size()) return rects.empty() ? 0 : first(rects);
  if (direction == FocusMove::NEXT || direction == FocusMove::PREVIOUS) {
    return tab(rects, from, direction == FocusMove::NEXT);
  }
  return spatial(rects, from, direction);
}

std::size_t FocusNavigator::spatial(const std::vector<UIRect>& rects, std::size_t from, FocusMove direction) {
  const bool vertical = direction == FocusMove::UP || direction == FocusMove::DOWN;
  const float sign = direction == FocusMove::UP || direction == FocusMove::RIGHT ? 1.0f : -1.0f;
  const UIRect& here = rects[from];
  const int along = vertical ? 1 : 0;
  const int across = vertical ? 0 : 1;
  std::size_t best = from;
  float bestScore = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (i == from) continue;
    const UIRect& there = rects[i];
    if (sign * (there.center()[along] - here.center()[along]) <= 1.0f) continue;
    // The gap between the facing edges ahead, and the gap across; the one across counts
    // double, so a button straight ahead beats a nearer one off to the side.
    const float ahead = std::max(0.0f, sign > 0.0f ? there.min[along] - here.max[along] : here.min[along] - there.max[along]);
    const float aside = gap(here.min[across], here.max[across], there.min[across], there.max[across]);
    const float score = ahead + 2.0f * aside;
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

std::size_t FocusNavigator::tab(const std::vector<UIRect>& rects, std::size_t from, bool forward) {
  // The neighbour in reading order: the nearest button after (or before) this one, or
  // the first (last) one when there is none.
  std::size_t best = rects.size();
  std::size_t wrap = from;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (i == from) continue;
    const bool after = forward ? before(rects[from], rects[i]) : before(rects[i], rects[from]);
    if (after && (best == rects.size() || (forward ? before(rects[i], rects[best]) : before(rects[best], rects[i])))) {
      best = i;
    }
    if (!after && (wrap == from || (forward ? before(rects[i], rects[wrap]) : before(rects[wrap], rects[i])))) {
      wrap = i;
    }
  }
  return best < rects.size() ? best : wrap;
}

}  // namespace cg
