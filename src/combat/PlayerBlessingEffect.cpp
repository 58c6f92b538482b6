/*
 * Runs a short particle show from its own tick. Each tick moves the emitter to the player while
 * there is one, releases a batch if one is due, then raises, fades and ages the live particles,
 * including those just made. The map from particle to age is the record of what is alive, so the
 * effect destroys its object once that map is empty and no batches are left.
 */
#include "combat/PlayerBlessingEffect.h"

#include "fx/FeedbackSettings.h"
#include "platform/random/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace cg {

using platform::SceneObject;
using platform::SpriteRenderer;

void PlayerBlessingEffect::createBatch(const glm::vec3& at) {
  const SceneObject* model = m_effectObj.get();
  const SpriteRenderer* look = model ? model->getComponent<SpriteRenderer>() : nullptr;
  platform::Random& random = platform::Random::engine();
  // The low-effects preset makes fewer sparkles; the ones left out still take their
  // draws, so the run's random sequence is the same either way.
  const auto shown =
      static_cast<int>(FeedbackSettings::particleCount(static_cast<std::size_t>(std::max(m_oneCount, 0))));
  for (int i = 0; i < m_oneCount; ++i) {
    if (i >= shown) {
      (void)random.range(m_minX, m_maxX);
      (void)random.range(m_minY, m_maxY);
      continue;
    }
    SceneObject* particle = gameObject().createChild("Particle");
    if (model) particle->transform().setLocalScale(model->transform().localScale());
    if (look) {
      auto* sprite = particle->addComponent<SpriteRenderer>();
      sprite->setSprite(look->sprite());
      sprite->setColor(look->color());
      sprite->setSortingOrder(look->sortingOrder());
    }
    const float x = random.range(m_minX, m_maxX);
    const float y = random.range(m_minY, m_maxY);
    particle->transform().setPosition(glm::vec3(at.x + x, at.y + y, at.z));
    m_dicEffectTime[particle] = 0.0f;
  }
}

void PlayerBlessingEffect::onFrameTick(float deltaTime) {
  const SceneObject* player = m_playerGameObj.get();
  if (player) transform().setPosition(player->transform().position());
  const double now = engine().clock().gameTime();
  // The last release time starts far in the past, so the first batch does not wait; with the
  // defaults the other three follow more than 0.2 s apart.
  if (m_batchCount > 0 && now - m_lastCreateTime > m_intervalTime) {
    m_lastCreateTime = now;
    m_batchCount -= 1;
    createBatch(transform().position());
  }
  // Walk a copy: fading particles leave the map.
  m_listScratch.clear();
  for (const auto& [particle, age] : m_dicEffectTime) m_listScratch.push_back(particle);
  for (SceneObject* particle : m_listScratch) {
    glm::vec3 p = particle->transform().position();
    p.y += m_speed * deltaTime;
    particle->transform().setPosition(p);
    if (auto* sprite = particle->getComponent<SpriteRenderer>()) {
      glm::vec4 c = sprite->color();
      // With a lifetime of 0.8 s, a 0.1 s tick takes 0.125 off the alpha; a lifetime of zero takes
      // off 1 at once and avoids the division.
      c.a -= m_upTime > 0.0f ? deltaTime / m_upTime : 1.0f;
      sprite->setColor(c);
    }
    float& age = m_dicEffectTime[particle];
    age += deltaTime;
    if (age > m_upTime) {
      // This ends the use of the age reference above, and the map must not keep the key of a
      // destroyed particle.
      m_dicEffectTime.erase(particle);
      particle->destroy();
    }
  }
  if (isEnd() && !gameObject().destroyPending()) gameObject().destroy();
}

}  // namespace cg
