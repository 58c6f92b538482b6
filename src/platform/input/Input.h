#pragma once
// Input at the start of every frame: the keyboard (held keys and this frame's press and
// release edges), the pointer (mouse and fingers, handed to the UI), window focus and
// the window's close button. SDL events and injected events (tests, autoplay) go through
// one queue and are applied in order at the start of the next frame, so both take the
// same path. Injected positions are screen pixels, origin bottom-left.
//
// The platform kind is DESKTOP (keyboard play; the mouse is pointer -1 and hovers) or
// TOUCH (--touch: the phone controls; the mouse acts as finger 0).
// F11 and Alt+Enter toggle fullscreen in a window (the Enter of Alt+Enter is no key
// press). A phone's back action arrives as ESCAPE; a window minimised or hidden counts as
// losing focus. Window positions reach the UI through the window's canvas fit (CanvasFit), so
// clicks land on what is drawn under them after a resize or on a high-density display.
//
// Gamepads (SDL game controllers) are opened as they are plugged in and closed as they
// are pulled out, at any time; their buttons and left stick read as one pad. Pulling a
// pad out lets go of everything it held. SDL's event queue is read with a window, or
// whenever SDL's event subsystem is running (tests push events into it).

#include "platform/scene/HookList.h"
#include "platform/ui/PointerEvent.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <vector>

union SDL_Event;

namespace cg::platform {

class Engine;
class SdlRenderDevice;
class UISystem;

enum class Key { W, A, S, D, J, K, ESCAPE, SPACE, RETURN, UP, DOWN, LEFT, RIGHT, F3, TAB, SHIFT, P, COUNT };
/// Gamepad buttons by position: SOUTH is the bottom face button (A on most pads).
enum class PadButton { SOUTH, EAST, WEST, NORTH, BACK, START, DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT, COUNT };
enum class PlatformKind { DESKTOP, TOUCH };

class Input {
 public:
  /// `ui` receives pointer events (none: they are dropped); `window` is the window back
  /// end to poll SDL events from (none: only injected events arrive, as when headless).
  Input(Engine& engine, UISystem* ui, PlatformKind kind, SdlRenderDevice* window = nullptr);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  /// The input of this process (the last one made and not yet destroyed), or none.
  static Input* current() { return s_current; }

  PlatformKind platformKind() const { return m_kind; }
  bool isTouch() const { return m_kind == PlatformKind::TOUCH; }

  bool keyHeld(Key key) const { return m_held[index(key)]; }
  /// Went down during this frame's input step.
  bool keyPressed(Key key) const { return m_pressed[index(key)]; }
  /// Went up during this frame's input step.
  bool keyReleased(Key key) const { return m_released[index(key)]; }
  /// Went down during this frame's input step while Shift was held, even when Shift was
  /// let go again within the same step (a quick Shift+Tab).
  bool keyPressedWithShift(Key key) const { return m_pressedShifted[index(key)]; }

  bool padHeld(PadButton button) const { return m_padHeld[padIndex(button)]; }
  /// Went down during this frame's input step.
  bool padPressed(PadButton button) const { return m_padPressed[padIndex(button)]; }
  /// The left stick, each axis in [-1, 1], x right and y up; (0, 0) at rest or with no pad.
  glm::vec2 padStick() const { return m_padStick; }
  /// Gamepads open now.
  std::size_t padCount() const { return m_pads.size(); }

  bool hasFocus() const { return m_bFocus; }
  /// Focus was lost during this frame's input step (held keys were released then).
  bool focusLost() const { return m_bFocusLost; }
  /// Runs with the new focus state whenever it changes.
  HookList<bool>& focusHooks() { return m_focusHooks; }
  /// The window was closed (or a quit was injected): the runner stops.
  bool quitRequested() const { return m_bQuit; }

  // Injection; applied at the start of the next frame, in order.
  void injectKey(Key key, bool down);
  void injectPointerDown(glm::vec2 screen, int pointerId = kMousePointer);
  void injectPointerMove(glm::vec2 screen, int pointerId = kMousePointer);
  void injectPointerUp(glm::vec2 screen, int pointerId = kMousePointer);
  void injectPadButton(PadButton button, bool down);
  /// `axis` 0 is the left stick's x (right positive), 1 its y (up positive).
  void injectPadAxis(int axis, float value);
  /// Every pad lets go of its buttons and its stick returns to rest.
  void injectPadRelease();
  void injectFocus(bool focused);
  void injectQuit();

  /// The key (an SDL scancode, with SDL's modifier bits) toggles fullscreen.
  static bool isFullscreenToggle(int scancode, unsigned modifiers);
  /// Translates one SDL event into the queue.
  void queueSdlEvent(const SDL_Event& event);
  /// The frame-start step: clears edges, polls SDL, applies the queue.
  void processFrame();

 private:
  enum class EventType {
    KEY,
    POINTER_DOWN,
    POINTER_MOVE,
    POINTER_UP,
    POINTER_CANCEL,
    FOCUS,
    QUIT,
    FULLSCREEN,
    PAD_BUTTON,
    PAD_AXIS,
    PAD_RELEASE
  };
  struct Event {
    EventType type;
    Key key = Key::COUNT;
    bool flag = false;
    glm::vec2 position{0.0f};
    int pointer = kMousePointer;
    PadButton pad = PadButton::COUNT;
  };
  static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
  static std::size_t padIndex(PadButton button) { return static_cast<std::size_t>(button); }
  void setPadButton(PadButton button, bool down);
  void openPad(int deviceIndex);
  void closePad(std::int32_t instanceId);
  void closeAllPads();
  void apply(const Event& event);
  void setKey(Key key, bool down);
  glm::vec2 windowToScreen(float x, float y) const;
  int fingerPointer(std::int64_t fingerId, bool release);

  Engine& m_engine;
  UISystem* m_ui;
  PlatformKind m_kind;
  SdlRenderDevice* m_window;
  HookList<>::Token m_frameHook;
  HookList<bool> m_focusHooks;
  std::vector<Event> m_queue;
  std::vector<Event> m_applying;
  std::array<bool, static_cast<std::size_t>(Key::COUNT)> m_held{};
  std::array<bool, static_cast<std::size_t>(Key::COUNT)> m_pressed{};
  std::array<bool, static_cast<std::size_t>(Key::COUNT)> m_released{};
  std::array<bool, static_cast<std::size_t>(Key::COUNT)> m_pressedShifted{};
  std::vector<std::pair<std::int64_t, int>> m_fingers;  // SDL finger id -> pointer id
  std::array<bool, static_cast<std::size_t>(PadButton::COUNT)> m_padHeld{};
  std::array<bool, static_cast<std::size_t>(PadButton::COUNT)> m_padPressed{};
  glm::vec2 m_padStick{0.0f};
  std::vector<void*> m_pads;  // SDL_GameController handles
  bool m_bPadSubsystem = false;
  bool m_bFocus = true;
  bool m_bFocusLost = false;
  bool m_bQuit = false;
  Input* m_previous = nullptr;
  static inline Input* s_current = nullptr;
};

}  // namespace cg::platform
