/*
 * Shows and changes the input bindings through one small state machine held in m_capturing, where
 * COUNT means that no wait is running. A click reaches beginCapture(), tick() then looks for the
 * press, takeKey() or takePad() tries it on the table, and finish() ends the wait, reports the
 * outcome and saves. The table belongs to UIFocus and is looked up at each use, so the panel holds
 * no bindings of its own and redraws its captions with refresh() after a change. build() has to
 * run first, since it makes the lines that the rest works on.
 */
#include "ui/battle/KeyBindingPanel.h"

#include "config/MultiLanguage.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIFocus.h"

#include <algorithm>

namespace cg {

namespace {

using platform::Button;
using platform::Key;
using platform::PadButton;
using platform::SceneObject;

// Two columns of lines below the title.
constexpr int c_columns = 2;
constexpr float c_columnOffset = 440.0f;
constexpr float c_linePitch = 98.0f;
constexpr float c_linesTop = 175.0f;

/// The screens' actions come after the battle's in the table.
bool isScreenAction(InputAction action) { return action >= InputAction::FOCUS_UP; }

// Looks the text up before asking for it, so a name with no entry in the language table is shown
// as it is.
std::string localised(std::string_view prefix, std::string_view name) {
  std::string key(prefix);
  key += name;
  return MultiLanguage::Instance().findTexts(key) ? MultiLanguage::LC(key) : std::string(name);
}

std::string actionText(InputAction action) { return localised("KeyBinding_", InputBindings::actionName(action)); }

// COUNT stands for "no key" and is handled first, so keyName() is asked only about real keys.
std::string keyText(Key key) {
  return key == Key::COUNT ? MultiLanguage::LC("KeyBinding_None") : localised("Key_", InputBindings::keyName(key));
}

std::string padText(PadButton button) {
  return button == PadButton::COUNT ? MultiLanguage::LC("KeyBinding_None")
                                    : localised("Pad_", InputBindings::buttonName(button));
}

// The caption is a label on the button's first child. A null button, one without children or one
// whose first child has no label is left alone, so callers need not check.
void setCaption(Button* button, const std::string& text) {
  if (!button || button->gameObject().childCount() == 0) return;
  if (auto* label = button->gameObject().child(0)->getComponent<platform::TextLabel>()) label->setText(text);
}

// Null has two causes here: nothing lies at the path, or the object there lacks the component.
template <typename T>
T* part(SceneObject& root, std::string_view path) {
  SceneObject* object = root.find(path);
  return object ? object->getComponent<T>() : nullptr;
}

/// The first other action on `action`'s side whose binding `uses` the choice, or COUNT.
template <typename Uses>
InputAction rivalOf(const InputBindings& table, InputAction action, Uses uses) {
  for (std::size_t i = 0; i < InputBindings::c_count; ++i) {
    const auto o = static_cast<InputAction>(i);
    // Only holders on the same side count as rivals, so a battle action and a screen action may
    // share a key. The action itself is skipped, so choosing its present key again is no conflict.
    if (o != action && isScreenAction(o) == isScreenAction(action) && uses(table.binding(o))) return o;
  }
  return InputAction::COUNT;
}

// Null while there is no UIFocus. Each caller handles that: refresh() shows the defaults, and
// save() and the assign methods change nothing.
InputBindings* bindings() { return UIFocus::Instance() ? &UIFocus::Instance()->bindings() : nullptr; }

void save() {
  if (const InputBindings* table = bindings()) table->save(platform::PrefsStore::shared());
}

}  // namespace

bool KeyBindingPanel::build(SceneObject& panel, platform::Scene& scene, std::function<void()> onClose) {
  SceneObject* rows = panel.find("Rows");
  m_message = platform::Ref<platform::TextLabel>(part<platform::TextLabel>(panel, "Message"));
  m_btnRestore = platform::Ref<Button>(part<Button>(panel, "BtnRestore"));
  m_btnBack = platform::Ref<Button>(part<Button>(panel, "BtnBack"));
  // These parts are checked before the first line is made, so a failure here leaves no lines and
  // no listeners behind.
  if (!rows || !m_message.get() || !m_btnRestore.get() || !m_btnBack.get()) {
    platform::log::error("KeyBindingPanel: the panel \"{0}\" lacks Rows, Message, BtnRestore or BtnBack", panel.name());
    return false;
  }
  // Lines are added in the order of the action values, so an action's value is also its index in
  // m_lines. keyButton() and padButton() depend on this.
  for (std::size_t i = 0; i < InputBindings::c_count; ++i) {
    const auto action = static_cast<InputAction>(i);
    SceneObject* line = platform::TemplateLibrary::shared().instantiate(c_rowTemplate, rows, scene);
    if (!line) return false;  // the library has said why
    line->setName(std::string(InputBindings::actionName(action)));
    // The label's authored text is its localisation key.
    if (auto* label = part<platform::TextLabel>(*line, "Label")) {
      label->setText("KeyBinding_" + std::string(InputBindings::actionName(action)));
    }
    if (auto* layout = line->getComponent<platform::RectLayout>()) {
      const float column = static_cast<float>(static_cast<int>(i) % c_columns) * 2.0f - 1.0f;
      const auto row = static_cast<float>(static_cast<int>(i) / c_columns);
      layout->setAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
      layout->setAnchoredPosition({column * c_columnOffset, -(c_linesTop + row * c_linePitch)});
    }
    // A line without one of its buttons is still added, with an empty reference and no listener
    // for it, so the indices stay in step with the actions.
    Line built{action, platform::Ref<Button>(part<Button>(*line, "BtnKey")),
               platform::Ref<Button>(part<Button>(*line, "BtnPad"))};
    if (Button* key = built.key.get()) m_tokens.push_back(key->addClickListener([this, action] { onLineClick(action, false); }));
    if (Button* pad = built.pad.get()) m_tokens.push_back(pad->addClickListener([this, action] { onLineClick(action, true); }));
    m_lines.push_back(built);
  }
  m_tokens.push_back(m_btnRestore->addClickListener([this] { restoreDefaults(); }));
  // The wait is ended before onClose runs, so the panel is not left capturing once it is closed.
  m_tokens.push_back(m_btnBack->addClickListener([this, onClose = std::move(onClose)] {
    cancelCapture();
    onClose();
  }));
  return true;
}

// Clears the wait directly instead of through cancelCapture(), so a reopened panel shows the hint
// and not the cancelled message.
void KeyBindingPanel::reset() {
  m_capturing = InputAction::COUNT;
  m_bFocusFirst = true;
  setMessage(MultiLanguage::LC("KeyBinding_Hint"));
  refresh();
}

void KeyBindingPanel::refresh() {
  const InputBindings* table = bindings();
  const InputBindings defaults;
  for (const Line& line : m_lines) {
    const InputBindings::Binding& b = (table ? *table : defaults).binding(line.action);
    std::string keys = keyText(b.key);
    if (b.otherKey != Key::COUNT) keys += " / " + keyText(b.otherKey);
    // Only the awaited button of the waiting line shows the waiting text; the line's other button
    // keeps its binding, which m_bPad decides.
    const bool waiting = line.action == m_capturing;
    setCaption(line.key.get(), waiting && !m_bPad ? MultiLanguage::LC("KeyBinding_Waiting") : keys);
    setCaption(line.pad.get(), waiting && m_bPad ? MultiLanguage::LC("KeyBinding_Waiting") : padText(b.button));
  }
}

void KeyBindingPanel::onLineClick(InputAction action, bool bPad) {
  // A press during a wait that came from a key or pad button (Enter, the south button)
  // is the wait's to take; a pointer's click on another line moves the wait there.
  const platform::Input* input = platform::Input::current();
  // Without a current input the cause of the click can't be told, so a running wait is left as it
  // is.
  if (capturing() && (!input || anyPressed(*input))) return;
  beginCapture(action, bPad);
}

// May be called during a wait, which then moves to the new action. COUNT is turned away because
// storing it would mean "not waiting".
void KeyBindingPanel::beginCapture(InputAction action, bool bPad) {
  if (action == InputAction::COUNT) return;
  m_capturing = action;
  m_bPad = bPad;
  // The Enter that clicked the line still counts as pressed in this frame. Without the flag,
  // tick() could bind Enter at once.
  m_bFresh = true;
  setMessage(platform::log::formatRuntime(MultiLanguage::LC(bPad ? "KeyBinding_CapturePad" : "KeyBinding_CaptureKey"),
                                          actionText(action)));
  refresh();
}

void KeyBindingPanel::cancelCapture() {
  if (!capturing()) return;
  // Has to come before m_capturing is cleared, because it finds the waiting button through it.
  keepFocusOnWait();
  m_capturing = InputAction::COUNT;
  setMessage(MultiLanguage::LC("KeyBinding_Cancelled"));
  refresh();
}

void KeyBindingPanel::restoreDefaults() {
  if (InputBindings* table = bindings()) table->restoreDefaults();
  // Stored at once, like a single change. A running wait ends here too, with the restored message
  // in place of the cancelled one.
  save();
  m_capturing = InputAction::COUNT;
  setMessage(MultiLanguage::LC("KeyBinding_Restored"));
  refresh();
}

bool KeyBindingPanel::anyPressed(const platform::Input& input) {
  for (std::size_t k = 0; k < static_cast<std::size_t>(Key::COUNT); ++k) {
    if (input.keyPressed(static_cast<Key>(k))) return true;
  }
  for (std::size_t b = 0; b < static_cast<std::size_t>(PadButton::COUNT); ++b) {
    if (input.padPressed(static_cast<PadButton>(b))) return true;
  }
  return false;
}

void KeyBindingPanel::tick(const platform::Input& input) {
  if (m_bFocusFirst) {
    // The focus takes the panel's buttons a frame after it opens; it starts on the first line.
    UIFocus* focus = UIFocus::Instance();
    Button* first = keyButton(InputAction::MOVE_UP);
    // Tried again each frame until the focus accepts the button. With no UIFocus or no first line
    // there is nothing to wait for, and the request is dropped.
    if (!focus || !first || focus->focus(*first)) m_bFocusFirst = false;
  }
  if (!capturing()) return;
  // Runs before the fresh-frame return, so the waiting button has the focus from the wait's first
  // tick.
  keepFocusOnWait();
  if (m_bFresh) {
    m_bFresh = false;
    return;
  }
  // Tested ahead of both kinds of wait, so Esc also cancels a wait for a pad button.
  if (input.keyPressed(Key::ESCAPE)) {
    cancelCapture();
    return;
  }
  if (m_bPad) {
    // One press is taken per wait: if several buttons go down in the same frame, the one with the
    // lowest value wins.
    for (std::size_t b = 0; b < static_cast<std::size_t>(PadButton::COUNT); ++b) {
      if (input.padPressed(static_cast<PadButton>(b))) return takePad(static_cast<PadButton>(b));
    }
    // Keys other than Esc are ignored while a pad button is awaited.
    return;
  }
  for (std::size_t k = 0; k < static_cast<std::size_t>(Key::COUNT); ++k) {
    if (input.keyPressed(static_cast<Key>(k))) return takeKey(static_cast<Key>(k));
  }
  // A pad in the hand while a key is awaited: its press gives up the wait, as Esc does.
  for (std::size_t b = 0; b < static_cast<std::size_t>(PadButton::COUNT); ++b) {
    if (input.padPressed(static_cast<PadButton>(b))) return cancelCapture();
  }
}

void KeyBindingPanel::takeKey(Key key) {
  // Returns without finish(), so the wait goes on. Esc doesn't get this far from tick(), which
  // cancels on it first.
  if (std::find(c_reservedKeys.begin(), c_reservedKeys.end(), key) != c_reservedKeys.end()) {
    // Still waiting: the player may press another key.
    setMessage(platform::log::formatRuntime(MultiLanguage::LC("KeyBinding_Reserved"), keyText(key)));
    return;
  }
  InputAction other = InputAction::COUNT;
  const Outcome outcome = assignKey(m_capturing, key, other);
  finish(outcome, keyText(key), other);
}

void KeyBindingPanel::takePad(PadButton button) {
  InputAction other = InputAction::COUNT;
  const Outcome outcome = assignPad(m_capturing, button, other);
  finish(outcome, padText(button), other);
}

KeyBindingPanel::Outcome KeyBindingPanel::assignKey(InputAction action, Key key, InputAction& other) {
  InputBindings* table = bindings();
  if (!table) return Outcome::SET;
  other = rivalOf(*table, action, [key](const InputBindings::Binding& b) { return b.key == key || b.otherKey == key; });
  if (other != InputAction::COUNT) {
    // The other action keeps a key: its other one if it has two, else the one given up.
    const InputBindings::Binding b = table->binding(other);
    // If the changed action has J and the other has K and L, choosing K leaves the other with L.
    // If the other had only K, it gets J. The old key is read here, before the last bindKey()
    // replaces it.
    const Key kept = b.otherKey == key ? b.key : b.otherKey != Key::COUNT ? b.otherKey : table->binding(action).key;
    // Returned before either bindKey(), so a refused choice leaves the table untouched.
    if (kept == Key::COUNT) return Outcome::TAKEN;
    table->bindKey(other, kept);
  }
  table->bindKey(action, key);
  return other == InputAction::COUNT ? Outcome::SET : Outcome::SWAPPED;
}

// A binding has a single pad button, so this is a plain exchange: the other action gets the button
// the changed one had. With none to give, it returns before anything is written.
KeyBindingPanel::Outcome KeyBindingPanel::assignPad(InputAction action, PadButton button, InputAction& other) {
  InputBindings* table = bindings();
  if (!table) return Outcome::SET;
  other = rivalOf(*table, action, [button](const InputBindings::Binding& b) { return b.button == button; });
  if (other != InputAction::COUNT) {
    const PadButton given = table->binding(action).button;
    if (given == PadButton::COUNT) return Outcome::TAKEN;
    table->bindButton(other, given);
  }
  table->bindButton(action, button);
  return other == InputAction::COUNT ? Outcome::SET : Outcome::SWAPPED;
}

void KeyBindingPanel::finish(Outcome outcome, std::string_view what, InputAction other) {
  // Copied because m_capturing is cleared before the messages need the action. The focus call
  // comes before the clearing for the same reason.
  const InputAction action = m_capturing;
  keepFocusOnWait();
  m_capturing = InputAction::COUNT;
  switch (outcome) {
    case Outcome::SET:
      setMessage(MultiLanguage::LC("KeyBinding_Saved"));
      break;
    case Outcome::SWAPPED:
      setMessage(platform::log::formatRuntime(MultiLanguage::LC("KeyBinding_Swapped"), actionText(action),
                                              actionText(other)));
      break;
    case Outcome::TAKEN:
      setMessage(platform::log::formatRuntime(MultiLanguage::LC("KeyBinding_Taken"), what, actionText(other)));
      break;
  }
  // A refusal changed nothing, so there is nothing to store; the wait is over all the same.
  if (outcome != Outcome::TAKEN) save();
  refresh();
}

void KeyBindingPanel::keepFocusOnWait() const {
  UIFocus* focus = UIFocus::Instance();
  if (!focus || !capturing()) return;
  Button* waiting = m_bPad ? padButton(m_capturing) : keyButton(m_capturing);
  // The focus is moved only when it is elsewhere, so a steady wait doesn't set it again every
  // frame.
  if (waiting && focus->focused() != waiting) focus->focus(*waiting);
}

// Null for an action beyond the built lines, and for every action before build().
platform::Button* KeyBindingPanel::keyButton(InputAction action) const {
  const auto i = static_cast<std::size_t>(action);
  return i < m_lines.size() ? m_lines[i].key.get() : nullptr;
}

platform::Button* KeyBindingPanel::padButton(InputAction action) const {
  const auto i = static_cast<std::size_t>(action);
  return i < m_lines.size() ? m_lines[i].pad.get() : nullptr;
}

std::string KeyBindingPanel::message() const { return m_message.get() ? m_message->text() : std::string(); }

void KeyBindingPanel::setMessage(const std::string& text) {
  if (platform::TextLabel* label = m_message.get()) label->setText(text);
}

}  // namespace cg
