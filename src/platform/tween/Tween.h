#pragma once
// Tweens: a value moved from where it stands to a target over a time, through a getter
// and a setter, so the tween library needs no render or UI types. Colour is a glm::vec4,
// scale a glm::vec3, a fill amount a float:
//
//   Tween::to(gameObject(), [r] { return r->color(); },
//             [r](const glm::vec4& c) { r->setColor(c); }, glm::vec4(1, 1, 1, 0), 1.5f)
//       .setUnscaled()
//       .onComplete([this] { gameObject().setActive(false); });
//
//   Tween seq = Tween::sequence(gameObject());
//   seq.append(Tween::to(...)).appendInterval(0.2f).appendCallback([this] { explode(); });
//
// Every tween has an owner (a scene object or component). When the owner is destroyed
// the tween stops silently: no more setter calls, no callbacks. The setter may only touch
// things that live as long as the owner.
//
// Timing: the first tween update after a tween is made (normally in the same frame)
// reads its start value and advances it by nothing, so the delta of the frame it was
// made in (time that passed before it existed) is not counted. From then on it follows
// game time (scaled), or real time with `setUnscaled()`. Time left over when a step of a
// sequence ends flows into the next step, so a sequence lasts exactly the sum of its
// steps however the frames fall.
//
// Tween is a handle: copies refer to the same tween, and a handle reads as inactive once
// the tween completed, was killed, lost its owner, or the runner is gone.

#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace cg::platform {

class Transform;
class TweenRunner;

class Tween {
 public:
  Tween() = default;

  /// Tweens a float, vec2, vec3 or vec4 from what `get` returns when the tween starts
  /// to `to`, over `seconds`, with linear easing. Made in the current runner.
  template <typename T, typename Get, typename Set>
  static Tween to(const Tracked& owner, Get get, Set set, const T& to, float seconds);
  /// Tweens the local scale of `transform`; the owner is its scene object.
  static Tween scale(Transform& transform, const glm::vec3& to, float seconds);
  /// An empty sequence: steps run one after another once it starts.
  static Tween sequence(const Tracked& owner);

  /// Linear unless set. Settings may be changed at any time before the tween ends.
  Tween& setEase(Ease ease);
  /// Runs on real time, unaffected by the time scale. For a sequence, all its steps do.
  Tween& setUnscaled(bool unscaled = true);
  /// Called once when the tween (or sequence) reaches its end; never after `kill()`.
  Tween& onComplete(std::function<void()> callback);

  /// Sequence steps, added before the sequence starts (in the frame it was made).
  /// `append` moves a tween that has not started into this sequence; from then on it
  /// runs only as part of it, and reads its start value when its step begins.
  Tween& append(const Tween& tween);
  Tween& appendInterval(float seconds);
  Tween& appendCallback(std::function<void()> callback);

  /// Running or waiting to start.
  bool isActive() const;
  /// Stops at once without completing: the value stays where it is, no callback runs.
  /// Killing a tween that is part of a sequence kills the whole sequence.
  void kill();

 private:
  friend class TweenRunner;
  Tween(TweenRunner* runner, std::uint32_t index, std::uint32_t generation);

  using Getter = std::function<glm::vec4()>;
  using Setter = std::function<void(const glm::vec4&)>;
  static Tween makeTween(const Tracked& owner, Getter get, Setter set, const glm::vec4& to, float seconds);

  template <typename T>
  static glm::vec4 widen(const T& v);
  template <typename T>
  static T narrow(const glm::vec4& v);

  Ref<TweenRunner> m_runner;
  std::uint32_t m_index = 0;
  std::uint32_t m_generation = 0;
};

template <typename T>
glm::vec4 Tween::widen(const T& v) {
  if constexpr (std::is_same_v<T, float>) {
    return glm::vec4(v, 0.0f, 0.0f, 0.0f);
  } else if constexpr (std::is_same_v<T, glm::vec2>) {
    return glm::vec4(v, 0.0f, 0.0f);
  } else if constexpr (std::is_same_v<T, glm::vec3>) {
    return glm::vec4(v, 0.0f);
  } else {
    return v;
  }
}

template <typename T>
T Tween::narrow(const glm::vec4& v) {
  if constexpr (std::is_same_v<T, float>) {
    return v.x;
  } else if constexpr (std::is_same_v<T, glm::vec2>) {
    return glm::vec2(v);
  } else if constexpr (std::is_same_v<T, glm::vec3>) {
    return glm::vec3(v);
  } else {
    return v;
  }
}

template <typename T, typename Get, typename Set>
Tween Tween::to(const Tracked& owner, Get get, Set set, const T& to, float seconds) {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                    std::is_same_v<T, glm::vec4>,
                "tweens move a float, glm::vec2, glm::vec3 or glm::vec4");
  return makeTween(
      owner, [get = std::move(get)]() { return widen<T>(static_cast<T>(get())); },
      [set = std::move(set)](const glm::vec4& v) { set(narrow<T>(v)); }, widen<T>(to), seconds);
}

}  // namespace cg::platform
