#pragma once
// Runs the UI: lays out every live canvas each frame (top down, parents before
// children), draws it over the world on the renderer's overlay pass, and routes pointer
// events to widgets as PointerEvent.h describes. Pointer positions are screen pixels,
// origin bottom-left. The input service feeds it; tests feed it through the input
// service's injection calls, which take the same path.

#include "platform/render/GeometryBatcher.h"
#include "platform/scene/HookList.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextCache.h"

#include <cstdint>
#include <vector>

namespace cg::platform {

class Canvas;
class Graphic;
class Renderer;
class SceneObject;

class UISystem {
 public:
  explicit UISystem(Renderer& renderer);
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  /// The UI of this process (the last one made and not yet destroyed), or none.
  static UISystem* current() { return s_current; }

  void pointerDown(int pointerId, glm::vec2 screen);
  void pointerMove(int pointerId, glm::vec2 screen);
  void pointerUp(int pointerId, glm::vec2 screen);
  /// Ends a pointer without a click (focus lost, the mouse left the window): pressed
  /// widgets get up, hovered ones leave.
  void pointerCancel(int pointerId);
  void cancelAllPointers();

  /// The topmost raycast-target graphic under a screen point, or none.
  Graphic* hitTest(glm::vec2 screen);
  /// Graphics laid out in the last layout, in drawing order.
  std::size_t graphicCount() const { return m_nodes.size(); }

  TextCache& textCache() { return m_text; }
  Renderer& renderer() { return m_renderer; }

  // Registration, called by canvases themselves.
  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

 private:
  struct Node {
    Graphic* graphic;
    Canvas* canvas;
    UIPlacement placement;
  };
  struct PointerState {
    int id = kMousePointer;
    bool pressed = false;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    Ref<SceneObject> down, up, click, drag;
    std::vector<Ref<SceneObject>> hovered;
  };

  void layout();
  void walk(const SceneObject& object, const UIPlacement& placement, Canvas& canvas);
  void draw(Renderer& renderer);
  PointerState& pointer(int id);
  void forget(int pointerId);
  PointerEvent eventFor(const PointerState& state, glm::vec2 screen) const;
  SceneObject* hitObject(glm::vec2 screen);
  void hover(PointerState& state, SceneObject* hit, const PointerEvent& event);
  void deliver(const Ref<SceneObject>& target, unsigned kind, const PointerEvent& event);

  Renderer& m_renderer;
  HookList<Renderer&>::Token m_overlay;
  std::vector<Canvas*> m_canvases;
  std::vector<Node> m_nodes;
  std::uint64_t m_layoutFrame = 0;
  bool m_bLayoutValid = false;
  GeometryBatcher m_batcher;
  TextCache m_text;
  std::vector<PointerState> m_pointers;
  std::vector<Ref<SceneObject>> m_scratchHover;
  UISystem* m_previous = nullptr;
  static inline UISystem* s_current = nullptr;
};

}  // namespace cg::platform
