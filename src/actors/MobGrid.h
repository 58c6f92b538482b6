#pragma once
// A uniform grid over the living mobs for nearest and range queries, so that many
// queries a frame do not each search every cell. Candidates are always measured at
// their current position; the cells only narrow the search, with a margin for what a
// mob may have moved since the grid was built. Before each query the grid checks that
// no mob has left its margin (a dash, a teleport, a split, a step of physics: any move,
// however it was made) and is rebuilt when one has, or when the mob list changed.

#include "platform/scene/Ref.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace cg::platform {
class SceneObject;
}

namespace cg {

class MobBev;

class MobGrid {
 public:
  /// Marks the grid stale (the mob list changed).
  void invalidate() { m_bValid = false; }
  /// Rebuilds from `mobs` (in list order) unless the grid is valid and every mob still
  /// lies within the margin of where it was when the grid was built.
  void refresh(const std::vector<platform::Ref<platform::SceneObject>>& mobs);
  /// Times the grid was built (tools and tests).
  std::uint64_t buildCount() const { return m_buildCount; }

  /// The nearest active, living mob by truncated squared distance (ties: earlier in the
  /// list), or nullptr.
  platform::SceneObject* nearest(const glm::vec2& pos) const;
  /// Active, living mobs with range² > truncated squared distance, in list order.
  void inRange(const glm::vec2& pos, float range, std::vector<platform::SceneObject*>& out) const;

 private:
  struct Entry {
    platform::SceneObject* object = nullptr;
    const MobBev* mob = nullptr;
    int cx = 0;
    int cy = 0;
    int index = 0;  // in the mob list
  };
  static constexpr float c_cellSize = 4.0f;
  static constexpr float c_margin = 1.0f;
  static constexpr int c_bucketCount = 1024;

  static int cellOf(float v);
  static int bucketOf(int cx, int cy);
  /// Truncated squared distance of a usable entry, or -1 when it no longer qualifies.
  static long long measure(const Entry& e, const glm::vec2& pos);
  /// True when some mob of the grid moved farther than the margin since the build, or
  /// is gone.
  bool anyLeftMargin(const std::vector<platform::Ref<platform::SceneObject>>& mobs) const;
  void rebuild(const std::vector<platform::Ref<platform::SceneObject>>& mobs);

  std::vector<Entry> m_listEntry;  // sorted by bucket
  /// Per mob-list index: the position at the build, or NaN for a mob left out of it.
  std::vector<glm::vec2> m_listBuilt;
  std::vector<Entry> m_listScratch;
  std::array<int, c_bucketCount + 1> m_bucketStart{};
  int m_minCx = 0, m_maxCx = -1, m_minCy = 0, m_maxCy = -1;
  std::uint64_t m_buildCount = 0;
  bool m_bValid = false;
  mutable std::vector<std::pair<int, platform::SceneObject*>> m_listFound;
};

}  // namespace cg
