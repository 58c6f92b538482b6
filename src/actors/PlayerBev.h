#pragma once
// The player character's role component: applies the hero's level record, owns the
// gun's main skill, its no-mana fallback and the attached skill, keeps the run's tallies,
// aims, and runs the death and revival sequences.

#include "actors/PlayerData.h"
#include "actors/RoleBev.h"

#include <glm/vec2.hpp>

#include <vector>

namespace cg {

struct HeroAttrType;
struct SkillType;
class IActiveSkill;
class IPlayerBlessing;
class PlayerMoveBev;
class PlayerPhantomBev;

class PlayerBev : public RoleBev {
 public:
  using TallyType = PlayerData::TallyType;
  /// Gold a new run starts with.
  static constexpr int c_startGold = 600;
  /// Mana an item 2 (mana drop) gives.
  static constexpr int c_manaItemValue = 5;
  /// Seconds between two tips about missing mana.
  static constexpr float c_tipMpInterval = 3.0f;
  /// Seconds from a revive until the player is back (its fragments fly home meanwhile).
  static constexpr float c_revivalSeconds = 2.0f;

  /// A fresh PlayerData (also the role data) and the controllers the player carries.
  void init() override;
  bool isAlive() const override { return getStateValue() != NormalStateType::DEAD; }
  /// The main skill, or the no-mana skill when the main one lacks mana (with a tip at
  /// most every 3 seconds). Nothing when dead.
  void doAtk() override;
  /// Casts the attached skill when alive; failures are silent.
  void doAttachSkill();
  /// Mirrors the gun so it faces `dir` without being drawn upside down.
  void refreshAtkDir(const glm::vec2& dir) override;
  /// Aims only when alive and not knocked back, frozen or dormant.
  void refreshTargetPos(const glm::vec2& pos) override;
  platform::SceneObject* getTargetGameObj() const override { return m_targetMob.get(); }
  void onDie(const HitValues* hitValues, bool forceCrash) override;

  /// Remembers the level record, adds both gun skills, sets the attributes and adds the
  /// starting gold.
  void setAttrType(const HeroAttrType& heroAttrType);
  /// Remembers the skill and adds its component as the attached skill.
  void setAttachSkillType(const SkillType& skillType);

  /// Aims at a point (no target mob).
  void refreshTargetPosByPos(glm::vec2 pos);
  /// Aims at the living mob with that id; an unknown id clears the target.
  void refreshTargetPosByMobId(int mobId);

  void initTally(TallyType t, int n) { m_playerData->initTally(t, n); }
  void addTally(TallyType t, int n) { m_playerData->addTally(t, n); }
  void delTally(TallyType t, int n) { m_playerData->delTally(t, n); }
  int getTally(TallyType t) const { return m_playerData->getTally(t); }

  /// Item 2 (mana) adds 5 MP, capped at MAX; every other item does nothing here.
  void addItem(int itemId);
  void recoverHP();
  void recoverMP();
  /// Full HP and MP; when dead, a pending death sequence is cancelled, the fragments fly
  /// back and the player returns after 2 s.
  void revival();

  const HeroAttrType* AttrType() const { return m_attrType; }
  const SkillType* AttachSkillType() const { return m_attachSkillType; }
  IActiveSkill* MainSkill() const { return m_mainSkill; }
  IActiveSkill* NoMpSkill() const { return m_noMpSkill; }
  IActiveSkill* AttachSkill() const { return m_attachSkill; }
  PlayerMoveBev* playerMoveBev() const { return m_playerMoveBev; }
  /// The ids of the buffs active now, in the order they were added (what a saved run keeps).
  std::vector<int> getAllBuffID() const;
  /// Starts a buff the player gives itself (a blessing, a restored run's buff).
  void addBuff(int buffId);
  /// Stops the first active buff with that id (a blessing replaced by its next level).
  void removeBuff(int buffId);
  /// Offers the blessing of a cleared level: up to three buffs drawn for the buffs the
  /// player holds, played out by the blessing sequence (which waits while the player is dead).
  void blessing();
  IPlayerBlessing* playerLevelUPAction() const { return m_playerLevelUPAction; }

 protected:
  void onCreate() override;

 private:
  void setPlayerActive(bool active);

  PlayerData* m_playerData = nullptr;
  PlayerMoveBev* m_playerMoveBev = nullptr;
  PlayerPhantomBev* m_playerPhantomBev = nullptr;
  IPlayerBlessing* m_playerLevelUPAction = nullptr;
  platform::Ref<platform::SceneObject> m_targetMob;
  const HeroAttrType* m_attrType = nullptr;
  IActiveSkill* m_mainSkill = nullptr;
  IActiveSkill* m_noMpSkill = nullptr;
  IActiveSkill* m_attachSkill = nullptr;
  const SkillType* m_attachSkillType = nullptr;
  double m_lastTipMp = -1e9;
};

/// Registers the player's components with their template fields.
void registerPlayerComponents(platform::ComponentRegistry& registry);

}  // namespace cg
