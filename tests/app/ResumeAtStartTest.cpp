/*
 * Stores a restorable run under the battle cache key, restarts the game and checks that an object
 * installed in the scene carries the run on by itself. The store and a step must precede the
 * restart, because the old battle is looked for afterwards. The run returns at level 7, with the
 * battle screen open but battle mode off.
 */
#include "GameFixture.h"
#include "PBHandlerBattleCache.pb.h"
#include "actors/HandlerPlayer.h"
#include "app/ResumeAtStart.h"
#include "core/HandlerMgr.h"
#include "levels/HandlerCheckpoint.h"
#include "persist/MessageText.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIMgr.h"
#include "ui/battle/UIBattle.h"

#include <gtest/gtest.h>

namespace cg::test {
namespace {

class ResumeAtStartTest : public GameFixture {};

TEST_F(ResumeAtStartTest, StartsTheSuspendedRunBetweenItsLevelsOnceTheMenuIsUp) {
  buildScene();
  step();
  platform::PrefsStore::shared().setString(HandlerMgr::m_strBattleCache, persist::writeMessageText(makeRestorableRun()));
  step();
  restartGame();
  // Without an old battle to find, the checks after the install would prove nothing.
  ASSERT_TRUE(HandlerMgr::Instance()->hasOldBattle());
  app::ResumeAtStart::install(scene());
  step(2);
  ASSERT_NE(HandlerPlayer::Instance()->getSelfPlayerBev(), nullptr);
  EXPECT_EQ(HandlerCheckpoint::Instance()->CurrLevel(), 7);
  EXPECT_FALSE(UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_START_SELECT)->activeSelf());
  EXPECT_TRUE(UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_BATTLE)->activeSelf());
  EXPECT_FALSE(UIBattle::Instance()->isBattleMode());
  EXPECT_EQ(scene().findRoot("ResumeAtStart"), nullptr) << "it goes once it has resumed";
}

}  // namespace
}  // namespace cg::test
