#include "PlayerFixture.h"
#include "actors/HitValues.h"
#include "actors/PlayerBev.h"
#include "config/HeroConfig.h"
#include "config/ItemConfig.h"
#include "persist/HandlerItem.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectLayout.h"
#include "ui/UIFocus.h"
#include "ui/UIMgr.h"
#include "ui/battle/UIAttachSkill.h"
#include "ui/battle/UIDeadSettlement.h"
#include "ui/battle/UIRevive.h"
#include "ui/battle/UIStartSelect.h"

#include <SDL.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace cg::test {
namespace {

using platform::SceneObject;

/// Keys go into SDL's own event queue, as a window's would.
class KeyboardFocusTest : public PlayerFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PlayerFixture::SetUp();
  }
  void TearDown() override {
    PlayerFixture::TearDown();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  static void push(SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    push(e);
  }
  /// Presses and releases a key, a frame each.
  void tap(SDL_Scancode code) {
    key(code, true);
    step();
    key(code, false);
    step();
  }
  static UIFocus& focus() { return *UIFocus::Instance(); }
  static std::string focused() {
    const platform::Button* b = focus().focused();
    return b ? b->gameObject().name() : "";
  }
  static bool shown(std::string_view screen) { return UIMgr::Instance()->findUIObject(screen)->activeSelf(); }
  static UIStartSelect& menu() { return *UIStartSelect::Instance(); }
};

TEST_F(KeyboardFocusTest, TheMenuStartsOnStartAndArrowsTabEnterSpaceAndEscDriveIt) {
  step();
  EXPECT_EQ(focused(), "BtnStart");
  ASSERT_TRUE(focus().frame()->activeSelf()) << "the focus is visible";
  // The outline surrounds the focused button.
  const auto frame = platform::RectLayout::placementOf(*focus().frame());
  const auto start = platform::RectLayout::placementOf(focus().focused()->gameObject());
  EXPECT_GT(frame.rect.size().x, start.rect.size().x);
  const auto centre = [](const platform::UIPlacement& p) { return glm::vec2(p.toCanvas * glm::vec3(p.rect.center(), 1.0f)); };
  EXPECT_NEAR(centre(frame).x, centre(start).x, 0.5f);
  EXPECT_NEAR(centre(frame).y, centre(start).y, 0.5f);

  tap(SDL_SCANCODE_UP);
  EXPECT_EQ(focused(), "BtnUpGrade") << "the free gun's upgrade stands above the start button";
  tap(SDL_SCANCODE_UP);
  const std::string gun = focused();
  EXPECT_EQ(gun.rfind("Gun", 0), 0u) << gun;
  tap(SDL_SCANCODE_RIGHT);
  EXPECT_NE(focused(), gun);
  const SceneObject* list = menu().m_transGunSelectParent.get();
  const std::string right = focused();
  std::size_t position = 0;
  while (list->child(position)->name() != right) ++position;
  tap(SDL_SCANCODE_SPACE);
  EXPECT_EQ(menu().selectedGunId(), HeroConfig::Instance().getAllHeroType()[position]->m_id) << "Space presses";

  // Down twice comes back to the bottom row; Tab and Shift+Tab walk it and come back.
  tap(SDL_SCANCODE_DOWN);
  tap(SDL_SCANCODE_DOWN);
  const std::string bottom = focused();
  EXPECT_TRUE(bottom == "BtnStart" || bottom == "BtnAttachSkill") << bottom;
  tap(SDL_SCANCODE_TAB);
  const std::string next = focused();
  EXPECT_NE(next, bottom);
  key(SDL_SCANCODE_LSHIFT, true);
  tap(SDL_SCANCODE_TAB);
  key(SDL_SCANCODE_LSHIFT, false);
  EXPECT_EQ(focused(), bottom);

  // Enter opens the attached-skill screen; the focus moves onto it and Esc closes it.
  while (focused() != "BtnAttachSkill") tap(SDL_SCANCODE_LEFT);
  tap(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(shown(UIMgr::UI_NAME_ATTACH_SKILL));
  step();
  EXPECT_EQ(focus().focusScreen(), UIMgr::Instance()->findUI(UIMgr::UI_NAME_ATTACH_SKILL));
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(shown(UIMgr::UI_NAME_ATTACH_SKILL));
  EXPECT_EQ(focused(), "BtnAttachSkill") << "the menu gets its focus back";
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(shown(UIMgr::UI_NAME_START_SELECT)) << "Esc on the menu does nothing";

  // Enter on the start button starts a run; in battle the focus lets go and Esc is left alone.
  tap(SDL_SCANCODE_RIGHT);
  ASSERT_EQ(focused(), "BtnStart");
  tap(SDL_SCANCODE_RETURN);
  ASSERT_NE(player(), nullptr);
  EXPECT_EQ(focus().focusScreen(), nullptr);
  EXPECT_FALSE(focus().frame()->activeSelf());
  key(SDL_SCANCODE_ESCAPE, true);
  step();
  EXPECT_TRUE(platform::Input::current()->keyPressed(platform::Key::ESCAPE)) << "others still see Esc";
  key(SDL_SCANCODE_ESCAPE, false);
  step();
  EXPECT_TRUE(shown(UIMgr::UI_NAME_BATTLE));
}

TEST_F(KeyboardFocusTest, TheReviveScreenAndTheSettlementWorkFromTheKeyboard) {
  startRun();
  player()->doDamage(HitValues(1 << 30));
  stepSeconds(4.5);
  ASSERT_TRUE(shown(UIMgr::UI_NAME_REVIVE));
  step();
  const std::string first = focused();
  EXPECT_EQ(first, "BtnGold") << "the first button in reading order";
  tap(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(focused(), "BtnAD");
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(shown(UIMgr::UI_NAME_REVIVE)) << "Esc never gives the run up";
  // Too few crystals: Enter on the paid revive is refused, and the screen stays.
  tap(SDL_SCANCODE_LEFT);
  EXPECT_EQ(focused(), "BtnGold");
  tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(shown(UIMgr::UI_NAME_REVIVE));
  tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(focused(), "BtnQuit");
  tap(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(shown(UIMgr::UI_NAME_DEAD_SETTLEMENT));

  step();
  EXPECT_EQ(focused(), "BtnSettlement");
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(shown(UIMgr::UI_NAME_DEAD_SETTLEMENT));
  tap(SDL_SCANCODE_SPACE);
  step(200);
  EXPECT_EQ(focused(), "BtnToMain") << "the focus follows the button that took the settle button's place";
  tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(shown(UIMgr::UI_NAME_START_SELECT));
  step();
  EXPECT_EQ(focused(), "BtnStart");
}

}  // namespace
}  // namespace cg::test
