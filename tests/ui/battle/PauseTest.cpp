/*
 * Checks pausing from keys, the HUD button and lost window focus, and what leaving a paused run
 * stores. Input is injected as keys, pointers, button clicks or SDL window events, and takes
 * effect when the following frames are stepped. Most checks read the shared clock, the audio mute
 * state and the visible windows, because a pause has to hold them in agreement. The leaving tests
 * then read the saved run back from the preferences and, in one case, resume it. A touch variant
 * of the fixture repeats the setup with phone controls.
 */
#include "PBHandlerBattleCache.pb.h"
#include "PlayerFixture.h"
#include "actors/DefenderDeath.h"
#include "actors/HandlerMob.h"
#include "actors/HitValues.h"
#include "actors/PlayerBev.h"
#include "core/CommandPoint.h"
#include "core/HandlerCommand.h"
#include "core/HandlerMgr.h"
#include "core/base/HandlerCache.h"
#include "levels/HandlerCheckpoint.h"
#include "persist/MessageText.h"
#include "platform/audio/AudioService.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectLayout.h"
#include "ui/UIMgr.h"
#include "ui/battle/UIBattle.h"
#include "ui/battle/UIPause.h"
#include "ui/battle/UIStartSelect.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace cg::test {
namespace {

using platform::Key;

class PauseTest : public PlayerFixture {
 protected:
  void TearDown() override {
    // SDL counts the starts of a subsystem, so the quit is made just when this test did the
    // matching start.
    if (m_bSdlEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    PlayerFixture::TearDown();
  }
  static UIMgr& ui() { return *UIMgr::Instance(); }
  // The cast result is dereferenced at once, so the pause window must already be known to the UI
  // manager.
  static UIPause& pause() { return *dynamic_cast<UIPause*>(ui().findUI(UIMgr::UI_NAME_PAUSE)); }
  static bool shown(std::string_view name) { return ui().findUIObject(name)->activeSelf(); }
  static UIStartSelect& menu() { return *dynamic_cast<UIStartSelect*>(ui().findUI(UIMgr::UI_NAME_START_SELECT)); }
  platform::Clock& clock() { return engine().clock(); }
  static bool muted() { return platform::AudioService::current()->muted(); }
  // Down and up each get a frame of their own, so the game sees both edges and a second press
  // counts as a new one. A press therefore lasts two frames.
  void press(Key key) {
    platform::Input::current()->injectKey(key, true);
    step();
    platform::Input::current()->injectKey(key, false);
    step();
  }
  /// A window event through SDL's own queue, read by the next frame's input step.
  void pushWindowEvent(Uint8 windowEvent) {
    // Started on first use, and the flag keeps it to one start however many events a test sends.
    if (!m_bSdlEvents) {
      ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
      m_bSdlEvents = true;
    }
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    // SDL returns 1 for a queued event, 0 for one dropped by a filter and a negative value on
    // error, so only 1 will do.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    step();
  }
  /// Resumes the stored restorable run (level 7 done) from the menu.
  void resumeStoredRun() {
    // The run must be stored before the restart, since the restarted menu takes its resume button
    // from what is stored.
    platform::PrefsStore::shared().setString(HandlerMgr::m_strBattleCache, persist::writeMessageText(makeRestorableRun()));
    step();
    restartGame();
    step();
    menu().m_btnLastBattle->click();
    step();
    ASSERT_NE(player(), nullptr);
  }
  void nextLevel() {
    UIBattle::Instance()->gameObject().find("BtnNextLevel")->getComponent<platform::Button>()->click();
    step();
  }
  // Expects the pause window to be open. Leaving takes two clicks: the first opens the question,
  // the second confirms it.
  void leaveToMenu() {
    pause().m_btnLeave->click();
    step();
    ASSERT_TRUE(pause().confirmShown());
    pause().m_btnConfirmLeave->click();
    step();
  }
  // Parses the stored text back into a message. A missing or unreadable run fails the EXPECT and
  // still returns the message, because gtest's ASSERT cannot be used in a function that returns a
  // value.
  static MsgPB::AllHandlerCache storedRun() {
    MsgPB::AllHandlerCache run;
    std::string error;
    EXPECT_EQ(persist::readMessageText(platform::PrefsStore::shared().getString(HandlerMgr::m_strBattleCache), run, error),
              persist::ReadStatus::OK)
        << error;
    return run;
  }

  // True once this test has started SDL's event subsystem and so owes it a quit.
  bool m_bSdlEvents = false;
};

TEST_F(PauseTest, PausingStopsGameTimeThePhysicsAndTheLevelTimersAndMutesResumingRestoresBoth) {
  startRun();
  stepSeconds(1.0);
  press(Key::ESCAPE);
  ASSERT_TRUE(shown(UIMgr::UI_NAME_PAUSE));
  EXPECT_TRUE(clock().paused());
  EXPECT_TRUE(muted());
  // These values are taken after the pause has begun; twelve seconds later they must be exactly
  // equal, not merely close.
  const double gameTime = clock().gameTime();
  const auto physicsSteps = clock().fixedStepCount();
  const float battleTime = HandlerCache::Instance()->BattleTime();
  const std::size_t mobs = HandlerMob::Instance()->getAllMob().size();
  const glm::vec3 playerAt = player()->gameObject().transform().position();
  platform::Input::current()->injectKey(Key::D, true);  // keys held while paused do nothing
  stepSeconds(12.0);  // longer than any portal's release interval
  EXPECT_EQ(clock().gameTime(), gameTime);
  EXPECT_EQ(clock().fixedStepCount(), physicsSteps);
  EXPECT_EQ(HandlerCache::Instance()->BattleTime(), battleTime);
  EXPECT_EQ(HandlerMob::Instance()->getAllMob().size(), mobs);
  EXPECT_EQ(player()->gameObject().transform().position(), playerAt);
  // The pause is kept apart from the time scale, which stays at 1 and so needs no restoring.
  EXPECT_FLOAT_EQ(clock().timeScale(), 1.0f);
  platform::Input::current()->injectKey(Key::D, false);

  pause().m_btnResume->click();
  step();
  EXPECT_FALSE(shown(UIMgr::UI_NAME_PAUSE));
  EXPECT_FALSE(clock().paused());
  EXPECT_FALSE(muted());
  stepSeconds(12.0);
  // Twelve seconds were stepped; the bound of 11 leaves room for rounding and the first frames.
  EXPECT_GT(clock().gameTime(), gameTime + 11.0);
  EXPECT_GT(HandlerMob::Instance()->getAllMob().size(), mobs);  // the portals went on releasing
}

TEST_F(PauseTest, TheKeysToggleTheBackActionClosesTheQuestionFirstAndNothingPausesOutOfARun) {
  press(Key::ESCAPE);  // the main menu
  EXPECT_FALSE(shown(UIMgr::UI_NAME_PAUSE));
  EXPECT_FALSE(clock().paused());
  startRun();
  // P works as a toggle just as Escape does, but the question is closed with Escape below.
  press(Key::P);
  ASSERT_TRUE(shown(UIMgr::UI_NAME_PAUSE));
  press(Key::P);
  EXPECT_FALSE(shown(UIMgr::UI_NAME_PAUSE));
  EXPECT_FALSE(clock().paused());

  press(Key::ESCAPE);
  pause().m_btnLeave->click();
  step();
  ASSERT_TRUE(pause().confirmShown());
  press(Key::ESCAPE);  // closes the question, stays paused
  EXPECT_FALSE(pause().confirmShown());
  EXPECT_TRUE(clock().paused());
  press(Key::ESCAPE);
  EXPECT_FALSE(clock().paused());
  EXPECT_NE(player(), nullptr);  // nothing left the run
}

TEST_F(PauseTest, LosingTheWindowPausesAndMutesUntilThePlayerResumes) {
  for (const Uint8 away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
    SCOPED_TRACE(static_cast<int>(away));
    // The second pass goes on with the run of the first, which was resumed and not left.
    if (!player()) startRun();
    pushWindowEvent(away);
    EXPECT_TRUE(shown(UIMgr::UI_NAME_PAUSE));
    EXPECT_TRUE(clock().paused());
    EXPECT_TRUE(muted());
    // Regaining focus undoes neither the pause nor the mute; that takes the player's click on
    // resume.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    stepSeconds(1.0);
    EXPECT_TRUE(clock().paused());  // back in the window, still paused
    EXPECT_TRUE(muted());
    pause().m_btnResume->click();
    step();
    EXPECT_FALSE(clock().paused());
    EXPECT_FALSE(muted());
  }
}

// Outside a run, focus controls the sound alone: losing it mutes, and gaining it unmutes without a
// click.
TEST_F(PauseTest, AnUnfocusedMenuIsQuietButNotPaused) {
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_FALSE(shown(UIMgr::UI_NAME_PAUSE));
  EXPECT_FALSE(clock().paused());
  EXPECT_TRUE(muted());
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(muted());
}

TEST_F(PauseTest, APauseInADeathsSlowMotionLeavesItAsItWas) {
  startRun();
  const float normalStep = clock().fixedDeltaTime();
  // 1 << 30 is 1,073,741,824, far more than the hero can survive yet still within a 32-bit int.
  player()->doDamage(HitValues(1 << 30));
  stepSeconds(0.5);  // a third of the slow motion's real time
  ASSERT_FLOAT_EQ(clock().timeScale(), 0.1f);
  // Taken before the pause, so the later difference shows whether paused time leaked into the slow
  // motion.
  const double gameTime = clock().gameTime();
  press(Key::ESCAPE);
  ASSERT_TRUE(shown(UIMgr::UI_NAME_PAUSE));
  stepSeconds(5.0);
  EXPECT_FLOAT_EQ(clock().timeScale(), 0.1f);
  // The physics step shrinks with the time scale, a tenth for a scale of 0.1, and the pause must
  // not reset either of them.
  EXPECT_FLOAT_EQ(clock().fixedDeltaTime(), normalStep / 10.0f);
  EXPECT_TRUE(DefenderDeath::Instance()->pending());
  EXPECT_FALSE(shown(UIMgr::UI_NAME_REVIVE));

  press(Key::ESCAPE);
  EXPECT_FALSE(clock().paused());
  EXPECT_FLOAT_EQ(clock().timeScale(), 0.1f);  // the slow motion goes on from where it was
  stepSeconds(0.5);
  EXPECT_FLOAT_EQ(clock().timeScale(), 0.1f);
  // Half a second at scale 0.1 adds about 0.05 seconds of game time; the five paused seconds add
  // nothing.
  EXPECT_LT(clock().gameTime() - gameTime, DefenderDeath::c_slowSeconds);
  // The slow motion lasts about 1.5 real seconds. So far 0.5 ran before the pause and 0.5 after
  // it; another 0.8 makes 1.8 and passes the end.
  stepSeconds(0.8);
  EXPECT_FLOAT_EQ(clock().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(clock().fixedDeltaTime(), normalStep);
  // The revive window comes some time after the slow motion ends, which is why it was still absent
  // during the pause.
  stepSeconds(2.6);
  EXPECT_TRUE(shown(UIMgr::UI_NAME_REVIVE));
}

TEST_F(PauseTest, LeavingMidLevelKeepsTheRunAsTheLevelBeganAndTheLastBattleButtonResumesIt) {
  resumeStoredRun();
  nextLevel();
  ASSERT_EQ(HandlerCheckpoint::Instance()->CurrLevel(), 8);
  stepSeconds(2.0);
  // Kills and revival are both changed after level 8 began, to see which of the two reaches the
  // stored run.
  player()->addTally(PlayerBev::TallyType::KILLS, 5);
  HandlerCache::Instance()->setRevived(true);
  press(Key::ESCAPE);
  leaveToMenu();
  EXPECT_TRUE(shown(UIMgr::UI_NAME_START_SELECT));
  EXPECT_FALSE(shown(UIMgr::UI_NAME_PAUSE));
  EXPECT_FALSE(clock().paused());
  EXPECT_FALSE(muted());
  EXPECT_EQ(player(), nullptr);
  const MsgPB::AllHandlerCache run = storedRun();
  EXPECT_EQ(run.checkpointcache().checkpointlevel(), 7);  // level 8 is played again
  // The five kills made in level 8 are not counted, as that level is played again, while the
  // revival used in it stays used.
  EXPECT_EQ(run.playercache().kills(), 37);
  EXPECT_TRUE(run.othercache().brevival());

  ASSERT_TRUE(menu().m_btnLastBattle->gameObject().activeSelf());
  menu().m_btnLastBattle->click();
  step();
  ASSERT_NE(player(), nullptr);
  // The resumed run stands between levels with 7 as the last one done, and the button then opens 8
  // once more.
  EXPECT_EQ(HandlerCheckpoint::Instance()->CurrLevel(), 7);
  EXPECT_FALSE(UIBattle::Instance()->isBattleMode());
  nextLevel();
  EXPECT_EQ(HandlerCheckpoint::Instance()->CurrLevel(), 8);
}

TEST_F(PauseTest, LeavingBetweenLevelsKeepsTheRunAsItStands) {
  resumeStoredRun();
  player()->delTally(PlayerBev::TallyType::GOLD, 100);  // spent between levels
  press(Key::P);
  leaveToMenu();
  const MsgPB::AllHandlerCache run = storedRun();
  EXPECT_EQ(run.checkpointcache().checkpointlevel(), 7);
  // The 100 gold spent between levels stays spent: the run held 420 before and is stored with 320.
  EXPECT_EQ(run.playercache().goldcount(), 320);
  ASSERT_TRUE(menu().m_btnLastBattle->gameObject().activeSelf());
}

TEST_F(PauseTest, LeavingARunBeforeItsFirstSaveKeepsNothingAndAsksFirst) {
  startRun();
  press(Key::ESCAPE);
  pause().m_btnLeave->click();
  step();
  EXPECT_NE(player(), nullptr);  // only asked
  // Cancelling closes the question but leaves the game paused, so the helper below can start the
  // leaving again from the same window.
  pause().m_btnCancelLeave->click();
  step();
  EXPECT_TRUE(shown(UIMgr::UI_NAME_PAUSE));
  leaveToMenu();
  EXPECT_EQ(player(), nullptr);
  // A fresh run has not been saved yet, so leaving has nothing to fall back on and the menu offers
  // no resume.
  EXPECT_FALSE(platform::PrefsStore::shared().hasKey(HandlerMgr::m_strBattleCache));
  EXPECT_FALSE(menu().m_btnLastBattle->gameObject().activeSelf());
}

class TouchPauseTest : public PauseTest {
 protected:
  // Switches the fixture to phone controls; the helpers are inherited unchanged.
  bool touchControls() const override { return true; }
};

TEST_F(TouchPauseTest, TheHudsPauseButtonPausesOnAPhone) {
  startRun();
  platform::SceneObject* button = UIBattle::Instance()->gameObject().find("BtnPause");
  ASSERT_NE(button, nullptr);
  // Looks at the parents too, since a button that is active itself is still invisible under a
  // hidden one.
  ASSERT_TRUE(button->activeInHierarchy());
  button->getComponent<platform::Button>()->click();
  step();
  EXPECT_TRUE(shown(UIMgr::UI_NAME_PAUSE));
  EXPECT_TRUE(clock().paused());
}

/// The frames the player's commands were given in.
class FrameJournal final : public CommandJournal {
 public:
  // Keeps the frame number alone; comparing the length of the list before and after tells whether
  // a command was issued.
  void recorded(std::uint64_t frame, CommandSource, const PlayerCommand&) override { frames.push_back(frame); }
  void sourceDone(std::uint64_t, CommandSource, CommandPoint&) override {}
  std::vector<std::uint64_t> frames;
};

TEST_F(TouchPauseTest, TheStickAndTheButtonsHeldThroughAPauseGiveNoCommandUntilItEnds) {
  startRun();
  CommandPoint& point = *HandlerCommand::Instance()->commandPoint();
  FrameJournal journal;
  // The command point holds a plain pointer to this local, so it has to be detached before the
  // test returns.
  point.setJournal(&journal, CommandPoint::Mode::RECORD);
  platform::SceneObject& hud = UIBattle::Instance()->gameObject();
  const auto at = [&](std::string_view path) {
    return hud.find(path)->getComponent<platform::RectLayout>()->pivotScreenPosition();
  };
  platform::Input& input = *platform::Input::current();
  // Three pointer ids stand for three fingers held at the same time: stick, attack and skill.
  input.injectPointerDown(at("PanMove"), 1);
  input.injectPointerMove(at("PanMove") + glm::vec2(30.0f, 0.0f), 1);
  input.injectPointerDown(at("BtnAtk"), 2);
  input.injectPointerDown(at("BtnAttachSkill"), 3);
  step(5);
  // Clicked through the component and not with a pointer, so the three fingers stay down
  // throughout.
  hud.find("BtnPause")->getComponent<platform::Button>()->click();
  step();
  ASSERT_TRUE(clock().paused());
  const std::uint64_t pausedFrom = clock().frameCount();
  // Counted once the pause is in force, so commands from the frames leading up to it do not
  // matter.
  const std::size_t before = journal.frames.size();
  stepSeconds(1.0);
  EXPECT_EQ(journal.frames.size(), before) << "a command given at frame "
                                           << (journal.frames.empty() ? 0 : journal.frames.back()) << ", paused from "
                                           << pausedFrom;
  pause().m_btnResume->click();
  step(2);
  EXPECT_GT(journal.frames.size(), before) << "held on through the pause, they act again once it ends";
  point.setJournal(nullptr, CommandPoint::Mode::LIVE);
}

// The desktop counterpart: the button exists in the HUD but is hidden, as this fixture leaves
// touch controls off.
TEST_F(PauseTest, TheHudsPauseButtonIsHiddenOnADesktop) {
  startRun();
  platform::SceneObject* button = UIBattle::Instance()->gameObject().find("BtnPause");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->activeInHierarchy());
}

}  // namespace
}  // namespace cg::test
