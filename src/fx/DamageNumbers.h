#pragma once
// Damage numbers: the amount of a hit rises from where it landed and fades. A fixed set
// of numbers, each a row of digit sprites, is made once when the component is created and
// handed out in turn, so a hit allocates nothing; when every number is in the air the
// oldest one is taken. Numbers run on game time (a pause holds them where they are).
// Kinds are told apart by colour and size: a plain hit is white, a special hit (a fixed
// damage: traps, chain lightning) amber, a killing blow larger with a pop, and a hit on
// the player's side (the hero, the crystal, a prop) red.

#include "core/base/SingleInstance.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>

namespace cg::platform {
class SpriteRenderer;
}

namespace cg {

class DamageNumbers : public platform::Component, public SingleInstance<DamageNumbers> {
 public:
  enum class Kind : std::uint8_t { NORMAL, SPECIAL, LETHAL, DEFENDER };

  static constexpr std::size_t c_capacity = 48;
  static constexpr std::size_t c_maxDigits = 7;
  /// Game seconds a number stays up, and how far it rises meanwhile (world units).
  static constexpr float c_lifeSeconds = 0.75f;
  static constexpr float c_rise = 1.3f;
  static constexpr int c_sortingOrder = 900;

  struct Number {
    platform::Ref<platform::SceneObject> m_gb;
    std::array<platform::Ref<platform::SpriteRenderer>, c_maxDigits> m_digits;
    int m_value = 0;
    Kind m_kind = Kind::NORMAL;
    glm::vec2 m_from{0.0f};
    float m_age = 0.0f;
    float m_scale = 1.0f;
    glm::vec4 m_color{1.0f};
    bool m_bLive = false;
  };

  /// Shows `value` (a positive amount; more than seven digits shows 9999999) rising from
  /// `worldPos`, when damage numbers are on and the game has this component.
  static void show(int value, glm::vec2 worldPos, Kind kind);

  /// The number most recently handed out, or nullptr before the first.
  const Number* latest() const { return m_latest; }
  std::size_t liveCount() const { return m_liveCount; }
  const std::array<Number, c_capacity>& numbers() const { return m_numbers; }

  static glm::vec4 colorOf(Kind kind);
  static float scaleOf(Kind kind);

 protected:
  void onCreate() override;
  void onDestroy() override { withdrawInstance(); }
  void onFrameTick(float deltaTime) override;

 private:
  void spawn(int value, glm::vec2 worldPos, Kind kind);
  void place(Number& number);
  void retire(Number& number);

  std::array<Number, c_capacity> m_numbers;
  std::array<platform::SpriteRef, 10> m_digitSprites;
  std::size_t m_next = 0;
  std::size_t m_liveCount = 0;
  const Number* m_latest = nullptr;
};

}  // namespace cg
