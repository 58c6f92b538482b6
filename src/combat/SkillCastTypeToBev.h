#pragma once
// Creates the skill kind that a skill record's cast type names.

namespace cg::platform {
class SceneObject;
}

namespace cg {

class SkillShowBase;

class SkillCastTypeToBev {
 public:
  /// Adds the kind for `skillTypeId`'s cast type to `addGameObj`, binds the record and
  /// returns it; nullptr (logged) for an id without a record or a cast type without a kind.
  static SkillShowBase* addSkillBev(platform::SceneObject& addGameObj, int skillTypeId);
  /// True when the cast type has a kind in this build.
  static bool hasKind(int castType);
};

}  // namespace cg
