#pragma once
// One hit as its target receives it: the damage and, optionally, where and from which
// direction it came. The positions live in a dictionary that a bullet, a sweep or a dash
// builds once and shares with every hit it deals; readers never change it.

#include <glm/vec2.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace cg {

/// A boxed hit value. The game's hits carry 2D vectors; the box leaves room for more.
using HitValue = std::variant<glm::vec2, int, float>;
/// The hit-value dictionary, keyed by "atk_dir" and "hit_pos".
using HitValueDic = std::map<std::string, HitValue, std::less<>>;

/// Sets `key` in `dic`; a key already there is overwritten in place (no allocation).
inline void setHitValue(HitValueDic& dic, std::string_view key, const HitValue& value) {
  if (const auto it = dic.find(key); it != dic.end()) {
    it->second = value;
  } else {
    dic.emplace(std::string(key), value);
  }
}

/// The dictionary a hitter keeps from hit to hit: `kept` while no receiver still holds it,
/// otherwise a copy in its place, so the holder's values stay as they were and the hitter
/// keeps what it set earlier (a dash's direction, set at launch, for the hits that follow).
/// Its keys stay from one hit to the next, so setting them again (setHitValue) touches no
/// heap: hits in steady play allocate nothing.
inline HitValueDic& reusableHitDic(std::shared_ptr<HitValueDic>& kept) {
  if (!kept) {
    kept = std::make_shared<HitValueDic>();
  } else if (kept.use_count() > 1) {
    kept = std::make_shared<HitValueDic>(*kept);
  }
  return *kept;
}

struct HitValues {
  /// Direction of the attack; not necessarily of unit length.
  static constexpr std::string_view c_keyAtkDir = "atk_dir";
  /// Point of impact.
  static constexpr std::string_view c_keyHitPos = "hit_pos";

  /// The damage amount.
  int value = 0;
  /// A hit beyond a weapon's plain damage (a fixed-damage effect, chain lightning): the
  /// damage number tells it apart.
  bool m_bSpecial = false;
  /// Shared with the hitter; none for hits that carry no positions.
  std::shared_ptr<const HitValueDic> m_moreValues;

  HitValues() = default;
  explicit HitValues(int damage, std::shared_ptr<const HitValueDic> moreValues = nullptr)
      : value(damage), m_moreValues(std::move(moreValues)) {}

  /// The 2D vector stored under `key`, or none when the dictionary is absent, lacks the
  /// key or holds something else there.
  std::optional<glm::vec2> getVec2(std::string_view key) const;
  std::optional<glm::vec2> atkDir() const { return getVec2(c_keyAtkDir); }
  std::optional<glm::vec2> hitPos() const { return getVec2(c_keyHitPos); }
};

}  // namespace cg
