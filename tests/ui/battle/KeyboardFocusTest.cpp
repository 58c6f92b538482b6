/*
 * Plays the menu, the revive and settlement screens and a run with keys and gamepad events alone.
 * The helpers only queue SDL events; a call to step lets the game read them, so a test decides
 * which events share a frame. Results are read from the name of the focused button, from which
 * screens are active and, in battle, from the player's velocity and the cast counters of the
 * skills. Most checks depend on where the focus was left by the tap before, so the taps form one
 * path through each screen.
 */
#include "PlayerFixture.h"
#include "actors/HitValues.h"
#include "actors/PlayerBev.h"
#include "config/HeroConfig.h"
#include "config/ItemConfig.h"
#include "levels/HandlerCheckpoint.h"
#include "persist/HandlerItem.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"
#include "ui/FadingBanner.h"
#include "ui/InputBindings.h"
#include "ui/UIFocus.h"
#include "ui/UIMgr.h"
#include "ui/battle/UIAttachSkill.h"
#include "ui/battle/UIBattle.h"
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

/// Keys and gamepad events go into SDL's own event queue, as a window's would.
class KeyboardFocusTest : public PlayerFixture {
 protected:
  void SetUp() override {
    // The event system must be running before the flush, which keeps an earlier test's events out
    // of this one.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PlayerFixture::SetUp();
  }
  void TearDown() override {
    PlayerFixture::TearDown();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  // SDL copies the event into its queue, so the callers can pass a local variable.
  static void push(SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Only queues the event. Several calls before one step arrive in the same frame, and a key stays
  // down until its release is queued and read.
  static void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    push(e);
  }
  static void padButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    push(e);
  }
  // A stick sends an event only when it moves, so the last value stands until another is pushed.
  // The range is -32768 to 32767.
  static void padAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    push(e);
  }
  /// Presses and releases a key, a frame each.
  void tap(SDL_Scancode code) {
    key(code, true);
    step();
    key(code, false);
    step();
  }
  void tapPad(SDL_GameControllerButton button) {
    padButton(button, true);
    step();
    padButton(button, false);
    step();
  }
  static UIFocus& focus() { return *UIFocus::Instance(); }
  // Gives an empty string when nothing has the focus, so a comparison with a button's name fails
  // cleanly instead of reading through a null pointer.
  static std::string focused() {
    const platform::Button* b = focus().focused();
    return b ? b->gameObject().name() : "";
  }
  // Reads the screen object's own active flag, not that of its parents.
  static bool shown(std::string_view screen) { return UIMgr::Instance()->findUIObject(screen)->activeSelf(); }
  static UIStartSelect& menu() { return *UIStartSelect::Instance(); }
};

// One walk through the menu: up to the guns, back down to the bottom row, into the attached-skill
// screen and out again, and at last into a run.
TEST_F(KeyboardFocusTest, TheMenuStartsOnStartAndArrowsTabEnterSpaceAndEscDriveIt) {
  step();
  EXPECT_EQ(focused(), "BtnStart");
  ASSERT_TRUE(focus().frame()->activeSelf()) << "the focus is visible";
  // The outline surrounds the focused button.
  const auto frame = platform::RectLayout::placementOf(*focus().frame());
  const auto start = platform::RectLayout::placementOf(focus().focused()->gameObject());
  EXPECT_GT(frame.rect.size().x, start.rect.size().x);
  // Each rectangle is given in its own object's space, so both centres are brought to canvas space
  // before they are compared. The third component of 1 makes the matrix apply its translation too.
  const auto centre = [](const platform::UIPlacement& p) { return glm::vec2(p.toCanvas * glm::vec3(p.rect.center(), 1.0f)); };
  EXPECT_NEAR(centre(frame).x, centre(start).x, 0.5f);
  EXPECT_NEAR(centre(frame).y, centre(start).y, 0.5f);

  tap(SDL_SCANCODE_UP);
  EXPECT_EQ(focused(), "BtnUpGrade") << "the free gun's upgrade stands above the start button";
  tap(SDL_SCANCODE_UP);
  const std::string gun = focused();
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix
  // "Gun".
  EXPECT_EQ(gun.rfind("Gun", 0), 0u) << gun;
  tap(SDL_SCANCODE_RIGHT);
  EXPECT_NE(focused(), gun);
  const SceneObject* list = menu().m_transGunSelectParent.get();
  const std::string right = focused();
  // The button's place among its siblings is used as the index into the hero list, so both must be
  // in the same order. The search ends only on a match, which needs the focus to still be on a
  // child of this list.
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
  // Shift stays down through both frames of the Tab.
  key(SDL_SCANCODE_LSHIFT, true);
  tap(SDL_SCANCODE_TAB);
  // The release is only queued here. The next tap's first frame reads it, ahead of that tap's own
  // Tab.
  key(SDL_SCANCODE_LSHIFT, false);
  EXPECT_EQ(focused(), bottom);
  // A quick Shift+Tab, pressed and let go within one frame, still goes back.
  tap(SDL_SCANCODE_TAB);
  // All four events are read by the single step below. By the end of that frame neither key is
  // down, so the direction cannot be taken from the keys' final state.
  key(SDL_SCANCODE_LSHIFT, true);
  key(SDL_SCANCODE_TAB, true);
  key(SDL_SCANCODE_TAB, false);
  key(SDL_SCANCODE_LSHIFT, false);
  step();
  EXPECT_EQ(focused(), bottom);

  // Enter opens the attached-skill screen; the focus moves onto it and Esc closes it.
  while (focused() != "BtnAttachSkill") tap(SDL_SCANCODE_LEFT);
  tap(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(shown(UIMgr::UI_NAME_ATTACH_SKILL));
  step();
  EXPECT_EQ(focus().focusScreen(), UIMgr::Instance()->findUI(UIMgr::UI_NAME_ATTACH_SKILL));
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(shown(UIMgr::UI_NAME_ATTACH_SKILL));
  // The focus returns to the button that opened the screen, not to the menu's starting button.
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
  // Not a tap: keyPressed is about the current frame, and a tap's second step would already have
  // moved on to the release.
  key(SDL_SCANCODE_ESCAPE, true);
  step();
  EXPECT_TRUE(platform::Input::current()->keyPressed(platform::Key::ESCAPE)) << "others still see Esc";
  key(SDL_SCANCODE_ESCAPE, false);
  step();
  EXPECT_TRUE(shown(UIMgr::UI_NAME_BATTLE));
}

TEST_F(KeyboardFocusTest, TheReviveScreenAndTheSettlementWorkFromTheKeyboard) {
  startRun();
  // 1 << 30 is 1,073,741,824, far more than the player's health and still within a 32-bit int.
  player()->doDamage(HitValues(1 << 30));
  stepSeconds(4.5);
  ASSERT_TRUE(shown(UIMgr::UI_NAME_REVIVE));
  step();
  const std::string first = focused();
  EXPECT_EQ(first, "BtnGold") << "the first button in reading order";
  tap(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(focused(), "BtnAD");
  // Esc goes back on other screens, but here going back would mean losing the run, so the screen
  // ignores it. The settlement does the same further down.
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(shown(UIMgr::UI_NAME_REVIVE)) << "Esc never gives the run up";
  // Too few crystals: Enter on the paid revive is refused, and the screen stays.
  tap(SDL_SCANCODE_LEFT);
  EXPECT_EQ(focused(), "BtnGold");
  tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(shown(UIMgr::UI_NAME_REVIVE));
  // Giving up has to be chosen: the quit button is reached by moving down to it and is then
  // pressed with Enter.
  tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(focused(), "BtnQuit");
  tap(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(shown(UIMgr::UI_NAME_DEAD_SETTLEMENT));

  step();
  EXPECT_EQ(focused(), "BtnSettlement");
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(shown(UIMgr::UI_NAME_DEAD_SETTLEMENT));
  tap(SDL_SCANCODE_SPACE);
  // The settlement plays out over these frames before the button back to the menu takes the focus.
  step(200);
  EXPECT_EQ(focused(), "BtnToMain") << "the focus follows the button that took the settle button's place";
  tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(shown(UIMgr::UI_NAME_START_SELECT));
  step();
  EXPECT_EQ(focused(), "BtnStart");
}

// The suspended run was left with level 7 cleared, so it resumes between levels. The banner
// announces a level that begins, which is why it stays hidden until Enter starts level 8.
TEST_F(KeyboardFocusTest, AResumedRunComesBackOnTheNextLevelButtonAndOnlyTheComingLevelHasABanner) {
  restartWithSuspendedRun();
  ASSERT_TRUE(menu().m_btnLastBattle->gameObject().activeSelf());
  step();
  // With a run suspended the menu's focus is on playing it on, so Enter never starts a
  // new run over it.
  EXPECT_EQ(focused(), "BtnLastBattle");
  tap(SDL_SCANCODE_RETURN);
  UIBattle& hud = *UIBattle::Instance();
  // Not in battle mode means the interval is showing, and with it the next-level button that the
  // focus should be on.
  ASSERT_FALSE(hud.isBattleMode());
  FadingBanner& banner = *hud.m_levelBanner;
  EXPECT_FALSE(banner.gameObject().activeSelf()) << "level 7 was cleared before the run was left";
  EXPECT_EQ(focused(), "BtnNextLevel");

  tap(SDL_SCANCODE_RETURN);
  ASSERT_EQ(HandlerCheckpoint::Instance()->CurrLevel(), 8);
  ASSERT_TRUE(banner.gameObject().activeSelf());
  EXPECT_EQ(banner.m_text->text(), UIBattle::levelText(8));
}

TEST_F(KeyboardFocusTest, TheGamepadDrivesTheSameCommandsAsTheKeyboard) {
  // The D-pad and the south and east buttons move, press and go back like the keys.
  step();
  // Pressed and released by hand, a frame each, which is what tapPad does.
  padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  step();
  padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  step();
  ASSERT_EQ(focused(), "BtnAttachSkill");
  tapPad(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(shown(UIMgr::UI_NAME_ATTACH_SKILL));
  step();
  tapPad(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(shown(UIMgr::UI_NAME_ATTACH_SKILL));
  tapPad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  tapPad(SDL_CONTROLLER_BUTTON_A);
  ASSERT_NE(player(), nullptr) << "south pressed the start button";

  // The stick moves as D does; past the ring it is no faster, inside the dead zone nothing moves.
  key(SDL_SCANCODE_D, true);
  step(3);
  // The speed reached with the D key is the yardstick for the stick checks below.
  const glm::vec2 byKey = playerVelocity();
  key(SDL_SCANCODE_D, false);
  // These frames bring the player to rest, so that the next speed comes from the stick alone.
  step(3);
  padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  step(3);
  EXPECT_NEAR(playerVelocity().x, byKey.x, 1e-3f);
  EXPECT_NEAR(playerVelocity().y, 0.0f, 1e-3f);
  padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // up, as far as it goes: the vector is shortened to 1
  // The stick now points to about (1, 1), whose length is 1.41. Cut to 1, it gives the same speed
  // as a single key, only in a diagonal direction.
  step(3);
  EXPECT_NEAR(glm::length(playerVelocity()), glm::length(byKey), 1e-2f);
  EXPECT_GT(playerVelocity().y, 0.0f) << "SDL's y points down, the game's up";
  // 1000 of 32767 is about 0.03 of the full way. Both axes need an event, because each would
  // otherwise keep its last value.
  padAxis(SDL_CONTROLLER_AXIS_LEFTX, 1000);
  padAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  step(3);
  EXPECT_NEAR(glm::length(playerVelocity()), 0.0f, 1e-3f) << "inside the dead zone";

  // South attacks and east casts the attached skill while held, as J and K do.
  auto* gun = dynamic_cast<CountingSkill*>(player()->MainSkill());
  auto* attach = dynamic_cast<CountingSkill*>(player()->AttachSkill());
  ASSERT_TRUE(gun && attach);
  const int atk0 = gun->m_casts, skill0 = attach->m_casts;
  padButton(SDL_CONTROLLER_BUTTON_A, true);
  padButton(SDL_CONTROLLER_BUTTON_B, true);
  step(3);
  // At least one cast per frame for each skill: holding repeats the cast, and both buttons work at
  // the same time.
  EXPECT_GE(gun->m_casts - atk0, 3);
  EXPECT_GE(attach->m_casts - skill0, 3);

  // Pulling the pad out lets go of everything it held.
  padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  step(2);
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // For a removal this field is an instance id, for the added event below a device index. No pad
  // was opened under this id, and what was held is let go all the same.
  removed.cdevice.which = 12345;
  push(removed);
  step(3);
  EXPECT_NEAR(glm::length(playerVelocity()), 0.0f, 1e-3f);
  // Read only after the frames above, so that casts made before the removal do not count.
  const int atk1 = gun->m_casts;
  step(3);
  EXPECT_EQ(gun->m_casts, atk1);
  // A pad that cannot be opened is logged, not fatal.
  SDL_Event added{};
  added.type = SDL_CONTROLLERDEVICEADDED;
  added.cdevice.which = 99;
  push(added);
  step();
  EXPECT_EQ(platform::Input::current()->padCount(), 0u);
}

// Binds through InputBindings directly, without the panel. The save has to come before the
// restart, since the new game knows the choice only from the store.
TEST_F(KeyboardFocusTest, ARebindingIsRememberedAcrossARestartAndDrivesThePlay) {
  focus().bindings().bindKey(InputAction::ATTACK, platform::Key::K);
  // A also moves the player left in battle. Focus actions belong to the screens' side, so the two
  // do not collide.
  focus().bindings().bindKey(InputAction::FOCUS_LEFT, platform::Key::A);
  focus().bindings().save(platform::PrefsStore::shared());
  step();
  restartGame();
  installCountingSkills();
  step(2);
  EXPECT_EQ(focus().bindings().binding(InputAction::ATTACK).key, platform::Key::K);
  tap(SDL_SCANCODE_A);
  EXPECT_EQ(focused(), "BtnAttachSkill") << "A moves the focus left now";
  tap(SDL_SCANCODE_RIGHT);
  ASSERT_EQ(focused(), "BtnStart");
  // One binding replaces the other: with A bound, the arrow is no longer a second way to move the
  // focus.
  tap(SDL_SCANCODE_LEFT);
  EXPECT_EQ(focused(), "BtnStart") << "the left arrow no longer does";
  startRun();
  auto* gun = dynamic_cast<CountingSkill*>(player()->MainSkill());
  ASSERT_NE(gun, nullptr);
  const int before = gun->m_casts;
  key(SDL_SCANCODE_J, true);
  // Held for three frames, as K is below, so the same hold gives no cast with one key and at least
  // three with the other.
  step(3);
  key(SDL_SCANCODE_J, false);
  EXPECT_EQ(gun->m_casts, before) << "J is no longer the attack";
  key(SDL_SCANCODE_K, true);
  step(3);
  EXPECT_GE(gun->m_casts - before, 3);
  key(SDL_SCANCODE_K, false);
  step();

  focus().bindings().restoreDefaults();
  // Saving bindings that equal the defaults removes the entry instead of writing one.
  focus().bindings().save(platform::PrefsStore::shared());
  EXPECT_FALSE(platform::PrefsStore::shared().hasKey(InputBindings::c_prefsKey));
}

}  // namespace
}  // namespace cg::test
