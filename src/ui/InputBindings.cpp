/*
 * Maps each action to up to two keys and one pad button, answers input queries through that table,
 * and turns it into text and back for the preferences. COUNT in a slot means unbound: the queries
 * skip it and the text shows a dash. load lays down the defaults before reading the stored rows,
 * so an action without a readable row keeps its default. Names are found by their position in the
 * lists, which ties the stored text to the enums.
 */
#include "ui/InputBindings.h"

#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace cg {

using platform::Key;
using platform::PadButton;

namespace {

// Indexed by enum value, so the order must follow the enum too; the check below notices a missing
// name but not two swapped ones. These words are also the stored format: after renaming one, rows
// saved under the old word no longer parse.
constexpr std::array<std::string_view, InputBindings::c_count> c_actionNames = {
    "MOVE_UP",     "MOVE_DOWN",  "MOVE_LEFT",   "MOVE_RIGHT", "ATTACK", "ATTACHED_SKILL", "FOCUS_UP",
    "FOCUS_DOWN",  "FOCUS_LEFT", "FOCUS_RIGHT", "FOCUS_NEXT", "PRESS",  "BACK"};
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::COUNT)> c_keyNames = {
    "W", "A", "S", "D", "J", "K", "ESCAPE", "SPACE", "RETURN", "UP", "DOWN", "LEFT", "RIGHT", "F3", "TAB", "SHIFT", "P"};
constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::COUNT)> c_buttonNames = {
    "SOUTH", "EAST", "WEST", "NORTH", "BACK", "START", "DPAD_UP", "DPAD_DOWN", "DPAD_LEFT", "DPAD_RIGHT"};
constexpr std::string_view c_none = "-";

// A name list shorter than its enum would leave empty names, and stored tables would then
// read back as other keys: every entry must be named.
template <std::size_t N>
constexpr bool allNamed(const std::array<std::string_view, N>& names) {
  for (std::string_view name : names) {
    if (name.empty()) return false;
  }
  return true;
}
static_assert(allNamed(c_actionNames) && allNamed(c_keyNames) && allNamed(c_buttonNames),
              "a binding name list misses an entry of its enum");

template <typename E, std::size_t N>
bool parseName(std::string_view text, const std::array<std::string_view, N>& names, E& out) {
  // The dash gives the value one past the last name, which is COUNT for keys and buttons. Unknown
  // text returns false and leaves `out` untouched.
  if (text == c_none) {
    out = static_cast<E>(N);
    return true;
  }
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) {
      out = static_cast<E>(i);
      return true;
    }
  }
  return false;
}

template <typename E, std::size_t N>
std::string_view nameOf(E value, const std::array<std::string_view, N>& names) {
  const auto i = static_cast<std::size_t>(value);
  return i < N ? names[i] : c_none;
}

/// The next piece of `text` up to `separator` (all of it when there is none); `text` keeps the rest.
std::string_view take(std::string_view& text, char separator) {
  const std::size_t at = text.find(separator);
  const std::string_view piece = text.substr(0, at);
  // Without a separator the piece was the whole text, and the emptied rest is what ends the loop
  // in fromText.
  text = at == std::string_view::npos ? std::string_view{} : text.substr(at + 1);
  return piece;
}

}  // namespace

std::string_view InputBindings::actionName(InputAction action) { return nameOf(action, c_actionNames); }
std::string_view InputBindings::keyName(Key key) { return nameOf(key, c_keyNames); }
std::string_view InputBindings::buttonName(PadButton button) { return nameOf(button, c_buttonNames); }

void InputBindings::restoreDefaults() {
  // SOUTH serves both ATTACK and PRESS, and EAST both ATTACHED_SKILL and BACK, so callers cannot
  // assume that a button belongs to one action.
  const auto set = [this](InputAction a, Key key, Key other, PadButton button) { m_table[index(a)] = {key, other, button}; };
  set(InputAction::MOVE_UP, Key::W, Key::COUNT, PadButton::COUNT);
  set(InputAction::MOVE_DOWN, Key::S, Key::COUNT, PadButton::COUNT);
  set(InputAction::MOVE_LEFT, Key::A, Key::COUNT, PadButton::COUNT);
  set(InputAction::MOVE_RIGHT, Key::D, Key::COUNT, PadButton::COUNT);
  set(InputAction::ATTACK, Key::J, Key::COUNT, PadButton::SOUTH);
  set(InputAction::ATTACHED_SKILL, Key::K, Key::COUNT, PadButton::EAST);
  set(InputAction::FOCUS_UP, Key::UP, Key::COUNT, PadButton::DPAD_UP);
  set(InputAction::FOCUS_DOWN, Key::DOWN, Key::COUNT, PadButton::DPAD_DOWN);
  set(InputAction::FOCUS_LEFT, Key::LEFT, Key::COUNT, PadButton::DPAD_LEFT);
  set(InputAction::FOCUS_RIGHT, Key::RIGHT, Key::COUNT, PadButton::DPAD_RIGHT);
  set(InputAction::FOCUS_NEXT, Key::TAB, Key::COUNT, PadButton::COUNT);
  set(InputAction::PRESS, Key::RETURN, Key::SPACE, PadButton::SOUTH);
  set(InputAction::BACK, Key::ESCAPE, Key::COUNT, PadButton::EAST);
}

bool InputBindings::isDefault() const {
  const InputBindings defaults;
  for (std::size_t i = 0; i < c_count; ++i) {
    const Binding& a = m_table[i];
    const Binding& b = defaults.m_table[i];
    if (a.key != b.key || a.otherKey != b.otherKey || a.button != b.button) return false;
  }
  return true;
}

void InputBindings::bindKey(InputAction action, Key key) {
  if (action == InputAction::COUNT) return;
  m_table[index(action)].key = key;
  // Rebinding replaces both keys: PRESS bound to J then answers to neither RETURN nor SPACE.
  m_table[index(action)].otherKey = Key::COUNT;
}

void InputBindings::bindButton(InputAction action, PadButton button) {
  if (action != InputAction::COUNT) m_table[index(action)].button = button;
}

bool InputBindings::keyHeld(const platform::Input& input, InputAction action) const {
  const Binding& b = binding(action);
  // The COUNT tests come first so that an unbound slot is never passed to the input as if it were
  // a key.
  return (b.key != Key::COUNT && input.keyHeld(b.key)) || (b.otherKey != Key::COUNT && input.keyHeld(b.otherKey));
}

bool InputBindings::held(const platform::Input& input, InputAction action) const {
  const Binding& b = binding(action);
  return keyHeld(input, action) || (b.button != PadButton::COUNT && input.padHeld(b.button));
}

bool InputBindings::pressed(const platform::Input& input, InputAction action) const {
  const Binding& b = binding(action);
  return (b.key != Key::COUNT && input.keyPressed(b.key)) ||
         (b.otherKey != Key::COUNT && input.keyPressed(b.otherKey)) ||
         (b.button != PadButton::COUNT && input.padPressed(b.button));
}

bool InputBindings::pressedWithShift(const platform::Input& input, InputAction action) const {
  const Binding& b = binding(action);
  // Asks about the keys alone; the action's pad button has no effect here.
  return (b.key != Key::COUNT && input.keyPressedWithShift(b.key)) ||
         (b.otherKey != Key::COUNT && input.keyPressedWithShift(b.otherKey));
}

// Writes a row for every action, unbound slots included, such as ATTACK=J,-,SOUTH, with semicolons
// between rows.
std::string InputBindings::toText() const {
  std::string out;
  for (std::size_t i = 0; i < c_count; ++i) {
    const Binding& b = m_table[i];
    if (!out.empty()) out += ';';
    out += c_actionNames[i];
    out += '=';
    out += keyName(b.key);
    out += ',';
    out += keyName(b.otherKey);
    out += ',';
    out += buttonName(b.button);
  }
  return out;
}

bool InputBindings::fromText(std::string_view text) {
  bool understood = true;
  while (!text.empty()) {
    std::string_view row = take(text, ';');
    const std::string_view name = take(row, '=');
    InputAction action = InputAction::COUNT;
    Binding b;
    // The row is parsed into a local Binding, so one that fails halfway changes nothing in the
    // table. ATTACK=K,-,WEST gives key K, no second key and WEST; ATTACK=K alone fails because the
    // second key reads as empty text. The COUNT test refuses a dash as the action name, which
    // parseName by itself accepts.
    const bool ok = parseName(name, c_actionNames, action) && action != InputAction::COUNT &&
                    parseName(take(row, ','), c_keyNames, b.key) && parseName(take(row, ','), c_keyNames, b.otherKey) &&
                    parseName(take(row, ','), c_buttonNames, b.button) && row.empty();
    if (ok) {
      m_table[index(action)] = b;
    } else {
      understood = false;
    }
  }
  return understood;
}

void InputBindings::load(const platform::PrefsStore& store) {
  restoreDefaults();
  if (!store.hasKey(c_prefsKey)) return;
  const std::string text = store.getString(c_prefsKey);
  if (!fromText(text)) {
    platform::log::error("the stored key bindings \"{0}\" are partly unreadable; the rest keep their defaults", text);
  }
}

void InputBindings::save(platform::PrefsStore& store) const {
  if (isDefault()) {
    // Without this removal, a custom table saved earlier would come back at the next load.
    if (store.hasKey(c_prefsKey)) store.deleteKey(c_prefsKey);
    return;
  }
  store.setString(c_prefsKey, toText());
}

}  // namespace cg
