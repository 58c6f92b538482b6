#pragma once
// The role component of every combat actor (player, mob, crystal, placed prop): its
// attributes and states, the stack of velocities imposed from outside (knock-backs),
// its attack direction, and its links to the buff and control-effect controllers and
// to its floating health bar. Skills reach an actor only through this class and the
// IOnHit / IRoleInfo interfaces.

#include "actors/IOnHit.h"
#include "actors/IRoleInfo.h"
#include "actors/RoleData.h"
#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace cg::platform {
class ComponentRegistry;
}

namespace cg {

class IBuffEffectCtrl;
class ISkillControlEffectCtrl;
class HpHud;
class RoleRender;

class RoleBev : public platform::Component, public IRoleInfo, public IOnHit {
 public:
  using AttrLevelType = RoleData::AttrLevelType;
  using AttrType = RoleData::AttrType;
  using NormalStateType = RoleData::NormalStateType;
  using SpecialStateType = RoleData::SpecialStateType;
  /// One entry of the special speed stack. The effect that pushed it keeps the pointer
  /// and rewrites the velocity every frame; the actor moves with the sum of all cells.
  using SpecialSpeedCell = std::shared_ptr<glm::vec2>;

  RoleBev();
  ~RoleBev() override;

  /// Calls onHit.
  void doDamage(const HitValues& hitValues) override;
  /// Calls onDie without a hit, so the on-die action does not run.
  void doKill(bool forceCrash) override;

  /// Runs first in the creation step. The base makes a fresh RoleData, looks up the
  /// controllers the template carries, empties the special speed stack and sets
  /// MOVE_CUT_SPEED to 60.
  virtual void init();
  /// Sets the normal state, except that a DEAD actor leaves DEAD only when forced.
  virtual void setRoleState(NormalStateType stateType, bool bForce);
  virtual void doAtk() {}
  virtual glm::vec2 getAtkDir() const { return m_atkDir; }
  /// Stores `dir` and turns the actor's object to its angle about the screen axis.
  virtual void refreshAtkDir(const glm::vec2& dir);
  /// Aims at `pos` (world x, y) unless it lies less than one unit from the actor.
  virtual void refreshTargetPos(const glm::vec2& pos);
  virtual float getRadius() const { return 0.5f; }
  /// False in the base; actors return true while their state is not DEAD.
  bool isAlive() const override { return false; }
  virtual glm::vec2 getHitPos() const { return glm::vec2(0.0f); }
  /// What the actor is after (aimed mob, movement target, ...); none in the base.
  virtual platform::SceneObject* getTargetGameObj() const { return nullptr; }
  /// Subtracts the damage, never below 0; dies when the hit used up the remaining HP.
  virtual void onHit(const HitValues& hitValues);
  /// Death: state DEAD, control effects stopped, on-die action (kills by a hit only),
  /// health bar returned. Subclasses call it first. `hitValues` is none for doKill.
  virtual void onDie(const HitValues* hitValues, bool forceCrash);

  int getRoleAttrValue(AttrLevelType level, AttrType type) const { return m_roleData->getAttrValue(level, type); }
  void setRoleAttrValue(AttrLevelType level, AttrType type, int value) { m_roleData->setAttrValue(level, type, value); }
  /// The one clamping write. On CURR the result is capped at MAX (no lower bound). On
  /// MAX the result stops at 0 (the rest is kept as a shortfall that later raises pay
  /// back first); a raise also raises CURR by what MAX gained, a cut caps CURR at the
  /// new MAX.
  void addRoleAttrValue(AttrLevelType level, AttrType type, int delta);

  NormalStateType getStateValue() const { return m_roleData->getStateValue(); }
  void addSpecialStateValue(SpecialStateType t) { m_roleData->addSpecialStateValue(t); }
  void delSpecialStateValue(SpecialStateType t) { m_roleData->delSpecialStateValue(t); }
  int getSpecialStateValue(SpecialStateType t) const { return m_roleData->getSpecialStateValue(t); }
  SpecialStateType getSpecialStateType() const { return m_roleData->getSpecialStateType(); }

  /// Pushes a new (0, 0) cell onto the special speed stack and returns it.
  SpecialSpeedCell getNewSpecialSpeed();
  /// Pushes a cell made earlier by getNewSpecialSpeed (and removed since) back onto the
  /// stack, for an effect that pushes again with the cell it kept.
  void addSpecialSpeed(const SpecialSpeedCell& cell) { m_specialSpeed.push_back(cell); }
  /// Removes that cell (by identity); a cell not on the stack is ignored.
  void removeSpecialSpeed(const SpecialSpeedCell& cell);
  bool isInSpecialMoving() const { return !m_specialSpeed.empty(); }
  /// Sum of all cells; (0, 0) for an empty stack.
  glm::vec2 getSpecialSpeed() const;

  RoleData& roleData() { return *m_roleData; }
  const RoleData& roleData() const { return *m_roleData; }

  /// Never null; replaced by init (the player's holds a PlayerData).
  std::unique_ptr<RoleData> m_roleData;
  /// Set on the template: the render child.
  platform::Ref<RoleRender> m_roleRender;
  /// Set on the template: parent of the death fragments; inactive while alive.
  platform::Ref<platform::SceneObject> m_gbFragmentRoot;
  /// Set on the template: the frozen overlay; inactive unless frozen.
  platform::Ref<platform::SceneObject> m_gbFrozen;
  /// Installed by skills that act when their owner is killed by a hit.
  std::function<void()> m_onDieAction;
  platform::Ref<IBuffEffectCtrl> m_buffEffectCtrl;
  platform::Ref<ISkillControlEffectCtrl> m_skillControlEffectCtrl;
  glm::vec2 m_atkDir{1.0f, 0.0f};
  std::vector<SpecialSpeedCell> m_specialSpeed;
  /// The floating health bar, when the actor took one.
  platform::Ref<HpHud> m_hpHud;

 protected:
  /// init, then hides the fragment root and the frozen overlay. Subclasses call it first.
  void onCreate() override;
  /// Returns a health bar still held.
  void onDestroy() override;

  /// Hands the health bar back to its manager and forgets it.
  void releaseHpHud();
  /// Breaks the render child apart at the hit's "hit_pos", or at the actor's own
  /// position for a hit without one (a role that dies and can come back).
  void crashRender(const HitValues* hitValues);
  /// The flash and the damage number of a hit that took `dmg` (> 0) hit points.
  void showHitFeedback(const HitValues& hitValues, int dmg, bool lethal);
  /// The fragments of a crash fly back to where the template put them.
  void reviveFragments();
};

/// Registers RoleBev and RoleRender with their template fields.
void registerActorsRoleComponents(platform::ComponentRegistry& registry);

}  // namespace cg
