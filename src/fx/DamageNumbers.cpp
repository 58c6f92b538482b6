/*
 * Draws hit amounts with a ring of reusable digit rows. A hit comes in through the static show,
 * which drops it or passes it to spawn; spawn takes the slot at m_next, lays out the digits and
 * enables the component. From then on the frame tick ages each live number and either places it
 * along its rise or retires it. m_liveCount ties the two ends together: when it reaches zero the
 * component disables itself until the next spawn.
 */
#include "fx/DamageNumbers.h"

#include "fx/FeedbackSettings.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <string>

namespace cg {

using platform::SceneObject;
using platform::SpriteRenderer;

namespace {

/// Width of a digit in world units at scale 1, and the step between two digits.
constexpr float c_digitStep = 0.27f;
/// Seconds of a killing blow's pop from 1.5 times its size down to it.
constexpr float c_popSeconds = 0.12f;

}  // namespace

glm::vec4 DamageNumbers::colorOf(Kind kind) {
  switch (kind) {
    case Kind::SPECIAL:
      return {1.0f, 0.72f, 0.22f, 1.0f};
    case Kind::LETHAL:
      return {1.0f, 0.95f, 0.6f, 1.0f};
    case Kind::DEFENDER:
      return {1.0f, 0.32f, 0.3f, 1.0f};
    case Kind::NORMAL:
      break;
  }
  return {1.0f, 1.0f, 1.0f, 1.0f};
}

float DamageNumbers::scaleOf(Kind kind) {
  switch (kind) {
    case Kind::SPECIAL:
      return 1.15f;
    case Kind::LETHAL:
      return 1.4f;
    case Kind::NORMAL:
    case Kind::DEFENDER:
      break;
  }
  return 1.0f;
}

void DamageNumbers::onCreate() {
  publishInstance();
  auto& sprites = platform::SpriteLibrary::shared();
  for (std::size_t d = 0; d < m_digitSprites.size(); ++d) {
    m_digitSprites[d] = sprites.sprite("Effects:digit_" + std::to_string(d));
  }
  for (std::size_t i = 0; i < m_numbers.size(); ++i) {
    Number& number = m_numbers[i];
    SceneObject* gb = gameObject().createChild("Number");
    for (auto& digit : number.m_digits) {
      auto* renderer = gb->createChild("Digit")->addComponent<SpriteRenderer>();
      renderer->setSortingOrder(c_sortingOrder);
      digit = platform::Ref<SpriteRenderer>(renderer);
    }
    gb->setActive(false);
    number.m_gb = gb->ref();
  }
  setEnabled(false);  // ticks only while a number is up
}

void DamageNumbers::show(int value, glm::vec2 worldPos, Kind kind) {
  if (value <= 0 || !FeedbackSettings::damageNumbers()) return;
  if (DamageNumbers* numbers = Instance()) numbers->spawn(value, worldPos, kind);
}

void DamageNumbers::spawn(int value, glm::vec2 worldPos, Kind kind) {
  Number& number = m_numbers[m_next];
  m_next = (m_next + 1) % m_numbers.size();
  SceneObject* gb = number.m_gb.get();
  if (!gb) return;
  // A slot taken while still in the air is already counted; counting it again would keep the tick
  // enabled for good.
  if (!number.m_bLive) ++m_liveCount;
  number.m_bLive = true;
  // The cap is the largest amount that fits the seven digit renderers of c_maxDigits.
  number.m_value = std::min(value, 9999999);
  number.m_kind = kind;
  // Numbers in a row from one spot start to the left and right in turn, so two at once
  // read as two numbers and not as one long one; the rise parts the rest.
  static constexpr std::array<glm::vec2, 4> c_fan = {
      glm::vec2(-0.4f, 0.0f), glm::vec2(0.4f, 0.1f), glm::vec2(-0.2f, 0.2f), glm::vec2(0.2f, 0.05f)};
  // m_next has already moved on, so slot 0 uses the second fan entry and starts 0.4 to the right
  // and 0.45 above the hit. The capacity of 48 is a multiple of 4, so the turn stays even when the
  // ring wraps.
  number.m_from = worldPos + c_fan[m_next % c_fan.size()] + glm::vec2(0.0f, 0.35f);
  number.m_age = 0.0f;
  number.m_scale = scaleOf(kind);
  number.m_color = colorOf(kind);

  char text[c_maxDigits];
  std::size_t count = 0;
  // Stores digit values, not characters, lowest first: 120 becomes 0, 2, 1. The loop below
  // therefore reads them from the end.
  for (int v = number.m_value; v > 0 && count < c_maxDigits; v /= 10) text[count++] = static_cast<char>(v % 10);
  for (std::size_t i = 0; i < c_maxDigits; ++i) {
    SpriteRenderer* renderer = number.m_digits[i].get();
    if (!renderer) continue;
    const bool used = i < count;
    renderer->gameObject().setActive(used);
    if (!used) continue;
    const std::size_t digit = static_cast<std::size_t>(text[count - 1 - i]);
    renderer->setSprite(m_digitSprites[digit]);
    // Centres the row on the number's origin: three digits sit at -0.27, 0 and 0.27, and a single
    // digit at 0.
    renderer->gameObject().transform().setLocalPosition(
        glm::vec3((static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * c_digitStep, 0.0f, 0.0f));
  }
  gb->setActive(true);
  // Sets position, scale and alpha at once, since the slot still holds those of its last use until
  // the next tick.
  place(number);
  m_latest = &number;
  setEnabled(true);
}

void DamageNumbers::place(Number& number) {
  SceneObject* gb = number.m_gb.get();
  if (!gb) return;
  const float t = std::clamp(number.m_age / c_lifeSeconds, 0.0f, 1.0f);
  // The rise is fast at first and eases out: at half the lifetime it has covered 0.75 of c_rise,
  // or 0.975 units.
  const float rise = c_rise * (1.0f - (1.0f - t) * (1.0f - t));
  float scale = number.m_scale;
  // Halfway through the pop, at 0.06 seconds, the factor is 1.25.
  if (number.m_kind == Kind::LETHAL && number.m_age < c_popSeconds) scale *= 1.5f - 0.5f * number.m_age / c_popSeconds;
  gb->transform().setPosition(glm::vec3(number.m_from.x, number.m_from.y + rise, 0.0f));
  gb->transform().setLocalScale(glm::vec3(scale, scale, 1.0f));
  glm::vec4 color = number.m_color;
  // Opaque for the first 0.6 of the lifetime (0.45 seconds), then a straight fade to 0; at t = 0.8
  // alpha is 0.5.
  color.a = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
  for (auto& digit : number.m_digits) {
    if (SpriteRenderer* renderer = digit.get()) renderer->setColor(color);
  }
}

// Call it for a live number only: the count is unsigned and would wrap below zero.
void DamageNumbers::retire(Number& number) {
  number.m_bLive = false;
  --m_liveCount;
  if (SceneObject* gb = number.m_gb.get()) gb->setActive(false);
}

void DamageNumbers::onFrameTick(float deltaTime) {
  for (Number& number : m_numbers) {
    if (!number.m_bLive) continue;
    number.m_age += deltaTime;
    if (number.m_age >= c_lifeSeconds) {
      retire(number);
    } else {
      place(number);
    }
  }
  if (m_liveCount == 0) setEnabled(false);
}

}  // namespace cg
