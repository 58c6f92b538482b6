/*
 * Shatters an actor by giving each fragment's FadeOut a throw offset that points away from the
 * crash, scaled by forceMultiply and a random factor per axis. Crash and revival both find the
 * fragments through fragmentRoot and do nothing when the actor has none.
 */
#include "actors/Crasher.h"

#include "actors/RoleBev.h"
#include "fx/FadeOut.h"
#include "fx/FeedbackSettings.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"

namespace cg {

using platform::SceneObject;

// The role may sit on this object or on its direct parent; higher ancestors are not searched.
SceneObject* Crasher::fragmentRoot() const {
  const RoleBev* role = getComponent<RoleBev>();
  if (!role && gameObject().parent()) role = gameObject().parent()->getComponent<RoleBev>();
  return role ? role->m_gbFragmentRoot.get() : nullptr;
}

void Crasher::Crash(const glm::vec2& crashPos, bool) {
  m_crashPos = crashPos;
  SceneObject* root = fragmentRoot();
  if (!root) return;
  root->setActive(true);
  platform::Random& random = platform::Random::engine();
  // The low-effects preset shows fewer fragments; every fragment still draws its throw,
  // so the run's random sequence is the same either way.
  const std::size_t shown = FeedbackSettings::particleCount(root->childCount());
  for (std::size_t i = 0; i < root->childCount(); ++i) {
    SceneObject* fragment = root->child(i);
    fragment->setActive(i < shown);
    auto* fade = fragment->getComponent<FadeOut>();
    if (!fade) continue;
    fade->resetInfo();
    const glm::vec2 away = glm::vec2(fragment->transform().position()) - crashPos;
    const float a = random.range(0.6f, 1.4f);
    const float b = random.range(0.6f, 1.4f);
    // With forceMultiply 18, a fragment at (1, -0.5) from the crash and factors 1.0 and 1.2 gets
    // (18, -10.8).
    fade->m_offset = glm::vec3(away.x * forceMultiply * a, away.y * forceMultiply * b, 0.0f);
  }
}

void Crasher::revival() {
  SceneObject* root = fragmentRoot();
  if (!root) return;
  for (std::size_t i = 0; i < root->childCount(); ++i) {
    if (auto* fade = root->child(i)->getComponent<FadeOut>()) fade->moveToInitPos();
  }
}

}  // namespace cg
