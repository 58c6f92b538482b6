/*
 * Brings the game to its first frame and lets a test set the level state directly. A run is placed
 * by parsing a battle cache, and gold lives in a map reached through callbacks. Those are
 * installed through static setters, so TearDown clears them.
 */
#include "LevelFixture.h"

#include "PBHandlerBattleCache.pb.h"
#include "levels/HandlerCheckpoint.h"
#include "levels/PortalBev.h"
#include "platform/scene/SceneObject.h"

#include <glm/geometric.hpp>

namespace cg::test {

void LevelFixture::SetUp() {
  GameFixture::SetUp();
  buildScene();
  step();
  ASSERT_NE(HandlerCheckpoint::Instance(), nullptr);
}

void LevelFixture::TearDown() {
  // The purse callbacks capture this fixture and must not outlive it.
  HandlerCheckpoint::setGoldPurse({});
  PortalBev::setReleaseListener({});
  GameFixture::TearDown();
}

HandlerCheckpoint& LevelFixture::checkpoint() { return *HandlerCheckpoint::Instance(); }

void LevelFixture::restoreRun(int lastLevel, int crystalLevel) {
  MsgPB::AllHandlerCache run;
  run.mutable_checkpointcache()->set_checkpointlevel(lastLevel);
  run.mutable_checkpointcache()->set_crystallevel(crystalLevel);
  checkpoint().parseBattleCache(run);
}

void LevelFixture::installPurse() {
  HandlerCheckpoint::GoldPurse purse;
  // An unlisted user gives nullopt, which differs from a user with 0 gold.
  purse.getGold = [this](int userId) -> std::optional<int> {
    const auto it = m_gold.find(userId);
    if (it == m_gold.end()) return std::nullopt;
    return it->second;
  };
  purse.addGold = [this](int userId, int delta) { m_gold[userId] += delta; };
  HandlerCheckpoint::setGoldPurse(std::move(purse));
}

float distanceFromOrigin(const platform::SceneObject& object) {
  // Depth is dropped: a position of (3, 4, 9) is 5 away.
  return glm::length(glm::vec2(object.transform().position()));
}

}  // namespace cg::test
