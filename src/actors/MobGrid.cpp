/*
 * Answers nearest-mob and in-range queries by hashing mobs into buckets by grid cell, so only
 * cells near the query are searched. refresh() rebuilds when the list size differs or a recorded
 * mob is gone or has moved beyond the margin. Queries measure current positions and widen their
 * search by that margin to allow for drift. Entries hold raw pointers, so refresh with the current
 * list before querying.
 */
#include "actors/MobGrid.h"

#include "actors/MobBev.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cg {

using platform::SceneObject;

namespace {
constexpr long long c_noMob = 2147483646;
}

// Floor rather than a plain cast: a cast would put half a cell left of zero and half a cell right
// of it both in cell 0, where floor gives -1 and 0.
int MobGrid::cellOf(float v) { return static_cast<int>(std::floor(v / c_cellSize)); }

// The mask acts as a modulo only while c_bucketCount is a power of two. Unsigned arithmetic lets
// negative cells wrap predictably. Different cells may share a bucket, so readers must compare cx
// and cy as well.
int MobGrid::bucketOf(int cx, int cy) {
  const auto h = static_cast<std::uint32_t>(cx) * 73856093u ^ static_cast<std::uint32_t>(cy) * 19349663u;
  return static_cast<int>(h & static_cast<std::uint32_t>(c_bucketCount - 1));
}

// Gives the squared distance truncated to a whole number, or -1 for a mob that died or went
// inactive since the rebuild. Offsets 1.5 and 1 make 3.25, returned as 3.
long long MobGrid::measure(const Entry& e, const glm::vec2& pos) {
  if (!e.object->activeInHierarchy() || !e.mob->isAlive()) return -1;
  const glm::vec3 p = e.object->transform().position();
  const float dx = p.x - pos.x;
  const float dy = p.y - pos.y;
  return static_cast<long long>(dx * dx + dy * dy);
}

bool MobGrid::anyLeftMargin(const std::vector<platform::Ref<SceneObject>>& mobs) const {
  if (mobs.size() != m_listBuilt.size()) return true;
  constexpr float marginSqr = c_margin * c_margin;
  for (std::size_t i = 0; i < mobs.size(); ++i) {
    const glm::vec2 built = m_listBuilt[i];
    // NaN marks a slot that had no living, active mob at the rebuild, so there is no position to
    // compare.
    if (std::isnan(built.x)) continue;
    const SceneObject* obj = mobs[i].get();
    if (!obj) return true;
    const glm::vec3 p = obj->transform().position();
    const float dx = p.x - built.x;
    const float dy = p.y - built.y;
    if (dx * dx + dy * dy > marginSqr) return true;
  }
  return false;
}

void MobGrid::refresh(const std::vector<platform::Ref<SceneObject>>& mobs) {
  if (m_bValid && !anyLeftMargin(mobs)) return;
  rebuild(mobs);
}

void MobGrid::rebuild(const std::vector<platform::Ref<SceneObject>>& mobs) {
  m_bValid = true;
  ++m_buildCount;
  m_listScratch.clear();
  m_minCx = m_minCy = 0;
  // A maximum below the minimum describes an empty cell box until the first mob sets it.
  m_maxCx = m_maxCy = -1;
  bool first = true;
  m_listBuilt.assign(mobs.size(), glm::vec2(std::numeric_limits<float>::quiet_NaN()));
  for (std::size_t i = 0; i < mobs.size(); ++i) {
    SceneObject* obj = mobs[i].get();
    if (!obj || !obj->activeInHierarchy()) continue;
    const MobBev* mob = obj->getComponent<MobBev>();
    if (!mob || !mob->isAlive()) continue;
    const glm::vec3 p = obj->transform().position();
    m_listBuilt[i] = glm::vec2(p);
    // Stores the position in the caller's list, which later settles ties and orders results.
    Entry e{obj, mob, cellOf(p.x), cellOf(p.y), static_cast<int>(i)};
    if (first) {
      m_minCx = m_maxCx = e.cx;
      m_minCy = m_maxCy = e.cy;
      first = false;
    } else {
      m_minCx = std::min(m_minCx, e.cx);
      m_maxCx = std::max(m_maxCx, e.cx);
      m_minCy = std::min(m_minCy, e.cy);
      m_maxCy = std::max(m_maxCy, e.cy);
    }
    m_listScratch.push_back(e);
  }
  // Counting sort by bucket: no allocation once the vectors have grown.
  m_bucketStart.fill(0);
  // Counts go one slot up, so after the running sum bucket b spans from start[b] to start[b + 1].
  // Counts of 2, 0 and 3 give 0, 2, 2, 5.
  for (const Entry& e : m_listScratch) ++m_bucketStart[static_cast<std::size_t>(bucketOf(e.cx, e.cy)) + 1];
  for (int b = 0; b < c_bucketCount; ++b)
    m_bucketStart[static_cast<std::size_t>(b) + 1] += m_bucketStart[static_cast<std::size_t>(b)];
  m_listEntry.resize(m_listScratch.size());
  // A separate cursor per bucket, so that filling the entries leaves m_bucketStart intact for
  // queries.
  std::array<int, c_bucketCount> next{};
  std::copy(m_bucketStart.begin(), m_bucketStart.end() - 1, next.begin());
  for (const Entry& e : m_listScratch)
    m_listEntry[static_cast<std::size_t>(next[static_cast<std::size_t>(bucketOf(e.cx, e.cy))]++)] = e;
}

SceneObject* MobGrid::nearest(const glm::vec2& pos) const {
  if (m_listEntry.empty()) return nullptr;
  const int pcx = cellOf(pos.x);
  const int pcy = cellOf(pos.y);
  long long best = c_noMob;
  int bestIndex = -1;
  SceneObject* bestObj = nullptr;
  // Rings of cells around the query's cell, until no unvisited cell can hold a nearer mob.
  const int maxRing = std::max({pcx - m_minCx, m_maxCx - pcx, pcy - m_minCy, m_maxCy - pcy, 0});
  for (int r = 0; r <= maxRing; ++r) {
    if (r >= 2 && bestObj) {
      // A cell in ring r was at least r - 1 whole cells away at the rebuild, less the margin for
      // drift since. The + 1 below allows for truncated distances, so a tie is not cut off.
      const float reach = static_cast<float>(r - 1) * c_cellSize - c_margin;
      if (reach > 0.0f && static_cast<long long>(reach * reach) > best + 1) break;
    }
    for (int cy = pcy - r; cy <= pcy + r; ++cy) {
      if (cy < m_minCy || cy > m_maxCy) continue;
      const bool edgeRow = cy == pcy - r || cy == pcy + r;
      // Top and bottom rows visit every cell, rows between only their two ends. For r = 2 that is
      // five cells in each edge row and two in each of the three middle rows.
      for (int cx = pcx - r; cx <= pcx + r; cx += edgeRow ? 1 : 2 * r) {
        if (cx >= m_minCx && cx <= m_maxCx) {
          const int b = bucketOf(cx, cy);
          for (int k = m_bucketStart[static_cast<std::size_t>(b)]; k < m_bucketStart[static_cast<std::size_t>(b) + 1];
               ++k) {
            const Entry& e = m_listEntry[static_cast<std::size_t>(k)];
            if (e.cx != cx || e.cy != cy) continue;
            const long long d = measure(e, pos);
            if (d < 0) continue;
            // Equal truncated distances go to the lower list index, so 9.2 and 9.7 tie at 9 and
            // visiting order does not decide.
            if (d < best || (d == best && bestObj && e.index < bestIndex)) {
              best = d;
              bestIndex = e.index;
              bestObj = e.object;
            }
          }
        }
        if (r == 0) break;
      }
    }
  }
  return bestObj;
}

void MobGrid::inRange(const glm::vec2& pos, float range, std::vector<SceneObject*>& out) const {
  out.clear();
  // Written as a negation so that a NaN range is rejected too.
  if (m_listEntry.empty() || !(range > 0.0f)) return;
  const float rangeSqr = range * range;
  // Truncation lets a mob up to one squared unit beyond the range in; the margin covers
  // movement since the rebuild.
  const float reach = std::sqrt(rangeSqr + 1.0f) + c_margin;
  const int x0 = std::max(cellOf(pos.x - reach), m_minCx), x1 = std::min(cellOf(pos.x + reach), m_maxCx);
  const int y0 = std::max(cellOf(pos.y - reach), m_minCy), y1 = std::min(cellOf(pos.y + reach), m_maxCy);
  // A reused member buffer, so calls on the same grid must not overlap.
  m_listFound.clear();
  for (int cy = y0; cy <= y1; ++cy) {
    for (int cx = x0; cx <= x1; ++cx) {
      const int b = bucketOf(cx, cy);
      for (int k = m_bucketStart[static_cast<std::size_t>(b)]; k < m_bucketStart[static_cast<std::size_t>(b) + 1];
           ++k) {
        const Entry& e = m_listEntry[static_cast<std::size_t>(k)];
        // Without this test, two searched cells sharing a bucket would report the same mob twice.
        if (e.cx != cx || e.cy != cy) continue;
        const long long d = measure(e, pos);
        // With range 3, a squared distance of 8.9 counts as 8 and is in; 9.2 counts as 9 and is
        // out.
        if (d >= 0 && rangeSqr > static_cast<float>(d)) m_listFound.emplace_back(e.index, e.object);
      }
    }
  }
  // Restores the caller's list order, which the walk over cells does not keep.
  std::sort(m_listFound.begin(), m_listFound.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& found : m_listFound) out.push_back(found.second);
}

}  // namespace cg
