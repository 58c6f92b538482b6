#include "platform/input/Input.h"

#include "platform/log/Log.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UISystem.h"

#include <SDL.h>

namespace cg::platform {
namespace {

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
    default:
      return Key::COUNT;
  }
}

}  // namespace

Input::Input(Engine& engine, UISystem* ui, PlatformKind kind, SdlRenderDevice* window)
    : m_engine(engine), m_ui(ui), m_kind(kind), m_window(window), m_previous(s_current) {
  s_current = this;
  // Before everything else of the frame: input events come first.
  m_frameHook = engine.frameStartHooks().add([this] { processFrame(); }, -1000);
}

Input::~Input() {
  m_frameHook.reset();
  if (s_current == this) s_current = m_previous;
}

void Input::injectKey(Key key, bool down) {
  if (key == Key::COUNT) return;
  m_queue.push_back(Event{EventType::KEY, key, down});
}

void Input::injectPointerDown(glm::vec2 screen, int pointerId) {
  m_queue.push_back(Event{EventType::POINTER_DOWN, Key::COUNT, false, screen, pointerId});
}

void Input::injectPointerMove(glm::vec2 screen, int pointerId) {
  m_queue.push_back(Event{EventType::POINTER_MOVE, Key::COUNT, false, screen, pointerId});
}

void Input::injectPointerUp(glm::vec2 screen, int pointerId) {
  m_queue.push_back(Event{EventType::POINTER_UP, Key::COUNT, false, screen, pointerId});
}

void Input::injectFocus(bool focused) { m_queue.push_back(Event{EventType::FOCUS, Key::COUNT, focused}); }

void Input::injectQuit() { m_queue.push_back(Event{EventType::QUIT}); }

glm::vec2 Input::windowToScreen(float x, float y) const {
  // Mouse coordinates are window points, top-left origin; screen points are drawable
  // pixels, bottom-left origin (they differ on high-density displays).
  if (!m_window) return {x, y};
  const glm::vec2 out(m_window->outputSize());
  const glm::vec2 ratio = out / glm::vec2(m_window->windowSize());
  return {x * ratio.x, out.y - y * ratio.y};
}

int Input::fingerPointer(std::int64_t fingerId, bool release) {
  for (std::size_t i = 0; i < m_fingers.size(); ++i) {
    if (m_fingers[i].first != fingerId) continue;
    const int id = m_fingers[i].second;
    if (release) m_fingers.erase(m_fingers.begin() + static_cast<std::ptrdiff_t>(i));
    return id;
  }
  // Finger 0 is the mouse in touch mode; real fingers take the lowest free id above it.
  int id = 1;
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
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) injectFocus(false);
      if (e.window.event == SDL_WINDOWEVENT_LEAVE && !isTouch()) {
        m_queue.push_back(Event{EventType::POINTER_CANCEL, Key::COUNT, false, {}, kMousePointer});
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11) {
        m_queue.push_back(Event{EventType::FULLSCREEN});
        break;
      }
      injectKey(keyOf(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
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
      if (!m_window) break;
      const glm::vec2 out(m_window->outputSize());
      const glm::vec2 screen(e.tfinger.x * out.x, out.y - e.tfinger.y * out.y);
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

void Input::setKey(Key key, bool down) {
  const std::size_t i = index(key);
  if (m_held[i] == down) return;
  m_held[i] = down;
  (down ? m_pressed : m_released)[i] = true;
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
        for (std::size_t i = 0; i < m_held.size(); ++i) setKey(static_cast<Key>(i), false);
        if (m_ui) m_ui->cancelAllPointers();
        m_fingers.clear();
      }
      m_focusHooks.run(m_bFocus);
      break;
    case EventType::QUIT:
      if (!m_bQuit) log::info("window closed: quitting");
      m_bQuit = true;
      break;
    case EventType::FULLSCREEN:
      if (m_window) m_window->setFullscreen(!m_window->fullscreen());
      break;
  }
}

void Input::processFrame() {
  m_pressed.fill(false);
  m_released.fill(false);
  m_bFocusLost = false;
  if (m_window || SDL_WasInit(SDL_INIT_EVENTS) != 0) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) queueSdlEvent(event);
  }
  // Swap out first: handlers run from here may inject events for the next frame.
  m_applying.clear();
  m_applying.swap(m_queue);
  for (const Event& event : m_applying) apply(event);
}

}  // namespace cg::platform
