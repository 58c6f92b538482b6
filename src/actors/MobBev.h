#pragma once
// The role component of a mob: applies the mob's configuration record, owns the mob's
// active skills, runs the death sequence and, 10 seconds after death, hands the object
// back to HandlerMob's pool. A pooled object is re-initialised by initMobType with a
// new id; ids are unique for the program's whole lifetime.

#include "actors/IActiveSkill.h"
#include "actors/RoleBev.h"

#include <glm/vec2.hpp>

#include <functional>
#include <vector>

namespace cg {

struct MobType;
class MobMoveBev;

class MobBev : public RoleBev {
 public:
  /// Throws a dead mob's drops along `dir`; installed by the pick-up subsystem.
  using DieDropHandler = std::function<void(MobBev& mob, const glm::vec2& dir)>;
  static void setDieDropHandler(DieDropHandler handler);

  /// Applies `mobType` (attributes, skills, health bar) and gives the mob a new id.
  /// On a reused object it first clears the previous life and switches everything that
  /// death switched off back on.
  void initMobType(const MobType& mobType);

  /// At least one active skill is idle (castable).
  bool hasActiveSkillCoolingComplete() const;
  /// The smallest cast distance among idle skills, capped at 64; 64 when none is idle.
  float getMaxSkillDistance() const;
  /// Casts the first idle skill in list order and returns it; nullptr when a skill is
  /// still busy (wind-up or cast) or none is idle.
  IActiveSkill* doActiveSkill();
  /// Throws the mob's drops along `dir`.
  void doDieDrop(const glm::vec2& dir);

  bool isAlive() const override { return getStateValue() != NormalStateType::DEAD; }
  void onHit(const HitValues& hitValues) override { RoleBev::onHit(hitValues); }
  void onDie(const HitValues* hitValues, bool forceCrash) override;
  /// The radius of the mob's one circle collider; 0.5 when it has none or several.
  float getRadius() const override;
  /// The movement target, or the boss task's target for a mob that does not move.
  platform::SceneObject* getTargetGameObj() const override;

  const MobType* getMobType() const { return m_mobType; }
  int mobID() const { return m_mobID; }
  platform::SceneObject* TempBossTargetGB() const { return m_tempBossTargetGB.get(); }
  void TempBossTargetGB(platform::SceneObject* target) { m_tempBossTargetGB = target; }
  MobMoveBev* mobMoveBev() const { return m_mobMoveBev.get(); }
  /// The active skills in the order of the record's skill ids (entries that could not
  /// be made are left out).
  std::size_t activeSkillCount() const { return m_listActiveSkills.size(); }
  IActiveSkill* activeSkill(std::size_t index) const;
  /// Order of this life among the living mobs (HandlerMob's list order).
  std::uint64_t spawnSequence() const { return m_spawnSequence; }

  /// Last id handed out; never reset.
  static int s_mobIdIndex;
  /// Template field: the child that carries the behaviour tree.
  platform::Ref<platform::SceneObject> m_aiGameObj;

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  friend class HandlerMob;
  struct ActiveSkill {
    platform::Ref<platform::Component> m_component;
    IActiveSkill* m_skill = nullptr;
  };

  platform::Routine recycleBev();
  void destroySkills();
  void setLiveParts(bool alive);

  int m_mobID = 0;
  const MobType* m_mobType = nullptr;
  platform::Ref<MobMoveBev> m_mobMoveBev;
  std::vector<ActiveSkill> m_listActiveSkills;
  platform::Ref<platform::SceneObject> m_tempBossTargetGB;
  std::uint64_t m_spawnSequence = 0;
};

}  // namespace cg
