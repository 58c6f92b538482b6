#pragma once
// The key panel of the settings: a line per input action with its key and its pad
// button. Pressing one of them waits for a new one: the next key (or pad button) pressed
// becomes the action's and is stored at once; Esc cancels the wait (and so does a pad
// button pressed while a key is awaited). A key or button that
// another action of the same side (the battle's, or the screens') already uses is
// swapped: that action takes the one the changed action had, and the message says so;
// when the changed action had none to give, the choice is refused with a message. Esc, P,
// F3 and Shift keep their fixed uses and are refused. "Restore defaults" brings every
// binding back.
//
// The panel's object lies inside the settings screen, so the keyboard focus moves over
// its buttons. The wait reads each frame after the focus has, and keeps the focus on the
// waiting button, so the key it takes never also moves or presses the focus.

#include "platform/input/Input.h"
#include "platform/scene/HookList.h"
#include "platform/scene/Ref.h"
#include "ui/InputBindings.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cg::platform {
class Button;
class Scene;
class SceneObject;
class TextLabel;
}  // namespace cg::platform

namespace cg {

class KeyBindingPanel {
 public:
  static constexpr std::string_view c_rowTemplate = "UI/KeyBindingRow";
  /// Keys kept for their fixed uses: cancel and pause, pause, the figures, Shift+Tab.
  static constexpr std::array c_reservedKeys = {platform::Key::ESCAPE, platform::Key::P, platform::Key::F3,
                                                platform::Key::SHIFT};

  /// Finds its parts under `panel` ("Rows", "Message", "BtnRestore", "BtnBack") and makes a
  /// line per action. `onClose` runs when the back button is pressed. False (logged) when
  /// a part is missing.
  bool build(platform::SceneObject& panel, platform::Scene& scene, std::function<void()> onClose);

  /// Shows the current bindings and the hint; no wait.
  void reset();
  /// Texts of every line (after a language change, a binding change).
  void refresh();

  /// Waits for the next key (or pad button) for `action`.
  void beginCapture(InputAction action, bool bPad);
  void cancelCapture();
  bool capturing() const { return m_capturing != InputAction::COUNT; }
  void restoreDefaults();
  /// This frame's input for a wait; call after the keyboard focus has read the frame.
  void tick(const platform::Input& input);

  platform::Button* keyButton(InputAction action) const;
  platform::Button* padButton(InputAction action) const;
  platform::Button* restoreButton() const { return m_btnRestore.get(); }
  platform::Button* backButton() const { return m_btnBack.get(); }
  std::string message() const;

 private:
  struct Line {
    InputAction action;
    platform::Ref<platform::Button> key;
    platform::Ref<platform::Button> pad;
  };
  enum class Outcome { SET, SWAPPED, TAKEN };

  void onLineClick(InputAction action, bool bPad);
  void takeKey(platform::Key key);
  void takePad(platform::PadButton button);
  Outcome assignKey(InputAction action, platform::Key key, InputAction& other);
  Outcome assignPad(InputAction action, platform::PadButton button, InputAction& other);
  void finish(Outcome outcome, std::string_view what, InputAction other);
  void keepFocusOnWait() const;
  void setMessage(const std::string& text);
  static bool anyPressed(const platform::Input& input);

  std::vector<Line> m_lines;
  std::vector<platform::HookList<>::Token> m_tokens;
  platform::Ref<platform::TextLabel> m_message;
  platform::Ref<platform::Button> m_btnRestore;
  platform::Ref<platform::Button> m_btnBack;
  InputAction m_capturing = InputAction::COUNT;
  bool m_bPad = false;
  bool m_bFresh = false;       // the wait began this frame: its input started it
  bool m_bFocusFirst = false;  // just opened: the focus goes to the first line once it can
};

}  // namespace cg
