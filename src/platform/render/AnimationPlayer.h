#pragma once
// Plays named states of sprite frames on the sprite holder of its object (a sprite
// renderer or a UI image), in game time. A state has frames, a rate in frames per second
// and a loop flag. When a non-looping state has shown its last frame for its full time,
// the end event fires once for that play: the callback set with `setOnStateEnd`, and
// `onAnimationEnd` of every AnimationEndReceiver on the object (so an explosion visual
// can release itself). The last frame stays shown.
//
// Template field "states": [ { "name": "boom", "frames": ["SpriteAtlas/Fx:boom_0", ...],
//                              "rate": 12, "loop": false } ]

#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cg::platform {

struct AnimationState {
  std::string name;
  std::vector<SpriteRef> frames;
  float rate = 10.0f;  // frames per second
  bool loop = true;
};

/// Components that want to hear when a non-looping animation state ends.
class AnimationEndReceiver {
 public:
  virtual void onAnimationEnd(std::string_view state) = 0;

 protected:
  ~AnimationEndReceiver() = default;
};

class AnimationPlayer : public Component {
 public:
  /// Plays the state from its first frame (or keeps it running when it already plays and
  /// `restart` is false). False, logged, when there is no state of that name.
  bool play(std::string_view state, bool restart = true);
  void stop();
  /// True when the player has a state of that name.
  bool hasState(std::string_view state) const;

  bool playing() const { return m_current >= 0 && !m_bFinished; }
  /// Name of the state playing or last played; empty when none.
  const std::string& currentState() const;
  int frameIndex() const { return m_frame; }
  float speed() const { return m_speed; }
  void setSpeed(float speed) { m_speed = speed < 0.0f ? 0.0f : speed; }

  void addState(AnimationState state) { m_states.push_back(std::move(state)); }
  void setOnStateEnd(std::function<void(std::string_view)> callback) { m_onStateEnd = std::move(callback); }

 protected:
  void onEnable() override;
  void onFrameTick(float deltaTime) override;

 private:
  friend void registerRenderComponents();
  void showFrame(int frame);
  void fireEnd();

  std::vector<AnimationState> m_states;
  std::string m_defaultState;  // played when enabled with nothing playing
  float m_speed = 1.0f;
  std::function<void(std::string_view)> m_onStateEnd;
  int m_current = -1;
  int m_frame = -1;
  double m_time = 0.0;
  bool m_bFinished = false;
};

template <>
struct FieldCodec<AnimationState> {
  static bool decode(const nlohmann::json& j, AnimationState& out, std::string& error);
};

}  // namespace cg::platform
