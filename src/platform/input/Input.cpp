/*
 * Turns SDL events and injected ones into the key, pad, focus and pointer state of one frame.
 * queueSdlEvent translates and appends to m_queue; processFrame, hooked to the frame start, swaps
 * that queue out and hands the events to apply in order. Keys and buttons change only through
 * setKey and setPadButton, which also record the edges that last until the next processFrame. Pad
 * handles and finger ids are the exception: they are updated while translating, before the
 * matching events are applied.
 */
#include "platform/input/Input.h"

#include "platform/log/Log.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UISystem.h"

#include <SDL.h>

namespace cg::platform {
namespace {

// Goes by scancode, the key's place on the keyboard, so the W, A, S, D block stays put on other
// layouts. A key without a mapping gives COUNT, which injectKey drops.
Key keyOf(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_J:
      return Key::J;
    case SDL_SCANCODE_K:
      return Key::K;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return Key::ESCAPE;
    case SDL_SCANCODE_P:
      return Key::P;
    case SDL_SCANCODE_SPACE:
      return Key::SPACE;
    case SDL_SCANCODE_RETURN:
      return Key::RETURN;
    case SDL_SCANCODE_UP:
      return Key::UP;
    case SDL_SCANCODE_DOWN:
      return Key::DOWN;
    case SDL_SCANCODE_LEFT:
      return Key::LEFT;
    case SDL_SCANCODE_RIGHT:
      return Key::RIGHT;
    case SDL_SCANCODE_F3:
      return Key::F3;
    case SDL_SCANCODE_TAB:
      return Key::TAB;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return Key::SHIFT;
    default:
      return Key::COUNT;
  }
}

// Buttons without a mapping, such as the shoulders and stick clicks, give COUNT, which
// injectPadButton drops.
PadButton padButtonOf(std::uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::SOUTH;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::EAST;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::WEST;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::NORTH;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::BACK;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::START;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DPAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DPAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DPAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DPAD_RIGHT;
    default:
      return PadButton::COUNT;
  }
}

/// An SDL axis value (-32768..32767) as -1..1.
float axisValue(std::int16_t value) { return value < 0 ? static_cast<float>(value) / 32768.0f : static_cast<float>(value) / 32767.0f; }

}  // namespace

// KMOD_ALT covers the left and right Alt bits, so either one works with the main or the keypad
// Enter. F11 toggles whatever the modifiers are.
bool Input::isFullscreenToggle(int scancode, unsigned modifiers) {
  const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
  return scancode == SDL_SCANCODE_F11 || (enter && (modifiers & KMOD_ALT) != 0);
}

// m_previous takes the earlier current input before the body replaces it, so nested inputs form a
// chain that the destructor steps back through. They are to be destroyed newest first.
Input::Input(Engine& engine, UISystem* ui, PlatformKind kind, SdlRenderDevice* window)
    : m_engine(engine), m_ui(ui), m_kind(kind), m_window(window), m_previous(s_current) {
  s_current = this;
  // Before everything else of the frame: input events come first.
  m_frameHook = engine.frameStartHooks().add([this] { processFrame(); }, -1000);
  if (m_window) {
    // Pads already plugged in arrive as device-added events once the subsystem is up.
    m_bPadSubsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // A failure here is not fatal: keyboard and pointer still work, and the false flag makes the
    // destructor skip the matching SDL_QuitSubSystem.
    if (!m_bPadSubsystem) log::info("gamepads are unavailable: {0}", SDL_GetError());
  }
}

Input::~Input() {
  // The hook's lambda holds this, so it goes first. The pads are then closed while their SDL
  // subsystem is still up.
  m_frameHook.reset();
  closeAllPads();
  if (m_bPadSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (s_current == this) s_current = m_previous;
}

void Input::injectKey(Key key, bool down) {
  // COUNT is also the size of the key arrays, so letting it through would make setKey write one
  // past their end.
  if (key == Key::COUNT) return;
  m_queue.push_back(Event{EventType::KEY, key, down});
}

void Input::injectPointerDown(glm::vec2 screen, int pointerId) {
  // Key::COUNT and false only fill the fields before position and pointer; apply reads neither for
  // pointer events.
  m_queue.push_back(Event{EventType::POINTER_DOWN, Key::COUNT, false, screen, pointerId});
}

void Input::injectPointerMove(glm::vec2 screen, int pointerId) {
  m_queue.push_back(Event{EventType::POINTER_MOVE, Key::COUNT, false, screen, pointerId});
}

void Input::injectPointerUp(glm::vec2 screen, int pointerId) {
  m_queue.push_back(Event{EventType::POINTER_UP, Key::COUNT, false, screen, pointerId});
}

void Input::injectPadButton(PadButton button, bool down) {
  if (button == PadButton::COUNT) return;
  Event event{EventType::PAD_BUTTON, Key::COUNT, down};
  event.pad = button;
  m_queue.push_back(event);
}

// The axis number travels in position.x and the value in position.y: axis 1 at 0.8 is queued as
// (1, 0.8) and ends up in m_padStick[1]. Range is not checked here; apply clamps it.
void Input::injectPadAxis(int axis, float value) {
  if (axis != 0 && axis != 1) return;
  m_queue.push_back(Event{EventType::PAD_AXIS, Key::COUNT, false, glm::vec2(static_cast<float>(axis), value)});
}

void Input::injectPadRelease() { m_queue.push_back(Event{EventType::PAD_RELEASE}); }

void Input::openPad(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    log::info("gamepad {0} cannot be opened: {1}", deviceIndex, SDL_GetError());
    return;
  }
  for (void* open : m_pads) {
    if (open == pad) return;  // SDL hands out the same handle for a pad opened twice
  }
  m_pads.push_back(pad);
  log::info("gamepad connected: {0}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
}

// SDL reports a removal by instance id, not by the device index used for opening, so the open pads
// are searched for it. The release is queued, so it follows any events the pad had already sent.
// As all pads share one state, it also clears what another pad holds.
void Input::closePad(std::int32_t instanceId) {
  for (std::size_t i = 0; i < m_pads.size(); ++i) {
    auto* pad = static_cast<SDL_GameController*>(m_pads[i]);
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != instanceId) continue;
    SDL_GameControllerClose(pad);
    m_pads.erase(m_pads.begin() + static_cast<std::ptrdiff_t>(i));
    log::info("gamepad disconnected");
    break;
  }
  // Whatever the pad held is let go, so nothing keeps moving or firing.
  injectPadRelease();
}

void Input::closeAllPads() {
  for (void* pad : m_pads) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  m_pads.clear();
}

void Input::injectFocus(bool focused) { m_queue.push_back(Event{EventType::FOCUS, Key::COUNT, focused}); }

void Input::injectQuit() { m_queue.push_back(Event{EventType::QUIT}); }

glm::vec2 Input::windowToScreen(float x, float y) const {
  // Mouse coordinates are window points, top-left origin; screen points are canvas
  // pixels, bottom-left origin: the drawable may have more pixels than the window has
  // points (high density), and the canvas may sit between bars in it.
  if (!m_window) return {x, y};
  // Sizes are read for each event rather than kept, so a resize counts from the next one.
  const glm::ivec2 drawable = m_window->drawableSize();
  return m_window->canvasFit().windowToCanvas({x, y}, m_window->windowSize(), drawable);
}

// Keeps one pointer id per finger from its first event to its release. A finger that is not in the
// list, as after a focus loss has cleared it, still gets an id for its release, but no entry is
// left behind.
int Input::fingerPointer(std::int64_t fingerId, bool release) {
  for (std::size_t i = 0; i < m_fingers.size(); ++i) {
    if (m_fingers[i].first != fingerId) continue;
    const int id = m_fingers[i].second;
    if (release) m_fingers.erase(m_fingers.begin() + static_cast<std::ptrdiff_t>(i));
    return id;
  }
  // Finger 0 is the mouse in touch mode; real fingers take the lowest free id above it.
  int id = 1;
  // With ids 1 and 3 in use, 1 is taken and 2 is free; the break skips the ++id, so 2 is returned.
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (const auto& finger : m_fingers) taken = taken || finger.second == id;
    if (!taken) break;
  }
  if (!release) m_fingers.emplace_back(fingerId, id);
  return id;
}

void Input::queueSdlEvent(const SDL_Event& e) {
  const int mousePointer = isTouch() ? 0 : kMousePointer;
  switch (e.type) {
    case SDL_QUIT:
      injectQuit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) injectQuit();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) injectFocus(false);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) injectFocus(true);
      // Minimising may report a lost focus as well; apply ignores a focus event that changes
      // nothing, so the hooks run once.
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) injectFocus(false);
      if (e.window.event == SDL_WINDOWEVENT_LEAVE && !isTouch()) {
        m_queue.push_back(Event{EventType::POINTER_CANCEL, Key::COUNT, false, {}, kMousePointer});
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Dropping auto-repeat before the toggle test means that holding F11 switches only once.
      if (e.key.repeat) break;
      if (e.type == SDL_KEYDOWN && isFullscreenToggle(e.key.keysym.scancode, e.key.keysym.mod)) {
        // The key-up of that Enter still reaches injectKey later, but setKey ignores it when
        // RETURN was not held.
        m_queue.push_back(Event{EventType::FULLSCREEN});
        break;
      }
      injectKey(keyOf(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      openPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      closePad(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      injectPadButton(padButtonOf(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // SDL's y axis points down; the game's points up.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) injectPadAxis(0, axisValue(e.caxis.value));
      // A stick pushed fully up reports -32768, which axisValue makes -1 and the minus sign makes
      // 1.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) injectPadAxis(1, -axisValue(e.caxis.value));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; SDL's mouse copies of them are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        injectPointerDown(windowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), mousePointer);
      } else {
        injectPointerUp(windowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), mousePointer);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      injectPointerMove(windowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), mousePointer);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // SDL gives finger positions as fractions of the window, so without one there is nothing to
      // scale them by.
      if (!m_window) break;
      const glm::vec2 screen = m_window->canvasFit().fractionToCanvas({e.tfinger.x, e.tfinger.y}, m_window->drawableSize());
      // A finger going up frees its id for the next finger, while the returned value still labels
      // this last event.
      const int id = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERUP);
      if (e.type == SDL_FINGERDOWN) injectPointerDown(screen, id);
      if (e.type == SDL_FINGERMOTION) injectPointerMove(screen, id);
      if (e.type == SDL_FINGERUP) injectPointerUp(screen, id);
      break;
    }
    default:
      break;
  }
}

// Only a change of state makes an edge. A key tapped within one frame ends with m_held false but
// both m_pressed and m_released true, so the tap is not lost.
void Input::setKey(Key key, bool down) {
  const std::size_t i = index(key);
  if (m_held[i] == down) return;
  m_held[i] = down;
  (down ? m_pressed : m_released)[i] = true;
  // Runs after m_held is updated, so pressing SHIFT marks SHIFT too. Order counts: a Tab that went
  // down before Shift stays unmarked.
  if (down && m_held[index(Key::SHIFT)]) m_pressedShifted[i] = true;
}

// Pads record no release edge. A second pad pressing a button that is already held changes
// nothing.
void Input::setPadButton(PadButton button, bool down) {
  const std::size_t i = padIndex(button);
  if (m_padHeld[i] == down) return;
  m_padHeld[i] = down;
  if (down) m_padPressed[i] = true;
}

void Input::apply(const Event& event) {
  switch (event.type) {
    case EventType::KEY:
      setKey(event.key, event.flag);
      break;
    case EventType::POINTER_DOWN:
      if (m_ui) m_ui->pointerDown(event.pointer, event.position);
      break;
    case EventType::POINTER_MOVE:
      if (m_ui) m_ui->pointerMove(event.pointer, event.position);
      break;
    case EventType::POINTER_UP:
      if (m_ui) m_ui->pointerUp(event.pointer, event.position);
      break;
    case EventType::POINTER_CANCEL:
      if (m_ui) m_ui->pointerCancel(event.pointer);
      break;
    case EventType::FOCUS:
      if (event.flag == m_bFocus) break;
      m_bFocus = event.flag;
      if (!m_bFocus) {
        // Keys released and pointers lifted while away never arrive: let go of them now.
        m_bFocusLost = true;
        // Going through setKey rather than clearing the array gives each held key its release edge
        // in this frame.
        for (std::size_t i = 0; i < m_held.size(); ++i) setKey(static_cast<Key>(i), false);
        for (std::size_t i = 0; i < m_padHeld.size(); ++i) setPadButton(static_cast<PadButton>(i), false);
        m_padStick = glm::vec2(0.0f);
        if (m_ui) m_ui->cancelAllPointers();
        // A finger whose up event never comes would otherwise keep its id taken.
        m_fingers.clear();
      }
      // Runs last, so the hooks find keys, pads and pointers already let go.
      m_focusHooks.run(m_bFocus);
      break;
    case EventType::QUIT:
      if (!m_bQuit) log::info("window closed: quitting");
      m_bQuit = true;
      break;
    case EventType::FULLSCREEN:
      if (m_window) m_window->setFullscreen(!m_window->fullscreen());
      break;
    case EventType::PAD_BUTTON:
      setPadButton(event.pad, event.flag);
      break;
    case EventType::PAD_AXIS:
      // Clamps injected values too: 1.4 is stored as 1.
      m_padStick[event.position.x > 0.5f ? 1 : 0] = event.position.y < -1.0f ? -1.0f : (event.position.y > 1.0f ? 1.0f : event.position.y);
      break;
    case EventType::PAD_RELEASE:
      for (std::size_t i = 0; i < m_padHeld.size(); ++i) setPadButton(static_cast<PadButton>(i), false);
      m_padStick = glm::vec2(0.0f);
      break;
  }
}

// Clears the edges but not the held states, which carry over until an event changes them.
void Input::processFrame() {
  m_pressed.fill(false);
  m_released.fill(false);
  m_pressedShifted.fill(false);
  m_padPressed.fill(false);
  m_bFocusLost = false;
  // Polled events line up behind those injected since the last frame, and both are applied below
  // in this frame.
  if (m_window || SDL_WasInit(SDL_INIT_EVENTS) != 0) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) queueSdlEvent(event);
  }
  // Swap out first: handlers run from here may inject events for the next frame.
  m_applying.clear();
  // The two vectors trade buffers, so their capacity is reused, and an injection made during the
  // loop cannot move the events being read.
  m_applying.swap(m_queue);
  for (const Event& event : m_applying) apply(event);
}

}  // namespace cg::platform
