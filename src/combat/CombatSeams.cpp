/*
 * Answers what combat asks about the running game: each query calls its replaceable function when
 * one is set and otherwise reads the game's own singletons or components. Where those are absent
 * the answer is a neutral one, such as no battle, no map or an end index of 0.
 */
#include "combat/CombatSeams.h"

#include "actors/HandlerMob.h"
#include "actors/MobBev.h"
#include "actors/PlayerBev.h"
#include "actors/PlayerMoveBev.h"
#include "core/base/BattleState.h"
#include "platform/scene/SceneObject.h"

namespace cg {

CombatSeams& CombatSeams::shared() {
  static CombatSeams s_seams;
  return s_seams;
}

bool CombatSeams::isBattleRunning() const {
  // An empty std::function throws when called, hence the test first.
  if (battleRunning) return battleRunning();
  const HandlerMob* mobs = HandlerMob::Instance();
  return mobs && mobs->BBattleing();
}

platform::SceneObject* CombatSeams::getBattleMap() const {
  if (battleMap) return battleMap();
  const BattleState* battle = BattleState::Instance();
  return battle ? battle->getMapGameObj() : nullptr;
}

int CombatSeams::getEndIndex() const {
  if (endIndex) return endIndex();
  const BattleState* battle = BattleState::Instance();
  return battle ? battle->EndIndex() : 0;
}

bool CombatSeams::getIsPlayer(const RoleBev& owner) const {
  if (isPlayer) return isPlayer(owner);
  // Decided by the object's class, so a type derived from PlayerBev counts as well.
  return dynamic_cast<const PlayerBev*>(&owner) != nullptr;
}

bool CombatSeams::getIsMob(const platform::SceneObject& target) const {
  if (isMob) return isMob(target);
  return target.getComponent<MobBev>() != nullptr;
}

void CombatSeams::doAddKill(RoleBev& player) const {
  // A set function replaces the tally entirely; without one, an actor that is no PlayerBev is
  // passed over silently.
  if (addKill) {
    addKill(player);
  } else if (auto* p = dynamic_cast<PlayerBev*>(&player)) {
    p->addTally(PlayerData::TallyType::KILLS, 1);
  }
}

glm::vec2 CombatSeams::getMoveDir(const RoleBev& player) const {
  if (moveDir) return moveDir(player);
  const auto* move = player.getComponent<PlayerMoveBev>();
  return move ? move->MoveDir() : glm::vec2(1.0f, 0.0f);
}

}  // namespace cg
