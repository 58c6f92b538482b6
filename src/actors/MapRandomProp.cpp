/*
 * Draws one alternative by weight on creation and destroys the other listed objects.
 */
#include "actors/MapRandomProp.h"

#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"

namespace cg {

// With weights 30 and 70, a draw of 50 fails the first entry, leaves 20, and picks index 1.
std::size_t MapRandomProp::chooseIndex(const std::vector<RandomEntry>& entries, int a) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].m_probability >= a) return i;
    a -= entries[i].m_probability;
  }
  // The empty test keeps size() - 1 from wrapping round to a huge index.
  return entries.empty() ? 0 : entries.size() - 1;
}

void MapRandomProp::onCreate() {
  if (m_listRandomGameObj.empty()) return;
  int total = 0;
  for (const RandomEntry& entry : m_listRandomGameObj) total += entry.m_probability;
  const int a = platform::Random::engine().range(0, total + 1);
  const std::size_t chosen = chooseIndex(m_listRandomGameObj, a);
  platform::SceneObject* keep = m_listRandomGameObj[chosen].m_gameObj.get();
  for (const RandomEntry& entry : m_listRandomGameObj) {
    platform::SceneObject* obj = entry.m_gameObj.get();
    // The same object listed twice stays when either listing is chosen.
    if (obj != nullptr && obj != keep) obj->destroy();
  }
}

}  // namespace cg
