/*
 * Turns elapsed game time into a frame index and hands that frame's sprite to the object's
 * SpriteHolder. A play call picks a state by its index in m_states and rewinds the clock; each
 * tick then advances the clock, shows the frame due and, for a state that does not loop, fires the
 * end once. An ended state stays current but idle, so its name can still be read, while an
 * m_current of -1 means there is nothing to play.
 */
#include "platform/render/AnimationPlayer.h"

#include "platform/log/Log.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/scene/SceneObject.h"

#include <cmath>

namespace cg::platform {

bool AnimationPlayer::hasState(std::string_view state) const {
  for (const AnimationState& s : m_states) {
    if (s.name == state) return true;
  }
  return false;
}

bool AnimationPlayer::play(std::string_view state, bool restart) {
  for (std::size_t i = 0; i < m_states.size(); ++i) {
    if (m_states[i].name != state) continue;
    const int index = static_cast<int>(i);
    // A finished state does start over here, even when restart is false.
    if (!restart && index == m_current && !m_bFinished) return true;
    m_current = index;
    m_time = 0.0;
    m_bFinished = false;
    // Forgetting the shown frame makes showFrame(0) set the sprite again instead of returning
    // early.
    m_frame = -1;
    showFrame(0);
    return true;
  }
  log::error("animation player on \"{0}\" has no state \"{1}\"", gameObject().name(), state);
  return false;
}

void AnimationPlayer::stop() {
  m_current = -1;
  m_frame = -1;
  m_bFinished = false;
}

const std::string& AnimationPlayer::currentState() const {
  static const std::string kNone;
  return m_current >= 0 ? m_states[static_cast<std::size_t>(m_current)].name : kNone;
}

void AnimationPlayer::onEnable() {
  if (m_current < 0 && !m_defaultState.empty()) play(m_defaultState);
}

void AnimationPlayer::showFrame(int frame) {
  if (frame == m_frame) return;
  m_frame = frame;
  const AnimationState& state = m_states[static_cast<std::size_t>(m_current)];
  if (frame < 0 || static_cast<std::size_t>(frame) >= state.frames.size()) return;
  if (auto* holder = gameObject().getComponent<SpriteHolder>())
    holder->setSprite(state.frames[static_cast<std::size_t>(frame)]);
}

void AnimationPlayer::onFrameTick(float deltaTime) {
  if (m_current < 0 || m_bFinished) return;
  const AnimationState& state = m_states[static_cast<std::size_t>(m_current)];
  const int count = static_cast<int>(state.frames.size());
  // With nothing to time, a non-looping state ends on its first tick, so receivers still get their
  // event.
  if (count == 0 || state.rate <= 0.0f) {
    if (!state.loop) fireEnd();
    return;
  }
  m_time += static_cast<double>(deltaTime) * m_speed;
  // The small addition absorbs rounding: at rate 10, a time just under 0.3 s would otherwise floor
  // to frame 2 instead of 3.
  const auto elapsedFrames = static_cast<long long>(std::floor(m_time * state.rate + 1e-6));
  if (state.loop) {
    // With 4 frames at rate 10, 0.65 s gives 6 elapsed frames and shows frame 2.
    showFrame(static_cast<int>(elapsedFrames % count));
  } else if (elapsedFrames >= count) {
    showFrame(count - 1);
    fireEnd();
  } else {
    showFrame(static_cast<int>(elapsedFrames));
  }
}

void AnimationPlayer::fireEnd() {
  // Set before the handlers run, so that a handler calling play clears it and the new state keeps
  // running.
  m_bFinished = true;
  const std::string state = currentState();  // a handler may play another state
  if (m_onStateEnd) m_onStateEnd(state);
  gameObject().forEachComponent<AnimationEndReceiver>(
      [&](AnimationEndReceiver& receiver) { receiver.onAnimationEnd(state); });
}

bool FieldCodec<AnimationState>::decode(const nlohmann::json& j, AnimationState& out, std::string& error) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
    error = "an animation state needs a \"name\" string";
    return false;
  }
  out.name = j["name"].get<std::string>();
  if (j.contains("rate") && !FieldCodec<float>::decode(j["rate"], out.rate, error)) return false;
  if (j.contains("loop") && !FieldCodec<bool>::decode(j["loop"], out.loop, error)) return false;
  if (j.contains("frames") && !FieldCodec<std::vector<SpriteRef>>::decode(j["frames"], out.frames, error)) {
    error = "state \"" + out.name + "\" frames: " + error;
    return false;
  }
  return true;
}

}  // namespace cg::platform
