/*
 * Plays the key panel by pushing SDL events, stepping the game a frame at a time and then reading
 * three things: the bindings held by UIFocus, the text on the panel and the entry in the prefs
 * store. Each test opens the panel through the settings screen, picks a line with Enter, which
 * starts a wait for input, and answers that wait with a key or pad button. The order of the steps
 * matters, since each rebinding stays in force for the checks after it. Two tests also restart the
 * game, to show that what was chosen is read back from the store.
 */
#include "PlayerFixture.h"
#include "actors/PlayerBev.h"
#include "config/MultiLanguage.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/InputBindings.h"
#include "ui/UIFocus.h"
#include "ui/UIMgr.h"
#include "ui/battle/UISetting.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace cg::test {
namespace {

using platform::Button;
using platform::Key;
using platform::PadButton;
using platform::PrefsStore;

/// The key panel driven as a player does: the keys go through SDL's event queue.
class KeyBindingPanelTest : public PlayerFixture {
 protected:
  void SetUp() override {
    // SDL's event system has to be up before its queue can be flushed. The flush drops events left
    // by an earlier test, which would otherwise be read in this test's first frame.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PlayerFixture::SetUp();
    // The tests compare captions and messages with English literals, so the language is fixed
    // here.
    MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_english);
  }
  void TearDown() override {
    PlayerFixture::TearDown();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  /// A key pressed in one frame and let go in the next.
  void tap(SDL_Scancode code) {
    // The step after each event keeps press and release in separate frames. A fatal assertion in
    // here leaves only this helper; the test itself goes on.
    for (const bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = code;
      // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
      // negative number on error, so comparing with 1 catches both failures.
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
      step();
    }
  }
  // Works like tap. The event's pad id stays 0 from the zero initialisation, and no controller is
  // opened for it.
  void tapPad(SDL_GameControllerButton button) {
    for (const bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      e.cbutton.button = static_cast<Uint8>(button);
      e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
      step();
    }
  }
  static UIFocus& focus() { return *UIFocus::Instance(); }
  // Looks the binding up at each call, so a check after a tap sees what that tap changed.
  static const InputBindings::Binding& bound(InputAction action) { return focus().bindings().binding(action); }
  static UISetting& settings() { return *UIMgr::Instance()->findUIAs<UISetting>(UIMgr::UI_NAME_SETTING); }
  // Relies on the button's first child being the one that carries the label.
  static std::string caption(const Button* button) {
    return button->gameObject().child(0)->getComponent<platform::TextLabel>()->text();
  }
  /// Opens the settings from the menu and the key panel from its row, by the keyboard.
  KeyBindingPanel& openPanel() {
    step();
    UIMgr::Instance()->showUI(UIMgr::UI_NAME_SETTING);
    step(2);
    auto* open = settings().gameObject().find("Panel/Rows/Setting_KeyBindings/BtnOpen")->getComponent<Button>();
    // The row's button is focused directly, so the helper does not depend on where the row stands.
    // EXPECT is used because gtest's fatal assertions need a function returning void, and this one
    // returns a reference.
    EXPECT_TRUE(focus().focus(*open));
    tap(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(settings().keyBindingsOpen());
    EXPECT_FALSE(settings().m_panel->gameObject().activeSelf()) << "the panel takes the settings' place";
    step();
    return settings().keyBindings();
  }
  /// Focuses a button of the panel and presses it with Enter: the wait begins.
  void choose(Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(focus().focus(*button));
    tap(SDL_SCANCODE_RETURN);
  }
};

// Attack gets Space and move-down gets the down arrow, keys the menus already use for press and
// focus-down. Both uses must live side by side, because battle actions and screen actions are
// separate sides that do not compete for a key.
TEST_F(KeyBindingPanelTest, AKeyChosenOnThePanelIsRememberedAcrossARestartAndDrivesTheAction) {
  KeyBindingPanel& panel = openPanel();
  EXPECT_EQ(focus().focused(), panel.keyButton(InputAction::MOVE_UP)) << "the focus starts on the first line";
  EXPECT_EQ(caption(panel.keyButton(InputAction::ATTACK)), "J");
  EXPECT_EQ(caption(panel.keyButton(InputAction::PRESS)), "Enter / Space");

  // The helper's tap covers both the press and the release of Enter, so a wait still open
  // afterwards has ignored both.
  choose(panel.keyButton(InputAction::ATTACK));
  ASSERT_TRUE(panel.capturing()) << "the Enter that began the wait is not taken as the new key";
  EXPECT_EQ(panel.message(), "Press the new key for Attack (Esc cancels)");
  // Space is also the second key of PRESS. Had it reached the focus as well, it would have pressed
  // the Attack button again and opened a new wait.
  tap(SDL_SCANCODE_SPACE);
  EXPECT_FALSE(panel.capturing());
  EXPECT_EQ(bound(InputAction::ATTACK).key, Key::SPACE);
  EXPECT_EQ(bound(InputAction::PRESS).otherKey, Key::SPACE) << "the screens' Space is no battle key: no conflict";
  EXPECT_EQ(caption(panel.keyButton(InputAction::ATTACK)), "Space");
  EXPECT_EQ(focus().focused(), panel.keyButton(InputAction::ATTACK)) << "the key pressed did not press the focus";

  // An arrow as the new key neither moves the focus nor leaves the wait.
  choose(panel.keyButton(InputAction::MOVE_DOWN));
  tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(bound(InputAction::MOVE_DOWN).key, Key::DOWN);
  EXPECT_EQ(focus().focused(), panel.keyButton(InputAction::MOVE_DOWN));
  EXPECT_EQ(bound(InputAction::FOCUS_DOWN).key, Key::DOWN) << "the menus keep their arrow";
  step();

  restartGame();
  // Placed after the restart and before startRun, so that the run's main skill can be read as a
  // CountingSkill, whose m_casts is compared before and after each tap.
  installCountingSkills();
  step();
  EXPECT_EQ(bound(InputAction::ATTACK).key, Key::SPACE);
  EXPECT_EQ(bound(InputAction::MOVE_DOWN).key, Key::DOWN);
  startRun();
  auto* gun = dynamic_cast<CountingSkill*>(player()->MainSkill());
  ASSERT_NE(gun, nullptr);
  const int before = gun->m_casts;
  tap(SDL_SCANCODE_J);
  EXPECT_EQ(gun->m_casts, before) << "J is no longer the attack";
  tap(SDL_SCANCODE_SPACE);
  EXPECT_GT(gun->m_casts, before);
}

// A wait can end without a choice in two ways, and neither may change a binding. Esc has two
// meanings here: with a wait open it ends the wait, without one it closes the panel.
TEST_F(KeyBindingPanelTest, EscOrAPadButtonCancelsAKeysWaitAndThenEscLeavesThePanel) {
  KeyBindingPanel& panel = openPanel();
  choose(panel.keyButton(InputAction::ATTACK));
  ASSERT_TRUE(panel.capturing());
  // While the wait is open the caption shows an ellipsis in place of the key's name.
  EXPECT_EQ(caption(panel.keyButton(InputAction::ATTACK)), "…");
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(panel.capturing());
  EXPECT_TRUE(settings().keyBindingsOpen()) << "Esc cancelled only the wait";
  EXPECT_EQ(bound(InputAction::ATTACK).key, Key::J);
  EXPECT_EQ(caption(panel.keyButton(InputAction::ATTACK)), "J");
  EXPECT_EQ(panel.message(), "Unchanged");
  // A cancelled wait writes nothing, so a player who changed nothing has no entry in the store.
  EXPECT_FALSE(PrefsStore::shared().hasKey(InputBindings::c_prefsKey));

  // A pad's button gives up a key's wait too (a pad player has no Esc at hand).
  choose(panel.keyButton(InputAction::ATTACHED_SKILL));
  // B is the pad's east button, but this wait is for a key: the button ends it and is not bound.
  tapPad(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(panel.capturing());
  EXPECT_TRUE(settings().keyBindingsOpen());
  EXPECT_EQ(bound(InputAction::ATTACHED_SKILL).key, Key::K);

  // No wait is open now, so this Esc goes one level up, to the settings, and does not close them
  // as well.
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(settings().keyBindingsOpen());
  EXPECT_TRUE(settings().gameObject().activeSelf()) << "back on the settings panel";
  EXPECT_TRUE(settings().m_panel->gameObject().activeSelf());
}

// What happens to a key in use depends on what its owner has left: an owner with one key swaps, an
// owner with a second key just gives one up, and a taker with nothing to offer in return is
// refused. The parts build on each other's bindings.
TEST_F(KeyBindingPanelTest, AKeyOrButtonInUseOnTheSameSideIsSwappedAndFixedKeysAreRefused) {
  KeyBindingPanel& panel = openPanel();
  // Attack takes K: the attached skill takes the J that Attack gave up.
  choose(panel.keyButton(InputAction::ATTACK));
  tap(SDL_SCANCODE_K);
  EXPECT_EQ(bound(InputAction::ATTACK).key, Key::K);
  EXPECT_EQ(bound(InputAction::ATTACHED_SKILL).key, Key::J);
  EXPECT_EQ(panel.message(), "Attack swapped with Attached skill");
  EXPECT_EQ(caption(panel.keyButton(InputAction::ATTACHED_SKILL)), "J");

  // Press keeps Enter when its Space goes to the next-button action.
  choose(panel.keyButton(InputAction::FOCUS_NEXT));
  tap(SDL_SCANCODE_SPACE);
  EXPECT_EQ(bound(InputAction::FOCUS_NEXT).key, Key::SPACE);
  EXPECT_EQ(bound(InputAction::PRESS).key, Key::RETURN);
  // COUNT stands for no key. PRESS had Enter and Space, so it can lose Space and still work, and
  // needs nothing back from FOCUS_NEXT.
  EXPECT_EQ(bound(InputAction::PRESS).otherKey, Key::COUNT);

  // P, F3 and Shift are refused and the wait goes on.
  choose(panel.keyButton(InputAction::MOVE_LEFT));
  tap(SDL_SCANCODE_P);
  EXPECT_TRUE(panel.capturing());
  EXPECT_EQ(panel.message(), "P keeps its own use and cannot be bound");
  EXPECT_EQ(bound(InputAction::MOVE_LEFT).key, Key::A);
  // The same wait, still open after the refusal, takes the arrow without a second choose.
  tap(SDL_SCANCODE_LEFT);
  EXPECT_EQ(bound(InputAction::MOVE_LEFT).key, Key::LEFT);

  // Pad buttons: Attack takes east and the skill south; an action with no button to give
  // is refused a button in use.
  choose(panel.padButton(InputAction::ATTACK));
  // SDL's A is south and B is east. Attack had south and the skill east, so taking B hands south
  // to the skill.
  tapPad(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(bound(InputAction::ATTACK).button, PadButton::EAST);
  EXPECT_EQ(bound(InputAction::ATTACHED_SKILL).button, PadButton::SOUTH);
  choose(panel.padButton(InputAction::FOCUS_NEXT));
  EXPECT_EQ(panel.message(), "Press the new pad button for Next button (Esc cancels)");
  tapPad(SDL_CONTROLLER_BUTTON_A);
  // FOCUS_NEXT has no pad button, so a swap would leave PRESS without one. Unlike a fixed key,
  // this refusal also ends the wait. South is held by the attached skill too by now, but the
  // message names Press, the owner on the same side.
  EXPECT_FALSE(panel.capturing());
  EXPECT_EQ(bound(InputAction::FOCUS_NEXT).button, PadButton::COUNT);
  EXPECT_EQ(bound(InputAction::PRESS).button, PadButton::SOUTH);
  EXPECT_EQ(panel.message(), "Pad south is used by Press");
  EXPECT_TRUE(settings().keyBindingsOpen()) << "the south button did not press the focus";
}

// One key and one pad button are changed, so that the restore has to bring back both kinds.
TEST_F(KeyBindingPanelTest, RestoreDefaultsBringsEveryBindingBackAndClearsTheStore) {
  KeyBindingPanel& panel = openPanel();
  choose(panel.keyButton(InputAction::ATTACK));
  tap(SDL_SCANCODE_K);
  choose(panel.padButton(InputAction::MOVE_UP));
  tapPad(SDL_CONTROLLER_BUTTON_DPAD_UP);
  ASSERT_TRUE(PrefsStore::shared().hasKey(InputBindings::c_prefsKey));
  step();
  restartGame();
  step();
  EXPECT_EQ(bound(InputAction::MOVE_UP).button, PadButton::DPAD_UP) << "a pad button is remembered too";

  // The restart calls for the panel to be opened again, and from here on only this new reference
  // is used.
  KeyBindingPanel& again = openPanel();
  EXPECT_EQ(caption(again.padButton(InputAction::MOVE_UP)), "D-pad up");
  // The helper only focuses and presses Enter, so it serves for this button as well.
  choose(again.restoreButton());
  EXPECT_TRUE(focus().bindings().isDefault());
  // Default bindings are stored as no entry at all, not as a saved copy of the defaults.
  EXPECT_FALSE(PrefsStore::shared().hasKey(InputBindings::c_prefsKey));
  EXPECT_EQ(caption(again.keyButton(InputAction::ATTACK)), "J");
  EXPECT_EQ(again.message(), "Defaults restored");
  // The language changes the names on the panel.
  MultiLanguage::setCurrLanguageIndex(MultiLanguage::c_chinese);
  // The captions are compared only after this call, which follows the change of the language
  // index.
  UIMgr::Instance()->doLanguageChange();
  EXPECT_EQ(caption(again.keyButton(InputAction::PRESS)), MultiLanguage::LC("Key_RETURN") + " / " + MultiLanguage::LC("Key_SPACE"));
  EXPECT_EQ(platform::log::errorCount(), 0u);
}

}  // namespace
}  // namespace cg::test
