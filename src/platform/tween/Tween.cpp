/*
 * Forwards requests made on a tween handle to the runner that holds the tween's state. The static
 * makers look up the current runner, while later calls go through the handle's own runner
 * reference and pass the handle, whose index and generation select the node. With no runner the
 * makers log an error and return an empty handle, on which chained settings do nothing.
 */
#include "platform/tween/Tween.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenRunner.h"

namespace cg::platform {

Tween::Tween(TweenRunner* runner, std::uint32_t index, std::uint32_t generation)
    : m_runner(runner), m_index(index), m_generation(generation) {}

Tween Tween::makeTween(const Tracked& owner, Getter get, Setter set, const glm::vec4& to, float seconds) {
  TweenRunner* runner = TweenRunner::current();
  if (!runner) {
    log::error("tween: no tween runner is installed; the tween does nothing");
    return {};
  }
  return runner->createTween(owner, std::move(get), std::move(set), to, seconds);
}

// Both lambdas keep a reference to the transform, so its own scene object must be the owner: once
// that is destroyed, the runner stops calling them.
Tween Tween::scale(Transform& transform, const glm::vec3& to, float seconds) {
  return Tween::to(
      transform.gameObject(), [&transform] { return transform.localScale(); },
      [&transform](const glm::vec3& s) { transform.setLocalScale(s); }, to, seconds);
}

Tween Tween::sequence(const Tracked& owner) {
  TweenRunner* runner = TweenRunner::current();
  if (!runner) {
    log::error("tween: no tween runner is installed; the sequence does nothing");
    return {};
  }
  return runner->createSequence(owner);
}

Tween& Tween::setEase(Ease ease) {
  if (TweenRunner* r = m_runner.get()) r->setEase(*this, ease);
  return *this;
}

Tween& Tween::setUnscaled(bool unscaled) {
  if (TweenRunner* r = m_runner.get()) r->setUnscaled(*this, unscaled);
  return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
  if (TweenRunner* r = m_runner.get()) r->setOnComplete(*this, std::move(callback));
  return *this;
}

// The appended handle still refers to the same node, so kill() on it later reaches the sequence
// too.
Tween& Tween::append(const Tween& tween) {
  if (TweenRunner* r = m_runner.get()) r->append(*this, tween);
  return *this;
}

Tween& Tween::appendInterval(float seconds) {
  if (TweenRunner* r = m_runner.get()) r->appendInterval(*this, seconds);
  return *this;
}

Tween& Tween::appendCallback(std::function<void()> callback) {
  if (TweenRunner* r = m_runner.get()) r->appendCallback(*this, std::move(callback));
  return *this;
}

bool Tween::isActive() const {
  const TweenRunner* r = m_runner.get();
  return r && r->isActive(*this);
}

void Tween::kill() {
  if (TweenRunner* r = m_runner.get()) r->kill(*this);
}

}  // namespace cg::platform
