#pragma once
// Where actors get their skill components from a skill id. The skill kinds install the
// real factory (the cast-type table) when they are part of the game; until then, and for
// any cast type that has no kind yet, an actor simply lacks that skill: it is logged once
// per cast type and the actor goes on without it.

#include <functional>

namespace cg::platform {
class SceneObject;
}

namespace cg {

class IActiveSkill;

/// Adds the skill component for `skillTypeId` to `addGameObj` and returns it, or nullptr.
using AddSkillBevFn = std::function<IActiveSkill*(platform::SceneObject& addGameObj, int skillTypeId)>;

/// Installs the factory (none restores the built-in one, which makes no skills).
void setAddSkillBev(AddSkillBevFn factory);

/// The skill component for `skillTypeId` on `addGameObj`, or nullptr when the id has no
/// record (an error, logged every time) or its cast type has no kind (logged once per type).
IActiveSkill* addSkillBev(platform::SceneObject& addGameObj, int skillTypeId);

}  // namespace cg
