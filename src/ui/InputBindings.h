#pragma once
// Which key and which gamepad button do each of the game's input actions, kept in the
// preference store (one text value, "input_bindings") so a player's choice survives a
// restart. Every action has a default; `restoreDefaults` brings them all back. A stored
// table that names an unknown action, key or button is read for what it gets right:
// the rest keeps its default, and the problem is logged once.
//
// A settings screen rebinds an action with `bindKey` / `bindButton` and lists the table
// through `c_actions` with `actionName`, `keyName` and `buttonName` for its rows.

#include "platform/input/Input.h"

#include <array>
#include <string>
#include <string_view>

namespace cg::platform {
class PrefsStore;
}

namespace cg {

enum class InputAction {
  MOVE_UP,
  MOVE_DOWN,
  MOVE_LEFT,
  MOVE_RIGHT,
  ATTACK,
  ATTACHED_SKILL,
  FOCUS_UP,
  FOCUS_DOWN,
  FOCUS_LEFT,
  FOCUS_RIGHT,
  FOCUS_NEXT,  ///< with Shift held: the previous button
  PRESS,
  BACK,
  COUNT
};

class InputBindings {
 public:
  struct Binding {
    platform::Key key = platform::Key::COUNT;             ///< COUNT: no key
    platform::Key otherKey = platform::Key::COUNT;        ///< a second key (Enter and Space both press)
    platform::PadButton button = platform::PadButton::COUNT;  ///< COUNT: no button
  };
  static constexpr std::string_view c_prefsKey = "input_bindings";
  static constexpr std::size_t c_count = static_cast<std::size_t>(InputAction::COUNT);

  InputBindings() { restoreDefaults(); }

  const Binding& binding(InputAction action) const { return m_table[index(action)]; }
  /// The action's key becomes `key` (its second key is dropped).
  void bindKey(InputAction action, platform::Key key);
  void bindButton(InputAction action, platform::PadButton button);
  void restoreDefaults();
  bool isDefault() const;

  /// Held by any of its key or button.
  bool held(const platform::Input& input, InputAction action) const;
  /// Went down this frame by any of its key or button.
  bool pressed(const platform::Input& input, InputAction action) const;
  bool keyHeld(const platform::Input& input, InputAction action) const;
  /// Went down this frame by one of its keys while Shift was held.
  bool pressedWithShift(const platform::Input& input, InputAction action) const;

  /// Reads the table from the store (defaults where it says nothing usable).
  void load(const platform::PrefsStore& store);
  /// Writes the table; a table at its defaults is removed from the store instead.
  void save(platform::PrefsStore& store) const;
  /// The text form: "ATTACK=J,-,SOUTH;..." (key, second key, button; "-" for none).
  std::string toText() const;
  /// False when some part of `text` was not understood (the rest is taken).
  bool fromText(std::string_view text);

  static std::string_view actionName(InputAction action);
  static std::string_view keyName(platform::Key key);
  static std::string_view buttonName(platform::PadButton button);

 private:
  static std::size_t index(InputAction action) { return static_cast<std::size_t>(action); }
  std::array<Binding, c_count> m_table{};
};

}  // namespace cg
