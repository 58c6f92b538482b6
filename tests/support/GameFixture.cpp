/*
 * Builds the game scene on a booted engine and prepares a suspended battle for it to find. The
 * battle takes its hero, skill and prop ids from the configuration rather than fixing them here.
 * To restart on it, the run is written as text to the preferences, then the engine reboots on the
 * same data folder and the scene is built again.
 */
#include "GameFixture.h"

#include "PBHandlerBattleCache.pb.h"
#include "app/GameScene.h"
#include "config/AttachSkillConfig.h"
#include "config/ConfigMgr.h"
#include "config/HeroConfig.h"
#include "config/PlayerPropsConfig.h"
#include "config/SkillConfig.h"
#include "core/HandlerMgr.h"
#include "persist/MessageText.h"
#include "platform/prefs/PrefsStore.h"

namespace cg::test {

// A failed assertion leaves just this helper; the calling method carries on.
void GameFixture::buildScene() { ASSERT_TRUE(app::buildGameScene(engine())); }

void GameFixture::restartGame() {
  reboot();
  buildScene();
}

void GameFixture::restartWithSuspendedRun() {
  platform::PrefsStore::shared().setString(HandlerMgr::m_strBattleCache, persist::writeMessageText(makeRestorableRun()));
  step();
  restartGame();
  step();
}

MsgPB::AllHandlerCache makeRestorableRun() {
  MsgPB::AllHandlerCache run;
  run.mutable_checkpointcache()->set_checkpointlevel(7);
  run.mutable_checkpointcache()->set_crystallevel(3);
  auto* player = run.mutable_playercache();
  const auto heroes = HeroConfig::Instance().getAllHeroType();
  // EXPECT rather than ASSERT, since ASSERT needs a void function and this one returns a value.
  EXPECT_FALSE(heroes.empty());
  if (!heroes.empty()) player->set_gunid(heroes.front()->m_id);
  player->set_gunlevel(1);
  const auto attached = AttachSkillConfig::Instance().getListAttachSkillType();
  // Each check guards the next dereference; if one fails, no attached skill id is set.
  if (!attached.empty() && !attached.front()->m_listSkillInfo.empty() &&
      attached.front()->m_listSkillInfo[0].m_skillType)
    player->set_attachskillid(attached.front()->m_listSkillInfo[0].m_skillType->m_id);
  player->set_goldcount(420);
  player->set_kills(37);
  const auto props = PlayerPropsConfig::Instance().getAllPlayerPropsType();
  if (!props.empty()) {
    auto* prop = run.mutable_propscache()->add_propsinfos();
    prop->set_propsid(props.front()->m_id);
    prop->mutable_pos()->set_x(2);
    prop->mutable_pos()->set_y(3);
  } else {
    // Touching the submessage marks it present even with no props in it.
    run.mutable_propscache();
  }
  run.mutable_othercache()->set_battletime(95.5f);
  run.mutable_othercache()->set_brevival(true);
  return run;
}

}  // namespace cg::test
