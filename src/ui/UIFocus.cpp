/*
 * Keeps one button focused and turns key and pad input into moves, presses and back actions. Each
 * tick first rebuilds the list of usable buttons, then repairs the focus if its button is not in
 * that list, reads input, and finally places the outline. m_buttons and m_rects run in parallel,
 * so an index from one, or from FocusNavigator, fits the other. The focused button and the screens
 * are held as Refs across frames, while the raw button pointers are meant for the current tick.
 */
#include "ui/UIFocus.h"

#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "ui/UIBevBase.h"
#include "ui/UIMgr.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <limits>

namespace cg {

using platform::Button;
using platform::Input;
using platform::Key;
using platform::RectLayout;
using platform::SceneObject;
using platform::UIRect;

namespace {

constexpr float c_thickness = 8.0f;  // canvas units
constexpr float c_margin = 10.0f;
constexpr glm::vec4 c_frameColor{1.0f, 0.84f, 0.2f, 1.0f};

/// The object's rectangle in canvas space (the box around it when it is turned or scaled).
UIRect canvasRect(const SceneObject& object) {
  const platform::UIPlacement p = RectLayout::placementOf(object);
  // Starts inside out, so the first corner sets both min and max.
  UIRect out{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
  for (const glm::vec2 corner : {p.rect.min, p.rect.max, glm::vec2(p.rect.min.x, p.rect.max.y),
                                 glm::vec2(p.rect.max.x, p.rect.min.y)}) {
    const glm::vec2 c = glm::vec2(p.toCanvas * glm::vec3(corner, 1.0f));
    out.min = glm::min(out.min, c);
    out.max = glm::max(out.max, c);
  }
  return out;
}

// Rectangles that merely share an edge do not overlap.
bool overlaps(const UIRect& a, const UIRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

void addEdge(SceneObject& frame, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
             glm::vec2 size) {
  SceneObject* edge = frame.createChild(name);
  auto* rect = edge->addComponent<RectLayout>();
  rect->setAnchors(anchorMin, anchorMax);
  rect->setPivot(pivot);
  rect->setSizeDelta(size);
  rect->setAnchoredPosition(glm::vec2(0.0f));
  auto* image = edge->addComponent<platform::Image>();
  image->setColor(c_frameColor);
  // The outline lies over the buttons, so it must not catch their pointer events.
  image->setRaycastTarget(false);
}

}  // namespace

void UIFocus::onCreate() {
  publishInstance();
  m_bindings.load(platform::PrefsStore::shared());
  // The last child of the UI root draws over every screen.
  SceneObject* frame = gameObject().createChild("FocusFrame");
  auto* rect = frame->addComponent<RectLayout>();
  // Anchors and pivot at the bottom-left corner let placeFrame use canvas coordinates directly as
  // the anchored position.
  rect->setAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
  rect->setPivot(glm::vec2(0.0f));
  // Each strip stretches along its side and has a fixed thickness. Its pivot keeps it inside the
  // frame, so a margin of 10 less a thickness of 8 leaves 2 units between strip and button.
  addEdge(*frame, "Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, c_thickness});
  addEdge(*frame, "Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, c_thickness});
  addEdge(*frame, "Left", {0, 0}, {0, 1}, {0, 0.5f}, {c_thickness, 0});
  addEdge(*frame, "Right", {1, 0}, {1, 1}, {1, 0.5f}, {c_thickness, 0});
  frame->setActive(false);
  m_frame = frame->ref();
}

UIBevBase* UIFocus::focusScreen() const {
  SceneObject* screen = m_screen.get();
  return screen && screen->activeInHierarchy() ? screen->getComponent<UIBevBase>() : nullptr;
}

void UIFocus::collect() {
  m_buttons.clear();
  m_rects.clear();
  m_screen = platform::Ref<SceneObject>();
  const UIMgr* ui = UIMgr::Instance();
  const platform::Canvas* canvas = gameObject().getComponent<platform::Canvas>();
  if (!ui || !canvas) return;
  const UIRect visible{glm::vec2(0.0f), canvas->size()};
  const auto& screens = ui->screens();
  // Runs backwards because the last registered screen is on top. A shown screen with no usable
  // button is passed over, so the focus can fall to one beneath it.
  for (std::size_t i = screens.size(); i-- > 0;) {
    SceneObject* screen = screens[i].get();
    if (!screen || !screen->activeInHierarchy()) continue;
    m_scratch.clear();
    screen->getComponentsInChildren(m_scratch);
    for (Button* button : m_scratch) {
      if (!button->isActiveAndEnabled() || !button->interactable() || !button->gameObject().getComponent<RectLayout>()) {
        continue;
      }
      const UIRect rect = canvasRect(button->gameObject());
      // Both lists grow together, past this test, to keep their indices matched.
      if (rect.size().x <= 0.0f || rect.size().y <= 0.0f || !overlaps(rect, visible)) continue;
      m_buttons.push_back(button);
      m_rects.push_back(rect);
    }
    if (!m_buttons.empty()) {
      m_screen = screen->ref();
      return;
    }
  }
}

std::size_t UIFocus::indexOfFocused() const {
  const Button* focused = m_focused.get();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_buttons[i] == focused) return i;
  }
  // The list size means "not found". An empty focus also ends here, since the list holds no null.
  return m_buttons.size();
}

bool UIFocus::focus(Button& button) {
  for (Button* b : m_buttons) {
    if (b != &button) continue;
    m_focused = platform::Ref<Button>(b);
    remember();
    return true;
  }
  return false;
}

void UIFocus::remember() {
  SceneObject* screen = m_screen.get();
  if (!screen) return;
  // Forgets screens whose objects are gone, so the list does not grow with them.
  std::erase_if(m_lastFocus, [](const auto& entry) { return !entry.first.get(); });
  for (auto& entry : m_lastFocus) {
    if (entry.first.get() == screen) {
      entry.second = m_focused;
      return;
    }
  }
  m_lastFocus.emplace_back(m_screen, m_focused);
}

void UIFocus::move(FocusMove direction) {
  const std::size_t from = indexOfFocused();
  if (from >= m_buttons.size()) return;
  m_focused = platform::Ref<Button>(m_buttons[FocusNavigator::move(m_rects, from, direction)]);
  remember();
}

void UIFocus::press() {
  if (Button* button = m_focused.get(); button && button->isActiveAndEnabled()) button->click();
}

void UIFocus::back() {
  if (!focusScreen()) return;
  // The gate is kept in a local so that the one that allowed the back action is also told of its
  // end, even if onBack changes the gate.
  FocusGate* gate = s_gate;
  if (gate && !gate->backBegins()) return;
  goBack();
  if (gate) gate->backEnds();
}

bool UIFocus::goBack() {
  UIBevBase* screen = focusScreen();
  // The screen's answer is dropped: the result tells whether there was a focus screen, not whether
  // it did anything.
  if (screen) screen->onBack();
  return screen != nullptr;
}

void UIFocus::readInput(const Input& input) {
  const auto pressed = [this, &input](InputAction action) { return m_bindings.pressed(input, action); };
  bool used = false;
  const auto go = [this, &used](FocusMove direction) {
    used = true;
    move(direction);
  };
  // Directions pressed in the same frame are applied one after another, so up and left together
  // make two moves.
  if (pressed(InputAction::FOCUS_UP)) go(FocusMove::UP);
  if (pressed(InputAction::FOCUS_DOWN)) go(FocusMove::DOWN);
  if (pressed(InputAction::FOCUS_LEFT)) go(FocusMove::LEFT);
  if (pressed(InputAction::FOCUS_RIGHT)) go(FocusMove::RIGHT);
  if (pressed(InputAction::FOCUS_NEXT)) {
    // The second test covers Shift that was down when the key was struck but is already released
    // by now.
    const bool shifted = input.keyHeld(Key::SHIFT) || m_bindings.pressedWithShift(input, InputAction::FOCUS_NEXT);
    go(shifted ? FocusMove::PREVIOUS : FocusMove::NEXT);
  }
  const bool doPress = pressed(InputAction::PRESS);
  const bool doBack = pressed(InputAction::BACK);
  used = used || doPress || doBack;
  // Once set, the flag stays set, so the outline remains available after the first key or pad use.
  if (used) m_bShown = true;
  // A screen in its first frame as the focus screen was brought up by this very frame's
  // input (or a routine): the key that opened it does not act on it too.
  if (m_screen.get() != m_lastScreen.get()) return;
  // A press wins when both arrive in one frame.
  if (doPress) {
    press();
  } else if (doBack) {
    back();
  }
}

void UIFocus::onFrameTick(float) {
  if (FocusGate* gate = s_gate) gate->focusTickBegins();
  tick();
  // The gate is read again because the tick can run click and back code that replaces or clears
  // it.
  if (FocusGate* gate = s_gate) gate->focusTickEnds();
}

void UIFocus::tick() {
  collect();
  SceneObject* screen = m_screen.get();
  if (screen && indexOfFocused() >= m_buttons.size()) {
    // The screen is new, or the focused button went away: the screen's remembered
    // button, else its own choice, else the button nearest the old place (a button that
    // replaces another in the same spot), else the first.
    Button* pick = nullptr;
    const bool sameScreen = screen == m_lastScreen.get();
    for (const auto& [s, button] : m_lastFocus) {
      // On the same screen the remembered button is the one just lost, so it is skipped in favour
      // of the nearest.
      if (!sameScreen && s.get() == screen) pick = button.get();
    }
    // The remembered button may since have been hidden or disabled.
    if (!pick || std::find(m_buttons.begin(), m_buttons.end(), pick) == m_buttons.end()) pick = nullptr;
    if (!pick && !sameScreen) {
      Button* preferred = screen->getComponent<UIBevBase>()->defaultFocus();
      // A screen without a preference returns null, which is not in the list and falls through to
      // the next choice.
      if (std::find(m_buttons.begin(), m_buttons.end(), preferred) != m_buttons.end()) pick = preferred;
    }
    if (!pick && sameScreen && m_focusRect.size().x > 0.0f) {
      float best = std::numeric_limits<float>::max();
      for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const glm::vec2 d = m_rects[i].center() - m_focusRect.center();
        // Squared distances are enough to compare. From an old centre of (100, 100), a button at
        // (100, 140) scores 1600 and beats one at (160, 100) with 3600; a tie keeps the earlier
        // button.
        if (d.x * d.x + d.y * d.y < best) {
          best = d.x * d.x + d.y * d.y;
          pick = m_buttons[i];
        }
      }
    }
    // The list is not empty here, as collect sets m_screen only after finding a button.
    if (!pick) pick = m_buttons[FocusNavigator::first(m_rects)];
    m_focused = platform::Ref<Button>(pick);
    remember();
  }
  // Only the current focus is cleared; m_lastFocus still knows each screen's button for its
  // return.
  if (!screen) m_focused = platform::Ref<Button>();
  const Input* input = Input::current();
  if (input && !input->isTouch()) m_bShown = true;
  if (input && screen) readInput(*input);
  // Must follow readInput, which compares the two to spot a screen's first frame.
  m_lastScreen = m_screen;
  placeFrame();
}

void UIFocus::placeFrame() {
  SceneObject* frame = m_frame.get();
  if (!frame) return;
  const std::size_t i = indexOfFocused();
  // Asked again because a press or back in this tick may have hidden the button since collect ran.
  const bool show = m_bShown && i < m_buttons.size() && m_buttons[i]->isActiveAndEnabled();
  if (show) {
    // The focus may have moved during this tick; the rectangle is this frame's.
    m_focusRect = canvasRect(m_buttons[i]->gameObject());
    auto* rect = frame->getComponent<RectLayout>();
    // A button at (100, 50) of size 200 by 80 gets a frame at (90, 40) of size 220 by 100.
    rect->setAnchoredPosition(m_focusRect.min - glm::vec2(c_margin));
    rect->setSizeDelta(m_focusRect.size() + glm::vec2(2.0f * c_margin));
  }
  if (frame->activeSelf() != show) frame->setActive(show);
}

}  // namespace cg
