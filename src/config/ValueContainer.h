#pragma once
// A bag of "key:value" parameters read from configuration rows (skills, skill effects,
// bullets and buffs). Values are kept as text and typed when read. Filled only while the
// configuration loads; read-only afterwards.

#include "config/RecordTable.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace cg {

class ValueContainer {
 public:
  // Skill parameters.
  static constexpr std::string_view SkillKey_SprintDistance = "sprint_distance";
  static constexpr std::string_view SkillKey_SprintSpeed = "sprint_speed";
  static constexpr std::string_view SkillKey_AngleRange = "angle_range";
  static constexpr std::string_view SkillKey_Length = "length";
  static constexpr std::string_view SkillKey_Audio = "audio";
  static constexpr std::string_view SkillKey_HitSpecialEffect = "hit_special_effect";
  static constexpr std::string_view SkillKey_BulletID = "bullet_id";
  static constexpr std::string_view SkillKey_BulletNum = "bullet_num";
  static constexpr std::string_view SkillKey_BulletSpeed = "bullet_speed";
  static constexpr std::string_view SkillKey_BulletMaxFlyTime = "bullet_max_fly_time";
  static constexpr std::string_view SkillKey_BulletIncludedAngle = "bullet_included_angle";
  static constexpr std::string_view SkillKey_BulletStartPosOffset = "bullet_start_pos_offset";
  static constexpr std::string_view SkillKey_BulletAngleDeviation = "bullet_angle_deviation";
  static constexpr std::string_view SkillKey_BulletLayer = "bullet_layer";
  static constexpr std::string_view SkillKey_BulletReboundNum = "bullet_rebound_num";
  static constexpr std::string_view SkillKey_BulletRes = "bullet_res";
  static constexpr std::string_view SkillKey_BoomEffectRes = "boom_effect_res";
  static constexpr std::string_view SkillKey_ShootAudio = "shoot_audio";
  static constexpr std::string_view SkillKey_AniName = "ani_name";
  static constexpr std::string_view SkillKey_KnifeLightGameObjQuote = "knife_light_gameobj_quote";
  static constexpr std::string_view SkillKey_BoomDistance = "boom_distance";
  static constexpr std::string_view SkillKey_CollideRange = "collide_range";
  static constexpr std::string_view SkillKey_CollideLayer = "collide_layer";
  static constexpr std::string_view SkillKey_CollideInterval = "collide_interval";
  static constexpr std::string_view SkillKey_BuffID = "buff_id";
  static constexpr std::string_view SkillKey_AtkValue = "atk_value";
  static constexpr std::string_view SkillKey_ControlEffectKey = "control_key";
  /// A value of "control_key", not a key.
  static constexpr std::string_view SkillKey_ControlEffect_Repel = "repel";
  static constexpr std::string_view SkillKey_ControlEffect_RepelStartSpeed = "repel_start_speed";
  static constexpr std::string_view SkillKey_ControlEffect_RepelLowerSpeed = "repel_lower_speed";
  static constexpr std::string_view SkillKey_FissionEffectRes = "fission_effect_res";
  static constexpr std::string_view SkillKey_FissionMobAry = "fission_mobary";
  static constexpr std::string_view SkillKey_IntervalTime = "interval_time";
  static constexpr std::string_view SkillKey_RotationSpeed = "rotation_speed";
  static constexpr std::string_view SkillKey_MaxAngle = "max_angle";
  static constexpr std::string_view SkillKey_ShootCount = "shoot_count";
  static constexpr std::string_view SkillKey_RecoilForce = "recoilForce";
  // Buff parameters ("hold_time" lives in the clear container, the others in the effect container).
  static constexpr std::string_view BuffKey_BuffHoldTime = "hold_time";
  static constexpr std::string_view BuffKey_AttrLevelType = "attr_level_type";
  static constexpr std::string_view BuffKey_AttrType = "attr_type";
  static constexpr std::string_view BuffKey_EffectIntervalTime = "effect_interval_time";
  static constexpr std::string_view BuffKey_EffectValue = "effect_value";

  ValueContainer() = default;
  virtual ~ValueContainer() = default;
  ValueContainer(const ValueContainer&) = default;
  ValueContainer& operator=(const ValueContainer&) = default;

  /// Adds one "key:value" string. A string that does not split into exactly two parts at
  /// ':' is logged; with more than two parts the text between the first and second colon
  /// is still stored. A key that is already present is logged and the first value kept.
  void pushValue(std::string_view keyValue);

  /// The value text, or "" when absent (logged when `bLog`).
  const std::string& getStr(std::string_view key, bool bLog) const;
  /// The value as a 32-bit decimal integer (surrounding spaces and a sign allowed); 0 when
  /// absent (logged when `bLog`) or when the text is not such an integer.
  int getInt(std::string_view key, bool bLog) const;
  /// getInt × 0.01 as a float ("effect_value:150" gives 1.5).
  float getFloatByPercent(std::string_view key, bool bLog) const;

  bool hasKey(std::string_view key) const { return m_container.find(key) != m_container.end(); }
  const std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>& values() const {
    return m_container;
  }

  /// Parses a 32-bit decimal integer the way getInt does; false when `text` is not one.
  static bool parseInt(std::string_view text, int& value);

 private:
  std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> m_container;
};

}  // namespace cg
