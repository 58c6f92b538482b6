#pragma once
// Keyboard and gamepad use of every screen. The focus lies on one button of the focus
// screen: the topmost shown screen (the last registered one) that has an enabled,
// visible, interactable button. The arrow keys and the D-pad move it to the nearest
// button in their direction, Tab and Shift+Tab through the buttons in reading order;
// Enter, Space and the pad's south button press it; Esc and the pad's east button ask
// the screen to go back (`UIBevBase::onBack`). A screen that has just come up takes no
// press or back in its first frame, so the key that opened it cannot act on it too.
// With no focus screen (a battle under way) nothing is read, and Esc is left to others.
//
// Each screen starts on its `defaultFocus` (or its first button in reading order) and
// gets its last focused button back when it is the focus screen again. The keys and
// buttons are the player's bindings (`bindings`, read from the store on creation). A frame drawn
// over everything outlines the focused button; on a touch device it shows only once a
// key or a pad has been used.
//
// Its presses and back actions are the player's commands: a `FocusGate` (the command
// point, a layer above) sees the focus's part of each frame and every back action, as
// the click gate sees the presses' clicks.

#include "core/base/SingleInstance.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectLayout.h"
#include "ui/FocusNavigator.h"
#include "ui/InputBindings.h"

#include <utility>
#include <vector>

namespace cg::platform {
class Button;
class Input;
}  // namespace cg::platform

namespace cg {

class UIBevBase;

/// What watches the focus: told where its part of the frame begins and ends, and asked
/// before each back action of the player (false: the back action is dropped).
class FocusGate {
 public:
  virtual ~FocusGate() = default;
  virtual void focusTickBegins() = 0;
  virtual void focusTickEnds() = 0;
  virtual bool backBegins() = 0;
  virtual void backEnds() = 0;
};

class UIFocus : public platform::Component, public SingleInstance<UIFocus> {
 public:
  /// The focused button, or none.
  platform::Button* focused() const { return m_focused.get(); }
  /// The screen the focus lies on, or none.
  UIBevBase* focusScreen() const;
  /// Focuses `button` if it is one of the focus screen's buttons.
  bool focus(platform::Button& button);
  void move(FocusMove direction);
  /// Presses the focused button as a click would.
  void press();
  /// Asks the focus screen to go back, as the player (through the gate).
  void back();
  /// Asks the focus screen to go back, as the game itself (a replay of a back action);
  /// false when there is no focus screen.
  bool goBack();
  static void setGate(FocusGate* gate) { s_gate = gate; }
  static FocusGate* gate() { return s_gate; }
  /// The keys and buttons of every input action (the battle's as well as the screens').
  InputBindings& bindings() { return m_bindings; }
  const InputBindings& bindings() const { return m_bindings; }
  /// The outline's object (shown while a button is focused).
  platform::SceneObject* frame() const { return m_frame.get(); }

 protected:
  void onCreate() override;
  void onFrameTick(float dt) override;
  void onDestroy() override { withdrawInstance(); }

 private:
  /// Finds the focus screen and its buttons (with their canvas rectangles).
  void collect();
  void tick();
  void readInput(const platform::Input& input);
  void placeFrame();
  std::size_t indexOfFocused() const;
  void remember();

  platform::Ref<platform::SceneObject> m_frame;
  platform::Ref<platform::SceneObject> m_screen;      // this frame's focus screen
  platform::Ref<platform::SceneObject> m_lastScreen;  // last frame's
  platform::Ref<platform::Button> m_focused;
  std::vector<platform::Button*> m_buttons;  // this frame's, rebuilt every frame
  std::vector<platform::UIRect> m_rects;
  platform::UIRect m_focusRect;  // where the focused button was last drawn
  std::vector<platform::Button*> m_scratch;
  std::vector<std::pair<platform::Ref<platform::SceneObject>, platform::Ref<platform::Button>>> m_lastFocus;
  InputBindings m_bindings;
  bool m_bShown = false;
  static inline FocusGate* s_gate = nullptr;
};

}  // namespace cg
