/*
 * Feeds key, mouse and window changes to the input system and checks what it reports once a frame
 * has run. Changes come in through the inject calls or as hand-built SDL events, wait in a queue,
 * and take effect when step() starts the next frame. Tests therefore go in the order queue, step,
 * check. Held state and focus last until something changes them, while the pressed, released and
 * focus-lost edges are gone after one further step. The touch test queues to a second input object
 * on the same engine and reads the result from a UI button.
 */
#include "EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UISystem.h"

#include <SDL.h>

#include <vector>

namespace cg::test {
namespace {

using platform::Input;
using platform::Key;

class InputTest : public EngineFixture {
 protected:
  // Dereferences without a check, so the fixture must have made an input before a test body calls
  // this.
  Input& input() { return *Input::current(); }
  // The event starts zeroed, so no modifier is set unless a test adds one: a Return built here is
  // a plain Return.
  static SDL_Event keyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
};

TEST_F(InputTest, InjectedKeysGiveHeldStateAndOneFrameEdges) {
  input().injectKey(Key::W, true);
  EXPECT_FALSE(input().keyHeld(Key::W));  // applied at the start of the next frame
  step();
  EXPECT_TRUE(input().keyHeld(Key::W));
  EXPECT_TRUE(input().keyPressed(Key::W));
  // Nothing new is queued for this frame, so the hold must carry over while the pressed edge runs
  // out.
  step();
  EXPECT_TRUE(input().keyHeld(Key::W));
  EXPECT_FALSE(input().keyPressed(Key::W));
  input().injectKey(Key::W, false);
  step();
  EXPECT_FALSE(input().keyHeld(Key::W));
  EXPECT_TRUE(input().keyReleased(Key::W));
  step();
  EXPECT_FALSE(input().keyReleased(Key::W));

  // Down and up between two frames: both edges, not held. A second down is no new edge.
  input().injectKey(Key::J, true);
  input().injectKey(Key::J, false);
  step();
  EXPECT_TRUE(input().keyPressed(Key::J));
  EXPECT_TRUE(input().keyReleased(Key::J));
  EXPECT_FALSE(input().keyHeld(Key::J));
  input().injectKey(Key::K, true);
  step();
  // The edge of the first down would have ended with this step anyway, so a pressed edge here
  // could come only from the second down.
  input().injectKey(Key::K, true);
  step();
  EXPECT_FALSE(input().keyPressed(Key::K));
  EXPECT_TRUE(input().keyHeld(Key::K));
}

TEST_F(InputTest, SdlKeyEventsTakeTheSamePathAndRepeatsAreIgnored) {
  const struct {
    SDL_Scancode code;
    Key key;
  } keys[] = {{SDL_SCANCODE_W, Key::W},          {SDL_SCANCODE_A, Key::A}, {SDL_SCANCODE_S, Key::S},
              {SDL_SCANCODE_D, Key::D},          {SDL_SCANCODE_J, Key::J}, {SDL_SCANCODE_K, Key::K},
              {SDL_SCANCODE_ESCAPE, Key::ESCAPE}};
  // All seven downs wait in the queue together, so a single frame has to apply the whole batch.
  for (const auto& k : keys) input().queueSdlEvent(keyEvent(SDL_KEYDOWN, k.code));
  step();
  for (const auto& k : keys) EXPECT_TRUE(input().keyHeld(k.key)) << static_cast<int>(k.key);
  // D is still held from the batch above. Only the repeat flag tells this event from a fresh
  // press.
  input().queueSdlEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_D, true));
  step();
  EXPECT_FALSE(input().keyPressed(Key::D));
  input().queueSdlEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_D));
  step();
  EXPECT_TRUE(input().keyReleased(Key::D));
}

TEST_F(InputTest, F11AndAltEnterToggleFullscreenAndThatEnterIsNoKeyPress) {
  const struct {
    SDL_Scancode code;
    Uint16 mod;
    bool toggles;
  } cases[] = {{SDL_SCANCODE_F11, KMOD_NONE, true},      {SDL_SCANCODE_RETURN, KMOD_LALT, true},
               {SDL_SCANCODE_RETURN, KMOD_RALT, true},   {SDL_SCANCODE_KP_ENTER, KMOD_LALT, true},
               {SDL_SCANCODE_RETURN, KMOD_NONE, false},  {SDL_SCANCODE_RETURN, KMOD_LCTRL, false},
               {SDL_SCANCODE_F3, KMOD_LALT, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Input::isFullscreenToggle(c.code, c.mod), c.toggles) << c.code << " " << c.mod;
  }
  SDL_Event altEnter = keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  altEnter.key.keysym.mod = KMOD_LALT;
  input().queueSdlEvent(altEnter);
  step();
  EXPECT_FALSE(input().keyPressed(Key::RETURN));
  // The same key without Alt does register, which shows that the earlier press was swallowed
  // because of Alt and not because Return is unmapped.
  input().queueSdlEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
  step();
  EXPECT_TRUE(input().keyPressed(Key::RETURN));
}

TEST_F(InputTest, FocusLossReleasesHeldKeysAndIsReported) {
  std::vector<bool> heard;
  auto token = input().focusHooks().add([&](bool focused) { heard.push_back(focused); });
  // No key-up for A is ever queued, so the release seen below can come only from the focus loss.
  input().injectKey(Key::A, true);
  step();
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input().queueSdlEvent(lost);
  step();
  EXPECT_FALSE(input().hasFocus());
  EXPECT_TRUE(input().focusLost());
  EXPECT_FALSE(input().keyHeld(Key::A));
  EXPECT_TRUE(input().keyReleased(Key::A));
  // focusLost() is an edge that lasts one frame, whereas hasFocus() stays false until focus comes
  // back.
  step();
  EXPECT_FALSE(input().focusLost());
  input().injectFocus(true);
  step();
  EXPECT_TRUE(input().hasFocus());
  // The hook hears each change once, in order: lost, then regained.
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(InputTest, ClosingTheWindowRequestsQuit) {
  EXPECT_FALSE(input().quitRequested());
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  // The close arrives as a window event, with no SDL_QUIT queued beside it.
  input().queueSdlEvent(close);
  step();
  EXPECT_TRUE(input().quitRequested());
}

TEST_F(InputTest, PlatformKindAndTheMouseAsAFingerInTouchMode) {
  EXPECT_EQ(input().platformKind(), platform::PlatformKind::DESKTOP);

  // A touch-mode input on the same engine: SDL mouse presses become finger 0, which the
  // UI treats as a touch (a click, then a leave on release).
  Input touch(engine(), platform::UISystem::current(), platform::PlatformKind::TOUCH);
  EXPECT_TRUE(touch.isTouch());
  platform::SceneObject* root = scene().createObject("UI");
  root->addComponent<platform::Canvas>();
  platform::SceneObject* object = root->createChild("Button");
  auto* layout = object->addComponent<platform::RectLayout>();
  layout->setSizeDelta({400.0f, 400.0f});  // centred on the 1920 x 1080 canvas
  object->addComponent<platform::Image>();
  auto* button = object->addComponent<platform::Button>();
  int clicks = 0;
  auto clickToken = button->addClickListener([&] { ++clicks; });

  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  // The middle of the canvas. The centred 400 x 400 button spans 760 to 1160 across and 340 to 740
  // down, so the press lands on it.
  down.button.x = 960;
  down.button.y = 540;
  // Copied from the press, so the release happens at the same point, over the same button.
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  touch.queueSdlEvent(down);
  step();
  EXPECT_TRUE(button->pressed());
  touch.queueSdlEvent(up);
  step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->pressed());

  // Mouse copies of real touches are dropped (the finger events carry them).
  down.button.which = SDL_TOUCH_MOUSEID;
  // Same position and mouse button as the press that worked above; only the device id differs, so
  // that alone must cause the drop.
  touch.queueSdlEvent(down);
  step();
  EXPECT_FALSE(button->pressed());
}

}  // namespace
}  // namespace cg::test
