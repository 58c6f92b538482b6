/*
 * Feeds pointer and key input into the game and checks what reaches the hero: velocity, ended
 * moves and skill casts. Injected events are queued until a step processes them, so the number of
 * frames between press and release is part of each expectation. Stick tests first make the touch
 * controls visible and then work in screen pixels taken from the layout. Ended moves are compared
 * with a count taken earlier in the same test.
 */
#include "PlayerFixture.h"
#include "actors/HandlerPlayer.h"
#include "actors/PlayerBev.h"
#include "actors/PlayerMoveBev.h"
#include "config/HeroAttrConfig.h"
#include "config/MultiLanguage.h"
#include "config/SkillConfig.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIMgr.h"
#include "ui/battle/BtnAtk.h"
#include "ui/battle/UiMoveJoyStick.h"

#include <glm/geometric.hpp>

namespace cg::test {
namespace {

using platform::Input;
using platform::Key;
using platform::RectLayout;
using platform::SceneObject;

class PlayerInputTest : public PlayerFixture {
 protected:
  // Paths start at the battle window. The other helpers use the result without a null check, so a
  // path must exist.
  SceneObject* hud(std::string_view path) const {
    return UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_BATTLE)->find(path);
  }
  /// Shows the stick even in the desktop mode the tests run in.
  void showTouchControls() {
    // The following frame lets the newly shown controls take part before a test reads positions or
    // presses them.
    hud("PanMove")->setActive(true);
    step();
  }
  glm::vec2 screenOf(std::string_view path) const {
    return hud(path)->getComponent<RectLayout>()->pivotScreenPosition();
  }
  float ringRadiusPixels() const {
    SceneObject* ring = hud("PanMove/Ring");
    // Half the width in canvas units times the canvas scale gives pixels: a ring 200 wide at scale
    // 1.5 has a radius of 150.
    return ring->getComponent<RectLayout>()->size().x * 0.5f * platform::Canvas::of(*ring)->scaleFactor();
  }
  UiMoveJoyStick* stick() const { return hud("PanMove")->getComponent<UiMoveJoyStick>(); }
  int endMoves() const { return player()->playerMoveBev()->endMoveCount(); }
  Input& input() const { return *Input::current(); }
};

TEST_F(PlayerInputTest, ClickingTheStartButtonStartsARun) {
  ASSERT_EQ(player(), nullptr);
  SceneObject* start = UIMgr::Instance()->findUIObject(UIMgr::UI_NAME_START_SELECT)->find("BtnStart");
  const glm::vec2 at = start->getComponent<RectLayout>()->pivotScreenPosition();
  // Down and up are both queued before one step, so even a tap within a single frame must count as
  // a click.
  input().injectPointerDown(at);
  input().injectPointerUp(at);
  step();
  ASSERT_NE(player(), nullptr);
  EXPECT_EQ(player()->getTally(PlayerBev::TallyType::GOLD), 600);
}

TEST_F(PlayerInputTest, TheStickFloatsHasADeadZoneIsNormalisedAndEndsTheMoveOnce) {
  startRun();
  showTouchControls();
  // Deliberately off the ring's centre, to show that the ring moves to the finger and that offsets
  // are measured from there.
  const glm::vec2 press = screenOf("PanMove/Ring") + glm::vec2(60.0f, -40.0f);
  const float r = ringRadiusPixels();
  const int endsBefore = endMoves();

  input().injectPointerDown(press);
  step();
  EXPECT_NEAR(glm::length(screenOf("PanMove/Ring") - press), 0.0f, 0.5f);  // ring under the finger
  EXPECT_EQ(stick()->Direction(), glm::vec2(0.0f));

  struct Case {
    glm::vec2 offset;  // in ring radii
    glm::vec2 expected;
  };
  const Case cases[] = {
      {{0.05f, 0.0f}, {0.0f, 0.0f}},   // inside the dead zone
      {{3.0f, 0.0f}, {1.0f, 0.0f}},    // beyond the ring: length 1
      {{0.0f, -0.5f}, {0.0f, -0.5f}},  // inside: as is
      {{1.6f, 1.2f}, {0.8f, 0.6f}},    // beyond, diagonal
  };
  // The attribute is in hundredths: a value of 500 means a speed of 5.
  const float speed = player()->getRoleAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::MOVE_SPEED) * 0.01f;
  for (const Case& c : cases) {
    // The offset is relative to the press point. (1.6, 1.2) has length 2, so it is cut to length 1
    // and gives (0.8, 0.6).
    input().injectPointerMove(press + c.offset * r);
    step();
    const float len = glm::length(c.expected);
    // The hero moves at full speed in the stick's direction however far it is pushed: (0, -0.5)
    // still gives (0, -1) times the speed. The zero case is split off to avoid dividing by a
    // length of 0.
    EXPECT_NEAR(glm::length(playerVelocity() - (len > 0.0f ? c.expected / len * speed : glm::vec2(0.0f))), 0.0f, 1e-3f);
    EXPECT_NEAR(stick()->Direction().x, c.expected.x, 1e-3f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(stick()->Direction().y, c.expected.y, 1e-3f) << c.offset.x << "," << c.offset.y;
  }
  // Moving the finger about, even from within the dead zone outwards, ends no move while it stays
  // down.
  EXPECT_EQ(endMoves(), endsBefore);

  input().injectPointerUp(press + glm::vec2(1.6f, 1.2f) * r);
  // Several frames, so an end reported again on each idle frame would show up as more than one.
  step(5);
  EXPECT_EQ(endMoves(), endsBefore + 1);
  EXPECT_EQ(stick()->Direction(), glm::vec2(0.0f));
  EXPECT_EQ(playerVelocity(), glm::vec2(0.0f));
  EXPECT_NEAR(glm::length(hud("PanMove/Ring/Knob")->getComponent<RectLayout>()->anchoredPosition()), 0.0f, 1e-4f);
}

TEST_F(PlayerInputTest, HidingTheHudWithAFingerOnTheStickLetsGoOfIt) {
  startRun();
  showTouchControls();
  const glm::vec2 press = screenOf("PanMove/Ring");
  input().injectPointerDown(press);
  input().injectPointerMove(press + glm::vec2(ringRadiusPixels(), 0.0f));
  step();
  ASSERT_TRUE(stick()->touching());
  ASSERT_GT(playerVelocity().x, 0.0f);
  const int endsBefore = endMoves();

  // The death sequence hides the HUD while the finger is still down; the release is
  // never heard by the hidden stick.
  UIMgr::Instance()->hideUI(UIMgr::UI_NAME_BATTLE);
  step();
  EXPECT_FALSE(stick()->touching());
  EXPECT_EQ(stick()->Direction(), glm::vec2(0.0f));
  // At least one end is required here, not exactly one as for an ordinary release.
  EXPECT_GE(endMoves(), endsBefore + 1);
  UIMgr::Instance()->showUI(UIMgr::UI_NAME_BATTLE);
  showTouchControls();
  step(5);
  EXPECT_EQ(playerVelocity(), glm::vec2(0.0f)) << "the hero does not walk off on its own after the revival";
  EXPECT_FALSE(stick()->touching());
  // The finger lifts at last, after the stick has already let go, which leaves no injected pointer
  // held down.
  input().injectPointerUp(press);
  step();
}

TEST_F(PlayerInputTest, KeyboardMovesWithPrecedenceEndsOnceAndRepeatsActions) {
  startRun();
  const int endsBefore = endMoves();
  // Opposite keys are held together to find out which one wins; they do not cancel each other out.
  input().injectKey(Key::A, true);
  input().injectKey(Key::D, true);
  step();
  EXPECT_GT(playerVelocity().x, 0.0f);  // D beats A
  EXPECT_EQ(playerVelocity().y, 0.0f);
  input().injectKey(Key::A, false);
  input().injectKey(Key::D, false);
  input().injectKey(Key::W, true);
  input().injectKey(Key::S, true);
  step();
  EXPECT_EQ(playerVelocity().x, 0.0f);
  EXPECT_LT(playerVelocity().y, 0.0f);  // S beats W
  EXPECT_EQ(endMoves(), endsBefore);
  input().injectKey(Key::W, false);
  input().injectKey(Key::S, false);
  // Four frames without keys must still report a single end for the whole stretch of movement,
  // including the change of direction.
  step(4);
  EXPECT_EQ(endMoves(), endsBefore + 1);
  EXPECT_EQ(playerVelocity(), glm::vec2(0.0f));

  const int mainId = player()->AttrType()->m_mainSkillId;
  const int attachId = player()->AttachSkillType()->m_id;
  input().injectKey(Key::J, true);
  input().injectKey(Key::K, true);
  // Held keys ask for a cast on each frame, so three frames give three casts; the three frames
  // after the release add none.
  step(3);
  input().injectKey(Key::J, false);
  input().injectKey(Key::K, false);
  step(3);
  EXPECT_EQ(skill(mainId)->m_casts, 3);
  EXPECT_EQ(skill(attachId)->m_casts, 3);
}

TEST_F(PlayerInputTest, ButtonsFireOnPressRepeatWhileHeldAndNotInInteractiveMode) {
  startRun();
  showTouchControls();
  const int mainId = player()->AttrType()->m_mainSkillId;
  const int attachId = player()->AttachSkillType()->m_id;
  const glm::vec2 atk = screenOf("BtnAtk");
  input().injectPointerDown(atk);
  step();  // the press and this frame's repeat
  // One cast for the press and one for the repeat in the same frame make 2; two more held frames
  // make 4.
  EXPECT_EQ(skill(mainId)->m_casts, 2);
  step(2);
  EXPECT_EQ(skill(mainId)->m_casts, 4);
  input().injectPointerUp(atk);
  step(3);
  EXPECT_EQ(skill(mainId)->m_casts, 4);

  const glm::vec2 skillBtn = screenOf("BtnAttachSkill");
  input().injectPointerDown(skillBtn);
  step();
  input().injectPointerUp(skillBtn);
  step(2);
  // A one-frame hold likewise gives 2, and the frames after the release add nothing.
  EXPECT_EQ(skill(attachId)->m_casts, 2);

  // In this mode the attack button neither fires on the press nor repeats, so the total stays at
  // the earlier 4.
  BtnAtk::Instance()->bInteractiveMode = true;
  input().injectPointerDown(atk);
  step(3);
  input().injectPointerUp(atk);
  step();
  EXPECT_EQ(skill(mainId)->m_casts, 4);
}

// No run is started, so held keys have no hero to act on; they must neither create one nor set a
// user id.
TEST_F(PlayerInputTest, InputWithoutAPlayerIssuesNothing) {
  input().injectKey(Key::D, true);
  input().injectKey(Key::J, true);
  step(3);
  EXPECT_EQ(player(), nullptr);
  EXPECT_EQ(HandlerPlayer::Instance()->selfUserId(), 0);
}

}  // namespace
}  // namespace cg::test
