#pragma once
// The players of a run, by user id, and the commands that drive them. Every command
// names the player by user id and does nothing when no player has that id. There is
// exactly one local player; it exists from the start (or resume) of a run until the
// battle state is reset.

#include "core/base/HandlerBase.h"
#include "core/base/SingleInstance.h"

#include <glm/vec2.hpp>

#include <map>

namespace cg {

class PlayerBev;

class HandlerPlayer : public HandlerBase, public SingleInstance<HandlerPlayer> {
 public:
  /// Where a new or resumed run places the player (the crystal stands at the origin).
  static constexpr glm::vec2 c_startPos{2.0f, 0.0f};
  /// Mobs nearer than this are never aimed at (the gun would spin around the player).
  static constexpr float c_minAimDistance = 1.0f;

  /// User id of the local player (1 during a run, 0 when there is none).
  int selfUserId() const { return m_selfUserId; }

  /// Spawns the hero `gunId` at level `gunLevel` with attached skill `attachSkillId` at
  /// `attachSkillLevel`, at (2, 0, 0). Null (logged) when a record or the template is missing.
  platform::SceneObject* createPlayer(int userId, int gunId, int gunLevel, int attachSkillId, int attachSkillLevel);

  void doAtk(int userId);
  void doAttachSkill(int userId);
  void startMove(int userId, glm::vec2 dir);
  void endMove(int userId);
  void refreshPlayerTargetPosByPos(int userId, glm::vec2 pos);
  void refreshPlayerTargetPosByMobId(int userId, int mobId);
  void playerInteractive(int userId);
  void addBuff(int userId, int buffId);
  void removeBuff(int userId, int buffId);

  /// The local player, or none.
  PlayerBev* getSelfPlayerBev() const { return getPlayerBev(m_selfUserId); }
  /// The player of that id, or none.
  PlayerBev* getPlayerBev(int userId) const;
  /// The local player's object whatever `pos` is (one player), or none.
  platform::SceneObject* getNearPlayerGameObj(glm::vec2 pos) const;
  bool hasAlivePlayer() const;
  /// A cleared level: every player gets full HP, then full MP.
  void onBattleEnd();

  /// The nearest mob that can be aimed at from `from`: alive and active, at least 1 unit
  /// away, with nothing on `mask` (the layers "BallCollider" collides with) between; the
  /// earlier in the mob list wins a tie. Returns its mob id, or 0 for none.
  static int searchAimTarget(glm::vec2 from, unsigned mask);

  void resetBattleData() override;
  void saveBattleCache(MsgPB::AllHandlerCache& battleCache) override;
  void parseBattleCache(const MsgPB::AllHandlerCache& battleCache) override;

 protected:
  void onCreate() override;
  void onDestroy() override { withdrawInstance(); }

 private:
  platform::SceneObject* spawn(int userId, int gunId, int gunLevel);

  int m_selfUserId = 0;
  std::map<int, platform::Ref<platform::SceneObject>> m_dicPlayers;
  /// Kept for the saved run: the hero's id and level.
  int m_gunId = 0;
  int m_gunLevel = 0;
};

}  // namespace cg
